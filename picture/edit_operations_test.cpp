// Undo, move, resize and repeat of the most recent shape in the running
// program, with the keys and tool-strip arrows a user would use.
#include <gtest/gtest.h>

#include "picture/drawing_test_fixture.h"

namespace {

using platform_testing::mouseDown;
using platform_testing::mouseMove;
using platform_testing::mouseUp;
using platform_testing::pressKey;

// Keys go last in a step, so that the program's own loop, with its
// accelerators, handles them.
platform_testing::Step key(WORD virtualKey) {
    return [virtualKey] {
        SetFocus(app.mainWindow);
        pressKey(virtualKey);
    };
}

// The pointer grabs the shape at `from` and lets it go at `to`.
Steps grabAndDrop(POINT from, POINT to) {
    return {[from] {
                mouseMove(app.pictureWindow, from.x, from.y);
                mouseDown(app.pictureWindow, from.x, from.y);
            },
            [to] {
                mouseMove(app.pictureWindow, to.x, to.y, MK_LBUTTON);
                mouseUp(app.pictureWindow, to.x, to.y);
            }};
}

TEST_F(DrawingTest, UndoRemovesTheMostRecentShapeOnlyAndNothingCommitted) {
    runDrawing(
        then(then(then({[] { useFlatTool(ToolRectangle, 5); }}, drag({100, 100}, {200, 200})),
                  then({[] { useFlatTool(ToolRectangle, 6); }}, drag({300, 100}, {400, 200}))),
             then({key(VK_DELETE), key(VK_DELETE),
                   [] {
                       const DepthLevels levels = renderedLevels();
                       EXPECT_EQ(levels.at(150, 150), 5) << "the second undo found nothing";
                       EXPECT_EQ(levels.at(350, 150), 0);
                       // The create commands commit the most recent shape.
                       commitLastShape();
                   },
                   key(VK_DELETE), [] { EXPECT_EQ(renderedLevels().at(150, 150), 5); }},
                  {})));
}

struct RepaintCase {
    Tool tool;
    bool markOutsideRepainted;
};

class UndoRepaintTest : public DrawingTest, public ::testing::WithParamInterface<RepaintCase> {};

// Undo repaints the shape's rectangle widened by 2 pixels, or the whole
// window after a line. Marks drawn straight onto the window show what was
// repainted: the one just inside the widened rectangle always goes, the one
// far away only when the whole window was repainted.
TEST_P(UndoRepaintTest, RepaintsTheWidenedRectangleOrTheWholeWindow) {
    const RepaintCase c = GetParam();
    runDrawing(
        then(then({[&] { useFlatTool(c.tool, 5); }}, drag({100, 100}, {150, 150})),
             {[] {
                  HDC dc = GetDC(app.pictureWindow);
                  for (auto [x, y] : {std::pair(98, 98), std::pair(151, 151), std::pair(400, 300)})
                      SetPixel(dc, x, y, RGB(0, 0, 0));
                  ReleaseDC(app.pictureWindow, dc);
                  platform_testing::settle();
              },
              key(VK_DELETE),
              [&] {
                  int width = 0;
                  const auto pixels = platform_testing::windowPixels(app.pictureWindow, &width);
                  ASSERT_EQ(width, 640);
                  auto shown = [&](int x, int y) { return pixels[y * width + x]; };
                  EXPECT_EQ(shown(98, 98), 0xFFFFFFu);
                  EXPECT_EQ(shown(151, 151), 0xFFFFFFu);
                  EXPECT_EQ(shown(125, 125), 0xFFFFFFu) << "the shape is gone";
                  EXPECT_EQ(shown(400, 300), c.markOutsideRepainted ? 0xFFFFFFu : 0u);
              }}));
}

INSTANTIATE_TEST_SUITE_P(RectangleAndLine, UndoRepaintTest,
                         ::testing::Values(RepaintCase{ToolRectangle, false},
                                           RepaintCase{ToolLine, true}));

// The strip's preview at logical strip point (545, 110): inside the ellipse
// preview, away from the line preview's diagonal.
COLORREF stripPreviewColour() {
    int width = 0;
    const auto pixels = platform_testing::windowPixels(app.mainWindow, &width);
    const int x = app.stripCellWidth * 545 / 100, y = app.stripCellHeight * 110 / 100;
    const std::uint32_t p = pixels[y * width + x];
    return RGB(p >> 16, p >> 8 & 0xFF, p & 0xFF);
}

// Move (key M): the shape leaves, follows the pointer from where it is
// grabbed, and is drawn again at the new place with its own tool, which the
// tool strip then shows although another tool had been chosen.
TEST_F(DrawingTest, MoveDrawsTheShapeAgainWhereItIsDroppedWithItsOwnTool) {
    runDrawing(then(then({[] { useFlatTool(ToolEllipse, 5); }}, drag({100, 100}, {200, 200})),
                    then(then({[] {
                                   platform_testing::click(app.mainWindow,
                                                           3 * app.stripCellWidth + 2,
                                                           app.stripCellHeight / 2);
                                   platform_testing::settle();
                                   ASSERT_EQ(app.currentTool, ToolLine);
                                   EXPECT_EQ(stripPreviewColour(), RGB(255, 255, 255));
                               },
                               key('M'),
                               [] {
                                   EXPECT_EQ(app.currentTool, ToolMoveResize);
                                   EXPECT_EQ(app.editMode, EditMove);
                                   EXPECT_EQ(renderedLevels().at(150, 150), 0);
                               }},
                              grabAndDrop({120, 120}, {320, 220})),
                         {[] {
                             EXPECT_EQ(app.currentTool, ToolEllipse);
                             EXPECT_EQ(app.editMode, EditNone);
                             EXPECT_EQ(app.lastBounds.left, 300);
                             EXPECT_EQ(app.lastBounds.top, 200);
                             EXPECT_EQ(app.lastBounds.right, 400);
                             EXPECT_EQ(app.lastBounds.bottom, 300);
                             const DepthLevels levels = renderedLevels();
                             EXPECT_EQ(levels.at(150, 150), 0);
                             EXPECT_EQ(levels.changesAlongRow(250), (Changes{{300, 5}, {400, 0}}));
                             EXPECT_EQ(stripPreviewColour(), levelColor(5));
                         }})));
}

// Resize (key R) keeps the top-left corner. Dragged left of the shape's
// left edge it mirrors a polygon about that edge, and gives a rectangle its
// ordered rectangle.
TEST_F(DrawingTest, ResizeLeftOfTheLeftEdgeMirrorsAPolygonAndOrdersARectangle) {
    // A right triangle with its right angle at the bottom left.
    runDrawing(
        then(then({[] { useFlatTool(ToolPolygon, 7); }, clickAt({300, 100}), clickAt({300, 200}),
                   clickAt({400, 200}), clickAt({301, 101}), key('R')},
                  grabAndDrop({400, 200}, {200, 200})),
             then({[] {
                      EXPECT_EQ(app.currentTool, ToolPolygon);
                      EXPECT_EQ(lastVertices(), (Vertices{{300, 100}, {300, 200}, {200, 200}}));
                      const DepthLevels levels = renderedLevels();
                      EXPECT_EQ(levels.at(280, 190), 7);
                      EXPECT_EQ(levels.at(320, 190), 0);
                      useFlatTool(ToolRectangle, 4);
                  }},
                  then(drag({300, 300}, {400, 400}),
                       then({key('R')}, then(grabAndDrop({400, 400}, {250, 350}), {[] {
                                                 EXPECT_EQ(app.lastBounds.left, 250);
                                                 EXPECT_EQ(app.lastBounds.top, 300);
                                                 EXPECT_EQ(app.lastBounds.right, 300);
                                                 EXPECT_EQ(app.lastBounds.bottom, 350);
                                                 EXPECT_EQ(renderedLevels().changesAlongRow(320),
                                                           (Changes{{250, 4}, {300, 0}}));
                                             }}))))));
}

// The tool strip's right arrow, in the main window's client coordinates.
int arrowX() {
    return 23 * app.stripCellWidth + app.stripCellWidth / 2;
}
int arrowY() {
    return app.stripCellHeight / 2;
}

// A drag loop still running holds the capture. It is ended with a click, so
// that a test that finds one fails instead of keeping the program open.
void expectNoDragLoop() {
    EXPECT_EQ(GetCapture(), nullptr) << "a drag loop still waits for its release";
    if (GetCapture()) platform_testing::click(app.pictureWindow, 0, 0);
}

// Three presses of the right arrow after a 50-unit-wide rectangle at 100
// draw copies at 150, 200 and 250 that touch each other.
TEST_F(DrawingTest, RightArrowRepeatsTheShapeEdgeToEdge) {
    Steps steps = then({[] { useFlatTool(ToolRectangle, 5); }}, drag({100, 100}, {150, 130}));
    std::vector<int> lefts;
    for (int repeat = 0; repeat < 3; ++repeat) {
        steps.push_back([&] { mouseDown(app.mainWindow, arrowX(), arrowY()); });
        // The drag loop holds the capture, so the release comes to it.
        steps.push_back([&] { mouseUp(app.mainWindow, arrowX(), arrowY()); });
        steps.push_back([&] {
            lefts.push_back(app.lastBounds.left);
            EXPECT_EQ(app.editMode, EditNone);
        });
    }
    steps.push_back([&] {
        EXPECT_EQ(lefts, (std::vector<int>{150, 200, 250}));
        EXPECT_EQ(app.lastBounds.right, 300);
        EXPECT_EQ(renderedLevels().changesAlongRow(115), (Changes{{100, 5}, {300, 0}}));
    });
    runDrawing(steps);
}

// A tap gives the press and the release at once: the release already waits
// when the drag loop of the repeat takes the capture, and must still end it.
TEST_F(DrawingTest, ATappedArrowRepeatsLikeAHeldClickAndTheKeysStillWork) {
    Steps steps = then({[] { useFlatTool(ToolRectangle, 5); }}, drag({100, 100}, {150, 130}));
    std::vector<int> lefts;
    for (int tap = 0; tap < 3; ++tap) {
        steps.push_back([] { platform_testing::click(app.mainWindow, arrowX(), arrowY()); });
        steps.push_back([&] {
            lefts.push_back(app.lastBounds.left);
            expectNoDragLoop();
        });
    }
    steps.push_back(key('S'));
    steps.push_back([&] {
        EXPECT_EQ(lefts, (std::vector<int>{150, 200, 250}));
        EXPECT_EQ(app.viewMode, ViewStereogram);
    });
    runDrawing(steps);
}

// Alt with a letter is no accelerator: the shape, the view and the tool stay
// and no dialog opens. It goes to the menu bar, where F and M are titles'
// mnemonics.
TEST_F(DrawingTest, AltWithALetterOpensOnlyTheMenuOfItsMnemonic) {
    struct Case {
        WORD keyCode;
        const char* menuOpened;
    } const cases[] = {
        {'T', ""}, {'R', ""},       {'M', "ｽﾃﾚｵｸﾞﾗﾑ作成(&M)  "}, {'S', ""}, {'O', ""}, {'Z', ""},
        {'P', ""}, {VK_DELETE, ""}, {'F', "ファイル(&F)  "},
    };
    int dialogs = 0;
    platform_testing::setDialogResponder([&](HWND, const std::string&) { ++dialogs; });
    Steps steps = then({[] { useFlatTool(ToolRectangle, 5); }}, drag({100, 100}, {200, 200}));
    for (const Case& c : cases) {
        steps.push_back([c] {
            SetFocus(app.mainWindow);
            pressKey(c.keyCode, platform_testing::altKey);
        });
        steps.push_back([&, c] {
            EXPECT_EQ(platform_testing::openMenuTitle(), c.menuOpened) << c.keyCode;
            if (!platform_testing::openMenuTitle().empty()) pressKey(VK_ESCAPE);
            expectNoDragLoop();
        });
        steps.push_back([&, c] {
            EXPECT_EQ(platform_testing::openMenuTitle(), "");
            EXPECT_EQ(app.viewMode, ViewDepthPicture) << c.keyCode;
            EXPECT_EQ(app.editMode, EditNone) << c.keyCode;
            EXPECT_EQ(app.currentTool, ToolRectangle) << c.keyCode;
            EXPECT_EQ(app.fullScreenWindow, nullptr) << c.keyCode;
            EXPECT_EQ(dialogs, 0) << c.keyCode;
            EXPECT_TRUE(boxes().empty()) << c.keyCode;
            EXPECT_EQ(renderedLevels().at(150, 150), 5) << c.keyCode;
        });
    }
    runDrawing(steps);
}

}  // namespace
