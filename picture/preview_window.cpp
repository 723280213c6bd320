#include "picture/preview_window.h"

#include <chrono>

#include "engine/depth_rendering.h"
#include "picture/create_commands.h"
#include "picture/depth_picture.h"
#include "picture/drag_loop.h"
#include "picture/picture_view.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "program/app_state.h"

namespace {

constexpr char kTitle[] = "立体プレビュー";

// Above this picture window size a drag is followed only while a stereogram
// takes less than kFluidMaking to make: the band moves only between two.
constexpr int kAlwaysFollowedWidth = 640;
constexpr int kAlwaysFollowedHeight = 480;
constexpr std::chrono::milliseconds kFluidMaking{30};

// The picture is played without committing its most recent shape, so that
// Del still takes that shape off. During a drag that shape's recording is in
// use: the committed part is played, then the shape as a release now would
// record it.
void playPicture(HDC dc) {
    if (!dragRunning()) return replayPicture(dc);
    replayCommittedPicture(dc);
    HMETAFILE dragged = shapeIfReleasedNow();
    if (!dragged) return;
    PlayMetaFile(dc, dragged);
    DeleteMetaFile(dragged);
}

DibPtr renderCurrentDepth() {
    return renderDepthBitmap(app.pictureClientWidth, app.pictureClientHeight, [](HDC dc) {
        playPicture(dc);
        return true;
    });
}

bool followsDrags() {
    const bool small = app.pictureClientWidth <= kAlwaysFollowedWidth &&
                       app.pictureClientHeight <= kAlwaysFollowedHeight;
    return small || app.preview.makingTime < kFluidMaking;
}

// Every update starts from the same copy of the clock.
void makePreviewStereogram() {
    const auto started = std::chrono::steady_clock::now();
    PreviewState& p = app.preview;
    p.stale = false;
    p.stereogram.reset();
    DibPtr depth = renderCurrentDepth();
    if (!depth) return;
    RandomState random = p.clock.random;
    StereogramRequest request;
    request.kind = app.lastStereogramKind;
    request.width = app.pictureClientWidth;
    request.height = app.pictureClientHeight;
    request.now = p.clock.now;
    request.random = &random;
    request.colorCount = &p.colorCount;
    p.stereogram = generateStereogram(request, *depth);
    p.makingTime = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
}

void onPaint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (app.preview.stale) makePreviewStereogram();
    if (app.preview.stereogram)
        paintStereogram(window, dc, *app.preview.stereogram, app.preview.palette, 0,
                        app.preview.colorCount, {0, 0});
    EndPaint(window, &paint);
}

// Its place is kept for the next opening; its stereogram and palette go.
void onDestroy(HWND window) {
    PreviewState& p = app.preview;
    GetWindowRect(window, &p.place);
    p.window = nullptr;
    p.stereogram.reset();
    if (p.palette) DeleteObject(p.palette);
    p.palette = nullptr;
}

bool hasPlace(const RECT& r) {
    return r.right > r.left && r.bottom > r.top;
}

}  // namespace

void openPreviewWindow(HWND mainWindow) {
    PreviewState& p = app.preview;
    if (p.window) {
        ShowWindow(p.window, SW_SHOW);
        return;
    }
    p.clock =
        app.lastStereogramClock.value_or(StereogramClock{std::time(nullptr), programRandomState()});
    p.stale = true;
    // The first time at the window system's place, its client area the
    // picture window's size (the window has no menu).
    RECT r{CW_USEDEFAULT, 0, app.pictureClientWidth, app.pictureClientHeight};
    if (hasPlace(p.place))
        r = {p.place.left, p.place.top, p.place.right - p.place.left, p.place.bottom - p.place.top};
    p.window = CreateWindow(kPreviewWindowClass, kTitle, WS_OVERLAPPEDWINDOW, r.left, r.top,
                            r.right, r.bottom, mainWindow, nullptr, app.instance, nullptr);
    ShowWindow(p.window, SW_SHOW);
}

void remakePreview() {
    if (!app.preview.window) return;
    app.preview.stale = true;
    InvalidateRect(app.preview.window, nullptr, TRUE);
}

void remakePreviewDuringDrag() {
    if (!app.preview.window || !followsDrags()) return;
    remakePreview();
    UpdateWindow(app.preview.window);
}

LRESULT previewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: onPaint(window); return 0;
        case WM_DESTROY: onDestroy(window); return 0;
        default: return DefWindowProc(window, message, wParam, lParam);
    }
}
