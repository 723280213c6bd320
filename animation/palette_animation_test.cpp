// Palette animation in the running program: the speed rule seen as steps per
// tick, the rotation on screen, command 123 and its dialog, starting,
// stopping and restarting, and the full-screen view. The animation timer
// ticks only when a test moves the driver's clock.
#include "animation/palette_animation.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "app/tests/program_fixture.h"
#include "engine/dib.h"
#include "resources/dialog_ids.h"
#include "settings/dialogs/stereogram_dialog_fixture.h"

namespace {

using platform_testing::settle;

constexpr std::uint32_t kColorsUsedOffset = 32;
constexpr int kRows = 8;
// The system clock's tick: the animation timer's period at intervals up to 55 ms.
constexpr int kTickMs = 55;

// Colour-table entry k of the test stereograms, as windowPixels shows it.
std::uint32_t tableColor(int k) {
    return std::uint32_t(k) << 16 | std::uint32_t(255 - k) << 8 | std::uint32_t(k * 37 & 0xFF);
}

// A stereogram of 16 (4-bit) or 256 (8-bit) colours, one table's width
// wide: pixel x of every row has colour index x.
DibPtr makeStereogram(int colors) {
    DibPtr dib = allocDib4(static_cast<std::int16_t>(colors), kRows);
    int bits = colors == 16 ? 4 : 8;
    dibPut16(*dib, 14, static_cast<std::uint16_t>(bits));
    if (bits == 8) dibPut32(*dib, kColorsUsedOffset, static_cast<std::uint32_t>(colors));
    std::uint8_t* table = dibColorTable(*dib);
    for (int k = 0; k < colors; ++k) {
        std::uint32_t c = tableColor(k);
        table[4 * k] = c & 0xFF;
        table[4 * k + 1] = c >> 8 & 0xFF;
        table[4 * k + 2] = c >> 16 & 0xFF;
    }
    std::uint8_t* row = dibBits(*dib);
    std::int32_t rowBytes = dibRowBytes(colors, bits);
    for (int y = 0; y < kRows; ++y, row += rowBytes)
        for (int x = 0; x < colors; ++x) {
            if (bits == 8)
                row[x] = std::uint8_t(x);
            else
                row[x / 2] |= std::uint8_t(x % 2 ? x : x << 4);
        }
    return dib;
}

class AnimationTest : public ProgramTest {
  protected:
    void TearDown() override {
        platform_testing::setDialogResponder({});
        ProgramTest::TearDown();
    }

    // A stereogram of `colors` colours on screen in the stereogram view.
    void showStereogram(int colors) {
        this->colors = colors;
        app.stereogramDib = makeStereogram(colors);
        command(ViewStereogram);
    }

    // The colour indices 0 .. colors - 1 as the first row of window shows them, as
    // entry numbers of the stereogram's table (-1 for a colour not in it).
    std::vector<int> shownEntries(HWND window) const {
        int width = 0, height = 0;
        std::vector<std::uint32_t> pixels = platform_testing::windowPixels(window, &width, &height);
        std::vector<int> entries;
        for (int x = 0; x < colors && x < width; ++x) {
            int entry = -1;
            for (int k = 0; k < colors; ++k)
                if (pixels[x] == tableColor(k)) entry = k;
            entries.push_back(entry);
        }
        return entries;
    }
    // Index x shows table entry (x + phase) mod colors.
    std::vector<int> rotatedBy(int phase) const {
        std::vector<int> entries;
        for (int x = 0; x < colors; ++x) entries.push_back((x + phase) % colors);
        return entries;
    }

    // One tick of the clock, and what the program does with it.
    static void tick() { platform_testing::advanceTimers(kTickMs); }

    // The animation command with Danim answered by a click on 開始 or 停止.
    static void animationCommand(int button) {
        platform_testing::setDialogResponder([button](HWND dialog, const std::string& name) {
            ASSERT_EQ(name, "Danim");
            platform_testing::clickControl(GetDlgItem(dialog, button));
        });
        command(CmdPaletteAnimation);
    }

    static void clearRecorded() { platform_testing::clearRecordedMessageBoxes(); }

