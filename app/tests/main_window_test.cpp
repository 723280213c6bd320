// The main window as the user meets it: start-up, the display test, the view
// commands, the keys, the layout of strip and picture window, help and exit.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "app/tests/program_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using platform_testing::pressKey;
using platform_testing::settle;

TEST_F(ProgramTest, ViewCommandsSetTitleChecksAndTheGreyedWmfSave) {
    run({[] {
        // No view command has run yet, so this is still the title the window was created with,
        // "Window" without the s. Going back to the depth picture further down gives "Windows"
        // instead.
        EXPECT_EQ(title(), "Vexolt for Window(原画画面)");
        EXPECT_TRUE(checked(ViewDepthPicture));
        EXPECT_FALSE(checked(ViewStereogram));
        EXPECT_FALSE(greyed(CmdSaveWmf));

        command(ViewStereogram);
        EXPECT_EQ(app.viewMode, ViewStereogram);
        EXPECT_EQ(title(), "Vexolt for Windows(３Ｄ画面)");
        EXPECT_TRUE(checked(ViewStereogram));
        EXPECT_FALSE(checked(ViewDepthPicture));
        EXPECT_TRUE(greyed(CmdSaveWmf));
        EXPECT_FALSE(greyed(CmdSaveBmp));
        // A greyed item must refuse to be chosen as well as look grey: the WMF save belongs to the
        // depth picture, while the BMP save stays available in both views.
        EXPECT_FALSE(platform_testing::chooseMenuItem(app.mainWindow, CmdSaveWmf));

        command(ViewDepthPicture);
        EXPECT_EQ(app.viewMode, ViewDepthPicture);
        EXPECT_EQ(title(), "Vexolt for Windows(原画画面)");
        EXPECT_TRUE(checked(ViewDepthPicture));
        EXPECT_FALSE(checked(ViewStereogram));
        EXPECT_FALSE(greyed(CmdSaveWmf));
    }});
}

// The menu shows a check mark beside the current view's item and nothing,
// not even an empty box, beside any other item; choosing an item does not
// toggle its mark (the program sets the marks).
TEST_F(ProgramTest, OnlyTheCurrentViewsMenuItemShowsACheckMark) {
    using platform_testing::MenuMark;
    // The ids come from the menu template itself, so an item added to the menu is checked here
    // without a change to the test.
    std::vector<UINT> ids;
    for (const MenuPopupTemplate& popup : programResources().menus.at("Mvexolw").popups)
        for (const MenuItemTemplate& item : popup.items) ids.push_back(item.id);
    auto marks = [&ids] {
        std::map<UINT, MenuMark> shown;
        for (UINT id : ids) shown[id] = platform_testing::shownMenuMark(app.mainWindow, id);
        return shown;
    };
    // Builds a full map rather than one entry, so that a stray mark or empty box beside any other
    // item makes the comparison fail too.
    auto onlyChecked = [&ids](UINT checkedId) {
        std::map<UINT, MenuMark> expected;
        for (UINT id : ids) expected[id] = id == checkedId ? MenuMark::Check : MenuMark::None;
        return expected;
    };
    run({[&] {
        EXPECT_EQ(marks(), onlyChecked(24));
        EXPECT_TRUE(platform_testing::chooseMenuItem(app.mainWindow, 23));
        settle();
        EXPECT_EQ(marks(), onlyChecked(23));
        // Choosing the current view again must leave its mark on. switchView clears the old view's
        // mark before it sets the new one; in the opposite order, with both the same, the mark
        // would end up cleared.
        EXPECT_TRUE(platform_testing::chooseMenuItem(app.mainWindow, 23));
        settle();
        EXPECT_EQ(marks(), onlyChecked(23));
    }});
}

// Keys are pressed at the end of a step, so that the program's own message
// loop, with its accelerator table, handles them before the next step.
TEST_F(ProgramTest, LetterKeysSwitchTheViewWhereverTheFocusIs) {
    // S is pressed with the focus in the picture window and O with it in the main window, so both
    // focus places are covered. Each result is read one step later, after the message loop has had
    // the key.
    run({[] {
             SetFocus(app.pictureWindow);
             pressKey('S');
         },
         [] {
             EXPECT_EQ(app.viewMode, ViewStereogram);
             SetFocus(app.mainWindow);
             pressKey('O');
         },
         [] { EXPECT_EQ(app.viewMode, ViewDepthPicture); }});
}

