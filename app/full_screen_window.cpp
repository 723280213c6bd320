#include "app/full_screen_window.h"

#include "app/app_state.h"
#include "app/main_window.h"
#include "engine/dib.h"
#include "picture/depth_picture.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "settings/palettes.h"

namespace {

constexpr int kGridStep = 20;

void onSize(LPARAM lParam) {
    if (LOWORD(lParam) != 0) app.fullScreenWidth = std::int16_t(LOWORD(lParam));
    if (HIWORD(lParam) != 0) app.fullScreenHeight = std::int16_t(HIWORD(lParam));
}

void drawGrid(HDC dc) {
    HGDIOBJ dotted = CreatePen(PS_DOT, 0, RGB(0, 0, 0));
    SelectObject(dc, dotted);
    for (int x = kGridStep; x < kLogicalWidth; x += kGridStep) {
        MoveTo(dc, x, 0);
        LineTo(dc, x, kLogicalHeight);
    }
    for (int y = kGridStep; y < kLogicalHeight; y += kGridStep) {
        MoveTo(dc, 0, y);
        LineTo(dc, kLogicalWidth, y);
    }
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(dotted);
}

void paintDepthPicture(HDC dc) {
    if (app.depthPalette) {
        SelectPalette(dc, app.depthPalette, FALSE);
        RealizePalette(dc);
    }
    setPictureMapping(dc, app.fullScreenWidth, app.fullScreenHeight);
    if (app.showGrid) drawGrid(dc);
    replayPicture(dc);
}

// The palette made here becomes app.stereogramPalette, so a running palette
// animation goes on in this window.
void paintStereogram(HWND window, HDC dc) {
    if (!app.stereogramDib || !dibCoversRows(*app.stereogramDib)) return;
    const PackedDib& dib = *app.stereogramDib;
    if (app.stereogramPalette) DeleteObject(app.stereogramPalette);
    BYTE flags = app.animationRunning == 1 ? PC_RESERVED : 0;
    app.stereogramPalette = makeLogicalPalette(window, dib, flags, app.colorCount);
    if (!app.stereogramPalette) return;
    SelectPalette(dc, app.stereogramPalette, FALSE);
    RealizePalette(dc);
    int width = dibWidth(dib), height = dibHeight(dib);
    SetDIBitsToDevice(dc, 0, 0, width, height, 0, 0, 0, height, dibBits(dib),
                      reinterpret_cast<const BITMAPINFO*>(dib.data()), DIB_RGB_COLORS);
}

void onPaint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (app.viewMode == ViewDepthPicture) {
        paintDepthPicture(dc);
    } else {
        paintStereogram(window, dc);
    }
    EndPaint(window, &paint);
}

void close(HWND window) {
    app.fullScreenWindow = nullptr;
    SendMessage(window, WM_CLOSE, 0, 0);
}

}  // namespace

void openFullScreenWindow(HWND mainWindow) {
    app.fullScreenWindow =
        CreateWindow(kFullScreenWindowClass, "", WS_POPUP | WS_VISIBLE | WS_BORDER, 0, 0, 0, 0,
                     mainWindow, nullptr, app.instance, nullptr);
    ShowWindow(app.fullScreenWindow, SW_SHOWMAXIMIZED);
    UpdateWindow(app.fullScreenWindow);
}

LRESULT fullScreenWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE: onSize(lParam); return 0;
        case WM_PAINT: onPaint(window); return 0;
        case WM_KEYDOWN:
        case WM_LBUTTONDOWN: close(window); return 0;
        case WM_DESTROY:
            // However it goes (its owner may take it along), later commands must
            // be carried out again.
            if (app.fullScreenWindow == window) app.fullScreenWindow = nullptr;
            return 0;
        default: return DefWindowProc(window, message, wParam, lParam);
    }
}
