// Dmake in the running program, opened with the filter command (F) and
// answered as the user would: its corrections, lists, scroll bar, buttons and
// what it leaves in the settings file.
#include "settings/dialogs/dmake_dialog.h"

#include "resources/dialog_ids.h"
#include "settings/dialogs/stereogram_dialog_fixture.h"
#include "settings/settings_file.h"

namespace {

using platform_testing::scroll;
using platform_testing::settle;

// Gives each test the handle of the open dialog. The dialog is modal, so every act has to end it,
// by a button or a key, before the checks after inDmake can run.
class DmakeTest : public StereogramDialogTest {
  protected:
    void inDmake(const std::function<void(HWND)>& act) {
        inDialog(CmdFilterStereogram, "Dmake", act);
    }
};

// One typing case: the keys sent, the text the box must show afterwards and the parameter it must
// leave. Text and parameter are separate because they may differ, as with "12abc" and 12.
struct TypedCase {
    int box;
    const char* typed;
    const char* shown;
    int value;
};

// Each box is emptied first (as selecting its text and typing over it would),
// then the text is typed key by key.
TEST_F(DmakeTest, TypedValuesAreReadLikeTheFileAndCorrectedAtOnce) {
    // Corrections happen key by key. Typing 256 passes through 2 and 25, which are allowed, and
    // only the last key turns the box to 0. For -5, the lone "-" reads as 0 and stays, then "-5"
    // is replaced by 0. The weight and randomness boxes have no limits, so -3 and -7 stand.
    const TypedCase cases[] = {
        {dmake::BaseColorBox, "256", "0", 0},          {dmake::BaseColorBox, "255", "255", 255},
        {dmake::BaseColorBox, "-5", "0", 0},           {dmake::AnimationBox, "301", "0", 0},
        {dmake::AnimationBox, "300", "300", 300},      {dmake::FirstWeightBox + 3, "-3", "-3", -3},
        {dmake::FirstWeightBox, "12abc", "12abc", 12}, {dmake::FirstWeightBox + 1, "-", "-", 0},
        {dmake::RandomnessBox, "-7", "-7", -7},
    };
    run({[&] {
        useTestSettings();
        inDmake([&](HWND dialog) {
            for (const TypedCase& c : cases) {
                SetDlgItemText(dialog, c.box, "");
                platform_testing::focusControl(item(dialog, c.box));
                platform_testing::typeText(c.typed);
                settle();
                EXPECT_EQ(text(dialog, c.box), c.shown) << c.box << " " << c.typed;
                // Turns the box id back into a parameter position, the reverse of how the dialog
                // places its values.
                EXPECT_EQ(
                    parameterAt(app.generation, c.box - dmake::BaseColorBox + kFirstFilterPosition),
                    c.value)
                    << c.box << " " << c.typed;
            }
            // A 割数 of 0, or an emptied box, reads as 0 and becomes 1 at once
            // (so typing 0 after emptying the box gives 10).
            for (const char* zero : {"0", ""}) {
                SetDlgItemText(dialog, dmake::DivisorBox, zero);
                EXPECT_EQ(text(dialog, dmake::DivisorBox), "1");
                EXPECT_EQ(app.generation.divisor, 1);
            }
            press(dialog, dmake::CancelButton);
        });
        EXPECT_EQ(app.generation.dialogOutcome, 0);
        // The typed values reached app.generation, yet cancelling must leave every byte of the
        // file as it was.
        EXPECT_EQ(fileBytes(), kDialogTestSettings);
    }});
}

TEST_F(DmakeTest, OpensOnTheParameterLineAndExecuteWritesItStartingWith1) {
    run({[&] {
        useTestSettings();
        // 5 is not an outcome the dialog gives, so the 0 seen once it is open proves that opening
        // cleared it.
        app.generation.dialogOutcome = 5;
        inDmake([&](HWND dialog) {
            EXPECT_EQ(app.generation.dialogOutcome, 0);
            EXPECT_EQ(platform_testing::shownText(item(dialog, dmake::ScreenSizeList)), "small");
            EXPECT_EQ(platform_testing::shownText(item(dialog, dmake::PaletteList)), "rgb");
            EXPECT_EQ(platform_testing::shownText(item(dialog, dmake::FilterList)), "bands");
            // The counts show that each list was filled with its own kind of record, and not just
            // that the selected entry is right.
            EXPECT_EQ(SendDlgItemMessage(dialog, dmake::PaletteList, CB_GETCOUNT, 0, 0), 3);
            EXPECT_EQ(SendDlgItemMessage(dialog, dmake::FilterList, CB_GETCOUNT, 0, 0), 3);
            EXPECT_EQ(SendDlgItemMessage(dialog, dmake::ScreenSizeList, CB_GETCOUNT, 0, 0), 4);
            EXPECT_TRUE(IsDlgButtonChecked(dialog, dmake::ParallelButton));
            EXPECT_TRUE(IsDlgButtonChecked(dialog, dmake::ShallowButton));
            EXPECT_FALSE(IsDlgButtonChecked(dialog, dmake::MarksBox));
            EXPECT_EQ(text(dialog, dmake::StereoBaseText), "100");
            EXPECT_EQ(platform_testing::shownScrollPosition(item(dialog, dmake::StereoBaseBar)),
                      100);
            EXPECT_EQ(text(dialog, dmake::BaseColorBox), "2");
            EXPECT_EQ(text(dialog, dmake::FirstWeightBox), "0");
            // The five weights start at FirstWeightBox; the filter in the parameter line has its 1
            // on the middle one.
            EXPECT_EQ(text(dialog, dmake::FirstWeightBox + 2), "1");
            EXPECT_EQ(text(dialog, dmake::DivisorBox), "1");

            press(dialog, dmake::CrossButton);  // 交差法
            EXPECT_EQ(app.generation.viewingMethod, 1);
            EXPECT_TRUE(IsDlgButtonChecked(dialog, dmake::CrossButton));
            EXPECT_FALSE(IsDlgButtonChecked(dialog, dmake::ParallelButton));
            // Choosing a size copies its width and height into the parameters at once, before
            // anything is executed.
            choose(dialog, dmake::ScreenSizeList, 1);  // medium
            EXPECT_EQ(app.generation.outputWidth, 320);
            EXPECT_EQ(app.generation.outputHeight, 240);
            press(dialog, dmake::ExecuteButton);
        });
        EXPECT_EQ(app.generation.dialogOutcome, 1);
        // The leading 1 is the outcome, 100 the stereo base and the eleven numbers from 2 onwards
        // the filter values. 320,240 is the size that came with "medium". These 46 characters end
        // just after the comma that follows the height.
        EXPECT_EQ(firstLine().substr(0, 46), "1,1,0,0,1,100,2,0,0,0,1,0,0,1,1,0,0,0,320,240,");
        // The rest of the file is untouched.
        const std::string original = kDialogTestSettings;
        // The comparison starts at the first line break, since the first line is meant to change.
        EXPECT_EQ(fileBytes().substr(fileBytes().find("\r\n")),
                  original.substr(original.find("\r\n")));
    }});
}

// Marks and depth share one number, so each press must change its own digit only. The presses take
// it from 0 to 10, 12, 2, 12 and 11: marks add or remove the ten, and the depth buttons replace
// the ones digit.
TEST_F(DmakeTest, MarksAndDepthKeepEachOther) {
    run({[&] {
        useTestSettings();
        inDmake([&](HWND dialog) {
            press(dialog, dmake::MarksBox);
            EXPECT_EQ(app.generation.depthAndMarks, 10);
            EXPECT_TRUE(IsDlgButtonChecked(dialog, dmake::MarksBox));
            press(dialog, dmake::DeepButton);  // 深い
            EXPECT_EQ(app.generation.depthAndMarks, 12);
            EXPECT_TRUE(IsDlgButtonChecked(dialog, dmake::DeepButton));
            EXPECT_FALSE(IsDlgButtonChecked(dialog, dmake::ShallowButton));
            press(dialog, dmake::MarksBox);
            EXPECT_EQ(app.generation.depthAndMarks, 2);
            press(dialog, dmake::MarksBox);
            EXPECT_EQ(app.generation.depthAndMarks, 12);
            press(dialog, dmake::MiddleButton);  // 中間
            EXPECT_EQ(app.generation.depthAndMarks, 11);
            // Sends the id that Escape produces instead of that of the cancel button; both take
            // the same branch.
            press(dialog, IDCANCEL);
        });
    }});
}

// Filter "second" names palette 2, "bands" names none.
TEST_F(DmakeTest, ChoosingAFilterLoadsItsValuesAndMaybeItsPalette) {
    run({[&] {
        useTestSettings();
        inDmake([&](HWND dialog) {
            // Starts from a palette that neither filter names, so that the later change to
            // position 1 can only come from the filter record.
            choose(dialog, dmake::PaletteList, 2);  // many
            EXPECT_EQ(app.generation.paletteIndex, 2);
            choose(dialog, dmake::FilterList, 1);  // second
            EXPECT_EQ(app.generation.filterIndex, 1);
            // The record's values in file order: base colour, animation speed, five weights,
            // divisor and then the last three, matching positions 6 to 16.
            const int expected[11] = {5, 150, 1, 2, 4, 2, 1, 10, 0, 20, 50};
            for (int p = 6; p <= 16; ++p) {
                EXPECT_EQ(parameterAt(app.generation, p), expected[p - 6]) << p;
                EXPECT_EQ(text(dialog, dmake::BaseColorBox + p - kFirstFilterPosition),
                          std::to_string(expected[p - 6]))
                    << p;
            }
            // The record says palette 2, counted from 1, which is position 1 in the list.
            EXPECT_EQ(app.generation.paletteIndex, 1);
            EXPECT_EQ(platform_testing::shownText(item(dialog, dmake::PaletteList)), "grey");
            choose(dialog, dmake::FilterList, 0);  // bands: palette number 0
            EXPECT_EQ(app.generation.animationSpeed, 0);
            EXPECT_EQ(text(dialog, dmake::AnimationBox), "0");
            // Palette number 0 must not be taken for a position: the palette set by the previous
            // filter stays, although all eleven values were replaced.
            EXPECT_EQ(app.generation.paletteIndex, 1);
            EXPECT_EQ(platform_testing::shownText(item(dialog, dmake::PaletteList)), "grey");
            press(dialog, dmake::CancelButton);
        });
    }});
}

// One scroll action and the stereo base it must give, which is checked in the parameter, in the
// text and on the bar.
struct ScrollCase {
    int code;
    int position;  // for the thumb
    int expected;
};

TEST_F(DmakeTest, TheStereoBaseScrollBarStaysWithin40And240) {
    // The order matters, since each case starts from the result of the one before. From 235 a page
    // right would be 245 and stops at 240, and one more line right stays there. From 45 a page
    // left would be 35 and stops at 40; then a line and a page right give 41 and 51. The jumps to
    // either end follow, with one line left from 240 giving 239.
    const ScrollCase cases[] = {
        {SB_THUMBPOSITION, 235, 235},
        {SB_PAGERIGHT, 0, 240},
        {SB_LINERIGHT, 0, 240},
        {SB_THUMBPOSITION, 45, 45},
        {SB_PAGELEFT, 0, 40},
        {SB_LINELEFT, 0, 40},
        {SB_LINERIGHT, 0, 41},
        {SB_PAGERIGHT, 0, 51},
        {SB_BOTTOM, 0, 240},
        {SB_LINELEFT, 0, 239},
        {SB_TOP, 0, 40},
        // Last, since the thumb stays held: the number follows the drag.
        {SB_THUMBTRACK, 77, 77},
    };
    run({[&] {
        useTestSettings();
        inDmake([&](HWND dialog) {
            HWND bar = item(dialog, dmake::StereoBaseBar);
            for (const ScrollCase& c : cases) {
                scroll(bar, c.code, c.position);
                settle();
                settle();  // the native bar follows SetScrollPos on the next pass
                EXPECT_EQ(app.generation.stereoBase, c.expected) << c.code;
                EXPECT_EQ(text(dialog, dmake::StereoBaseText), std::to_string(c.expected))
                    << c.code;
                EXPECT_EQ(platform_testing::shownScrollPosition(bar), c.expected) << c.code;
            }
            // The end of a scroll changes nothing.
            SendMessage(dialog, WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0),
                        reinterpret_cast<LPARAM>(bar));
            // The message carried thumb position 0, so a handler that took it for a movement would
            // not leave 77 here.
            EXPECT_EQ(app.generation.stereoBase, 77);
            press(dialog, dmake::CancelButton);
        });
    }});
}

