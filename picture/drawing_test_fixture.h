// Runs the whole program with a picture window of 640 x 480 client pixels,
// so that one client pixel is one logical unit, drives the mouse as a user
// would (drawing_steps.h), and reads the picture back as the depth levels the
// generators see.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/tests/program_fixture.h"
#include "engine/depth_rendering.h"
#include "engine/dib.h"
#include "picture/depth_picture.h"
#include "picture/drawing_test_support.h"

// Where levels change along a row or column: (first position, new level).
using Changes = std::vector<std::pair<int, int>>;

// The picture rendered into the depth bitmap, read as levels 0..15.
struct DepthLevels {
    DibPtr dib;

    int at(int x, int y) const {
        const int row = dibHeight(*dib) - 1 - y;
        const std::uint8_t byte = dibBits(*dib)[row * dibRowBytes(dibWidth(*dib), 4) + x / 2];
        return 15 - (x % 2 == 0 ? byte >> 4 : byte & 0x0F);
    }
    // The levels from x = from to x = to - 1 of row y, as hex digits.
    std::string row(int y, int from, int to) const {
        std::string digits;
        for (int x = from; x < to; ++x) digits += "0123456789ABCDEF"[at(x, y)];
        return digits;
    }
    std::string column(int x, int from, int to) const {
        std::string digits;
        for (int y = from; y < to; ++y) digits += "0123456789ABCDEF"[at(x, y)];
        return digits;
    }
    // The first and last x of row y in `level`; (-1, -1) when there is none.
    std::pair<int, int> extentAlongRow(int y, int level) const {
        std::pair<int, int> extent{-1, -1};
        for (int x = 0; x < dibWidth(*dib); ++x) {
            if (at(x, y) != level) continue;
            if (extent.first < 0) extent.first = x;
            extent.second = x;
        }
        return extent;
    }
    Changes changesAlongRow(int y) const {
        Changes changes;
        for (int x = 1; x < dibWidth(*dib); ++x)
            if (at(x, y) != at(x - 1, y)) changes.emplace_back(x, at(x, y));
        return changes;
    }
    Changes changesAlongColumn(int x) const {
        Changes changes;
        for (int y = 1; y < dibHeight(*dib); ++y)
            if (at(x, y) != at(x, y - 1)) changes.emplace_back(y, at(x, y));
        return changes;
    }
};

// A tool whose edge and centre are the same level: one flat shape.
inline void useFlatTool(Tool tool, int level) {
    app.currentTool = tool;
    app.edgeLevel = static_cast<std::int16_t>(level);
    app.centerLevel = static_cast<std::int16_t>(level);
}

// The whole picture, both recordings, rendered as the create commands render
// it.
inline DepthLevels renderedLevels() {
    return {renderDepthBitmap(640, 480, [](HDC dc) {
        replayPicture(dc);
        return true;
    })};
}

// The most recent shape's vertices as (x, y) pairs.
using Vertices = std::vector<std::pair<int, int>>;
inline Vertices lastVertices() {
    Vertices vertices;
    for (int k = 0; k < app.lastVertexCount; ++k)
        vertices.emplace_back(app.lastVertices[k].x, app.lastVertices[k].y);
    return vertices;
}

class DrawingTest : public ProgramTest {
  protected:
    // Runs the program: the picture window is sized first, then the steps
    // run.
    void runDrawing(Steps steps) {
        Steps all{fitPictureWindow};
        all.insert(all.end(), steps.begin(), steps.end());
        run(std::move(all));
    }

    static void fitPictureWindow() {
        ASSERT_TRUE(fitPictureWindowToLogicalSpace())
            << app.pictureClientWidth << " x " << app.pictureClientHeight;
    }
};
