// The picture window in a real (offscreen) window system: its size
// tracking, both views, the grid and the commands.
#include "picture/picture_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/dib.h"
#include "picture/depth_picture.h"
#include "picture/picture_test_support.h"
#include "platform/testing.h"
#include "platform/user.h"

namespace {

// Pixels read back from a window are 0xRRGGBB, unlike a COLORREF, which has red in its lowest
// byte.
constexpr std::uint32_t kWhitePixel = 0xFFFFFF;
constexpr std::uint32_t kBlackPixel = 0x000000;

// Kept outside the fixture because a window procedure gets no pointer to the running test. SetUp
// empties it, so each test sees only its own commands.
std::vector<WPARAM> commandsToParent;

LRESULT parentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) commandsToParent.push_back(wParam);
    return DefWindowProc(window, message, wParam, lParam);
}

// Gives each test a new parent and picture window. The state in app is global and outlives a test,
// so SetUp sets the view, grid and colours that painting depends on, and TearDown releases the
// picture and the stereogram.
class PictureWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The final 0 keeps a platform already chosen in the environment.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        commandsToParent.clear();
        app.viewMode = ViewDepthPicture;
        app.showGrid = 0;
        app.depthColors = depthColorsForDisplay(8);
        registerClass("picture_test_Main", parentProc);
        registerClass("zentak_Child", pictureWindowProc);
        parent = CreateWindow("picture_test_Main", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 700,
                              560, nullptr, nullptr, nullptr, nullptr);
        // Created with no size; a test calls resizeClient before it looks at pixels. Creation also
        // runs the window's WM_CREATE, which resets the picture.
        picture = CreateWindow("zentak_Child", nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 0,
                               0, parent, nullptr, nullptr, nullptr);
        ASSERT_NE(picture, nullptr);
    }
    void TearDown() override {
        // The windows go first, so that none is left to paint from the picture, stereogram and
        // palette released below.
        platform_testing::resetWindowSystem();
        closePicture();
        app.stereogramDib.reset();
        if (app.stereogramPalette) DeleteObject(app.stereogramPalette);
        app.stereogramPalette = nullptr;
    }

    static void registerClass(const char* name, WNDPROC procedure) {
        WNDCLASS wc{};
        wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
        wc.lpfnWndProc = procedure;
        // The white background is what the tests expect wherever nothing is painted.
        wc.hbrBackground = GetStockObject(WHITE_BRUSH);
        wc.lpszClassName = name;
        ASSERT_TRUE(RegisterClass(&wc));
    }

    // Gives the picture window a client area of width x height and lets it
    // paint.
    void resizeClient(int width, int height) {
        MoveWindow(picture, 0, 0, 100, 100, FALSE);  // big enough to show its border
        RECT outer, client;
        GetWindowRect(picture, &outer);
        GetClientRect(picture, &client);
        // Both side borders together. The same sum is added to the height, which holds because the
        // border is equally thick on all sides.
        int border = (outer.right - outer.left) - client.right;
        MoveWindow(picture, 0, 0, width + border, height + border, TRUE);
        platform_testing::settle();
    }

    void repaint() {
        InvalidateRect(picture, nullptr, TRUE);
        platform_testing::settle();
    }

    struct Shown {
        std::vector<std::uint32_t> pixels;
        int width = 0, height = 0;
        // Rows are stored one after another from the top. The point is not checked, so it must lie
        // inside width x height.
        std::uint32_t at(int x, int y) const { return pixels[y * width + x]; }
    };
    // A snapshot of what is on screen now; after changing the picture, call repaint first.
    Shown shown() {
        Shown s;
        s.pixels = platform_testing::windowPixels(picture, &s.width, &s.height);
        return s;
    }

    HWND parent = nullptr;
    HWND picture = nullptr;
};