TEST_F(DmakeTest, ResetShowsTheDefaultsAndCancelLeavesTheFileUnchanged) {
    run({[&] {
        useTestSettings();
        inDmake([&](HWND dialog) {
            press(dialog, dmake::ResetButton);
            // The parameter line opened with 100, so 120 can only come from the defaults line. The
            // text and the bar are checked as well because a reset has to redraw every control.
            EXPECT_EQ(app.generation.stereoBase, 120);
            EXPECT_EQ(text(dialog, dmake::StereoBaseText), "120");
            EXPECT_EQ(platform_testing::shownScrollPosition(item(dialog, dmake::StereoBaseBar)),
                      120);
            EXPECT_EQ(text(dialog, dmake::BaseColorBox), "3");
            EXPECT_EQ(text(dialog, dmake::RandomnessBox), "10");
            EXPECT_EQ(text(dialog, dmake::LeadInRowsBox), "5");
            EXPECT_TRUE(IsDlgButtonChecked(dialog, dmake::CrossButton));
            EXPECT_TRUE(IsDlgButtonChecked(dialog, dmake::MiddleButton));
            // The lists are not filled again on a reset; only their selection moves to the
            // positions the defaults give.
            EXPECT_EQ(platform_testing::shownText(item(dialog, dmake::ScreenSizeList)), "medium");
            EXPECT_EQ(platform_testing::shownText(item(dialog, dmake::PaletteList)), "grey");
            EXPECT_EQ(platform_testing::shownText(item(dialog, dmake::FilterList)), "second");
            press(dialog, dmake::CancelButton);
        });
        EXPECT_EQ(app.generation.dialogOutcome, 0);
        // The defaults were taken over in memory only, so cancelling after a reset still leaves
        // the file alone.
        EXPECT_EQ(fileBytes(), kDialogTestSettings);
        EXPECT_TRUE(messages.empty());
    }});
}

