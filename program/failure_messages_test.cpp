// The program's words for the failures the engine and the settings file
// return: text, caption and flags of each box, and the quit that follows
// the one failure the program cannot go on from.
#include "program/failure_messages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/testing.h"
#include "platform/user.h"

namespace {

namespace pt = platform_testing;

// Gives each test a real owner window and a responder that stands in for the user, recording each
// box so that its text, caption and flags can be compared afterwards.
class FailureMessages : public ::testing::Test {
  protected:
    void SetUp() override {
        // The final 0 keeps a platform already chosen in the environment; otherwise Qt runs
        // without a display. It has to be set before the first window is made.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "failure_messages_test";
        ASSERT_TRUE(RegisterClass(&wc));
        owner = CreateWindow("failure_messages_test", "", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                             nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(owner, nullptr);
        pt::setMessageBoxResponder([this](const pt::MessageBoxCall& box) {
            boxes.push_back(box);
            return IDOK;
        });
    }
    void TearDown() override {
        // The responder captures this fixture, so it is taken away before the fixture is
        // destroyed.
        pt::setMessageBoxResponder({});
        pt::resetWindowSystem();
    }

    static bool quitPosted() {
        MSG message;
        // PM_REMOVE takes the quit out of the queue, so one case's quit is not counted again in
        // the next.
        return PeekMessage(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) &&
               message.message == WM_QUIT && message.wParam == 0;
    }

    HWND owner = nullptr;
    std::vector<pt::MessageBoxCall> boxes;
};

TEST_F(FailureMessages, EachFailureHasItsBoxAndOnlyTheMissingPaletteQuits) {
    struct Case {
        const char* why;
        std::function<void(HWND)> report;
        const char* text;
        const char* caption;
        bool quits;
    } cases[] = {
        {"a file", [](HWND w) { reportCannotOpen(w, "/tmp/x.cfg"); },
         "ファイルがオープンできません。", "/tmp/x.cfg", false},
        {"a palette record", [](HWND w) { reportUnusablePalette(w, "vexolw.cfg"); },
         "パレットの設定が正しくありません。", "vexolw.cfg", false},
        {"no palette", reportNoPaletteAndQuit, "パレットができませんでした。", "PAL2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        boxes.clear();
        c.report(owner);
        // Stops the test here when no box came, since the checks below read boxes[0].
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].owner, owner);
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].caption, c.caption);
        EXPECT_EQ(boxes[0].flags, MB_ICONEXCLAMATION);
        // Asked in the cases without a quit too, where a stray one would fail the test.
        EXPECT_EQ(quitPosted(), c.quits);
    }
}

}  // namespace
