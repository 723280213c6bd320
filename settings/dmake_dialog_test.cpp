// Dmake in the running program, opened with the filter command (F) and
// answered as the user would: its corrections, lists, scroll bar, buttons and
// what it leaves in the settings file.
#include "settings/dmake_dialog.h"

#include "settings/stereogram_dialog_fixture.h"

namespace {

using platform_testing::scroll;
using platform_testing::settle;

constexpr WPARAM kFilterCommand = 22;

// Controls are addressed by their bare numbers. inDialog also fails the test when a dialog of
// another name opens or when the number of openings is not one.
class DmakeTest : public StereogramDialogTest {
  protected:
    void inDmake(const std::function<void(HWND)>& act) { inDialog(kFilterCommand, "Dmake", act); }
};

// The box is a control number; shown is the text left after the dialog's correction, and value is
// the number stored, which can differ from the text.
struct TypedCase {
    int box;
    const char* typed;
    const char* shown;
    int value;
};

// Each box is emptied first (as selecting its text and typing over it would),
// then the text is typed key by key.
TEST_F(DmakeTest, TypedValuesAreReadLikeTheFileAndCorrectedAtOnce) {
    // A number out of range becomes 0 and is not moved to the nearest limit: 255 stays in box 108
    // while 256 turns to 0, and 300 stays in box 109 while 301 does not. Text that is merely
    // unfinished is left alone: "12abc" reads as 12, and a lone "-" reads as 0 but stays, so that
    // a negative number can be typed after it.
    const TypedCase cases[] = {
        {108, "256", "0", 0},        {108, "255", "255", 255}, {108, "-5", "0", 0},
        {109, "301", "0", 0},        {109, "300", "300", 300}, {113, "-3", "-3", -3},
        {110, "12abc", "12abc", 12}, {111, "-", "-", 0},       {117, "-7", "-7", -7},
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
                // Box numbers lie 102 above the parameter's position in the line, so box 113 is
                // parameter 11.
                EXPECT_EQ(parameterAt(app.generation, c.box - 102), c.value)
                    << c.box << " " << c.typed;
            }
            // A 割数 of 0, or an emptied box, reads as 0 and becomes 1 at once
            // (so typing 0 after emptying the box gives 10).
            for (const char* zero : {"0", ""}) {
                // Setting the text notifies the dialog before the call returns, so the correction
                // can be checked without settling first.
                SetDlgItemText(dialog, 115, zero);
                EXPECT_EQ(text(dialog, 115), "1");
                EXPECT_EQ(app.generation.divisor, 1);
            }
            press(dialog, 120);
        });
        EXPECT_EQ(app.generation.dialogOutcome, 0);
        // The typed values did reach app.generation; cancelling only keeps them out of the file.
        EXPECT_EQ(fileBytes(), kDialogTestSettings);
    }});
}

TEST_F(DmakeTest, OpensOnTheParameterLineAndExecuteWritesItStartingWith1) {
    run({[&] {
        useTestSettings();
        // Neither of the two outcomes, so the 0 seen inside the dialog must have been set by
        // opening it.
        app.generation.dialogOutcome = 5;
        inDmake([&](HWND dialog) {
            EXPECT_EQ(app.generation.dialogOutcome, 0);
            EXPECT_EQ(platform_testing::shownText(item(dialog, 101)), "small");
            EXPECT_EQ(platform_testing::shownText(item(dialog, 104)), "rgb");
            EXPECT_EQ(platform_testing::shownText(item(dialog, 107)), "bands");
            EXPECT_EQ(SendDlgItemMessage(dialog, 104, CB_GETCOUNT, 0, 0), 3);
            EXPECT_EQ(SendDlgItemMessage(dialog, 107, CB_GETCOUNT, 0, 0), 3);
            EXPECT_EQ(SendDlgItemMessage(dialog, 101, CB_GETCOUNT, 0, 0), 4);
            EXPECT_TRUE(IsDlgButtonChecked(dialog, 102));
            EXPECT_TRUE(IsDlgButtonChecked(dialog, 127));
            EXPECT_FALSE(IsDlgButtonChecked(dialog, 122));
            EXPECT_EQ(text(dialog, 106), "100");
            EXPECT_EQ(platform_testing::shownScrollPosition(item(dialog, 105)), 100);
            // Boxes show the fields of the first settings line, counted from 0: box 108 is field
            // 6, which is 2, and box 112 is field 10, which is 1.
            EXPECT_EQ(text(dialog, 108), "2");
            EXPECT_EQ(text(dialog, 110), "0");
            EXPECT_EQ(text(dialog, 112), "1");
            EXPECT_EQ(text(dialog, 115), "1");

            press(dialog, 103);  // 交差法
            EXPECT_EQ(app.generation.viewingMethod, 1);
            EXPECT_TRUE(IsDlgButtonChecked(dialog, 103));
            EXPECT_FALSE(IsDlgButtonChecked(dialog, 102));
            choose(dialog, 101, 1);  // medium
            EXPECT_EQ(app.generation.outputWidth, 320);
            EXPECT_EQ(app.generation.outputHeight, 240);
            press(dialog, 119);
        });
        EXPECT_EQ(app.generation.dialogOutcome, 1);
        // Field 0 is the outcome, field 1 the chosen screen size, field 4 the viewing method, and
        // the last two the output size. Only 46 characters are compared because the line in the
        // file is longer and padded with blanks.
        EXPECT_EQ(firstLine().substr(0, 46), "1,1,0,0,1,100,2,0,0,0,1,0,0,1,1,0,0,0,320,240,");
        // The rest of the file is untouched.
        const std::string original = kDialogTestSettings;
        // Compared from the first line break on, which leaves out the one line that executing
        // rewrites.
        EXPECT_EQ(fileBytes().substr(fileBytes().find("\r\n")),
                  original.substr(original.find("\r\n")));
    }});
}

