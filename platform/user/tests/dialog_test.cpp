// Dialogs from templates: focus, keys, notifications, scroll codes, and the
// controls' state as the program and the screen see it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/gdi.h"
#include "platform/sample/sample.h"
#include "platform/testing.h"

namespace pt = platform_testing;

namespace {

// A typical test runs the whole sample program once. Its script acts while the dialog is open, and
// what the program kept is read from sampleState after the program has ended.
class DialogTest : public ::testing::Test {
  protected:
    // The final 0 leaves a platform already set in the environment as it is, so the tests can be
    // run on another one from outside.
    void SetUp() override { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
    void TearDown() override { pt::resetWindowSystem(); }

    // Opens the sample's dialog with the D key and lets script answer it.
    void runDialog(std::function<void(HWND)> script) {
        // The responder must be in place before the program starts, because the key that opens the
        // dialog is pressed inside runProgram. The script is copied into it.
        pt::setDialogResponder([script](HWND dialog, const std::string& name) {
            EXPECT_EQ(name, "SampleDialog");
            script(dialog);
        });
        // This returns only when the program has ended, so scripts may capture a test's local
        // tables by reference and the test may check results straight after.
        pt::runProgram(sampleWinMain, sampleResources(), {[] { pt::pressKey('D'); }});
    }
    static std::string text(HWND dialog, int id) {
        // The 100 bytes include the closing NUL and a longer text would be cut; 初期値, for instance,
        // takes 9 bytes in UTF-8.
        char buffer[100];
        GetDlgItemText(dialog, id, buffer, sizeof buffer);
        return buffer;
    }
};

TEST_F(DialogTest, InitialStateIsShownAndTheFirstTabStopHasTheFocus) {
    runDialog([](HWND d) {
        // Nothing has been pressed yet, so this is the focus the dialog gave itself on opening.
        EXPECT_EQ(GetFocus(), GetDlgItem(d, kSampleRadioA));
        EXPECT_TRUE(pt::shownChecked(GetDlgItem(d, kSampleRadioA)));
        EXPECT_FALSE(pt::shownChecked(GetDlgItem(d, kSampleRadioB)));
        EXPECT_EQ(pt::shownText(GetDlgItem(d, kSampleEdit)), "初期値");
        // Setting the edit box's text notified the dialog, which echoed it.
        EXPECT_EQ(text(d, kSampleEcho), "初期値");
        EXPECT_EQ(pt::shownText(GetDlgItem(d, kSampleList)), "赤");
        EXPECT_EQ(pt::shownScrollPosition(GetDlgItem(d, kSampleScroll)), 5);
        EXPECT_EQ(GetParent(d), sampleState.mainWindow);
        // Escape closes the dialog as cancelled, which is the result checked below.
        pt::pressKey(VK_ESCAPE);
    });
    EXPECT_EQ(sampleState.dialogResult, IDCANCEL);
}

TEST_F(DialogTest, EnterSendsTheDefaultButtonAndTabMoves) {
    runDialog([](HWND d) {
        // One Tab from radio A lands on the check box and does not stop at radio B.
        pt::pressKey(VK_TAB);
        pt::settle();
        EXPECT_EQ(GetFocus(), GetDlgItem(d, kSampleCheck));
        // The focused control is a check box, not a push button, so Enter falls through to the
        // default button.
        pt::pressKey(VK_RETURN);
    });
    EXPECT_EQ(sampleState.dialogResult, IDOK);  // through the default button's handler
    EXPECT_EQ(sampleState.text, "初期値");
}

TEST_F(DialogTest, EnterOnAFocusedPushButtonPressesThatButton) {
    runDialog([](HWND d) {
        // With the focus left where it was, Enter would end in IDOK; only the focused Cancel
        // button can give the result checked below.
        pt::focusControl(GetDlgItem(d, IDCANCEL));
        pt::settle();
        pt::pressKey(VK_RETURN);
    });
    EXPECT_EQ(sampleState.dialogResult, IDCANCEL);
}

TEST_F(DialogTest, EditNotifiesAfterEveryChangeIncludingJapaneseInput) {
    runDialog([](HWND d) {
        HWND edit = GetDlgItem(d, kSampleEdit);
        pt::focusControl(edit);
        // Setting the text notifies the dialog too, so the box is emptied before the count is
        // taken. Swapping these two lines would add that change to the total.
        SetDlgItemText(d, kSampleEdit, "");
        int before = sampleState.changes;
        pt::typeText("AB");
        // The three characters arrive in one commit and count as one change: 1 for A, 1 for B, 1
        // for the commit.
        pt::commitInputMethodText("日本語");
        pt::settle();
        EXPECT_EQ(sampleState.changes - before, 3);  // A, B, and the committed text
        EXPECT_EQ(text(d, kSampleEdit), "AB日本語");
        EXPECT_EQ(text(d, kSampleEcho), "AB日本語");
        // Enter in the edit box reaches the default button, and the program then keeps the text
        // that is compared below.
        pt::pressKey(VK_RETURN);
    });
    EXPECT_EQ(sampleState.text, "AB日本語");
}

TEST_F(DialogTest, ButtonsAreCheckedByTheProgram) {
    runDialog([](HWND d) {
        pt::clickControl(GetDlgItem(d, kSampleRadioB));
        pt::clickControl(GetDlgItem(d, kSampleCheck));
        pt::settle();
        // The same state is asked for twice, once as the program reads it and once as the screen
        // shows it, since the two could drift apart.
        EXPECT_EQ(IsDlgButtonChecked(d, kSampleRadioB), 1u);
        // The script never touches radio A; checking B has to clear it.
        EXPECT_EQ(IsDlgButtonChecked(d, kSampleRadioA), 0u);
        EXPECT_TRUE(pt::shownChecked(GetDlgItem(d, kSampleRadioB)));
        EXPECT_FALSE(pt::shownChecked(GetDlgItem(d, kSampleRadioA)));
        EXPECT_TRUE(pt::shownChecked(GetDlgItem(d, kSampleCheck)));
        pt::clickControl(GetDlgItem(d, kSampleDefault));
    });
    // These are read after the dialog has gone, so they show what the program kept of it and not
    // the live controls.
    EXPECT_EQ(sampleState.choice, 1);
    EXPECT_TRUE(sampleState.checked);
    EXPECT_EQ(sampleState.dialogResult, IDOK);
}

TEST_F(DialogTest, ComboBoxesNotifyTheChoiceAndKeepTheirEditText) {
    runDialog([](HWND d) {
        // Entries count from 0, so 2 picks the third one, 青.
        pt::chooseComboItem(GetDlgItem(d, kSampleList), 2);
        pt::settle();
        EXPECT_EQ(sampleState.listIndex, 2);
        EXPECT_EQ(SendDlgItemMessage(d, kSampleList, CB_GETCURSEL, 0, 0), 2);
        EXPECT_EQ(text(d, kSampleList), "青");

        HWND combo = GetDlgItem(d, kSampleCombo);
        // This combo box starts with no entry chosen, which CB_GETCURSEL reports as CB_ERR.
        EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
        pt::focusControl(combo);
        pt::typeText("丸ゴ");
        pt::settle();
        EXPECT_EQ(text(d, kSampleCombo), "丸ゴ");
        // An index beyond the list is refused with CB_ERR. A valid one is returned as given, and
        // its entry, 明朝, replaces the typed text.
        EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 5, 0), CB_ERR);
        EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 1, 0), 1);
        EXPECT_EQ(text(d, kSampleCombo), "明朝");
        // Emptying the list must also drop the choice of entry 1 made above, so both the count and
        // the selection are asked for.
        SendMessage(combo, CB_RESETCONTENT, 0, 0);
        EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 0);
        EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
        pt::pressKey(VK_ESCAPE);
    });
}

