// The tool strip: what each click changes, what the strip paints, and the
// same through the running program's main window.
#include "app/tool_strip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <vector>

#include "app/win_main.h"
#include "picture/depth_picture.h"
#include "picture/picture_test_support.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "program/app_state.h"
#include "resources/resources.h"

namespace {

// Cells of 20 x 10 pixels: the strip is 640 x 20.
constexpr int kCellWidth = 20;
constexpr int kCellHeight = 10;

// Gives the middle pixel of a column, away from the cell borders where an off-by-one would pick a
// neighbour: column 7 lies at 7 * 20 + 10 = 150.
int cellX(int column) {
    return column * kCellWidth + kCellWidth / 2;
}
int cellY(int row) {
    return row * kCellHeight + kCellHeight / 2;
}

// The state a click may change.
auto settings() {
    // The tuple holds copies, so a snapshot taken before a click keeps the old values to compare
    // with afterwards.
    return std::tuple(app.currentTool, app.editMode, app.edgeLevel, app.centerLevel, app.lineWidth);
}

// Calls the click functions directly, with a null main window. No WM_SIZE arrives to set the cell
// sizes, so SetUp writes them into a fresh AppState, and no test sees the settings another one
// left.
class ToolStripClicks : public ::testing::Test {
  protected:
    void SetUp() override {
        app = AppState{};
        app.stripCellWidth = kCellWidth;
        app.stripCellHeight = kCellHeight;
        app.depthColors = depthColorsForDisplay(8);
    }
    void left(int column, int row) { clickToolStrip(nullptr, cellX(column), cellY(row), false); }
    // Keeps the order in which Windows reports a double click: the first press arrives as a plain
    // click and has acted before the double click comes.
    void twice(int column, int row) {
        left(column, row);
        clickToolStrip(nullptr, cellX(column), cellY(row), true);
    }
    void right(int column, int row) { rightClickToolStrip(nullptr, cellX(column), cellY(row)); }
};

TEST_F(ToolStripClicks, ToolCellsChooseTheirToolAndCancelAPendingEdit) {
    struct Case {
        int column, row;
        Tool tool;
    } cases[] = {
        {0, 0, ToolEllipse},      {1, 0, ToolRectangle}, {2, 0, ToolHorizontalRidge},
        {3, 0, ToolLine},         {0, 1, ToolPolygon},   {1, 1, ToolVerticalRidge},
        {2, 1, ToolOtherPolygon}, {3, 1, ToolFreehand},  {4, 0, ToolText},
    };
    for (const Case& c : cases) {
        // The first and the last pixel of the cell.
        for (int dx : {0, kCellWidth - 1}) {
            // Neither starting value is one a case expects, so a click that did nothing would fail
            // both checks. They are set again for each pixel because the click before has changed
            // them.
            app.currentTool = ToolMoveResize;
            app.editMode = EditMove;
            clickToolStrip(nullptr, c.column * kCellWidth + dx, c.row * kCellHeight, false);
            EXPECT_EQ(app.currentTool, c.tool) << c.column << "," << c.row;
            EXPECT_EQ(app.editMode, EditNone);
        }
    }
}

TEST_F(ToolStripClicks, PreviewClicksStepTheLineWidthBetween0And50) {
    std::vector<int> widths;
    for (int i = 0; i < 14; ++i) {
        // Alternates between cells (5, 0) and (6, 1), opposite corners of the preview, which spans
        // columns 5 and 6 in both rows.
        left(5 + i % 2, i % 2);
        widths.push_back(app.lineWidth);
    }
    // The width starts at 12 and grows by 3 a click. From 48 the step would give 51, so it stops
    // at 50, and another click leaves it there.
    EXPECT_EQ(widths, (std::vector<int>{15, 18, 21, 24, 27, 30, 33, 36, 39, 42, 45, 48, 50, 50}));
    widths.clear();
    for (int i = 0; i < 18; ++i) {
        // Right clicks take 3 off. Coming down from 50 rather than 48 the values run 47, 44 and so
        // on to 2, where the next step would give -1 and stops at 0.
        right(6, 1);
        widths.push_back(app.lineWidth);
    }
    EXPECT_EQ(widths, (std::vector<int>{47, 44, 41, 38, 35, 32, 29, 26, 23, 20, 17, 14, 11, 8, 5, 2,
                                        0, 0}));
}

TEST_F(ToolStripClicks, ColourCellsSetTheEdgeTheCentreOrOnADoubleClickBoth) {
    auto levels = [] { return std::pair<int, int>(app.edgeLevel, app.centerLevel); };
    // Level n sits in column 7 + n, in both rows, so column 7 is level 0 and column 22 is level
    // 15. A left click sets the edge and leaves the centre as it was.
    left(7, 1);
    EXPECT_EQ(levels(), std::pair(0, 15));
    right(22, 0);
    // Column 10 gives level 10 - 7 = 3, which replaces the 15 that the right click before it chose
    // for the centre.
    right(10, 1);
    EXPECT_EQ(levels(), std::pair(0, 3));
    // The first click sets only the edge to 15. The centre goes from 3 to 15 with the double click
    // that follows.
    twice(22, 0);
    EXPECT_EQ(levels(), std::pair(15, 15));
    EXPECT_EQ(app.currentTool, ToolEllipse);
}

TEST_F(ToolStripClicks, DoubleClicksOnToolCellsKeepTheToolOfTheirFirstClick) {
    twice(2, 1);  // the other-polygon dialog, then its tool
    EXPECT_EQ(app.currentTool, ToolOtherPolygon);
    twice(3, 0);
    EXPECT_EQ(app.currentTool, ToolLine);
    twice(4, 0);
    EXPECT_EQ(app.currentTool, ToolText);
    EXPECT_EQ(app.editMode, EditNone);
    // Still the starting width: clicks on tool cells must not reach the preview's line width
    // steps.
    EXPECT_EQ(app.lineWidth, 12);
}

TEST_F(ToolStripClicks, EmptyCellsAndPlacesOutsideTheStripChangeNothing) {
    app.currentTool = ToolLine;
    auto before = settings();
    // The cell under the text tool, then the first pixel right of the strip (640), the first below
    // it (20), and one to its left. Integer division makes -1 / 20 equal 0, so a negative x has to
    // be refused before it is turned into a column, or it would choose a tool in column 0.
    std::vector<std::pair<int, int>> places = {
        {cellX(4), cellY(1)}, {32 * kCellWidth, cellY(0)}, {cellX(1), 2 * kCellHeight}, {-1, 2}};
    // Columns 25 to 31 lie past the arrows and hold nothing. Taking the row from the column's
    // parity visits both rows in one pass.
    for (int column = 25; column < 32; ++column)
        places.push_back({cellX(column), cellY(column % 2)});
    for (auto [x, y] : places) {
        clickToolStrip(nullptr, x, y, false);
        clickToolStrip(nullptr, x, y, true);
        rightClickToolStrip(nullptr, x, y);
        EXPECT_EQ(settings(), before) << x << "," << y;
    }
    right(1, 0);  // right clicks on tool cells do nothing either
    EXPECT_EQ(settings(), before);
}

// A client area under 32 pixels wide or 22 high gives cells of no width or
// height: the strip then has no area and takes no clicks.
TEST_F(ToolStripClicks, CellsOfNoWidthOrHeightTakeNoClicks) {
    auto before = settings();
    // Covers no width, no height and neither. A click must be turned away before its position is
    // divided by the cell size, as an integer division by 0 is undefined.
    for (auto [width, height] : {std::pair(0, 10), std::pair(20, 0), std::pair(0, 0)}) {
        app.stripCellWidth = static_cast<std::int16_t>(width);
        app.stripCellHeight = static_cast<std::int16_t>(height);
        // With cells 20 wide and 0 high these lie in columns 0, 0, 7 and 15, a tool and two
        // levels, so a click that was wrongly taken could change a setting.
        for (int x : {0, 5, 150, 300}) {
            clickToolStrip(nullptr, x, 0, false);
            clickToolStrip(nullptr, x, 0, true);
            rightClickToolStrip(nullptr, x, 0);
        }
        EXPECT_EQ(settings(), before);
    }
}

// ---------------------------------------------------------------------------
// The arrows, with a stand-in picture window that notes what it is sent.

struct Received {
    // One button message as the picture window got it. The edit mode is copied at that moment,
    // because it is back to EditNone by the time the click on the arrow returns.
    UINT message;
    EditMode editMode;
    LPARAM lParam;
    bool operator==(const Received&) const = default;
};
// Global because a window procedure is a plain function and cannot carry a pointer to the fixture.
// SetUp empties it for each test.
std::vector<Received> received;

LRESULT standInPictureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only the two button messages are kept. Those that creating the window sends would otherwise
    // stand in front of the ones the tests expect.
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)
        received.push_back({message, app.editMode, lParam});
    return DefWindowProc(window, message, wParam, lParam);
}

