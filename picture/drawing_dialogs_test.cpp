// The drawing settings dialogs in the running program: Dsakuzu's controls and
// scroll codes, Dsonota's list and template from a settings file.

#include <filesystem>
#include <fstream>

#include "app/tests/program_fixture.h"
#include "picture/drawing_settings_dialogs.h"
#include "resources/dialog_ids.h"
#include "tests/support/temp_folder.h"

namespace {

namespace pt = platform_testing;

// Drives the two drawing settings dialogs through the main window's menu commands and checks the
// global app state they leave behind. Tests hand runDialog an answer that clicks, scrolls or types
// in the open dialog, and optionally a set-up that changes app before the command is sent. Tests
// of the polygon list first write a settings file, which runDialog then makes the program's own.
// Checks inside an answer see the dialog still open, while those after runDialog read what app
// holds once the run is over. The grid tests start the program themselves, because they compare
// pixels of the picture window around the dialog.
class DrawingDialogsTest : public ProgramTest {
  protected:
    // Runs `command` of the main window with `answer` acting on the dialog;
    // `setUp` runs first, once the program has its start values.
    void runDialog(
        WPARAM command, std::function<void(HWND)> answer, std::function<void()> setUp = [] {}) {
        // The responder refers to answer by reference, so it is removed again below before this
        // call returns and answer goes away.
        pt::setDialogResponder([&](HWND dialog, const std::string&) { answer(dialog); });
        run({[&] {
            // Replaced inside the running program, after its start values are set and before the
            // command reads the file. Without a call to writeSettings the program keeps its own
            // path.
            if (!settingsFile.empty()) app.settingsPath = settingsFile;
            setUp();
            // SendMessage returns only when the command has been handled, so the modal dialog
            // opens, is answered and closes within this call.
            SendMessage(app.mainWindow, WM_COMMAND, command, 0);
            pt::settle();
        }});
        pt::setDialogResponder(nullptr);
    }
    void writeSettings(const std::string& records) {
        // Binary mode keeps the CR LF line ends exactly as written. The temporary stream is closed
        // at the end of the statement, so the file is complete before the program opens it.
        settingsFile = folder.file("vexolw.cfg");
        std::ofstream(settingsFile, std::ios::binary) << "0,1,2,\r\n0,1,2,\r\n" << records;
    }

    // Static, so that answers without a capture can call it.
    static std::string shown(HWND dialog, int id) { return pt::shownText(GetDlgItem(dialog, id)); }