TEST_F(DialogTest, ScrollBarSendsEveryCode) {
    // Only the two thumb codes use position; the other cases pass 0, and their result follows from
    // where the bar stands.
    struct Case {
        int code, position, expected;
    };
    // Each case starts where the one before left the bar, so the order matters. From the initial 5
    // a line gives 6, a page of 5 gives 11, and the end gives 20, where one more line changes
    // nothing. A page back gives 15 and a line back 14, then the top holds at 0.
    const Case cases[] = {
        {SB_LINERIGHT, 0, 6},     {SB_PAGERIGHT, 0, 11}, {SB_BOTTOM, 0, 20},
        {SB_LINERIGHT, 0, 20},    {SB_PAGELEFT, 0, 15},  {SB_LINELEFT, 0, 14},
        {SB_TOP, 0, 0},           {SB_LINELEFT, 0, 0},   {SB_THUMBTRACK, 13, 13},
        {SB_THUMBPOSITION, 7, 7},
    };
    runDialog([&cases](HWND d) {
        HWND bar = GetDlgItem(d, kSampleScroll);
        for (const Case& c : cases) {
            pt::scroll(bar, c.code, c.position);
            pt::settle();
            // Four views must agree after each code: the program's own value, the control's
            // position, what the screen shows, and the number the dialog writes beside the bar.
            EXPECT_EQ(sampleState.scrollValue, c.expected) << "code " << c.code;
            EXPECT_EQ(GetScrollPos(bar, SB_CTL), c.expected);
            EXPECT_EQ(pt::shownScrollPosition(bar), c.expected);
            EXPECT_EQ(text(d, kSampleScrollValue), std::to_string(c.expected));
        }
        pt::pressKey(VK_ESCAPE);
    });
}

