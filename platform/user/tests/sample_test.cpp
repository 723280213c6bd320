// The sample program run by the test driver: input enters as window-system
// events and comes out as the program's own messages.
#include "platform/sample/sample.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/testing.h"

namespace pt = platform_testing;

namespace {

class SampleTest : public ::testing::Test {
  protected:
    // The last argument 0 keeps a value that is already in the environment, so the tests run on
    // another Qt platform if the variable is set beforehand.
    void SetUp() override { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
    void TearDown() override { pt::resetWindowSystem(); }

    // Steps act inside the running program. What one step sets off is mostly checked in a later
    // one, so that the program's message loop can handle the queued input in between.
    int run(std::vector<pt::Step> steps) {
        return pt::runProgram(sampleWinMain, sampleResources(), std::move(steps));
    }
    static HWND main() { return sampleState.mainWindow; }
    static HWND canvas() { return sampleState.canvas; }
    static std::string title() {
        char text[100];
        // copyText keeps at most 99 bytes here and ends them with a NUL. The text is UTF-8, so
        // "サンプル (1)" takes 16 bytes: 12 for the four kana and 4 for the rest.
        GetWindowText(main(), text, sizeof text);
        return text;
    }
};

TEST_F(SampleTest, ClosingTheMainWindowEndsTheProgram) {
    EXPECT_EQ(run({}), 0);
    EXPECT_TRUE(pt::windows().empty());
}

TEST_F(SampleTest, AcceleratorsAndMenuChecks) {
    run({
        [] { pt::pressKey('T'); },
        [] {
            EXPECT_TRUE(sampleState.clockRunning);
            EXPECT_EQ(GetMenuState(GetMenu(main()), kSampleClock, MF_BYCOMMAND), MF_CHECKED);
            pt::advanceTimers(550);  // ten ticks of the clock
            EXPECT_EQ(sampleState.ticks, 1);
            EXPECT_EQ(title(), "サンプル (1)");
            EXPECT_TRUE(pt::chooseMenuItem(main(), kSampleClock));
        },
        [] {
            EXPECT_FALSE(sampleState.clockRunning);
            // A state of 0 means that the item exists and is neither checked nor greyed. An id
            // that no item has gives UINT(-1) instead, so the two cases can be told apart.
            EXPECT_EQ(GetMenuState(GetMenu(main()), kSampleClock, MF_BYCOMMAND), 0u);
            EXPECT_FALSE(pt::chooseMenuItem(main(), kSampleGrey));  // greyed in the template
            EXPECT_EQ(GetMenuState(GetMenu(main()), kSampleGrey, MF_BYCOMMAND), MF_GRAYED);
        },
    });
}

TEST_F(SampleTest, ABackspaceTitleGoesToTheRightEndOfTheMenuBar) {
    run({[] {
        using Titles = std::vector<std::string>;
        EXPECT_EQ(pt::shownMenuTitles(main()), (Titles{"ファイル(&F)", "表示(&V)"}));
        EXPECT_EQ(pt::shownMenuTitles(main(), true), (Titles{"ヘルプ(&H)"}));
    }});
}

// Items put in and taken out while the program runs (a list of recent
// files) show at once, in the popup of the item they were put above.
TEST_F(SampleTest, ItemsInsertedAndDeletedShowAtOnce) {
    constexpr UINT kAdded = 150, kAddedLine = 151;
    using Items = std::vector<std::string>;
    run({[] {
        HMENU menu = GetMenu(main());
        // The separator gets an id so that the next call can name it as the place to insert, and
        // so that it can be deleted by command later. kAddedLine goes above the exit item, then
        // kAdded above kAddedLine. That leaves "", "&1 a && b", "" between the dialog and exit
        // items, where the first "" was in the menu before.
        EXPECT_TRUE(InsertMenu(menu, kSampleExit, MF_SEPARATOR, kAddedLine, nullptr));
        EXPECT_TRUE(InsertMenu(menu, kAddedLine, MF_STRING, kAdded, "&1 a && b"));
        EXPECT_FALSE(InsertMenu(menu, 999, MF_STRING, 152, "nowhere"));
        EXPECT_EQ(pt::shownMenuItems(main(), 0),
                  (Items{"ダイアログ(&D)...\tD", "", "&1 a && b", "", "終了(&X)\tCtrl+Q"}));
        EXPECT_EQ(GetMenuState(menu, kAdded, MF_BYCOMMAND), 0u);
        EXPECT_TRUE(pt::chooseMenuItem(main(), kAdded));
        EXPECT_TRUE(DeleteMenu(menu, kAdded, MF_BYCOMMAND));
        EXPECT_TRUE(DeleteMenu(menu, kAddedLine, MF_BYCOMMAND));
        EXPECT_FALSE(DeleteMenu(menu, kAdded, MF_BYCOMMAND));
        EXPECT_FALSE(DeleteMenu(menu, 0, MF_BYCOMMAND)) << "a separator without an id stays";
        EXPECT_EQ(pt::shownMenuItems(main(), 0),
                  (Items{"ダイアログ(&D)...\tD", "", "終了(&X)\tCtrl+Q"}));
        EXPECT_EQ(GetMenuState(menu, kAdded, MF_BYCOMMAND), UINT(-1));
        EXPECT_EQ(GetMenuState(menu, kSampleClock, MF_BYCOMMAND), 0u) << "the other popups stay";
    }});
}

TEST_F(SampleTest, AcceleratorActsWithTheFocusInTheChildWindow) {
    run({
        [] { pt::focusControl(canvas()); },
        [] {
            EXPECT_EQ(GetFocus(), canvas());
            pt::pressKey('T');
        },
        [] { EXPECT_TRUE(sampleState.clockRunning); },
        [] { pt::pressKey('Q', MK_CONTROL); },  // Ctrl+Q: exit
    });
    EXPECT_TRUE(pt::windows().empty());
}

TEST_F(SampleTest, DragKeepsTheMouseCapturedOutsideTheWindowAndKeysQueued) {
    run({
        [] { pt::mouseDown(canvas(), 40, 30); },
        // The program now polls the mouse in its drag loop.
        [] {
            EXPECT_EQ(GetCapture(), canvas());
            pt::pressKey('T');  // must wait until the drag is over
            // An x of -15 lies left of the canvas, so the move reaches it through the capture and
            // not through the pointer's place.
            pt::mouseMove(canvas(), -15, 200);
        },
        [] {
            EXPECT_FALSE(sampleState.clockRunning);
            pt::mouseUp(canvas(), -15, 200);
        },
        [] {
            EXPECT_EQ(GetCapture(), nullptr);
            EXPECT_EQ(sampleState.drags, 1);
            // The drag went from (40, 30) to (-15, 200). The rectangle is put in order whatever
            // the direction, so left is the smaller x, -15, and right is the starting x, 40. A
            // left of -15 also needs the mouse coordinates read as signed 16-bit values.
            EXPECT_EQ(sampleState.dragged.left, -15);
            EXPECT_EQ(sampleState.dragged.top, 30);
            EXPECT_EQ(sampleState.dragged.right, 40);
            EXPECT_EQ(sampleState.dragged.bottom, 200);
            EXPECT_TRUE(sampleState.clockRunning);  // the key came after the drag
        },
    });
}

TEST_F(SampleTest, DoubleClickReachesAClassThatAsksForIt) {
    run({
        [] { pt::doubleClick(canvas(), 20, 20); },
        [] {
            EXPECT_EQ(sampleState.doubleClicks, 1);
            EXPECT_EQ(sampleState.drags, 1);  // the first click of it
        },
    });
}

TEST_F(SampleTest, PaintingShowsWhatWasDrawn) {
    run({
        [] {
            pt::mouseDown(canvas(), 10, 10);
            pt::mouseUp(canvas(), 30, 20);
        },
        [] {
            int width = 0;
            std::vector<std::uint32_t> pixels = pt::windowPixels(canvas(), &width);
            // The indexes below are row * width + column with columns up to 20, so a narrower
            // window would read from another row. The assertion leaves the step before that
            // happens.
            ASSERT_GT(width, 40);
            EXPECT_EQ(pixels[15 * width + 20], 0x0000FFu);  // inside: the blue brush
            EXPECT_EQ(pixels[10 * width + 10], 0x000000u);  // the pen's edge
            EXPECT_EQ(pixels[25 * width + 20], 0xFFFFFFu);  // below: white
        },
    });
}

TEST_F(SampleTest, MessageBoxesAreRecordedWithTheirOwner) {
    pt::setMessageBoxResponder([](const pt::MessageBoxCall&) { return IDOK; });
    run({[] { pt::chooseMenuItem(main(), kSampleAbout); }});
    ASSERT_EQ(pt::recordedMessageBoxes().size(), 1u);
    const pt::MessageBoxCall& box = pt::recordedMessageBoxes()[0];
    EXPECT_EQ(box.text, "プラットフォームのサンプルです。");
    EXPECT_EQ(box.caption, "情報");
    EXPECT_EQ(box.flags, MB_OK | MB_ICONEXCLAMATION);
    // The program has ended by now, but a handle is just a number, so it can still be compared
    // with the recorded owner.
    EXPECT_EQ(box.owner, main());
}

}  // namespace
