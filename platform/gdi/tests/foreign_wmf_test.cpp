// Metafiles written by another program (tests/wmf, made by
// make-fixtures.sh): played here, each coloured shape lands within two
// pixels of where that program's own PNG export of the drawing has it.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/tests/test_bitmap.h"
#include "platform/gdi/wmf_file.h"

using gdi_testing::TestBitmap;

namespace {

struct Image {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    COLORREF at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

Image readPng(const std::string& path) {
    Image image;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return image;
    png.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) return image;
    image.width = png.width, image.height = png.height;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
        image.pixels.push_back(RGB(rgb[i], rgb[i + 1], rgb[i + 2]));
    }
    return image;
}

bool near(COLORREF a, COLORREF b, int tolerance) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
           std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// The box of the pixels of one colour; the PNG is smoothed at the edges,
// so there a pixel counts when it is near the colour.
template <class At>
RECT boxOf(int width, int height, At at, COLORREF color, int tolerance) {
    RECT box{width, height, -1, -1};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!near(at(x, y), color, tolerance)) continue;
            box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x), box.bottom = std::max<LONG>(box.bottom, y);
        }
    }
    return box;
}

// LibreOffice's PNG shows the whole drawing, while its WMF's window is the
// page, which starts inside the drawing: the drawing's background rectangle
// (the file's first polygon) spans -590..16343 x -590..12109 of the window
// 0..15754 x 0..11520. The viewport below maps the drawing onto the PNG.
struct Shape {
    COLORREF color;
    // LibreOffice writes the Japanese text's LOGFONT with a width equal to
    // its height, which is an average width twice the face's own: such text
    // is wider here than in its PNG, so only its rows compare.
    bool compareColumns = true;
};
struct Fixture {
    const char* name;
    std::vector<Shape> shapes;  // one colour each
};
constexpr RECT kDrawing{-590, -590, 16343, 12109};

TEST(ForeignMetafiles, ShapesLandWhereTheWritingProgramDrawsThem) {
    const Fixture fixtures[] = {
        {"libreoffice-shapes",
         {{RGB(255, 0, 0)}, {RGB(0, 0, 255)}, {RGB(0, 255, 0)}, {RGB(0, 0, 0)}}},
        {"libreoffice-strokes",
         {{RGB(255, 0, 255)}, {RGB(0, 128, 128)}, {RGB(128, 128, 0)}, {RGB(128, 0, 0), false}}},
    };
    for (const Fixture& f : fixtures) {
        std::string base = std::string(VEXOLT_SOURCE_DIR) + "/tests/wmf/" + f.name;
        Image expected = readPng(base + ".png");
        ASSERT_GT(expected.width, 0) << base;
        TestBitmap ours(expected.width, expected.height);
        int w = expected.width, h = expected.height;
        int drawingW = kDrawing.right - kDrawing.left, drawingH = kDrawing.bottom - kDrawing.top;
        SetMapMode(ours.dc(), MM_ANISOTROPIC);
        SetViewportOrg(ours.dc(), -kDrawing.left * w / drawingW, -kDrawing.top * h / drawingH);
        SetViewportExt(ours.dc(), 15754 * w / drawingW, 11520 * h / drawingH);
        ASSERT_TRUE(gdi::playWmfFile(ours.dc(), base + ".wmf")) << base;
        for (const Shape& shape : f.shapes) {
            COLORREF color = shape.color;
            RECT theirs = boxOf(
                expected.width, expected.height, [&](int x, int y) { return expected.at(x, y); },
                color, 40);
            RECT mine = boxOf(
                expected.width, expected.height, [&](int x, int y) { return ours.at(x, y); }, color,
                0);
            ASSERT_GE(theirs.right, 0) << f.name << " colour " << std::hex << color;
            EXPECT_NEAR(mine.top, theirs.top, 2) << f.name << " colour " << std::hex << color;
            EXPECT_NEAR(mine.bottom, theirs.bottom, 2) << f.name << " colour " << std::hex << color;
            if (!shape.compareColumns) continue;
            EXPECT_NEAR(mine.left, theirs.left, 2) << f.name << " colour " << std::hex << color;
            EXPECT_NEAR(mine.right, theirs.right, 2) << f.name << " colour " << std::hex << color;
        }
    }
}

}  // namespace
