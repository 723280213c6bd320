// The live preview's delay: from a shape just recorded in the depth picture
// (where the drag loop leaves it) to the preview window painted with the new
// stereogram, in the running program under the test driver. Each iteration
// replaces the most recent shape with a square at another place, so the
// picture stays one shape large. Sides: the picture window's client area.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/win_main.h"
#include "picture/depth_picture.h"
#include "picture/preview_window.h"
#include "platform/gdi.h"
#include "platform/testing.h"
#include "program/app_state.h"
#include "resources/command_ids.h"
#include "resources/resources.h"

namespace {

void drawSquare(int left) {
    HDC dc = app.lastShapePicture;
    HGDIOBJ pen = CreatePen(PS_SOLID, 1, levelColor(15)), brush = CreateSolidBrush(levelColor(15));
    HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, brush);
    Rectangle(dc, left, 120, left + 200, 360);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

// The main window is sized so that its picture window gets width x height
// (the tool strip's height follows the main window's, hence the rounds).
void sizePictureWindow(int width, int height) {
    RECT main{}, picture{};
    GetWindowRect(app.mainWindow, &main);
    for (int round = 0; round < 8; ++round) {
        GetClientRect(app.pictureWindow, &picture);
        if (picture.right == width && picture.bottom == height) return;
        MoveWindow(app.mainWindow, 0, 0, main.right - main.left + width - picture.right,
                   main.bottom - main.top + height - picture.bottom, TRUE);
        GetWindowRect(app.mainWindow, &main);
        platform_testing::settle();
    }
}

void BM_PreviewAfterAShape(benchmark::State& state) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    platform_testing::resetWindowSystem();
    platform_testing::runProgram(
        WinMain, programResources(), {[&] {
            sizePictureWindow(width, height);
            if (app.pictureClientWidth != width || app.pictureClientHeight != height) {
                state.SkipWithError("the picture window did not take the size");
                return;
            }
            SendMessage(app.mainWindow, WM_COMMAND, CmdLivePreview, 0);
            UpdateWindow(app.preview.window);
            int left = 0;
            for (auto _ : state) {
                discardLastShape();
                drawSquare(left);
                left = (left + 37) % 400;
                remakePreview();
                UpdateWindow(app.preview.window);
            }
            if (!app.preview.stereogram) state.SkipWithError("the preview made no stereogram");
        }});
    platform_testing::resetWindowSystem();
    app = AppState();
}
BENCHMARK(BM_PreviewAfterAShape)
    ->Args({640, 480})
    ->Args({1600, 1200})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
