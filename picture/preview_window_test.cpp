// The live preview in the running program: V opens it, it shows what the
// create command makes from the same picture, settings and clock, it follows
// a shape drawn with the mouse without a new random pattern, it leaves the
// stereogram view and the settings file alone, and it comes back where it
// was closed.
#include "picture/preview_window.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/stereogram_fixtures.h"
#include "picture/depth_picture.h"
#include "picture/drag_loop.h"
#include "picture/picture_test_support.h"
#include "resources/dialog_ids.h"
#include "settings/dialogs/stereogram_dialog_fixture.h"

namespace {

using platform_testing::pressKey;
using platform_testing::settle;

constexpr int kTiny = 3;  // a screen size below the filter's minimum: the client size
constexpr int kRgb = 0;

std::vector<std::uint32_t> pixelsOf(HWND window, int* width, int* height) {
    return platform_testing::windowPixels(window, width, height);
}

std::vector<LONG> sidesOf(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

class PreviewTest : public StereogramDialogTest {
  protected:
    void makeFilterStereogram() {
        inDialog(CmdFilterStereogram, "Dmake", [&](HWND dialog) {
            choose(dialog, dmake::ScreenSizeList, kTiny);
            choose(dialog, dmake::PaletteList, kRgb);
            press(dialog, dmake::ExecuteButton);
        });
    }

    // An ellipse dragged with the left button, in client pixels.
    static void dragEllipse(int left, int top, int right, int bottom) {
        platform_testing::mouseMove(app.pictureWindow, left, top);
        platform_testing::mouseDown(app.pictureWindow, left, top);
        platform_testing::mouseMove(app.pictureWindow, right, bottom, MK_LBUTTON);
        platform_testing::mouseUp(app.pictureWindow, right, bottom);
        settle();
    }

    // Larger picture windows follow a drag only while stereograms are made
    // fast, which a test cannot count on (the tool strip's height follows the main window's, hence
    // the rounds).
    static void fitPictureWindowIn640x480() {
        for (int round = 0; round < 8; ++round) {
            const int over = std::max(app.pictureClientWidth - 640, app.pictureClientHeight - 480);
            if (over <= 0) return;
            RECT main{};
            GetWindowRect(app.mainWindow, &main);
            MoveWindow(app.mainWindow, main.left, main.top, main.right - main.left - over,
                       main.bottom - main.top - over, TRUE);
            settle();
        }
        FAIL() << "the picture window stays larger than 640 x 480";
    }

    static std::vector<LONG> placeOf(HWND window) {
        RECT r{};
        GetWindowRect(window, &r);
        return sidesOf(r);
    }
};

// The preview opened after F takes F's clock: the same generator call on the
// same depth picture gives the same pixels, colours included.
TEST_F(PreviewTest, ShowsWhatTheFilterCommandMadeWithTheSameClock) {
    run({[&] {
             useTestSettings();
             drawBlock(app.lastShapePicture, 160, 120, 480, 360, levelColor(15));
             makeFilterStereogram();
             ASSERT_NE(app.stereogramDib, nullptr);
             EXPECT_EQ(app.viewMode, ViewStereogram);
             pressKey('V');
         },
         [&] {
             HWND preview = app.preview.window;
             ASSERT_NE(preview, nullptr);
             EXPECT_EQ(preview, platform_testing::findWindowOfClass(kPreviewWindowClass));
             ASSERT_NE(app.preview.stereogram, nullptr);
             EXPECT_EQ(pictureBytes(*app.preview.stereogram), pictureBytes(*app.stereogramDib));
             int pw = 0, ph = 0, sw = 0, sh = 0;
             const std::vector<std::uint32_t> shown = pixelsOf(preview, &pw, &ph);
             const std::vector<std::uint32_t> made = pixelsOf(app.pictureWindow, &sw, &sh);
             EXPECT_EQ(pw, app.pictureClientWidth);
             EXPECT_EQ(ph, app.pictureClientHeight);
             EXPECT_EQ(shown, made);
             EXPECT_TRUE(messages.empty());
         }});
}

// Rows above and below the drawn ellipse keep their dots: the pattern is the
// clock's, and only the depth moved those in between. The stereogram view
// keeps its own stereogram, and the settings file is not written.
TEST_F(PreviewTest, FollowsAShapeDrawnWithTheMouseWithoutANewPattern) {
    std::vector<std::uint32_t> before;
    std::vector<std::uint8_t> stereogram;
    std::string settingsBefore;
    run({[&] {
             useTestSettings();
             makeFilterStereogram();
             stereogram = pictureBytes(*app.stereogramDib);
             settingsBefore = readFileBytes(settings);
             command(ViewDepthPicture);
             pressKey('V');
         },
         [&] {
             ASSERT_NE(app.preview.window, nullptr);
             before = pixelsOf(app.preview.window, nullptr, nullptr);
             ASSERT_FALSE(before.empty());
             const int h = app.pictureClientHeight;
             dragEllipse(200, h / 3, 400, h / 2);
         },
         [&] {
             const int h = app.pictureClientHeight;
             const std::vector<std::uint32_t> after =
                 pixelsOf(app.preview.window, nullptr, nullptr);
             ASSERT_EQ(after.size(), before.size());
             int width = 0;
             pixelsOf(app.preview.window, &width, nullptr);
             auto band = [width](const std::vector<std::uint32_t>& p, int from, int to) {
                 return std::vector<std::uint32_t>(p.begin() + from * width,
                                                   p.begin() + to * width);
             };
             EXPECT_EQ(band(after, 0, h / 3 - 2), band(before, 0, h / 3 - 2));
             EXPECT_NE(band(after, h / 3, h / 2), band(before, h / 3, h / 2));
             EXPECT_EQ(band(after, h / 2 + 2, h), band(before, h / 2 + 2, h));
             EXPECT_EQ(pictureBytes(*app.stereogramDib), stereogram);
             EXPECT_EQ(readFileBytes(settings), settingsBefore);
         }});
}

// While the button is still down the preview already shows what the release
// leaves there, and the release changes it no more; the shape is recorded
// once, so one Del takes it off. A new ellipse, and the last one moved.
struct DuringDragCase {
    const char* why;
    void (*begin)();
};

TEST_F(PreviewTest, ShowsTheDraggedShapeBeforeTheRelease) {
    const DuringDragCase cases[] = {
        {"a new ellipse", [] {}},
        {"the ellipse moved",
         [] {
             dragEllipse(100, 50, 200, 150);
             pressKey('M');
         }},
    };
    for (const DuringDragCase& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<std::uint32_t> empty, before, during;
        auto shown = [] { return pixelsOf(app.preview.window, nullptr, nullptr); };
        run({[&] {
                 useTestSettings();
                 fitPictureWindowIn640x480();
                 pressKey('V');
             },
             [&] {
                 empty = shown();
                 c.begin();
                 before = shown();
             },
             [&] {
                 platform_testing::mouseMove(app.pictureWindow, 200, 100);
                 platform_testing::mouseDown(app.pictureWindow, 200, 100);
             },
             [&] { platform_testing::mouseMove(app.pictureWindow, 400, 300, MK_LBUTTON); },
             [&] {
                 ASSERT_TRUE(dragRunning());
                 during = shown();
                 EXPECT_NE(during, before);
                 platform_testing::mouseUp(app.pictureWindow, 400, 300);
             },
             [&] {
                 EXPECT_FALSE(dragRunning());
                 EXPECT_EQ(shown(), during);
                 pressKey(VK_DELETE);
             },
             [&] { EXPECT_EQ(shown(), empty); }});
        // Each case in a program of its own, the drawing given up at its end.
        TearDown();
        SetUp();
    }
}

// Del takes the shape off again, and the preview shows the picture without
// it: it never commits the most recent shape.
TEST_F(PreviewTest, DelAfterAShapeBringsThePreviewBack) {
    std::vector<std::uint32_t> before;
    run({[&] {
             useTestSettings();
             pressKey('V');
         },
         [&] {
             before = pixelsOf(app.preview.window, nullptr, nullptr);
             dragEllipse(200, 100, 400, 300);
             EXPECT_NE(pixelsOf(app.preview.window, nullptr, nullptr), before);
             pressKey(VK_DELETE);
         },
         [&] { EXPECT_EQ(pixelsOf(app.preview.window, nullptr, nullptr), before); }});
}

// Undo and redo change the depth picture, and the preview follows them.
TEST_F(PreviewTest, UndoAndRedoAreFollowed) {
    std::vector<std::uint32_t> before, drawn;
    run({[&] {
             useTestSettings();
             pressKey('V');
         },
         [&] {
             before = pixelsOf(app.preview.window, nullptr, nullptr);
             dragEllipse(200, 100, 400, 300);
             drawn = pixelsOf(app.preview.window, nullptr, nullptr);
             ASSERT_NE(drawn, before);
             pressKey('Z', MK_CONTROL);
         },
         [&] {
             EXPECT_EQ(pixelsOf(app.preview.window, nullptr, nullptr), before);
             pressKey('Y', MK_CONTROL);
         },
         [&] { EXPECT_EQ(pixelsOf(app.preview.window, nullptr, nullptr), drawn); }});
}

// Settings changed through a dialog are the preview's from then on: a
// palette edited in the settings file editor, another palette chosen for
// the filter stereogram. Either way red leaves the preview's colours.
struct SettingsCase {
    const char* why;
    WPARAM command;
    const char* dialog;
    void (*act)(HWND dialog);
};

TEST_F(PreviewTest, FollowsSettingsChangedThroughTheDialogs) {
    const SettingsCase cases[] = {
        {"the editor's palette", CmdEditSettingsFile, "Dconf",
         [](HWND dialog) {
             choose(dialog, dconf::PaletteList, kRgb);
             SetDlgItemText(dialog, dconf::FirstColorBox, "0");  // red of colour 1
             press(dialog, dconf::OverwritePaletteButton);
             press(dialog, dconf::CloseButton);
         }},
        {"the filter's palette", CmdFilterStereogram, "Dmake",
         [](HWND dialog) {
             choose(dialog, dmake::ScreenSizeList, kTiny);
             choose(dialog, dmake::PaletteList, 1);  // grey
             press(dialog, dmake::ExecuteButton);
         }},
    };
    auto red = [](const std::vector<std::uint32_t>& pixels) {
        return std::count(pixels.begin(), pixels.end(), 0xFF0000u);
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.why);
        writeFileBytes(settings, kDialogTestSettings);
        std::vector<std::uint32_t> before;
        run({[&] {
                 useTestSettings();
                 makeFilterStereogram();
                 command(ViewDepthPicture);
                 pressKey('V');
             },
             [&] {
                 before = pixelsOf(app.preview.window, nullptr, nullptr);
                 EXPECT_GT(red(before), 0);
                 inDialog(c.command, c.dialog, c.act);
             },
             [&] {
                 const std::vector<std::uint32_t> after =
                     pixelsOf(app.preview.window, nullptr, nullptr);
                 ASSERT_EQ(after.size(), before.size());
                 EXPECT_EQ(red(after), 0);
             }});
        app = AppState();
        platform_testing::resetWindowSystem();
        platform_testing::setMessageBoxResponder([](const auto&) { return IDOK; });
    }
}

TEST_F(PreviewTest, ClosedAndOpenedAgainItKeepsItsSizeAndPlace) {
    const RECT moved{30, 40, 30 + 333, 40 + 222};
    run({[&] { pressKey('V'); },
         [&] {
             HWND first = app.preview.window;
             ASSERT_NE(first, nullptr);
             MoveWindow(first, moved.left, moved.top, moved.right - moved.left,
                        moved.bottom - moved.top, TRUE);
             settle();
             EXPECT_EQ(placeOf(first), sidesOf(moved));
             SendMessage(first, WM_CLOSE, 0, 0);
             settle();
             EXPECT_EQ(app.preview.window, nullptr);
             EXPECT_FALSE(IsWindow(first));
             SetFocus(app.mainWindow);
             pressKey('V');
         },
         [&] {
             ASSERT_NE(app.preview.window, nullptr);
             EXPECT_EQ(placeOf(app.preview.window), sidesOf(moved));
         }});
}

}  // namespace