class ToolStripArrows : public ToolStripClicks {
  protected:
    void SetUp() override {
        // Must come first: it assigns a new AppState, which would wipe the pictureWindow set
        // further down.
        ToolStripClicks::SetUp();
        // The last argument, 0, keeps a platform already chosen in the environment. It has to be
        // set before the first window is made, as Qt reads it when it starts.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        received.clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = standInPictureProc;
        wc.lpszClassName = "tool_strip_test_Picture";
        ASSERT_TRUE(RegisterClass(&wc));
        app.pictureWindow = CreateWindow("tool_strip_test_Picture", "", WS_OVERLAPPEDWINDOW, 0, 0,
                                         100, 100, nullptr, nullptr, nullptr, nullptr);
    }
    // Each test registers the same class name anew and asserts that this succeeds, so the window
    // system starts afresh after each one.
    void TearDown() override { platform_testing::resetWindowSystem(); }
};

TEST_F(ToolStripArrows, ArrowsRepeatTheLastShapeWithTheirEditMode) {
    struct Case {
        int column, row;
        EditMode mode;
    } cases[] = {{23, 0, EditRepeatRight},
                 {24, 0, EditRepeatUp},
                 {23, 1, EditRepeatLeft},
                 {24, 1, EditRepeatDown}};
    for (const Case& c : cases) {
        received.clear();
        left(c.column, c.row);
        // An arrow plays a whole press and release to the picture window, both at (0, 0) and both
        // while the repeat mode is set. The mode is cleared only after the release.
        EXPECT_EQ(received,
                  (std::vector<Received>{{WM_LBUTTONDOWN, c.mode, 0}, {WM_LBUTTONUP, c.mode, 0}}));
        EXPECT_EQ(app.editMode, EditNone);
        twice(c.column, c.row);  // the double click adds nothing to its first click
        // Two messages from the single click and two from the first half of the double click. A
        // double click that acted as well would make it 6.
        EXPECT_EQ(received.size(), 4u);
    }
}

