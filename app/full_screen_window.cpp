#include "app/full_screen_window.h"

#include "app/main_window.h"
#include "picture/picture_view.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "program/app_state.h"

namespace {

void onSize(LPARAM lParam) {
    if (LOWORD(lParam) != 0) app.fullScreenWidth = std::int16_t(LOWORD(lParam));
    if (HIWORD(lParam) != 0) app.fullScreenHeight = std::int16_t(HIWORD(lParam));
}

void onPaint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    // The palette made here becomes app.stereogramPalette, so a running
    // palette animation goes on in this window.
    paintCurrentView(window, dc, app.fullScreenWidth, app.fullScreenHeight);
    EndPaint(window, &paint);
}

void close(HWND window) {
    app.fullScreenWindow = nullptr;
    SendMessage(window, WM_CLOSE, 0, 0);
}

// However it goes (its owner may take it along), later commands must be
// carried out again. The picture window it uncovers is drawn again: its
// stereogram still shows through the palette that this window's paint
// replaced, and the ticks animate only the new one.
void onDestroy(HWND window) {
    if (app.fullScreenWindow == window) app.fullScreenWindow = nullptr;
    InvalidateRect(app.pictureWindow, nullptr, TRUE);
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
        case WM_DESTROY: onDestroy(window); return 0;
        default: return DefWindowProc(window, message, wParam, lParam);
    }
}