// One colour depth and what start-up must make of it. The three flags are separate because a
// display of more than 8 bits gets the warning and the greyed command but keeps the normal order
// of greys.
struct DisplayCase {
    int bits;
    bool warned;
    bool greysAnimation;
    bool swapsGreys;
};

class DisplayTest : public ProgramTest, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(DisplayTest, WarnsGreysAnimationAndSwapsGreysOnlyAtFourBits) {
    const DisplayCase c = GetParam();
    // Has to come before run: the main window measures the display once, while it handles
    // WM_CREATE, and a later change would not reach the menu or app.depthColors.
    gdi::setDisplayBitsPerPixel(c.bits);
    run({[&] {
        // An ASSERT, since the lines below read boxes()[0] and must not run when the warning is
        // missing.
        ASSERT_EQ(boxes().size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(boxes()[0].text,
                      "256色以外の環境では、ｱﾆﾒｰｼｮﾝ等できません。\nなるべく256色の環境でお使いくだ"
                      "さい！");
            EXPECT_EQ(boxes()[0].caption, "Vexolt 実行注意！");
            EXPECT_EQ(boxes()[0].flags, MB_OK | MB_ICONEXCLAMATION);
            EXPECT_EQ(boxes()[0].owner, app.mainWindow);
        }
        EXPECT_EQ(greyed(CmdPaletteAnimation), c.greysAnimation);
        EXPECT_FALSE(greyed(CmdFullScreen));
        // Only levels 7 and 8 trade places. At 4 bits level 7 is light grey (192) and level 8 grey
        // (128); at 8 and 24 bits level 7 is 128 and level 8 is 192. White at level 0 and black at
        // level 15 stay put.
        COLORREF gray = RGB(128, 128, 128), lightGray = RGB(192, 192, 192);
        EXPECT_EQ(app.depthColors[7], c.swapsGreys ? lightGray : gray);
        EXPECT_EQ(app.depthColors[8], c.swapsGreys ? gray : lightGray);
        EXPECT_EQ(app.depthColors[0], RGB(255, 255, 255));
        EXPECT_EQ(app.depthColors[15], RGB(0, 0, 0));
    }});
}

// The depths lie below, at and above the 256 colours that need no warning. The last argument names
// each case by its depth, such as "4Bits", so a failure shows which display it was.
INSTANTIATE_TEST_SUITE_P(Depths, DisplayTest,
                         ::testing::Values(DisplayCase{4, true, true, true},
                                           DisplayCase{8, false, false, false},
                                           DisplayCase{24, true, true, false}),
                         [](const auto& info) { return std::to_string(info.param.bits) + "Bits"; });

TEST_F(ProgramTest, CtrlSStopsTheAnimationAndShowsThePaletteNumber) {
    run({[] { pressKey('S', MK_CONTROL); },
         [] {
             ASSERT_EQ(boxes().size(), 1u);
             EXPECT_EQ(boxes()[0].text, "plcnt= 0 ");
             EXPECT_EQ(boxes()[0].caption, "ﾊﾟﾚｯﾄﾅﾝﾊﾞｰ");
             EXPECT_EQ(boxes()[0].flags, MB_OK | MB_ICONEXCLAMATION);
             EXPECT_EQ(app.viewMode, ViewDepthPicture);  // not the plain S

             // Set by hand, as if an animation had been running. The command must clear the flag
             // and show the phase it finds, so 37 gives "plcnt= 37 ". The first box is still in
             // the list, hence two.
             app.animationRunning = 1;
             app.rotationPhase = 37;
             command(CmdShowPaletteNumber);
             ASSERT_EQ(boxes().size(), 2u);
             EXPECT_EQ(boxes()[1].text, "plcnt= 37 ");
             EXPECT_EQ(app.animationRunning, 0);
         }});
}

// A client size and the strip cell it must give: width / 32 by height / 22, both rounded down. The
// strip is two cells high, and the picture window takes what is left.
struct SizeCase {
    int width, height;
    int cellWidth, cellHeight;
    const char* why;
};