// Each condition is tried alone: first freehand as the current tool, then an ellipse as the tool
// with freehand as the last shape drawn.
TEST_F(ToolStripArrows, ArrowsDoNothingAroundAFreehandStroke) {
    app.currentTool = ToolFreehand;
    left(23, 0);
    app.currentTool = ToolEllipse;
    app.lastKind = ToolFreehand;
    left(24, 1);
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(app.editMode, EditNone);
}

// ---------------------------------------------------------------------------
// Painting into a 640 x 40 bitmap: cells of 20 x 20 pixels.

class ToolStripPaint : public ::testing::Test {
  protected:
    // Points are in logical units, 100 to a cell either way, so the strip measures 3200 x 200
    // units and one pixel of these 20 x 20 cells covers 5 units.
    void SetUp() override {
        app = AppState{};
        app.stripCellWidth = 20;
        app.stripCellHeight = 20;
        app.depthColors = depthColorsForDisplay(8);
        std::strcpy(app.textFont.lfFaceName, "ＭＳ ゴシック");
        app.textFont.lfCharSet = SHIFTJIS_CHARSET;
    }
    // Paints and returns the colour at each logical point of the strip.
    std::vector<COLORREF> paintAndRead(const std::vector<POINT>& points) {
        // A new bitmap for each call, so nothing an earlier painting drew can show through in the
        // next one.
        PictureBitmap bitmap(640, 40);
        paintToolStrip(nullptr, bitmap.dc());
        std::vector<COLORREF> colors;
        for (POINT p : points) colors.push_back(bitmap.at(p.x, p.y));
        return colors;
    }
};