// One number holds both settings: the depth is 0, 1 or 2 for buttons 127, 128 and 129, and marks
// add 10. The presses therefore go 0, 10, 12, 2, 12, 11, and neither setting may disturb the
// other.
TEST_F(DmakeTest, MarksAndDepthKeepEachOther) {
    run({[&] {
        useTestSettings();
        inDmake([&](HWND dialog) {
            press(dialog, 122);
            EXPECT_EQ(app.generation.depthAndMarks, 10);
            EXPECT_TRUE(IsDlgButtonChecked(dialog, 122));
            press(dialog, 129);  // 深い
            EXPECT_EQ(app.generation.depthAndMarks, 12);
            EXPECT_TRUE(IsDlgButtonChecked(dialog, 129));
            EXPECT_FALSE(IsDlgButtonChecked(dialog, 127));
            press(dialog, 122);
            EXPECT_EQ(app.generation.depthAndMarks, 2);
            press(dialog, 122);
            EXPECT_EQ(app.generation.depthAndMarks, 12);
            press(dialog, 128);  // 中間
            EXPECT_EQ(app.generation.depthAndMarks, 11);
            press(dialog, 2);
        });
    }});
}

// Filter "second" names palette 2, "bands" names none.
TEST_F(DmakeTest, ChoosingAFilterLoadsItsValuesAndMaybeItsPalette) {
    run({[&] {
        useTestSettings();
        inDmake([&](HWND dialog) {
            // Starts from a palette that neither filter names, so that the later change to index 1
            // can only come from choosing "second".
            choose(dialog, 104, 2);  // many
            EXPECT_EQ(app.generation.paletteIndex, 2);
            choose(dialog, 107, 1);  // second
            EXPECT_EQ(app.generation.filterIndex, 1);
            // The eleven values after the name in record "second". The 2 that follows them there
            // is its palette number, counted from 1, and so selects index 1, "grey".
            const int expected[11] = {5, 150, 1, 2, 4, 2, 1, 10, 0, 20, 50};
            for (int p = 6; p <= 16; ++p) {
                EXPECT_EQ(parameterAt(app.generation, p), expected[p - 6]) << p;
                EXPECT_EQ(text(dialog, 102 + p), std::to_string(expected[p - 6])) << p;
            }
            EXPECT_EQ(app.generation.paletteIndex, 1);
            EXPECT_EQ(platform_testing::shownText(item(dialog, 104)), "grey");
            // A palette number of 0 leaves the palette alone, so "grey" stays although the
            // filter's own values are replaced.
            choose(dialog, 107, 0);  // bands: palette number 0
            EXPECT_EQ(app.generation.animationSpeed, 0);
            EXPECT_EQ(text(dialog, 109), "0");
            EXPECT_EQ(app.generation.paletteIndex, 1);
            EXPECT_EQ(platform_testing::shownText(item(dialog, 104)), "grey");
            press(dialog, 120);
        });
    }});
}

// The position matters only for the two thumb codes; the other rows pass 0 and move from wherever
// the bar stands.
struct ScrollCase {
    int code;
    int position;  // for the thumb
    int expected;
};