TEST_F(PictureWindowTest, SizeKeepsTheLastNonZeroWidthAndHeight) {
    resizeClient(320, 240);
    EXPECT_EQ(app.pictureClientWidth, 320);
    EXPECT_EQ(app.pictureClientHeight, 240);
    SendMessage(picture, WM_SIZE, 0, MAKELPARAM(0, 0));  // main window minimised
    EXPECT_EQ(app.pictureClientWidth, 320);
    EXPECT_EQ(app.pictureClientHeight, 240);
    // A zero in one half of the size must not stop the other half from being taken.
    SendMessage(picture, WM_SIZE, 0, MAKELPARAM(200, 0));
    EXPECT_EQ(app.pictureClientWidth, 200);
    EXPECT_EQ(app.pictureClientHeight, 240);
    SendMessage(picture, WM_SIZE, 0, MAKELPARAM(0, 90));
    EXPECT_EQ(app.pictureClientWidth, 200);
    EXPECT_EQ(app.pictureClientHeight, 90);
}

// At 480 x 360 every 20 logical units are 15 pixels: the grid's lines must
// stand at x = 15, 30, ... 465 and y = 15, 30, ... 345 and nowhere else.
TEST_F(PictureWindowTest, GridOnAnEmptyPictureIs31By23DottedLinesSpreadEvenly) {
    app.showGrid = 1;
    resizeClient(480, 360);
    Shown s = shown();
    ASSERT_EQ(s.width, 480);
    ASSERT_EQ(s.height, 360);
    std::vector<int> columns, rows;
    for (int x = 0; x < s.width; ++x) {
        // A grid column has more than 360 / 4 = 90 black pixels, while one that only crosses the
        // horizontal lines has at most 23.
        int black = 0;
        for (int y = 0; y < s.height; ++y) black += s.at(x, y) == kBlackPixel;
        // A dotted line leaves gaps; the crossing lines give a column at most 23.
        if (black > s.height / 4) columns.push_back(x);
        EXPECT_LT(black, s.height - 20) << "column " << x << " is not dotted";
    }
    for (int y = 0; y < s.height; ++y) {
        int black = 0;
        for (int x = 0; x < s.width; ++x) black += s.at(x, y) == kBlackPixel;
        // The same test for rows: the limit is 480 / 4 = 120, and the vertical lines alone give at
        // most 31.
        if (black > s.width / 4) rows.push_back(y);
    }
    ASSERT_EQ(columns.size(), 31u);
    ASSERT_EQ(rows.size(), 23u);
    for (int i = 0; i < 31; ++i) EXPECT_EQ(columns[i], 15 * (i + 1));
    for (int i = 0; i < 23; ++i) EXPECT_EQ(rows[i], 15 * (i + 1));

    // With the grid off again the window must be all white, which shows that the grid was not
    // recorded in the picture.
    app.showGrid = 0;
    repaint();
    s = shown();
    for (std::uint32_t pixel : s.pixels) ASSERT_EQ(pixel, kWhitePixel);
}

// A black block over the bottom-right quarter of the logical space covers
// the bottom-right quarter of any client area.
TEST_F(PictureWindowTest, ThePictureIsStretchedWithTheWindow) {
    drawBlock(app.lastShapePicture, 320, 240, 640, 480, RGB(0, 0, 0));
    // The first size keeps the 4:3 shape of the logical space and the second does not, so each
    // axis must be scaled by itself. At 600 x 150 the block starts at (300, 75).
    for (auto [width, height] : {std::pair(320, 240), std::pair(600, 150)}) {
        resizeClient(width, height);
        Shown s = shown();
        ASSERT_EQ(s.width, width);
        // The points stand two pixels off the block's edges, leaving room for rounding in the
        // mapping.
        EXPECT_EQ(s.at(width / 2 - 2, height / 2 + 2), kWhitePixel) << width;
        EXPECT_EQ(s.at(width / 2 + 2, height / 2 - 2), kWhitePixel) << width;
        EXPECT_EQ(s.at(width / 2 + 2, height / 2 + 2), kBlackPixel) << width;
        EXPECT_EQ(s.at(width - 1, height - 1), kBlackPixel) << width;
    }
    // Painting left the shape where it was: it can still be undone.
    discardLastShape();
    repaint();
    // At 600 x 150, the size left by the loop, this point lay inside the block.
    EXPECT_EQ(shown().at(300, 140), kWhitePixel);
}