TEST_F(ToolStripPaint, ColourCellsShowEveryLevelAndMarkTheChosenTwo) {
    app.edgeLevel = 4;
    app.centerLevel = 11;
    std::vector<POINT> points;
    for (int level = 0; level < 16; ++level) {
        int middle = 745 + 100 * level;
        // Three samples a level, read back below at 3 * level, + 1 and + 2: the plain middle, the
        // place of the edge marker near the top, and that of the centre marker near the bottom.
        points.insert(points.end(), {{middle, 100}, {middle, 25}, {middle, 165}});
    }
    std::vector<COLORREF> colors = paintAndRead(points);
    constexpr COLORREF kWhite = RGB(255, 255, 255);
    for (int level = 0; level < 16; ++level) {
        EXPECT_EQ(colors[3 * level], levelColor(level)) << level;
        EXPECT_EQ(colors[3 * level + 1], level == 4 ? kWhite : levelColor(level)) << level;
        EXPECT_EQ(colors[3 * level + 2], level == 11 ? kWhite : levelColor(level)) << level;
    }
}

TEST_F(ToolStripPaint, PreviewShowsTheToolInTheEdgeAndCentreLevels) {
    app.edgeLevel = 1;
    app.centerLevel = 15;
    // The preview covers x from 500 to 700, so 530 is near the shape's left side and 595 almost at
    // its middle.
    EXPECT_EQ(paintAndRead({{530, 95}, {595, 95}}),
              (std::vector<COLORREF>{levelColor(1), levelColor(15)}));
    app.currentTool = ToolVerticalRidge;
    app.edgeLevel = 4;
    app.centerLevel = 11;
    // At x = 595 the centre level is already there at y = 30, near the top, since the ridge's
    // crest runs vertically.
    EXPECT_EQ(paintAndRead({{540, 95}, {595, 30}}),
              (std::vector<COLORREF>{levelColor(4), levelColor(11)}));
}

TEST_F(ToolStripPaint, LinePreviewIsDrawnInTheCurrentWidth) {
    app.currentTool = ToolLine;
    app.edgeLevel = 6;
    POINT besideTheLine{580, 100};  // 14 units off the preview's diagonal
    app.lineWidth = 50;
    // Half of 50 is 25, more than the 14 units to the diagonal, so the line covers the point. At
    // width 0 the point stays background.
    EXPECT_EQ(paintAndRead({besideTheLine})[0], levelColor(6));
    app.lineWidth = 0;
    EXPECT_EQ(paintAndRead({besideTheLine})[0], RGB(255, 255, 255));
}

// All vertices on one vertical line: the template has no width. Its icon and
// preview are drawn as that line.
TEST_F(ToolStripPaint, ATemplateWithoutWidthIsDrawnAsItsLine) {
    app.currentTool = ToolOtherPolygon;
    app.edgeLevel = 6;
    PolygonTemplate& shape = app.polygonTemplate;
    shape.templateVertices[0] = {0, 0};
    shape.templateVertices[1] = {0, 100};
    shape.templateVertices[2] = {0, 50};
    shape.templateVertexCount = 3;
    // Fitting the shape to its cell by dividing by this width would divide by 0.
    shape.templateWidth = 0;
    shape.templateHeight = 100;
    // The points lie on the icon's line in cell (2, 1), on the preview's line, and in the cell of
    // level 0, which must still be painted properly.
    EXPECT_EQ(paintAndRead({{200, 150}, {520, 95}, {745, 100}}),
              (std::vector<COLORREF>{RGB(0, 0, 0), levelColor(6), levelColor(0)}));
}