    int colors = 0;
};

struct SpeedCase {
    int speed;
    int interval;
    int stepsPerTick;
    int periodMs;  // the interval in whole ticks
};

class SpeedTest : public AnimationTest, public ::testing::WithParamInterface<SpeedCase> {};

// A 256-colour table, so that the phase counts every step of the tick.
TEST_P(SpeedTest, SpeedGivesIntervalAndStepsPerTick) {
    const SpeedCase c = GetParam();
    run({[&] {
        showStereogram(256);
        ASSERT_TRUE(startAnimationAfterCreation(app.pictureWindow, c.speed));
        settle();
        EXPECT_EQ(app.rotationSpeed, c.speed);
        EXPECT_EQ(app.rotationInterval, c.interval);
        EXPECT_EQ(app.extraSteps, c.stepsPerTick - 1);
        EXPECT_EQ(app.animationRunning, 1);
        platform_testing::advanceTimers(c.periodMs - 1);
        EXPECT_EQ(app.rotationPhase, 0);
        platform_testing::advanceTimers(1);
        EXPECT_EQ(app.rotationPhase, c.stepsPerTick);
        EXPECT_EQ(shownEntries(app.pictureWindow), rotatedBy(c.stepsPerTick - 1));
    }});
}

INSTANTIATE_TEST_SUITE_P(Speeds, SpeedTest,
                         ::testing::Values(SpeedCase{100, 0, 1, 55}, SpeedCase{99, 0, 2, 55},
                                           SpeedCase{0, 0, 101, 55}, SpeedCase{50, 0, 51, 55},
                                           SpeedCase{150, 50, 1, 55}, SpeedCase{300, 200, 1, 220}));

TEST_F(AnimationTest, SixteenColoursComeBackAfterSixteenSteps) {
    run({[&] {
        showStereogram(16);
        ASSERT_EQ(shownEntries(app.pictureWindow), rotatedBy(0));
        ASSERT_TRUE(startAnimationAfterCreation(app.pictureWindow, 100));
        settle();
        for (int step = 1; step <= 16; ++step) {
            tick();
            // The step that used phase k shows phase k; the next one uses k + 1.
            EXPECT_EQ(shownEntries(app.pictureWindow), rotatedBy((step - 1) % 16)) << step;
        }
        EXPECT_EQ(app.rotationPhase, 16);
        tick();
        EXPECT_EQ(shownEntries(app.pictureWindow), rotatedBy(0));
        EXPECT_EQ(app.rotationPhase, 1);
    }});
}

// Stopping leaves the colours as they are; a new start repaints in the
// table's own colours and the first step jumps to the phase reached before.
TEST_F(AnimationTest, StopKeepsTheRotatedColoursAndRestartContinuesThePhase) {
    run({[&] {
        showStereogram(16);
        animationCommand(danim::StartButton);
        ASSERT_EQ(app.animationRunning, 1);
        for (int i = 0; i < 4; ++i) tick();
        EXPECT_EQ(shownEntries(app.pictureWindow), rotatedBy(3));

        animationCommand(danim::StopButton);
        EXPECT_EQ(app.animationRunning, 0);
        tick();
        EXPECT_EQ(app.rotationPhase, 4);
        EXPECT_EQ(shownEntries(app.pictureWindow), rotatedBy(3));

        animationCommand(danim::StartButton);
        EXPECT_EQ(app.animationRunning, 1);
        EXPECT_EQ(shownEntries(app.pictureWindow), rotatedBy(0));
        tick();
        EXPECT_EQ(shownEntries(app.pictureWindow), rotatedBy(4));
        EXPECT_EQ(app.rotationPhase, 5);
    }});
}

// Other commands only lower the flag; the next tick then stops the timer
// without a step.
TEST_F(AnimationTest, ViewCommandStopsAtTheNextTickAndBringsBackTheOwnColours) {
    run({[&] {
        showStereogram(16);
        animationCommand(danim::StartButton);
        tick();
        tick();
        command(ViewStereogram);
        EXPECT_EQ(app.animationRunning, 0);
        EXPECT_EQ(shownEntries(app.pictureWindow), rotatedBy(0));
        tick();
        EXPECT_EQ(app.rotationPhase, 2);
        EXPECT_EQ(shownEntries(app.pictureWindow), rotatedBy(0));
    }});
}

TEST_F(AnimationTest, CtrlSStopsAndShowsThePhase) {
    run({[&] {
             showStereogram(16);
             animationCommand(danim::StartButton);
             for (int i = 0; i < 16; ++i) tick();
             clearRecorded();
             SetFocus(app.mainWindow);
             platform_testing::pressKey('S', MK_CONTROL);
         },
         [&] {
             ASSERT_EQ(boxes().size(), 1u);
             EXPECT_EQ(boxes()[0].text, "plcnt= 16 ");
             EXPECT_EQ(boxes()[0].caption, "ﾊﾟﾚｯﾄﾅﾝﾊﾞｰ");
             EXPECT_EQ(app.animationRunning, 0);
         }});
}

TEST_F(AnimationTest, FullScreenViewGoesOnAnimating) {
    run({[&] {
        showStereogram(16);
        animationCommand(danim::StartButton);
        tick();
        command(CmdFullScreen);
        ASSERT_NE(app.fullScreenWindow, nullptr);
        EXPECT_EQ(app.animationRunning, 1);
        EXPECT_EQ(shownEntries(app.fullScreenWindow), rotatedBy(0));
        tick();
        tick();
        EXPECT_EQ(shownEntries(app.fullScreenWindow), rotatedBy(2));
    }});
}

// The picture window's own timer drives the steps, one per tick, until a
// command stops it.
TEST_F(AnimationTest, PictureWindowTimerStepsUntilAnotherCommandStopsIt) {
    run({[&] {
        showStereogram(256);
        animationCommand(danim::StartButton);
        platform_testing::advanceTimers(7 * kTickMs + 20);
        EXPECT_EQ(app.rotationPhase, 7);
        EXPECT_EQ(shownEntries(app.pictureWindow), rotatedBy(6));
        command(ViewStereogram);
        platform_testing::advanceTimers(4 * kTickMs);
        EXPECT_EQ(app.rotationPhase, 7);
    }});
}

// The user's way: a shape, F and Enter, P and Enter, Z, and the view closed
// by a key, an accelerator or a click; then each tick must still recolour
// the picture window, which the view's palette had taken over.
class FullScreenAnimationTest : public StereogramDialogTest {};

TEST_F(FullScreenAnimationTest, PictureWindowGoesOnAnimatingOnceTheViewCloses) {
    using platform_testing::pressKey;
    const std::vector<std::pair<const char*, std::function<void()>>> closers = {
        {"space", [] { pressKey(VK_SPACE); }},
        {"accelerator S", [] { pressKey('S'); }},
        {"left click", [] { platform_testing::click(app.fullScreenWindow, 50, 50); }},
    };
    platform_testing::setDialogResponder([](HWND, const std::string&) { pressKey(VK_RETURN); });
    std::vector<platform_testing::Step> steps = {
        [&] {
            useTestSettings();
            platform_testing::mouseMove(app.pictureWindow, 100, 80);
            platform_testing::mouseDown(app.pictureWindow, 100, 80);
        },
        [] {
            platform_testing::mouseMove(app.pictureWindow, 300, 240, MK_LBUTTON);
            platform_testing::mouseUp(app.pictureWindow, 300, 240);
        },
        [] {
            SetFocus(app.mainWindow);
            pressKey('F');
        },
        [] {
            ASSERT_NE(app.stereogramDib, nullptr);
            SetFocus(app.mainWindow);
            pressKey('P');
        },
    };
    for (const auto& [why, closeIt] : closers) {
        steps.push_back([] {
            ASSERT_EQ(app.animationRunning, 1);
            SetFocus(app.mainWindow);
            pressKey('Z');
        });
        steps.push_back([closeIt = closeIt] {
            ASSERT_NE(app.fullScreenWindow, nullptr);
            closeIt();
        });
        steps.push_back([why = why] {
            ASSERT_EQ(app.fullScreenWindow, nullptr) << why;
            EXPECT_EQ(app.animationRunning, 1) << why;
            // Two steps in a row never show the same phase.
            platform_testing::advanceTimers(kTickMs);
            std::vector<std::uint32_t> before = platform_testing::windowPixels(app.pictureWindow);
            platform_testing::advanceTimers(kTickMs);
            std::vector<std::uint32_t> after = platform_testing::windowPixels(app.pictureWindow);
            ASSERT_EQ(before.size(), after.size()) << why;
            std::size_t changed = 0;
            for (std::size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i];
            const PackedDib& shown = *app.stereogramDib;
            EXPECT_GT(changed, std::size_t(dibWidth(shown)) * dibHeight(shown) / 10) << why;
        });
    }
    run(steps);
}

struct RefusalCase {
    const char* name;
    ViewMode view;
    bool withStereogram;
    int colorCount;
    const char* message;
};

class RefusalTest : public AnimationTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, RefusesWithoutOpeningTheDialog) {
    const RefusalCase c = GetParam();
    run({[&] {
        if (c.withStereogram) showStereogram(16);
        command(c.view);
        app.colorCount = static_cast<std::int16_t>(c.colorCount);
        bool dialogOpened = false;
        platform_testing::setDialogResponder([&](HWND dialog, const std::string&) {
            dialogOpened = true;
            EndDialog(dialog, 0);
        });
        clearRecorded();
        command(CmdPaletteAnimation);
        EXPECT_FALSE(dialogOpened);
        EXPECT_EQ(app.animationRunning, 0);
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text, c.message);
        EXPECT_EQ(boxes()[0].caption, "ﾊﾟﾚｯﾄｱﾆﾒｰｼｮﾝｴﾗｰ");
        EXPECT_EQ(boxes()[0].flags, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_EQ(boxes()[0].owner, app.mainWindow);
    }});
}

