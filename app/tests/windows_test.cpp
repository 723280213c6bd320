// The version dialog and the full-screen view, driven as the user would.
#include "app/tests/program_fixture.h"
#include "program/center_dialog.h"
#include "resources/dialog_ids.h"

namespace {

using platform_testing::click;
using platform_testing::pressKey;
using platform_testing::settle;

std::string textOf(HWND window) {
    char text[200];
    GetWindowText(window, text, sizeof text);
    return text;
}

TEST_F(ProgramTest, VersionDialogIsCentredOverTheMainWindowAndEveryWayOutEndsIt) {
    const std::vector<std::pair<const char*, std::function<void(HWND)>>> waysOut = {
        {"OK button",
         [](HWND d) { platform_testing::clickControl(GetDlgItem(d, dabout::OkButton)); }},
        {"Enter", [](HWND) { pressKey(VK_RETURN); }},
        {"Escape", [](HWND) { pressKey(VK_ESCAPE); }},
        {"close box", [](HWND d) { SendMessage(d, WM_CLOSE, 0, 0); }},
    };
    int opened = 0;
    const char* way = "";
    std::function<void(HWND)> leave;
    platform_testing::setDialogResponder([&](HWND dialog, const std::string& name) {
        ++opened;
        EXPECT_EQ(name, "Dabout");
        EXPECT_EQ(textOf(dialog), "Vexolt for Windows のバージョン情報");
        char notice[100];
        GetDlgItemText(dialog, dabout::Notice, notice, sizeof notice);
        EXPECT_NE(std::string(notice).find("Vexolt for Linux"), std::string::npos);
        RECT own, parent;
        GetWindowRect(dialog, &own);
        GetWindowRect(app.mainWindow, &parent);
        POINT expected = centeredDialogOrigin(own, parent);
        EXPECT_EQ(own.left, expected.x);
        EXPECT_EQ(own.top, expected.y);
        leave(dialog);
        settle();
        EXPECT_EQ(platform_testing::openDialog(), nullptr) << way;
    });
    run({[&] {
        for (const auto& [name, action] : waysOut) {
            way = name;
            leave = action;
            EXPECT_TRUE(platform_testing::chooseMenuItem(app.mainWindow, CmdAbout));
            settle();
        }
    }});
    EXPECT_EQ(opened, 4);
}

TEST_F(ProgramTest, FullScreenCoversTheScreenWithoutPointerAndACommandOnlyClosesIt) {
    run({[] {
        command(CmdFullScreen);
        HWND full = app.fullScreenWindow;
        ASSERT_NE(full, nullptr);
        EXPECT_FALSE(platform_testing::cursorVisibleOver(full));
        RECT screen;
        GetClientRect(full, &screen);
        EXPECT_EQ(app.fullScreenWidth, screen.right);
        EXPECT_EQ(app.fullScreenHeight, screen.bottom);
        EXPECT_GT(screen.right, 100);

        command(ViewStereogram);
        EXPECT_EQ(app.fullScreenWindow, nullptr);
        EXPECT_FALSE(IsWindow(full));
        EXPECT_EQ(app.viewMode, ViewDepthPicture);
        EXPECT_EQ(title(), "Vexolt for Window(原画画面)");

        command(ViewStereogram);  // carried out again once the view is closed
        EXPECT_EQ(app.viewMode, ViewStereogram);
    }});
}

// How the view is left: the accelerator S (which must not switch the view),
// any other key, a left click, or being destroyed by someone else. A right
// click and mouse movement leave it open. Keys are pressed at the end of a
// step so that the program's own loop translates them.
TEST_F(ProgramTest, FullScreenClosesOnKeysAndLeftClickAndClearsItsHandleHoweverDestroyed) {
    const std::vector<std::pair<const char*, std::function<void(HWND)>>> closers = {
        {"S", [](HWND) { pressKey('S'); }},
        {"space", [](HWND) { pressKey(VK_SPACE); }},
        {"left click", [](HWND w) { click(w, 50, 50); }},
        {"destroyed", [](HWND w) { DestroyWindow(w); }},
    };
    std::vector<platform_testing::Step> steps;
    HWND full = nullptr;
    for (const auto& [why, closeIt] : closers) {
        steps.push_back([&, why = why, closeIt = closeIt] {
            command(CmdFullScreen);
            full = app.fullScreenWindow;
            ASSERT_NE(full, nullptr) << why;
            SetFocus(full);
            click(full, 40, 40, 2);
            platform_testing::mouseMove(full, 60, 70);
            settle();
            ASSERT_EQ(app.fullScreenWindow, full) << why;
            closeIt(full);
        });
        steps.push_back([&, why = why] {
            EXPECT_EQ(app.fullScreenWindow, nullptr) << why;
            EXPECT_FALSE(IsWindow(full)) << why;
            EXPECT_EQ(app.viewMode, ViewDepthPicture) << why;
            EXPECT_TRUE(platform_testing::cursorVisibleOver(app.pictureWindow)) << why;
        });
    }
    run(steps);
}

// The depth picture stretched over the whole screen, grid included: on an
// empty picture the dotted lines are the only black pixels.
TEST_F(ProgramTest, FullScreenShowsTheGridStretchedOverTheScreen) {
    run({[] {
        app.showGrid = 1;
        command(CmdFullScreen);
        int width = 0, height = 0;
        std::vector<std::uint32_t> pixels =
            platform_testing::windowPixels(app.fullScreenWindow, &width, &height);
        ASSERT_EQ(pixels.size(), std::size_t(width) * height);
        ASSERT_GT(height, 100);
        // Columns with black pixels in a band of rows between two horizontal
        // lines: the 31 vertical lines, whatever their dot pattern.
        auto blackColumn = [&](int x) {
            for (int y = height / 2 + 2; y < height / 2 + 10; ++y)
                if (pixels[std::size_t(y) * width + x] == 0) return true;
            return false;
        };
        int lines = 0, last = -1;
        for (int x = 0; x < width; ++x) {
            if (blackColumn(x) && (x == 0 || !blackColumn(x - 1))) ++lines;
            if (blackColumn(x)) last = x;
        }
        EXPECT_EQ(lines, 31);
        EXPECT_NEAR(last, 620 * width / 640, 1);  // the last line at 620 of 640
    }});
}

}  // namespace