TEST_F(ToolStripPaint, TextCellShowsTheKanjiOnlyForAShiftJisFont) {
    std::vector<POINT> cell;
    // Steps of 5 units read each of the cell's 20 x 20 pixels once.
    for (int y = 0; y < 100; y += 5)
        for (int x = 400; x < 500; x += 5) cell.push_back({x, y});
    std::vector<COLORREF> kanji = paintAndRead(cell);
    // Only the character set differs between the two paintings, so it alone decides which
    // character is drawn.
    app.textFont.lfCharSet = ANSI_CHARSET;
    std::vector<COLORREF> letter = paintAndRead(cell);
    EXPECT_NE(kanji, letter);
    auto inked = [](const std::vector<COLORREF>& v) { return std::count(v.begin(), v.end(), 0); };
    EXPECT_GT(inked(kanji), inked(letter));  // 字 has more strokes than A
    EXPECT_GT(inked(letter), 0);
    // Painting may use the chosen font but must leave the user's setting as it was.
    EXPECT_STREQ(app.textFont.lfFaceName, "ＭＳ ゴシック");
}

// ---------------------------------------------------------------------------
// Through the running program: real clicks on the main window.

TEST(ToolStripInTheProgram, ClicksChooseToolWidthAndLevelsAndTheStripShowsThem) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    app = AppState{};
    using namespace platform_testing;
    HWND main = nullptr;
    // Reads the cell sizes at the moment of the call, since they are 0 or unknown until the
    // running main window has been sized.
    auto at = [&](int column, int row) {
        return std::pair(column * app.stripCellWidth + app.stripCellWidth / 2,
                         row * app.stripCellHeight + app.stripCellHeight / 2);
    };
    runProgram(WinMain, programResources(),
               {[&] {
                    main = findWindowOfClass("vexolw");
                    ASSERT_NE(main, nullptr);
                    ASSERT_GT(app.stripCellWidth, 0);
                    ASSERT_GT(app.stripCellHeight, 0);
                    auto [x, y] = at(3, 1);
                    click(main, x, y);
                    std::tie(x, y) = at(6, 0);
                    // Two clicks on the preview take the width from 12 to 15 and then 18.
                    click(main, x, y);
                    click(main, x, y);
                    std::tie(x, y) = at(9, 1);
                    // Column 9 is level 2, set for both edge and centre. The right click on column
                    // 20 then moves the centre alone to 20 - 7 = 13.
                    doubleClick(main, x, y);
                    std::tie(x, y) = at(20, 0);
                    click(main, x, y, 2);
                    settle();
                },
                [&] {
                    EXPECT_EQ(app.currentTool, ToolFreehand);
                    EXPECT_EQ(app.lineWidth, 18);
                    EXPECT_EQ(app.edgeLevel, 2);
                    EXPECT_EQ(app.centerLevel, 13);
                    int width = 0;
                    std::vector<std::uint32_t> pixels = windowPixels(main, &width);
                    auto shown = [&](int column, int unitsDown) {
                        // 45 hundredths across a cell is the same spot as x = 745 in the painting
                        // tests. Multiplying before dividing keeps the precision that integer
                        // division would drop.
                        int x = column * app.stripCellWidth + app.stripCellWidth * 45 / 100;
                        int y = app.stripCellHeight * unitsDown / 100;
                        std::uint32_t p = pixels[y * width + x];
                        // The window's pixels hold red in bits 16 to 23 and blue in the lowest
                        // byte, the reverse of a COLORREF, so they are repacked before comparing.
                        return RGB(p >> 16, p >> 8 & 0xFF, p & 0xFF);
                    };
                    EXPECT_EQ(shown(9, 25), RGB(255, 255, 255));    // edge marker on level 2
                    EXPECT_EQ(shown(8, 25), levelColor(1));         // and no longer on level 1
                    EXPECT_EQ(shown(20, 165), RGB(255, 255, 255));  // centre marker on 13
                    EXPECT_EQ(shown(22, 165), levelColor(15));
                }});
}

}  // namespace
