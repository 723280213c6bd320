// The program under a screen scale (QT_SCALE_FACTOR, set by CTest for each
// run of this test, before Qt starts): what the window system shows of the
// picture window, the full-screen window and the tool strip, read back in
// device pixels, holds every one of the program's pixels as a square of the
// same whole number of device pixels.
#include <cstdlib>
#include <map>
#include <string>

#include "engine/bmp_file.h"
#include "picture/depth_picture.h"
#include "picture/picture_test_support.h"
#include "resources/dialog_ids.h"
#include "settings/dialogs/stereogram_dialog_fixture.h"

namespace {

// Device pixels per program pixel: the largest whole number within the scale.
int expectedSquare() {
    const char* factor = std::getenv("QT_SCALE_FACTOR");
    static const std::map<std::string, int> squares = {{"1", 1}, {"1.5", 1}, {"2", 2}, {"2.5", 2}};
    auto it = squares.find(factor ? factor : "1");
    return it == squares.end() ? 0 : it->second;
}

// Pixels 0x00RRGGBB, rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

Picture shown(HWND window) {
    Picture p;
    p.pixels = platform_testing::shownPixels(window, &p.width, &p.height);
    return p;
}

Picture surface(HWND window) {
    Picture p;
    p.pixels = platform_testing::windowPixels(window, &p.width, &p.height);
    return p;
}

Picture stereogram(const PackedDib& dib) {
    Picture p{dibWidth(dib), dibHeight(dib), {}};
    const int bits = dibBitCount(dib);
    for (int y = 0; y < p.height; ++y) {
        const std::uint8_t* row =
            dibBits(dib) + std::size_t(p.height - 1 - y) * dibRowBytes(p.width, bits);
        for (int x = 0; x < p.width; ++x) {
            const int i = bits == 8 ? row[x] : (x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4);
            const std::uint8_t* e = dibColorTable(dib) + 4 * i;
            p.pixels.push_back(std::uint32_t(e[2]) << 16 | e[1] << 8 | e[0]);
        }
    }
    return p;
}

// The rows [0, rows) of `program`, each pixel a square of `square` device
// pixels from (left, top) of `screen`: how many pixels are not.
int pixelsNotShownAsSquares(const Picture& program, int rows, const Picture& screen, int left,
                            int top, int square) {
    if (left + program.width * square > screen.width || top + rows * square > screen.height)
        return program.width * rows;
    int wrong = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < program.width; ++x) {
            bool same = true;
            for (int dy = 0; dy < square; ++dy)
                for (int dx = 0; dx < square; ++dx)
                    same = same && screen.at(left + x * square + dx, top + y * square + dy) ==
                                       program.at(x, y);
            wrong += !same;
        }
    return wrong;
}

// Where `program` stands whole in `screen` in squares of `square`, if anywhere.
bool shownInSquares(const Picture& program, const Picture& screen, int square) {
    for (int top = 0; top < screen.height; ++top)
        for (int left = 0; left < screen.width; ++left)
            if (screen.at(left, top) == program.at(0, 0) &&
                pixelsNotShownAsSquares(program, program.height, screen, left, top, square) == 0)
                return true;
    return false;
}

constexpr int kSmall = 0, kFull = 2;

class ScreenScaleTest : public StereogramDialogTest {
  protected:
    void SetUp() override {
        StereogramDialogTest::SetUp();
        ASSERT_GT(square, 0) << "no square is expected at QT_SCALE_FACTOR "
                             << std::getenv("QT_SCALE_FACTOR");
    }
    void filterStereogram(int screenSize) {
        drawBlock(app.lastShapePicture, 60, 40, 160, 110, levelColor(15));
        inDialog(CmdFilterStereogram, "Dmake", [&](HWND dialog) {
            choose(dialog, dmake::ScreenSizeList, screenSize);
            press(dialog, dmake::ExecuteButton);
        });
        platform_testing::settle();
    }
    const int square = expectedSquare();
};

TEST_F(ScreenScaleTest, ThePictureWindowShowsTheStereogramInEqualSquares) {
    run({[&] {
        useTestSettings();
        filterStereogram(kSmall);
        ASSERT_NE(app.stereogramDib, nullptr);
        ASSERT_EQ(app.fullScreenWindow, nullptr);
        // The picture window as its parent's widget shows it, at its place.
        EXPECT_TRUE(shownInSquares(stereogram(*app.stereogramDib), shown(app.mainWindow), square));
    }});
}

TEST_F(ScreenScaleTest, TheFullScreenWindowShowsTheStereogramInEqualSquares) {
    run({[&] {
        useTestSettings();
        filterStereogram(kFull);
        ASSERT_NE(app.stereogramDib, nullptr);
        ASSERT_NE(app.fullScreenWindow, nullptr);
        const Picture made = stereogram(*app.stereogramDib);
        const Picture screen = shown(app.fullScreenWindow);
        // The stereogram has the screen's size, in squares that fill it.
        EXPECT_EQ(made.width * square, screen.width);
        EXPECT_EQ(made.height * square, screen.height);
        EXPECT_EQ(pixelsNotShownAsSquares(made, made.height, screen, 0, 0, square), 0);
    }});
}

TEST_F(ScreenScaleTest, TheToolStripIsDrawnInEqualSquares) {
    run({[&] {
        const Picture drawn = surface(app.mainWindow);
        ASSERT_GT(app.stripHeight, 10);
        EXPECT_EQ(
            pixelsNotShownAsSquares(drawn, app.stripHeight, shown(app.mainWindow), 0, 0, square),
            0);
    }});
}

}  // namespace

// The pointer is counted in the same pixels as the strip is drawn in: a
// click in the middle of a cell chooses that cell's tool.
TEST_F(ScreenScaleTest, AClickOnTheToolStripChoosesTheCellUnderThePointer) {
    run({[&] {
        ASSERT_EQ(app.currentTool, ToolEllipse);
        const int w = app.stripCellWidth, h = app.stripCellHeight;
        platform_testing::click(app.mainWindow, 3 * w + w / 2, h + h / 2);
        platform_testing::settle();
        EXPECT_EQ(app.currentTool, ToolFreehand);
    }});
}