TEST_F(DmakeTest, TheStereoBaseScrollBarStaysWithin40And240) {
    // The rows run in order, each starting where the last one ended. A line is 1 and a page is 10,
    // cut off at the limits: 235 + 10 stops at 240, 45 - 10 stops at 40, then 40 + 1 = 41 and 41 +
    // 10 = 51.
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
            HWND bar = item(dialog, 105);
            for (const ScrollCase& c : cases) {
                scroll(bar, c.code, c.position);
                settle();
                settle();  // the native bar follows SetScrollPos on the next pass
                EXPECT_EQ(app.generation.stereoBase, c.expected) << c.code;
                EXPECT_EQ(text(dialog, 106), std::to_string(c.expected)) << c.code;
                EXPECT_EQ(platform_testing::shownScrollPosition(bar), c.expected) << c.code;
            }
            // The end of a scroll changes nothing.
            SendMessage(dialog, WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0),
                        reinterpret_cast<LPARAM>(bar));
            // Still the value of the last drag, so the end code is not taken for a move to
            // position 0.
            EXPECT_EQ(app.generation.stereoBase, 77);
            press(dialog, 120);
        });
    }});
}

TEST_F(DmakeTest, ResetShowsTheDefaultsAndCancelLeavesTheFileUnchanged) {
    run({[&] {
        useTestSettings();
        inDmake([&](HWND dialog) {
            // The values expected below are those of the second line of the test settings: base
            // 120, 3 in box 108, 10 and 5 in boxes 117 and 118, and index 1 in each of the three
            // lists.
            press(dialog, 212);
            EXPECT_EQ(app.generation.stereoBase, 120);
            EXPECT_EQ(text(dialog, 106), "120");
            EXPECT_EQ(platform_testing::shownScrollPosition(item(dialog, 105)), 120);
            EXPECT_EQ(text(dialog, 108), "3");
            EXPECT_EQ(text(dialog, 117), "10");
            EXPECT_EQ(text(dialog, 118), "5");
            EXPECT_TRUE(IsDlgButtonChecked(dialog, 103));
            EXPECT_TRUE(IsDlgButtonChecked(dialog, 128));
            EXPECT_EQ(platform_testing::shownText(item(dialog, 101)), "medium");
            EXPECT_EQ(platform_testing::shownText(item(dialog, 104)), "grey");
            EXPECT_EQ(platform_testing::shownText(item(dialog, 107)), "second");
            press(dialog, 120);
        });
        EXPECT_EQ(app.generation.dialogOutcome, 0);
        EXPECT_EQ(fileBytes(), kDialogTestSettings);
        EXPECT_TRUE(messages.empty());
    }});
}

TEST_F(DmakeTest, EscapeCancelsAndEnterExecutes) {
    run({[&] {
        useTestSettings();
        inDmake([&](HWND dialog) {
            // The focus has to be inside the dialog, since its keyboard handling is what turns
            // Escape into cancel and Enter into execute.
            platform_testing::focusControl(item(dialog, 108));
            platform_testing::pressKey(VK_ESCAPE);
            settle();
        });
        EXPECT_EQ(app.generation.dialogOutcome, 0);
        EXPECT_EQ(fileBytes(), kDialogTestSettings);
        // Opened a second time in the same run, so the cancelled opening must leave nothing behind
        // that prevents executing.
        inDmake([&](HWND dialog) {
            platform_testing::focusControl(item(dialog, 108));
            platform_testing::pressKey(VK_RETURN);
            settle();
        });
        EXPECT_EQ(app.generation.dialogOutcome, 1);
        EXPECT_EQ(firstLine().substr(0, 2), "1,");
    }});
}

TEST_F(DmakeTest, AnUnreadableSettingsFileEndsTheDialogWithNothingToMake) {
    run({[&] {
        app.settingsPath = folder + "/missing.cfg";
        // Starts as executed, so that the 0 checked below has to come from the failed opening.
        app.generation.dialogOutcome = 1;
        int opened = 0;
        // Set directly and not through inDmake, which expects one opening: here the dialog ends
        // while initialising and the responder is never called.
        platform_testing::setDialogResponder([&](HWND, const std::string&) { ++opened; });
        command(kFilterCommand);
        EXPECT_EQ(opened, 0);
        EXPECT_EQ(app.generation.dialogOutcome, 0);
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
            // Removes the whole folder and not just the file, so that the file cannot simply be
            // created again on writing.
            std::filesystem::remove_all(folder);
            press(dialog, 119);
        });
        // Execute was pressed, but a failed write counts as no outcome, so the command makes no
        // stereogram and the view stays on the depth picture.
        EXPECT_EQ(app.generation.dialogOutcome, 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, "ファイルがオープンできません。");
        EXPECT_EQ(app.viewMode, ViewDepthPicture);
    }});
}

}  // namespace