TEST_F(PictureWindowTest, NewPictureEmptiesItAndAsksForTheDepthPictureView) {
    resizeClient(320, 240);
    // Drawn into the base picture, so that PicNew has to empty the committed part and not just the
    // last shape.
    drawBlock(app.basePicture, 0, 0, 640, 480, RGB(255, 0, 0));
    SendMessage(picture, WM_COMMAND, PicNew, 0);
    // The picture window only asks its parent for the view; this parent records the command and
    // does not switch.
    EXPECT_EQ(commandsToParent, std::vector<WPARAM>{ViewDepthPicture});
    repaint();
    EXPECT_EQ(shown().at(160, 120), kWhitePixel);
}

TEST_F(PictureWindowTest, CommandsOutside200To210AndUnused207And208ChangeNothing) {
    resizeClient(320, 240);
    drawBlock(app.lastShapePicture, 0, 0, 640, 480, RGB(255, 0, 0));
    // The last value has PicNew in its low word and 1 in its high word. It must be ignored as
    // well, because the whole wParam is compared.
    for (WPARAM command : {WPARAM(207), WPARAM(208), WPARAM(199), WPARAM(211),
                           WPARAM(CmdNewPicture), MAKEWPARAM(PicNew, 1)}) {
        EXPECT_EQ(SendMessage(picture, WM_COMMAND, command, 0), 0);
    }
    EXPECT_TRUE(commandsToParent.empty());
    EXPECT_EQ(app.viewMode, ViewDepthPicture);
    repaint();
    // The red block is still there, so none of the commands emptied the picture or took off its
    // last shape.
    EXPECT_EQ(shown().at(160, 120), 0xFF0000u);
}

// A 3 x 2 stereogram whose bottom-up rows are "0 1 2" and "3 0 1": its top
// row on screen must be the stored second row.
TEST_F(PictureWindowTest, StereogramIsShownAtItsOwnSizeTopRowFirstInItsColours) {
    app.viewMode = ViewStereogram;
    resizeClient(40, 30);
    // The stereogram view without a stereogram shows just the background.
    Shown empty = shown();
    for (std::uint32_t pixel : empty.pixels) ASSERT_EQ(pixel, kWhitePixel);

    app.stereogramDib = allocDib4(3, 2);
    PackedDib& dib = *app.stereogramDib;
    std::uint8_t* table = dibColorTable(dib);
    const std::uint32_t colors[4] = {0x102030, 0x405060, 0x708090, 0xA0B0C0};
    // The four colours repeat through all 16 entries, so entry 5 is the same as entry 1.
    for (int i = 0; i < 16; ++i) {
        std::uint32_t c = colors[i % 4];
        table[4 * i] = c & 0xFF;  // blue, green, red
        table[4 * i + 1] = (c >> 8) & 0xFF;
        table[4 * i + 2] = (c >> 16) & 0xFF;
    }
    std::uint8_t* bits = dibBits(dib);
    // Three pixels of 4 bits take 12 bits, but DIB rows are padded to a multiple of 4 bytes, so
    // the second row starts 4 bytes on.
    int row = dibRowBytes(3, 4);
    // The high half of a byte is the left pixel: 0x01 holds pixels 0 and 1, and 0x20 holds pixel 2
    // followed by padding.
    bits[0] = 0x01, bits[1] = 0x20;          // bottom row: 0 1 2
    bits[row] = 0x30, bits[row + 1] = 0x10;  // top row: 3 0 1
    repaint();
    Shown s = shown();
    EXPECT_EQ(s.at(0, 0), colors[3]);
    EXPECT_EQ(s.at(1, 0), colors[0]);
    EXPECT_EQ(s.at(2, 0), colors[1]);
    EXPECT_EQ(s.at(0, 1), colors[0]);
    EXPECT_EQ(s.at(2, 1), colors[2]);
    // The pixels just right of and below the 3 x 2 stereogram stay white, so it was not stretched
    // over the 40 x 30 client area.
    EXPECT_EQ(s.at(3, 0), kWhitePixel);
    EXPECT_EQ(s.at(0, 2), kWhitePixel);
    // The count is that of the whole colour table, though the pixels use only four entries.
    EXPECT_EQ(app.colorCount, 16);
}

}  // namespace