INSTANTIATE_TEST_SUITE_P(
    Command123, RefusalTest,
    ::testing::Values(RefusalCase{"DepthViewEvenWithAStereogram", ViewDepthPicture, true, 16,
                                  "３Ｄ画面にしてください！"},
                      RefusalCase{"NoStereogram", ViewStereogram, false, 16,
                                  "最初に３Ｄを作成してください！"},
                      RefusalCase{"MoreThan256Colours", ViewStereogram, true, 257,
                                  "256色以上は、ｱﾆﾒｰｼｮﾝできません。\nごめんなさい！"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ScrollCase {
    WORD code;
    int from;
    int position;
    int speed;
};

class SpeedBarTest : public AnimationTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(SpeedBarTest, ScrollCodeSetsTheClampedSpeedAndTheRule) {
    const ScrollCase c = GetParam();
    run({[&] {
        showStereogram(16);
        app.rotationSpeed = static_cast<std::int16_t>(c.from);
        platform_testing::setDialogResponder([&](HWND dialog, const std::string&) {
            EXPECT_EQ(platform_testing::shownText(GetDlgItem(dialog, danim::ColorCountBox)), "16");
            EXPECT_EQ(platform_testing::shownText(GetDlgItem(dialog, danim::SpeedNumber)),
                      std::to_string(c.from));
            HWND bar = GetDlgItem(dialog, danim::SpeedBar);
            EXPECT_EQ(platform_testing::shownScrollPosition(bar), c.from);
            platform_testing::scroll(bar, c.code, c.position);
            settle();
            EXPECT_EQ(app.rotationSpeed, c.speed);
            EXPECT_EQ(platform_testing::shownText(GetDlgItem(dialog, danim::SpeedNumber)),
                      std::to_string(c.speed));
            EXPECT_EQ(platform_testing::shownScrollPosition(bar), c.speed);
            EXPECT_EQ(app.rotationInterval, c.speed < 100 ? 0 : c.speed - 100);
            EXPECT_EQ(app.extraSteps, c.speed < 100 ? 100 - c.speed : 0);
            platform_testing::pressKey(VK_ESCAPE);
        });
        command(CmdPaletteAnimation);
        EXPECT_EQ(app.generation.dialogOutcome, 1);
    }});
}

INSTANTIATE_TEST_SUITE_P(
    Codes, SpeedBarTest,
    ::testing::Values(ScrollCase{SB_LINEUP, 100, 0, 99}, ScrollCase{SB_LINEDOWN, 100, 0, 101},
                      ScrollCase{SB_PAGEUP, 100, 0, 90}, ScrollCase{SB_PAGEDOWN, 100, 0, 110},
                      ScrollCase{SB_PAGEUP, 5, 0, 0}, ScrollCase{SB_PAGEUP, 9, 0, 0},
                      ScrollCase{SB_PAGEDOWN, 295, 0, 300}, ScrollCase{SB_THUMBTRACK, 100, 42, 42},
                      ScrollCase{SB_THUMBPOSITION, 100, 250, 250}, ScrollCase{SB_TOP, 120, 0, 0},
                      ScrollCase{SB_BOTTOM, 120, 0, 300}));

// The bar acts on a running animation while the dialog is still open.
TEST_F(AnimationTest, SpeedBarChangesARunningAnimationAtTheNextTick) {
    run({[&] {
        showStereogram(256);
        animationCommand(danim::StartButton);
        tick();
        ASSERT_EQ(app.rotationPhase, 1);
        platform_testing::setDialogResponder([&](HWND dialog, const std::string&) {
            platform_testing::scroll(GetDlgItem(dialog, danim::SpeedBar), SB_THUMBTRACK, 90);
            settle();
            tick();
            EXPECT_EQ(app.rotationPhase, 1 + 11);
            platform_testing::pressKey(VK_RETURN);
        });
        command(CmdPaletteAnimation);
        EXPECT_EQ(app.generation.dialogOutcome, 0);
        EXPECT_EQ(app.animationRunning, 1);
    }});
}

TEST_F(AnimationTest, TimerThatCannotBeSetIsReportedAndLeavesTheAnimationStopped) {
    run({[&] {
        clearRecorded();
        EXPECT_FALSE(startAnimationAfterCreation(nullptr, 120));
        EXPECT_EQ(app.animationRunning, 0);
        EXPECT_EQ(app.rotationInterval, 20);
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text, "タイマーが設定できません！");
        EXPECT_EQ(boxes()[0].caption, "クロックエラー");
        EXPECT_EQ(boxes()[0].flags, MB_OK | MB_ICONEXCLAMATION);
    }});
}

}  // namespace
