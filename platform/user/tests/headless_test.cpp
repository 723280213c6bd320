// A program without a display (a command-line tool, the engine's tests):
// nothing starts, nothing crashes, and message boxes go to standard error.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/testing.h"
#include "platform/user.h"

namespace {

// It gives the class a valid procedure, so that a refused registration is due to the absent
// display and not to an incomplete class.
LRESULT procedure(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return DefWindowProc(w, m, wp, lp);
}

class HeadlessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // All three must go, since one left over from the caller's session could still name a
        // display. They stay unset for the rest of the process.
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) unsetenv(name);
    }
};

TEST_F(HeadlessTest, MessageBoxGoesToStandardError) {
    // The record is kept across calls, so it is emptied for the count of one below.
    platform_testing::clearRecordedMessageBoxes();
    testing::internal::CaptureStderr();
    // Nobody can press a button here, so the call returns IDOK although Cancel is offered too.
    EXPECT_EQ(MessageBox(nullptr, "ファイルがオープンできません。", "a.bmp", MB_OKCANCEL), IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "a.bmp: ファイルがオープンできません。\n");
    ASSERT_EQ(platform_testing::recordedMessageBoxes().size(), 1u);
    EXPECT_EQ(platform_testing::recordedMessageBoxes()[0].flags, MB_OKCANCEL);
}

TEST_F(HeadlessTest, WindowsCannotBeMadeAndNothingBreaks) {
    WNDCLASS wc{};
    wc.lpfnWndProc = procedure;
    wc.lpszClassName = "nowhere";
    EXPECT_FALSE(RegisterClass(&wc));
    EXPECT_EQ(CreateWindow("nowhere", "", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr,
                           nullptr, nullptr),
              nullptr);
    EXPECT_FALSE(SetWindowText(nullptr, "title"));
    EXPECT_EQ(GetParent(nullptr), nullptr);
    EXPECT_EQ(DialogBox(nullptr, "Dabout", nullptr, nullptr), -1);
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    // The quit request is what makes GetMessage return; its exit code 3 comes back in wParam.
    PostQuitMessage(3);
    EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.wParam, 3u);
}

}  // namespace