    TempFolder folder;
    // Empty until writeSettings is called, which runDialog takes to mean that the test needs no
    // file.
    std::string settingsFile;
};

TEST_F(DrawingDialogsTest, DsakuzuShowsTheSettingsAndLeavesThemWhenClosed) {
    // None of these switches the grid on, so the box for it must come up unchecked from the start
    // value 0.
    const auto setUp = [] {
        app.profile = ProfilePyramid;
        app.showSize = 1;
        app.lineWidth = 7;
        app.donutWidth = 3;
    };
    runDialog(
        CmdDrawingSettings,
        [](HWND d) {
            EXPECT_TRUE(pt::shownChecked(GetDlgItem(d, dsakuzu::PyramidButton)));
            EXPECT_FALSE(pt::shownChecked(GetDlgItem(d, dsakuzu::BowlButton)));
            EXPECT_TRUE(pt::shownChecked(GetDlgItem(d, dsakuzu::ShowSizeBox)));
            EXPECT_FALSE(pt::shownChecked(GetDlgItem(d, dsakuzu::ShowGridBox)));
            EXPECT_EQ(shown(d, dsakuzu::LineWidthText), "7");
            EXPECT_EQ(pt::shownScrollPosition(GetDlgItem(d, dsakuzu::LineWidthBar)), 7);
            EXPECT_EQ(shown(d, dsakuzu::DonutWidthText), "3");
            EXPECT_EQ(pt::shownScrollPosition(GetDlgItem(d, dsakuzu::DonutWidthBar)), 3);
            pt::pressKey(VK_ESCAPE);
        },
        setUp);
    // Escape must leave each of the values as the set-up or the program's start made it.
    EXPECT_EQ(app.profile, ProfilePyramid);
    EXPECT_EQ(app.showSize, 1);
    EXPECT_EQ(app.showGrid, 0);
    EXPECT_EQ(app.lineWidth, 7);
    EXPECT_EQ(app.donutWidth, 3);
}

TEST_F(DrawingDialogsTest, DsakuzuButtonsTakeEffectAtOnce) {
    runDialog(CmdDrawingSettings, [](HWND d) {
        pt::clickControl(GetDlgItem(d, dsakuzu::PyramidButton));
        pt::clickControl(GetDlgItem(d, dsakuzu::ShowSizeBox));
        pt::settle();
        // Checked while the dialog is still open: the click alone changes app, without waiting for
        // OK.
        EXPECT_EQ(app.profile, ProfilePyramid);
        EXPECT_TRUE(pt::shownChecked(GetDlgItem(d, dsakuzu::PyramidButton)));
        EXPECT_FALSE(pt::shownChecked(GetDlgItem(d, dsakuzu::BowlButton)));
        EXPECT_EQ(app.showSize, 1);
        EXPECT_TRUE(pt::shownChecked(GetDlgItem(d, dsakuzu::ShowSizeBox)));
        // The way back: choosing the bowl releases the pyramid, and a second click on the size box
        // clears it.
        pt::clickControl(GetDlgItem(d, dsakuzu::BowlButton));
        pt::clickControl(GetDlgItem(d, dsakuzu::ShowSizeBox));
        pt::settle();
        EXPECT_EQ(app.profile, ProfileBowl);
        EXPECT_EQ(app.showSize, 0);
        EXPECT_FALSE(pt::shownChecked(GetDlgItem(d, dsakuzu::ShowSizeBox)));
        pt::clickControl(GetDlgItem(d, dsakuzu::OkButton));
    });
    EXPECT_EQ(pt::openDialog(), nullptr);
}

// Both bars from above their range (the tool strip allows 50) and through
// every code. Steps down start from the value as it is; steps up clamp.
TEST_F(DrawingDialogsTest, DsakuzuScrollCodesMoveBothValues) {
    // The position counts only for the two thumb codes and is 0 elsewhere. Both widths are the
    // values expected after the step, so a bar that moved the other one's value would show.
    struct Case {
        int bar, code, position, lineWidth, donutWidth;
    };
    // The order matters, as each row starts from the result of the row before. From 50, a line up
    // gives 49, not 29, since the value is not clamped first; a line down then gives 50, clamped
    // to 30; a page up gives 25, so a page is 5.
    const Case cases[] = {
        {dsakuzu::LineWidthBar, SB_LINEUP, 0, 49, 10},
        {dsakuzu::LineWidthBar, SB_LINEDOWN, 0, 30, 10},
        {dsakuzu::LineWidthBar, SB_PAGEUP, 0, 25, 10},
        {dsakuzu::LineWidthBar, SB_TOP, 0, 0, 10},
        {dsakuzu::LineWidthBar, SB_LINEUP, 0, 0, 10},
        {dsakuzu::LineWidthBar, SB_PAGEUP, 0, 0, 10},
        {dsakuzu::LineWidthBar, SB_PAGEDOWN, 0, 5, 10},
        {dsakuzu::LineWidthBar, SB_THUMBTRACK, 17, 17, 10},
        {dsakuzu::LineWidthBar, SB_THUMBPOSITION, 3, 3, 10},
        {dsakuzu::LineWidthBar, SB_BOTTOM, 0, 30, 10},
        {dsakuzu::LineWidthBar, SB_PAGEDOWN, 0, 30, 10},
        {dsakuzu::DonutWidthBar, SB_LINEDOWN, 0, 30, 10},
        {dsakuzu::DonutWidthBar, SB_PAGEUP, 0, 30, 5},
        {dsakuzu::DonutWidthBar, SB_PAGEDOWN, 0, 30, 10},
        {dsakuzu::DonutWidthBar, SB_TOP, 0, 30, 0},
        {dsakuzu::DonutWidthBar, SB_LINEDOWN, 0, 30, 1},
        {dsakuzu::DonutWidthBar, SB_BOTTOM, 0, 30, 10},
        {dsakuzu::DonutWidthBar, SB_THUMBTRACK, 4, 30, 4},
    };
    // 50 lies above the line width bar's maximum of 30, while 10 is exactly the donut width bar's
    // maximum.
    const auto fromTheTop = [] {
        app.lineWidth = 50;
        app.donutWidth = 10;
    };
    runDialog(
        CmdDrawingSettings,
        [&](HWND d) {
            for (const Case& c : cases) {
                pt::scroll(GetDlgItem(d, c.bar), c.code, c.position);
                pt::settle();
                // Stops at the first wrong value, because the later rows build on it.
                ASSERT_EQ(app.lineWidth, c.lineWidth) << "code " << c.code;
                ASSERT_EQ(app.donutWidth, c.donutWidth) << "code " << c.code;
                const int text = c.bar == dsakuzu::LineWidthBar ? dsakuzu::LineWidthText
                                                                : dsakuzu::DonutWidthText;
                const int value = c.bar == dsakuzu::LineWidthBar ? c.lineWidth : c.donutWidth;
                EXPECT_EQ(shown(d, text), std::to_string(value));
                const int maximum = c.bar == dsakuzu::LineWidthBar ? 30 : 10;
                // The text shows the true value, but a bar cannot stand beyond its maximum: after
                // the first row the text reads 49 and the bar stands at 30.
                EXPECT_EQ(pt::shownScrollPosition(GetDlgItem(d, c.bar)), std::min(value, maximum));
            }
            pt::pressKey(VK_RETURN);
        },
        fromTheTop);
}

// The keys of a focused bar: Right steps the line width up, Left down.
TEST_F(DrawingDialogsTest, DsakuzuBarsStepRightWithRightAndLeftWithLeft) {
    // Also a running sequence, starting at 0: up to 1 and 2, down to 1 and 0, and the last Left
    // stays at 0.
    struct Case {
        WORD key;
        int lineWidth;
    } const cases[] = {{VK_RIGHT, 1}, {VK_RIGHT, 2}, {VK_LEFT, 1}, {VK_LEFT, 0}, {VK_LEFT, 0}};
    runDialog(
        CmdDrawingSettings,
        [&](HWND d) {
            // Key presses go to the control with the focus, so the bar needs it before the first
            // key.
            pt::focusControl(GetDlgItem(d, dsakuzu::LineWidthBar));
            for (const Case& c : cases) {
                pt::pressKey(c.key);
                pt::settle();
                EXPECT_EQ(app.lineWidth, c.lineWidth) << "key " << c.key;
            }
            pt::pressKey(VK_RETURN);
        },
        [] { app.lineWidth = 0; });
}

// A block drawn straight onto the picture window, outside any recording,
// shows whether the window was repainted: a repaint wipes it.
bool strayBlockSurvives(bool toggleTwice) {
    bool survived = false;
    pt::setDialogResponder([&](HWND d, const std::string&) {
        pt::clickControl(GetDlgItem(d, dsakuzu::ShowGridBox));
        // The second click puts the grid setting back to what it was when the dialog opened.
        if (toggleTwice) pt::clickControl(GetDlgItem(d, dsakuzu::ShowGridBox));
        pt::settle();
        pt::pressKey(VK_ESCAPE);
    });
    pt::runProgram(WinMain, programResources(), {[&] {
                       HDC dc = GetDC(app.pictureWindow);
                       RECT block{0, 0, 8, 8};
                       FillRect(dc, &block, GetStockObject(BLACK_BRUSH));
                       ReleaseDC(app.pictureWindow, dc);
                       pt::settle();
                       SendMessage(app.mainWindow, WM_COMMAND, CmdDrawingSettings, 0);
                       // Gives a repaint requested by the dialog time to happen before the pixels
                       // are read; otherwise the block could seem to survive.
                       pt::settle();
                       int width = 0;
                       const auto pixels = pt::windowPixels(app.pictureWindow, &width);
                       // With rows of width pixels this index is the point (4, 4), inside the
                       // block, which covers 0 to 7 both ways. No pixels at all counts as not
                       // surviving.
                       survived = !pixels.empty() && pixels[4 * width + 4] == 0x000000;
                   }});
    pt::setDialogResponder(nullptr);
    return survived;
}

TEST_F(DrawingDialogsTest, GridSwitchedOnRepaintsThePicture) {
    EXPECT_FALSE(strayBlockSurvives(false));
    EXPECT_EQ(app.showGrid, 1);
}

// What counts is the net change between opening and closing, not the number of clicks.
TEST_F(DrawingDialogsTest, GridSwitchedTwiceLeavesThePictureAlone) {
    EXPECT_TRUE(strayBlockSurvives(true));
    EXPECT_EQ(app.showGrid, 0);
}

// Only the usable records are listed, in file order: a record with more
// than 100 vertices, one short of coordinates, one without a name, one whose
// name or a coordinate is longer than 99 bytes are left out.
const std::string kPolygonRecords =
    "5,Star,3,100,100,200,100,150,150,\r\n"
    "3,a filter,1,2,3,\r\n"
    "5,Big,101," +
    [] {
        std::string points;
        // All 101 coordinate pairs are present, so the record fails only by its count, one over
        // the limit.
        for (int i = 0; i < 101; ++i) points += "1,2,";
        return points;
    }() +
    "\r\n"
    "5,Short,3,1,2,3,4,5,\r\n"
    "5\r\n"
    "5," +
    std::string(100, 'N') +
    ",1,0,0,\r\n"
    "5,LongCoordinate,1," +
    std::string(100, '0') +
    "7,0,\r\n"
    "5,Star,2,10,-5,30,15,\r\n"
    "5,Tri,3,0,0,8,0,4,6,\r\n";

TEST_F(DrawingDialogsTest, DsonotaListsUsableRecordsAndTakesTheChosenPosition) {
    writeSettings(kPolygonRecords);
    runDialog(
        CmdOtherPolygon,
        [](HWND d) {
            // The three are Star, the second Star and Tri, at positions 0, 1 and 2.
            ASSERT_EQ(SendDlgItemMessage(d, dsonota::PolygonList, CB_GETCOUNT, 0, 0), 3);
            // The set-up's templateChoice of 2 selects the entry the list opens with.
            EXPECT_EQ(SendDlgItemMessage(d, dsonota::PolygonList, CB_GETCURSEL, 0, 0), 2);
            EXPECT_EQ(shown(d, dsonota::PolygonList), "Tri");
            pt::chooseComboItem(GetDlgItem(d, dsonota::PolygonList), 1);  // the second "Star"
            pt::settle();
            pt::clickControl(GetDlgItem(d, IDOK));
        },
        [] { app.polygonTemplate.templateChoice = 2; });
    const PolygonTemplate& t = app.polygonTemplate;
    // The position counts usable records only, and it tells the two entries named Star apart where
    // the name could not.
    EXPECT_EQ(t.templateChoice, 1);
    ASSERT_EQ(t.templateVertexCount, 2);
    // (10, -5), (30, 15) moved to the origin: its true size, though it
    // reaches below 0.
    EXPECT_EQ(t.templateVertices[0].x, 0);
    EXPECT_EQ(t.templateVertices[0].y, 0);
    // The smallest x and y are subtracted: 30 - 10 = 20 and 15 - (-5) = 20.
    EXPECT_EQ(t.templateVertices[1].x, 20);
    EXPECT_EQ(t.templateVertices[1].y, 20);
    EXPECT_EQ(t.templateWidth, 20);
    EXPECT_EQ(t.templateHeight, 20);
    EXPECT_EQ(app.currentTool, ToolOtherPolygon);
    EXPECT_EQ(app.editMode, EditNone);
}

TEST_F(DrawingDialogsTest, DsonotaStarBecomesAHundredByFiftyTemplate) {
    writeSettings(kPolygonRecords);
    // Return without a choice takes the entry the list opens with, here the first Star.
    runDialog(CmdOtherPolygon, [](HWND d) { pt::pressKey(VK_RETURN); });
    const PolygonTemplate& t = app.polygonTemplate;
    ASSERT_EQ(t.templateVertexCount, 3);
    // The record's (100, 100), (200, 100) and (150, 150), less their smallest x and y of 100 each.
    const POINT expected[] = {{0, 0}, {100, 0}, {50, 50}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t.templateVertices[i].x, expected[i].x) << i;
        EXPECT_EQ(t.templateVertices[i].y, expected[i].y) << i;
    }
    EXPECT_EQ(t.templateWidth, 100);
    EXPECT_EQ(t.templateHeight, 50);
}