// Left and Up step back, Right and Down forward, whatever the widget
// toolkit's own habit for a horizontal bar.
TEST_F(DialogTest, KeysOnAFocusedScrollBarSendTheirCodes) {
    struct Case {
        WORD key;
        int expected;
    };
    // The steps build on each other from the initial 5: 6, 5, 4, 3 and 4 by lines, then a page of
    // 5 forward to 9 and back to 4, then both ends of the range, 20 and 0.
    const Case cases[] = {
        {VK_RIGHT, 6}, {VK_LEFT, 5},  {VK_LEFT, 4}, {VK_UP, 3},   {VK_DOWN, 4},
        {VK_NEXT, 9},  {VK_PRIOR, 4}, {VK_END, 20}, {VK_HOME, 0},
    };
    runDialog([&cases](HWND d) {
        HWND bar = GetDlgItem(d, kSampleScroll);
        // Keys go to the focused control, which on opening is the first radio button.
        pt::focusControl(bar);
        for (const Case& c : cases) {
            pt::pressKey(c.key);
            pt::settle();
            EXPECT_EQ(sampleState.scrollValue, c.expected) << "key " << c.key;
            EXPECT_EQ(pt::shownScrollPosition(bar), c.expected);
        }
        pt::pressKey(VK_ESCAPE);
    });
}

// The dialog's own loop takes the timer: the clock moves in a step that runs
// while the dialog waits, and the driver dispatches nothing itself.
TEST_F(DialogTest, TimersRunWhileTheDialogIsOpen) {
    // No responder is set here, so the dialog stays open from one step to the next until the last
    // step presses Escape.
    pt::runProgram(sampleWinMain, sampleResources(),
                   {[] { pt::pressKey('T'); }, [] { pt::pressKey('D'); },
                    [] {
                        // The clock may only move once the dialog is open, or the tick could be
                        // handled by the main loop instead. A failed assertion leaves this lambda
                        // alone; the last step still runs.
                        ASSERT_NE(pt::openDialog(), nullptr);
                        pt::advanceClock(550);  // the 550 ms timer comes due
                    },
                    [] {
                        // The tick is checked in a step of its own, because the dialog's loop gets
                        // its turn between the steps.
                        EXPECT_EQ(sampleState.ticks, 1);
                        pt::pressKey(VK_ESCAPE);
                    }});
    EXPECT_EQ(sampleState.dialogResult, IDCANCEL);
}