TEST_F(DmakeTest, EscapeCancelsAndEnterExecutes) {
    run({[&] {
        useTestSettings();
        inDmake([&](HWND dialog) {
            // The focus is put in a value box, where a user would be typing, so the keys must act
            // on the dialog from there.
            platform_testing::focusControl(item(dialog, dmake::BaseColorBox));
            platform_testing::pressKey(VK_ESCAPE);
            settle();
        });
        EXPECT_EQ(app.generation.dialogOutcome, 0);
        EXPECT_EQ(fileBytes(), kDialogTestSettings);
        // The second opening reads the file again, which the cancelled first one left unchanged.
        inDmake([&](HWND dialog) {
            platform_testing::focusControl(item(dialog, dmake::BaseColorBox));
            platform_testing::pressKey(VK_RETURN);
            settle();
        });
        EXPECT_EQ(app.generation.dialogOutcome, 1);
        EXPECT_EQ(firstLine().substr(0, 2), "1,");
    }});
}

TEST_F(DmakeTest, AnUnreadableSettingsFileEndsTheDialogWithNothingToMake) {
    run({[&] {
        // The path names no file, so the very first read in the dialog's initialisation fails.
        app.settingsPath = folder + "/missing.cfg";
        // Starts from a successful outcome, so that the 0 below must have been set by the failure.
        app.generation.dialogOutcome = 1;
        int opened = 0;
        platform_testing::setDialogResponder([&](HWND, const std::string&) { ++opened; });
        command(CmdFilterStereogram);
        // The dialog was ended while initialising, so the responder never got an open dialog to
        // answer.
        EXPECT_EQ(opened, 0);
        EXPECT_EQ(app.generation.dialogOutcome, 0);
        // Exactly one message: the second read is skipped once the first has failed.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, "ファイルがオープンできません。");
        EXPECT_EQ(messages[0].caption, folder + "/missing.cfg");
        EXPECT_EQ(app.stereogramDib, nullptr);
    }});
}

// The file goes away while the dialog is open: executing cannot write it.
TEST_F(DmakeTest, AFileThatCannotBeWrittenOnExecuteLeavesNothingToMake) {
    run({[&] {
        useTestSettings();
        inDmake([&](HWND dialog) {
            // Removed only after opening, so the reads have succeeded and just the write fails.
            // The whole folder goes, because with the folder in place a new file could be created
            // at the same path.
            std::filesystem::remove_all(folder);
            press(dialog, dmake::ExecuteButton);
        });
        // Executing sets the outcome to 1 before it writes; this checks that the failed write took
        // it back.
        EXPECT_EQ(app.generation.dialogOutcome, 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, "ファイルがオープンできません。");
        // With outcome 0 the program makes no stereogram and stays on the depth picture.
        EXPECT_EQ(app.viewMode, ViewDepthPicture);
    }});
}

}  // namespace