TEST_F(ProgramTest, SizeGivesTheStripTwoTwentySecondsAndThePictureWindowTheRest) {
    // For 655 by 461, 655 / 32 leaves 15 over and 461 / 22 leaves 21, so the cells are 20 by 20,
    // the strip is 40 high and the picture window gets 421. For 31 by 200 the cells are 0 by 9 and
    // the picture window is 182 high.
    const SizeCase cases[] = {
        {640, 440, 20, 20, "even division"},
        {655, 461, 20, 20, "remainders are dropped"},
        {300, 21, 9, 0, "under 22 pixels the strip has no height"},
        {31, 200, 0, 9, "under 32 pixels the cells have no width"},
    };
    run({[&] {
        for (const SizeCase& c : cases) {
            // The message is sent directly, so onSize works with exactly these numbers, width in
            // the low word and height in the high word, whatever size the real window has.
            SendMessage(app.mainWindow, WM_SIZE, 0, MAKELPARAM(c.width, c.height));
            settle();
            EXPECT_EQ(app.stripCellWidth, c.cellWidth) << c.why;
            EXPECT_EQ(app.stripCellHeight, c.cellHeight) << c.why;
            EXPECT_EQ(app.stripHeight, 2 * c.cellHeight) << c.why;
            RECT picture;
            ASSERT_TRUE(GetWindowRect(app.pictureWindow, &picture));
            // GetWindowRect gives screen coordinates of the whole window with its border, so only
            // the differences are compared, and they must equal the size passed to MoveWindow.
            EXPECT_EQ(picture.right - picture.left, c.width) << c.why;
            EXPECT_EQ(picture.bottom - picture.top, c.height - 2 * c.cellHeight) << c.why;
        }
    }});
}

TEST_F(ProgramTest, PictureWindowIgnoresIdsThatAreNotItsCommands) {
    run({[] {
        command(ViewStereogram);  // a stray PicNew would switch back to the depth picture
        std::vector<std::uint32_t> before = platform_testing::windowPixels(app.pictureWindow);
        // ViewDepthPicture is in the list because it is a real command, but of the main window:
        // sent to the picture window it must do nothing. Both the view and the pixels are
        // compared, so a change in either shows up.
        for (WPARAM id : {WPARAM(207), WPARAM(208), WPARAM(199), WPARAM(211), WPARAM(0),
                          WPARAM(ViewDepthPicture), WPARAM(65535)}) {
            SendMessage(app.pictureWindow, WM_COMMAND, id, 0);
            settle();
            EXPECT_EQ(app.viewMode, ViewStereogram) << id;
            EXPECT_EQ(platform_testing::windowPixels(app.pictureWindow), before) << id;
        }
        EXPECT_EQ(title(), "Vexolt for Windows(３Ｄ画面)");
        EXPECT_TRUE(boxes().empty());
    }});
}

TEST_F(ProgramTest, MoveAndResizeAfterAFreehandStrokeOnlyStopTheAnimation) {
    run({[] {
        // editLastShape looks at lastKind and returns before it touches the tool or the mode.
        // currentTool is set to something other than ToolMoveResize, so that a wrong change would
        // be seen.
        app.lastKind = ToolFreehand;
        app.currentTool = ToolFreehand;
        for (WPARAM id : {CmdMoveShape, CmdResizeShape}) {
            // Set again for each command, because runCommand clears it before it turns to the
            // shape; otherwise the second pass would prove nothing.
            app.animationRunning = 1;
            command(id);
            EXPECT_EQ(app.animationRunning, 0) << id;
            EXPECT_EQ(app.currentTool, ToolFreehand) << id;
            EXPECT_EQ(app.editMode, EditNone) << id;
        }
    }});
}

TEST_F(ProgramTest, StartValuesOfPathsFontAndEditor) {
    std::filesystem::path before = std::filesystem::current_path();
    const TempFolder folder;
    // A settings file in the working folder makes the program use that folder for its settings,
    // help and textures, so it must exist before run, when WM_CREATE works out the paths.
    std::ofstream(folder.file("vexolw.cfg")) << "0,\r\n";
    std::filesystem::current_path(folder.path());
    // Read back from the system instead of taken from folder.path(), since the two may spell the
    // same folder differently, for example through a symbolic link.
    std::string here = std::filesystem::current_path().string();
    run({[&] {
        EXPECT_EQ(app.settingsPath, here + "/vexolw.cfg");
        EXPECT_EQ(app.helpCommand, "winhelp " + here + "/help/vexolw.hlp");
        EXPECT_EQ(app.textureFolder, "texture");
        EXPECT_STREQ(app.textFont.lfFaceName, "ＭＳ ゴシック");
        EXPECT_EQ(app.textFont.lfWeight, 700);
        EXPECT_EQ(app.fileDialog.lStructSize, 72u);
        EXPECT_EQ(app.fileDialog.hwndOwner, app.mainWindow);
        EXPECT_EQ(app.fileDialog.nMaxFile, kMaxPathBytes);  // any Linux path, not 260 bytes
        EXPECT_STREQ(app.fileDialog.lpstrDefExt, "bmp");
        EXPECT_EQ(app.fileDialog.Flags, OFN_HIDEREADONLY);
        EXPECT_EQ(app.edgeLevel, 1);
        EXPECT_EQ(app.centerLevel, 15);
        EXPECT_EQ(app.lineWidth, 12);
        EXPECT_EQ(app.generation.textureAdjust, 1);
        EXPECT_EQ(app.polygonTemplate.templateVertexCount, 3);
        EXPECT_EQ(app.polygonTemplate.templateVertices[0].x, 50);
        EXPECT_EQ(app.rotationSpeed, 100);
        EXPECT_EQ(app.currentTool, ToolEllipse);
        EXPECT_EQ(app.viewMode, ViewDepthPicture);
        EXPECT_EQ(app.stereogramDib, nullptr);
    }});
    // The working folder belongs to the whole process: left as it is, it would point later tests
    // at a folder that TempFolder is about to remove.
    std::filesystem::current_path(before);
}