TEST_F(DialogTest, NumbersInDialogItems) {
    struct Case {
        UINT value;
        BOOL isSigned;
        const char* shown;
    };
    // Only the low 16 bits count, and the flag says how to read them: 65535 is shown as it is when
    // unsigned, but as 65535 − 65536 = −1 when signed.
    const Case cases[] = {{UINT(-5), TRUE, "-5"}, {65535, FALSE, "65535"}, {0xFFFF, TRUE, "-1"}};
    runDialog([&cases](HWND d) {
        for (const Case& c : cases) {
            SetDlgItemInt(d, kSampleEdit, c.value, c.isSigned);
            EXPECT_EQ(text(d, kSampleEdit), c.shown);
        }
        struct Read {
            const char* text;
            BOOL isSigned;
            UINT value;
            BOOL ok;
        };
        // A leading blank is skipped, and a minus sign is accepted only for a signed read.
        // Trailing letters, an empty text and 70000, which is above 65535, all fail with 0 and ok
        // set to FALSE.
        const Read reads[] = {{" 42", FALSE, 42, TRUE}, {"-42", TRUE, UINT(-42), TRUE},
                              {"-42", FALSE, 0, FALSE}, {"12abc", TRUE, 0, FALSE},
                              {"", TRUE, 0, FALSE},     {"70000", FALSE, 0, FALSE}};
        for (const Read& r : reads) {
            SetDlgItemText(d, kSampleEdit, r.text);
            // −1 is neither TRUE nor FALSE, so the check below fails if the call leaves ok
            // unwritten.
            BOOL ok = -1;
            EXPECT_EQ(GetDlgItemInt(d, kSampleEdit, &ok, r.isSigned), r.value) << r.text;
            EXPECT_EQ(ok, r.ok) << r.text;
        }
        pt::pressKey(VK_ESCAPE);
    });
}

// Dialog units follow the template's font: a control 8 units high is one
// line of that font, and 4 units across are its average character width.
TEST_F(DialogTest, DialogUnitsComeFromTheTemplateFont) {
    LOGFONT description{};
    // 12 × 96 / 72 = 16. The minus sign asks for that character height without the internal
    // leading.
    description.lfHeight = -16;  // 12 points on the 96-pixel-per-inch screen
    description.lfWeight = FW_BOLD;
    std::strcpy(description.lfFaceName, "System");
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ font = CreateFontIndirect(&description);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    SIZE letters{};
    GetTextExtentPoint(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
    // The old font goes back first, because a font still selected into a device context must not
    // be deleted.
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    // The average over 52 letters, rounded to the nearest pixel: a total of 390 gives 390 / 26 =
    // 15, twice the average, and (15 + 1) / 2 = 8.
    int average = (letters.cx / 26 + 1) / 2;
    ASSERT_GT(metrics.tmHeight, 0);

    runDialog([&](HWND d) {
        RECT echo;
        GetWindowRect(GetDlgItem(d, kSampleEcho), &echo);  // 112 × 8 units
        EXPECT_EQ(echo.bottom - echo.top, metrics.tmHeight);
        // Multiplying before dividing keeps the fraction until the end; an average of 8 pixels
        // makes 112 × 8 / 4 = 224.
        EXPECT_EQ(echo.right - echo.left, 112 * average / 4);
        RECT client;
        // The template's size is that of the client area, so the frame and the title bar do not
        // count here.
        GetClientRect(d, &client);  // 220 × 150 units
        EXPECT_EQ(client.right, 220 * average / 4);
        EXPECT_EQ(client.bottom, 150 * metrics.tmHeight / 8);
        pt::pressKey(VK_ESCAPE);
    });
}

// A dialog keeps its template's size: no maximise button, no resizing; the
// main window behind it can be both.
TEST_F(DialogTest, ADialogCannotBeResizedOrMaximised) {
    runDialog([](HWND d) {
        EXPECT_FALSE(pt::resizableByUser(d));
        // The main window is asked as well, to show that the query can answer yes.
        EXPECT_TRUE(pt::resizableByUser(sampleState.mainWindow));
        pt::pressKey(VK_ESCAPE);
    });
}

TEST_F(DialogTest, ADialogLeftOpenByItsResponderIsCancelled) {
    // The responder returns without closing the dialog, so the program must get its IDCANCEL
    // without any key or button.
    pt::setDialogResponder([](HWND, const std::string&) {});
    pt::runProgram(sampleWinMain, sampleResources(), {[] { pt::pressKey('D'); }});
    EXPECT_EQ(sampleState.dialogResult, IDCANCEL);
}

TEST_F(DialogTest, UnknownTemplateGivesMinusOne) {
    // The name is one the sample uses, but the instance is null. The −1 cannot be mistaken for a
    // button's id such as IDOK or IDCANCEL.
    pt::runProgram(sampleWinMain, sampleResources(),
                   {[] { EXPECT_EQ(DialogBox(nullptr, "SampleDialog", nullptr, nullptr), -1); }});
}

}  // namespace