// Cancel, a file without polygons, and a missing file all keep the template
// (the start triangle here) and still choose the other-polygon tool.
void setTriangle() {
    PolygonTemplate& t = app.polygonTemplate;
    // Each usable record's template would start at (0, 0), so a first x of 50 shows that none was
    // taken.
    t.templateVertices[0] = {50, 0};
    t.templateVertices[1] = {0, 100};
    t.templateVertices[2] = {100, 100};
    t.templateVertexCount = 3;
    t.templateWidth = t.templateHeight = 100;
}

void expectTriangleAndTheTool() {
    const PolygonTemplate& t = app.polygonTemplate;
    EXPECT_EQ(t.templateVertexCount, 3);
    EXPECT_EQ(t.templateVertices[0].x, 50);
    EXPECT_EQ(t.templateVertices[1].x, 0);
    EXPECT_EQ(t.templateVertices[2].y, 100);
    EXPECT_EQ(t.templateWidth, 100);
    EXPECT_EQ(t.templateHeight, 100);
    EXPECT_EQ(app.currentTool, ToolOtherPolygon);
    EXPECT_EQ(app.editMode, EditNone);
}

TEST_F(DrawingDialogsTest, DsonotaCancelKeepsTheTemplate) {
    // The file does offer usable records, so it is Escape that keeps the template and not an empty
    // list.
    writeSettings(kPolygonRecords);
    runDialog(
        CmdOtherPolygon, [](HWND) { pt::pressKey(VK_ESCAPE); }, setTriangle);
    expectTriangleAndTheTool();
}

TEST_F(DrawingDialogsTest, DsonotaWithoutPolygonRecordsListsNothingAndKeepsTheTemplate) {
    // A readable file whose one added record is of another kind: the list is empty, and Return has
    // nothing to take.
    writeSettings("2,640 x 480,640,480,\r\n");
    runDialog(
        CmdOtherPolygon,
        [](HWND d) {
            EXPECT_EQ(SendDlgItemMessage(d, dsonota::PolygonList, CB_GETCOUNT, 0, 0), 0);
            pt::pressKey(VK_RETURN);
        },
        setTriangle);
    expectTriangleAndTheTool();
}

TEST_F(DrawingDialogsTest, DsonotaWithoutItsFileSaysSoAndKeepsTheTemplate) {
    // Written and then removed, so that settingsFile names a path where no file exists; left
    // empty, it would not replace the program's path.
    writeSettings("");
    std::filesystem::remove(settingsFile);
    runDialog(
        CmdOtherPolygon, [](HWND) {}, setTriangle);
    expectTriangleAndTheTool();
    // Exactly one message is expected, and the checks below need it to exist.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "ファイルがオープンできません。");
    EXPECT_EQ(boxes()[0].caption, settingsFile);
    EXPECT_EQ(boxes()[0].flags, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace
