// The drag loop in the running program: polygons and how they close,
// freehand strokes and their recorded runs, the text area, releases of the
// other button, presses in the stereogram view and drags beyond the window.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "picture/drawing_test_fixture.h"
#include "platform/gdi/metafile_format.h"
#include "tests/support/temp_folder.h"

namespace {

using platform_testing::mouseDown;
using platform_testing::mouseMove;
using platform_testing::mouseUp;

// The triangle (100, 100) (300, 100) (200, 300), flat in level 7: inside
// and outside of it.
void expectTriangle() {
    const DepthLevels levels = renderedLevels();
    EXPECT_EQ(levels.at(200, 150), 7);
    EXPECT_EQ(levels.at(200, 290), 7);
    EXPECT_EQ(levels.at(120, 250), 0);
    EXPECT_EQ(levels.at(200, 310), 0);
}

// The release of the first click adds no vertex, and a release within 4
// units of the first vertex closes the polygon without adding one.
TEST_F(DrawingTest, PolygonClosesWhenTheReleaseIsBackOnTheFirstVertex) {
    runDrawing({[] { useFlatTool(ToolPolygon, 7); }, clickAt({100, 100}), clickAt({300, 100}),
                clickAt({200, 300}),
                [] { EXPECT_EQ(GetCapture(), app.pictureWindow) << "three vertices stay open"; },
                clickAt({104, 96}),
                [] {
                    EXPECT_EQ(GetCapture(), nullptr);
                    EXPECT_EQ(app.lastKind, ToolPolygon);
                    EXPECT_EQ(lastVertices(), (Vertices{{100, 100}, {300, 100}, {200, 300}}));
                    expectTriangle();
                }});
}

class PolygonClosingTest : public DrawingTest, public ::testing::WithParamInterface<bool> {};

// A right-button release or a double click closes the polygon at the
// pointer, which becomes the last vertex (more than once; that is harmless).
TEST_P(PolygonClosingTest, ClosesAtThePointer) {
    const bool byDoubleClick = GetParam();
    const platform_testing::Step closing = byDoubleClick ? platform_testing::Step([] {
        mouseMove(app.pictureWindow, 200, 300, MK_LBUTTON);
        platform_testing::doubleClick(app.pictureWindow, 200, 300);
    })
                                                         : clickAt({200, 300}, 2);
    runDrawing({[] { useFlatTool(ToolPolygon, 7); }, clickAt({100, 100}), clickAt({300, 100}),
                closing,
                [] {
                    EXPECT_EQ(GetCapture(), nullptr);
                    const Vertices vertices = lastVertices();
                    ASSERT_GE(vertices.size(), 3u);
                    EXPECT_EQ(vertices[0], std::pair(100, 100));
                    EXPECT_EQ(vertices[1], std::pair(300, 100));
                    for (std::size_t k = 2; k < vertices.size(); ++k)
                        EXPECT_EQ(vertices[k], std::pair(200, 300));
                    expectTriangle();
                }});
}

INSTANTIATE_TEST_SUITE_P(RightReleaseAndDoubleClick, PolygonClosingTest, ::testing::Bool());

// The point list holds 100 vertices; the click for a 101st closes the
// polygon and is not added.
TEST_F(DrawingTest, TheClickForA101stVertexClosesThePolygon) {
    Steps steps{[] { useFlatTool(ToolPolygon, 7); }};
    Vertices zigzag;
    for (int k = 0; k < 100; ++k) {
        zigzag.emplace_back(10 + 6 * k, k % 2 == 0 ? 100 : 300);
        steps.push_back(clickAt({zigzag.back().first, zigzag.back().second}));
    }
    steps.push_back([] { EXPECT_EQ(GetCapture(), app.pictureWindow); });
    steps.push_back(clickAt({620, 400}));
    steps.push_back([&] {
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(lastVertices(), zigzag);
        EXPECT_EQ(renderedLevels().at(13, 110), 7);
    });
    runDrawing(steps);
}

// The point counts of the Polyline records of the whole picture, as a
// saved metafile holds them.
std::vector<std::vector<POINT>> recordedPolylines() {
    HDC recording = CreateMetaFile(nullptr);
    replayPicture(recording);
    HMETAFILE closed = CloseMetaFile(recording);
    std::vector<unsigned char> bytes(GetMetaFileBitsEx(closed, 0, nullptr));
    GetMetaFileBitsEx(closed, static_cast<UINT>(bytes.size()), bytes.data());
    DeleteMetaFile(closed);
    auto word = [&](std::size_t at) { return static_cast<int>(bytes[at] | bytes[at + 1] << 8); };
    auto signedWord = [&](std::size_t at) { return static_cast<std::int16_t>(word(at)); };
    std::vector<std::vector<POINT>> polylines;
    for (std::size_t at = gdi::wmf::kHeaderBytes; at + 6 <= bytes.size();) {
        const std::size_t size = 2 * (word(at) | word(at + 2) << 16);
        if (size < 6 || at + size > bytes.size()) break;
        if (word(at + 4) == gdi::wmf::kPolyline) {
            std::vector<POINT> points(word(at + 6));
            for (std::size_t k = 0; k < points.size(); ++k)
                points[k] = {signedWord(at + 8 + 4 * k), signedWord(at + 10 + 4 * k)};
            polylines.push_back(points);
        }
        at += size;
    }
    return polylines;
}

struct PlacementCase {
    const char* name;
    POINT from, to;
    Vertices placed;
};

class TemplatePlacementTest : public DrawingTest,
                              public ::testing::WithParamInterface<PlacementCase> {};

// The template (0, 0) (100, 0) (50, 50) fills the rectangle from the press to
// the release; dragged up and to the left it comes out mirrored.
TEST_P(TemplatePlacementTest, TemplateFillsTheDraggedRectangle) {
    const PlacementCase c = GetParam();
    runDrawing(then({[] {
                        useFlatTool(ToolOtherPolygon, 7);
                        PolygonTemplate& t = app.polygonTemplate;
                        t.templateVertices[0] = {0, 0};
                        t.templateVertices[1] = {100, 0};
                        t.templateVertices[2] = {50, 50};
                        t.templateVertexCount = 3;
                        t.templateWidth = 100;
                        t.templateHeight = 50;
                    }},
                    then(drag(c.from, c.to), {[&] {
                             EXPECT_EQ(lastVertices(), c.placed);
                             EXPECT_EQ(app.lastKind, ToolOtherPolygon);
                             EXPECT_EQ(renderedLevels().at(200, 150), 7);
                         }})));
}

INSTANTIATE_TEST_SUITE_P(
    BothDirections, TemplatePlacementTest,
    ::testing::Values(
        PlacementCase{"DownRight", {100, 100}, {300, 200}, {{100, 100}, {300, 100}, {200, 200}}},
        PlacementCase{"UpLeft", {300, 200}, {100, 100}, {{300, 200}, {100, 200}, {200, 100}}}),
    [](const auto& info) { return std::string(info.param.name); });

// 250 points (the press and 249 moves) are recorded as runs of 100, 100 and
// 52 points, each run after the first starting where the one before ended.
TEST_F(DrawingTest, FreehandStrokeIsRecordedInRunsOfAtMost100Points) {
    auto pointOf = [](int i) { return POINT{10 + 2 * i, 100 + (i % 7) * 3}; };
    Steps steps{[&] {
        useFlatTool(ToolFreehand, 9);
        mouseMove(app.pictureWindow, pointOf(0).x, pointOf(0).y);
        mouseDown(app.pictureWindow, pointOf(0).x, pointOf(0).y);
    }};
    for (int i = 1; i < 250; ++i)
        steps.push_back(
            [&, i] { mouseMove(app.pictureWindow, pointOf(i).x, pointOf(i).y, MK_LBUTTON); });
    steps.push_back([&] { mouseUp(app.pictureWindow, pointOf(249).x, pointOf(249).y); });
    steps.push_back([&] {
        const auto runs = recordedPolylines();
        ASSERT_EQ(runs.size(), 3u);
        EXPECT_EQ(runs[0].size(), 100u);
        EXPECT_EQ(runs[1].size(), 100u);
        EXPECT_EQ(runs[2].size(), 52u);
        std::vector<POINT> stroke;
        for (const auto& run : runs) {
            // Each run's first point repeats the previous run's last one.
            if (!stroke.empty()) {
                EXPECT_EQ(run.front().x, stroke.back().x);
                EXPECT_EQ(run.front().y, stroke.back().y);
                stroke.pop_back();
            }
            stroke.insert(stroke.end(), run.begin(), run.end());
        }
        ASSERT_EQ(stroke.size(), 250u);
        for (int i = 0; i < 250; ++i) {
            EXPECT_EQ(stroke[i].x, pointOf(i).x) << i;
            EXPECT_EQ(stroke[i].y, pointOf(i).y) << i;
        }
        EXPECT_EQ(app.lastKind, ToolFreehand);
    });
    runDrawing(steps);
}

// A text area of 10 units or less in width is refused with its message and
// draws nothing, but it is the most recent shape; 11 units wide and 0 high
// is an area: the text is asked for and drawn.
TEST_F(DrawingTest, TextNeedsAnAreaWiderThanTenUnits) {
    std::vector<std::string> asked;
    platform_testing::setDialogResponder([&](HWND, const std::string& name) {
        asked.push_back(name);
        platform_testing::typeText("AB");
        platform_testing::pressKey(VK_RETURN);
    });
    app.textBuffer = "old";
    runDrawing(then(then({[] { useFlatTool(ToolText, 15); }}, drag({100, 100}, {110, 160})),
                    then({[&] {
                             ASSERT_EQ(boxes().size(), 1u);
                             EXPECT_EQ(
                                 boxes()[0].text,
                                 "文字記入エリアが指定されていません！\n四角を作画する要領で、"
                                 "最初に文字記入エリアを決めて下さい。");
                             EXPECT_EQ(boxes()[0].caption, "文字入力エラー");
                             EXPECT_EQ(boxes()[0].flags, MB_ICONEXCLAMATION);
                             EXPECT_EQ(boxes()[0].owner, app.pictureWindow);
                             EXPECT_TRUE(asked.empty());
                             EXPECT_EQ(app.textBuffer, "");
                             EXPECT_EQ(app.lastKind, ToolText);
                             EXPECT_EQ(app.lastBounds.right, 110);
                             EXPECT_EQ(app.lastBounds.bottom, 160);
                             EXPECT_EQ(renderedLevels().changesAlongRow(100), Changes{});
                         }},
                         then(drag({100, 100}, {111, 100}), {[&] {
                                  EXPECT_EQ(boxes().size(), 1u);
                                  EXPECT_EQ(asked, std::vector<std::string>{"Dtxt"});
                                  EXPECT_EQ(app.textBuffer, "AB");
                                  const DepthLevels levels = renderedLevels();
                                  int drawn = 0;
                                  for (int y = 100; y < 140; ++y)
                                      for (int x = 100; x < 160; ++x)
                                          drawn += levels.at(x, y) == 15;
                                  EXPECT_GT(drawn, 0);
                              }}))));
}

// The right button's release ends a rectangle drag as the left one's does;
// a drag beyond the window keeps its coordinates beyond the logical space.
TEST_F(DrawingTest, ARightReleaseEndsADragThatMayReachBeyondTheWindow) {
    runDrawing(then({[] { useFlatTool(ToolRectangle, 3); }},
                    then({drag({500, 400}, {700, 520})[0],
                          [] {
                              mouseMove(app.pictureWindow, 700, 520, MK_LBUTTON);
                              mouseDown(app.pictureWindow, 700, 520, 2);
                              mouseUp(app.pictureWindow, 700, 520, 2);
                          }},
                         {[] {
                             EXPECT_EQ(GetCapture(), nullptr);
                             EXPECT_EQ(app.lastBounds.left, 500);
                             EXPECT_EQ(app.lastBounds.top, 400);
                             EXPECT_EQ(app.lastBounds.right, 700);
                             EXPECT_EQ(app.lastBounds.bottom, 520);
                             const DepthLevels levels = renderedLevels();
                             EXPECT_EQ(levels.changesAlongRow(450), (Changes{{500, 3}}));
                             mouseUp(app.pictureWindow, 700, 520);
                         }})));
}

// In the stereogram view a press starts nothing.
TEST_F(DrawingTest, APressInTheStereogramViewDoesNothing) {
    runDrawing(then({[] {
                        useFlatTool(ToolRectangle, 3);
                        command(ViewStereogram);
                    }},
                    then(drag({100, 100}, {200, 200}), {[] {
                             command(ViewDepthPicture);
                             EXPECT_EQ(GetCapture(), nullptr);
                             EXPECT_EQ(app.lastBounds.right, 0);
                             EXPECT_EQ(renderedLevels().changesAlongRow(150), Changes{});
                         }})));
}

}  // namespace
