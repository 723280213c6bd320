// The generation's progress in the main window's title, over real
// (offscreen) windows.
#include "picture/progress_title.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/testing.h"
#include "platform/user.h"

namespace {

TEST(ProgressTitle, TitleShowsThePercentage) {
    EXPECT_EQ(progressTitle(0), "３Ｄ作成中　( 0 %)");
    EXPECT_EQ(progressTitle(35), "３Ｄ作成中　( 35 %)");
    EXPECT_EQ(progressTitle(100), "３Ｄ作成中　( 100 %)");
}

class ProgressInTitle : public ::testing::Test {
  protected:
    void SetUp() override {
        // The final 0 keeps a platform already set in the environment, so a run can still choose
        // another display.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        WNDCLASS wc{};
        // DefWindowProc stores the text that SetWindowText sends, which lets title() read it back.
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "progress_test";
        ASSERT_TRUE(RegisterClass(&wc));
        // The starting title differs from those expected below, so the first match can only come
        // from a callback.
        mainWindow =
            CreateWindow("progress_test", "Vexolt for Windows(原画画面)", WS_OVERLAPPEDWINDOW, 0, 0,
                         300, 200, nullptr, nullptr, nullptr, nullptr);
        // As a WS_CHILD of mainWindow this window gives GetParent the handle that progressInTitle
        // looks up.
        pictureWindow = CreateWindow("progress_test", "", WS_CHILD, 0, 0, 100, 100, mainWindow,
                                     nullptr, nullptr, nullptr);
        ASSERT_NE(pictureWindow, nullptr);
    }
    void TearDown() override { platform_testing::resetWindowSystem(); }

    std::string title() const {
        char text[200];
        GetWindowText(mainWindow, text, sizeof text);
        return text;
    }

    HWND mainWindow = nullptr, pictureWindow = nullptr;
};

// 7 of 120 rows is 5 % and changes the title; 9 of 120 is 7 % and leaves it.
TEST_F(ProgressInTitle, ChangesInStepsOfFiveAndEndsWithTheProgramsName) {
    const GenerationProgress progress = progressInTitle(pictureWindow);
    // The steps share one window and run in order, so a row count that sets nothing must still
    // show the title of an earlier step: 5 of 120 is 4 % and keeps 0 %, 119 of 120 is 99 % and
    // keeps 50 %.
    struct Step {
        int rowsDone, height;
        const char* title;
    } steps[] = {
        {0, 120, "３Ｄ作成中　( 0 %)"},     {5, 120, "３Ｄ作成中　( 0 %)"},
        {7, 120, "３Ｄ作成中　( 5 %)"},     {9, 120, "３Ｄ作成中　( 5 %)"},
        {60, 120, "３Ｄ作成中　( 50 %)"},   {119, 120, "３Ｄ作成中　( 50 %)"},
        {120, 120, "３Ｄ作成中　( 100 %)"},
    };
    for (const Step& step : steps) {
        progress.rowsMade(step.rowsDone, step.height);
        // The row count is printed on a mismatch to tell which step failed.
        EXPECT_EQ(title(), step.title) << step.rowsDone;
    }
    progress.finished();
    EXPECT_EQ(title(), "Vexolt for Windows");
}

}  // namespace