// Started anywhere else, the settings file is the user's and the help page
// and textures are the installed ones (here none: the build tree has no
// installed data, so no settings file is made either).
TEST_F(ProgramTest, WithoutASettingsFileInTheWorkingFolderTheUsersFolderIsUsed) {
    std::filesystem::path before = std::filesystem::current_path();
    const TempFolder folder;
    std::filesystem::current_path(folder.path());
    run({[&] {
        EXPECT_EQ(app.settingsPath, userConfig.file("config") + "/vexolw/vexolw.cfg");
        // Only the end of the path is compared, as what stands before /share depends on where the
        // program is installed.
        EXPECT_NE(app.helpCommand.find("/share/vexolw/help/vexolw.hlp"), std::string::npos);
        EXPECT_NE(app.textureFolder.find("/share/vexolw/texture"), std::string::npos);
    }});
    std::filesystem::current_path(before);
    // Proves that a start without a local settings file leaves nothing behind in the working
    // folder.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// A working directory deeper than the 259 bytes of old paths still holds
// the settings file and help page, not the root.
TEST_F(ProgramTest, ADeepWorkingDirectoryIsKeptInThePaths) {
    std::filesystem::path before = std::filesystem::current_path();
    const TempFolder folder;
    // Two names of 200 bytes make a path of over 400, well past 259, while each name alone stays
    // within the 255 bytes that common Linux file systems allow.
    const std::filesystem::path deep =
        folder.path() / std::string(200, 'd') / std::string(200, 'e');
    std::filesystem::create_directories(deep);
    std::ofstream(deep / "vexolw.cfg") << "0,\r\n";
    std::filesystem::current_path(deep);
    std::string here = std::filesystem::current_path().string();
    run({[&] {
        EXPECT_EQ(app.settingsPath, here + "/vexolw.cfg");
        EXPECT_EQ(app.helpCommand, "winhelp " + here + "/help/vexolw.hlp");
    }});
    std::filesystem::current_path(before);
}

// The shipped help page sits in data/help, where the program, started in
// data/, finds it.
TEST_F(ProgramTest, F1OpensTheShippedHelpPage) {
    std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(VEXOLT_SOURCE_DIR "/data");
    std::string data = std::filesystem::current_path().string();
    // The empty second step lets the message loop handle F1 before the run ends; with one step the
    // key might still be waiting.
    run({[] { pressKey(VK_F1); }, [] {}});
    // Restored before the ASSERT below, which leaves the test at once when it fails and would skip
    // anything after it.
    std::filesystem::current_path(before);
    ASSERT_EQ(started.size(), 1u);
    // app.helpCommand says "winhelp" and names vexolw.hlp, yet what gets started is xdg-open with
    // the .html page beside it, so this also checks the translation made below WinExec.
    EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", data + "/help/vexolw.html"}));
}

// No browser, or no xdg-open: F1 says so instead of doing nothing.
TEST_F(ProgramTest, F1WithoutAViewerSaysSo) {
    platform_testing::MessageBoxCall shown;
    HWND main = nullptr;
    run({[&] {
             // A launcher that reports failure must make WinExec return 31 or less, which is what
             // showHelp takes as the sign to put up its message.
             platform_testing::setProgramLauncher(
                 [](const std::vector<std::string>&) { return false; });
             pressKey(VK_F1);
         },
         [&] {
             ASSERT_EQ(boxes().size(), 1u);
             shown = boxes()[0];
             main = app.mainWindow;
         }});
    EXPECT_EQ(shown.text, "ヘルプを表示できません。\nＨＴＭＬを開くブラウザーが見つかりません。");
    EXPECT_EQ(shown.caption, "VEXOLW for Windows");
    EXPECT_EQ(shown.flags, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_EQ(shown.owner, main);
}

TEST_F(ProgramTest, ExitClosesBothWindowsAndEndsTheLoopWithZero) {
    bool ranOn = false;
    int result = run({[] {
                          // The handles are copied before the command, so that IsWindow is asked
                          // about the windows that were open. The picture is unchanged here, so no
                          // question about saving holds up the exit.
                          HWND main = app.mainWindow, picture = app.pictureWindow;
                          command(CmdExit);
                          EXPECT_FALSE(IsWindow(main));
                          EXPECT_FALSE(IsWindow(picture));
                      },
                      [&] { ranOn = true; }});
    // The zero is the value onDestroy gives PostQuitMessage. The second step must not run, as the
    // loop has already ended by then.
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(ranOn);
}

}  // namespace

// The offscreen window system, like a window manager, puts a frame around a
// top-level window: client positions must be measured from the client
// area, or clicks near its top-left corner land on the frame.
TEST_F(ProgramTest, ClicksOnTheFirstPixelsOfTheClientAreaReachTheStrip) {
    for (POINT p : {POINT{0, 0}, POINT{0, 5}, POINT{5, 0}, POINT{1, 1}}) {
        run({[&] {
            // The ellipse is the tool at start-up, so without another tool chosen first the check
            // would pass even if the click never arrived. Each point gets its own run of the
            // program.
            app.currentTool = ToolRectangle;
            platform_testing::click(app.mainWindow, p.x, p.y);
            platform_testing::settle();
            EXPECT_EQ(app.currentTool, ToolEllipse) << p.x << "," << p.y;
        }});
    }
}

// `vexolw FILE`: the file opens once the window is up, exactly as the open
// command opens it (the same picture, title and messages for a bad file).
TEST_F(ProgramTest, APictureNamedOnTheCommandLineOpensAsTheOpenCommandOpensIt) {
    struct Shown {
        std::vector<std::uint32_t> pixels;
        std::string title;
        std::vector<std::string> messages;
    };
    // Has to be called within a step, while the windows still exist to be read.
    auto look = [&] {
        Shown shown{platform_testing::windowPixels(app.pictureWindow), title(), {}};
        for (const auto& box : boxes()) shown.messages.push_back(box.caption + ": " + box.text);
        return shown;
    };
    // Both runs start from a new AppState and a reset window system, so nothing the first one
    // opened can make the second look right. Message boxes are answered with OK.
    auto runAfresh = [&](std::vector<platform_testing::Step> steps, const char* commandLine) {
        app = AppState();
        platform_testing::resetWindowSystem();
        platform_testing::setMessageBoxResponder([](const auto&) { return IDOK; });
        run(std::move(steps), commandLine);
    };
    const std::string samples = VEXOLT_SOURCE_DIR "/data/samples/";
    for (const std::string& path :
         {samples + "face.wmf", samples + "domes.bmp",
          std::string(VEXOLT_SOURCE_DIR "/tests/bad/file-header-only.bmp")}) {
        SCOPED_TRACE(path);
        Shown opened, named;
        runAfresh({[&] {
                      platform_testing::setFileChooserResponder(
                          [&](const auto&) { return std::optional<std::string>(path); });
                      command(CmdOpenPicture);
                      // Taken away once the file is open, so that the chooser's answer plays no
                      // part in the command-line run.
                      platform_testing::setFileChooserResponder(nullptr);
                      opened = look();
                  }},
                  "");
        // One step is enough: the file named on the command line must already be open when the
        // first step runs.
        runAfresh({[&] { named = look(); }}, path.c_str());
        EXPECT_EQ(named.title, opened.title);
        EXPECT_EQ(named.messages, opened.messages);
        ASSERT_FALSE(named.pixels.empty());
        EXPECT_TRUE(named.pixels == opened.pixels);
        // Looks for a pixel unlike the first. The two samples must show a drawing and no message,
        // the bad file a message and one plain colour, so that two equally blank windows do not
        // pass as equal.
        const bool drawn = std::any_of(named.pixels.begin(), named.pixels.end(),
                                       [&](std::uint32_t p) { return p != named.pixels[0]; });
        EXPECT_EQ(drawn, named.messages.empty()) << "a picture shows more than one colour";
    }
}
