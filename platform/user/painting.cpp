// Update regions and the device contexts that paint them.
#include "platform/user/window_system.h"

namespace user {
namespace {

// Right and bottom are exclusive, so equal edges hold no pixels. Inverted edges count as empty
// too, which is how intersect's result for rectangles that don't meet is recognised.
bool isEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// The result is the bounding box, so it can cover ground neither rectangle does: {0,0,10,10} with
// {20,20,30,30} gives {0,0,30,30}.
RECT unite(const RECT& a, const RECT& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

RECT intersect(const RECT& a, const RECT& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// A window is painted only while it and all its ancestors are shown.
bool isShown(const Window& w) {
    if (!w.visible) return false;
    Window* parent = findWindow(w.parent);
    // A parent handle that no longer finds a window counts as hidden.
    return !w.parent || (parent && isShown(*parent));
}

}  // namespace

// Nothing is marked as painted here: the same window is found again until BeginPaint clears its
// invalid flag.
bool findPaintMessage(HWND filter, MSG* out) {
    for (HWND h : allWindows()) {
        Window* w = findWindow(h);
        if (!w->invalid || (filter && h != filter) || !isShown(*w)) continue;
        *out = MSG{h, WM_PAINT, 0, 0, currentTime(), {0, 0}};
        return true;
    }
    return false;
}

}  // namespace user

using namespace user;

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    Window* w = findWindow(window);
    if (!w) return FALSE;
    RECT client{0, 0, w->clientWidth, w->clientHeight};
    RECT area = rect ? intersect(*rect, client) : client;
    if (isEmpty(area)) return TRUE;
    // The stored rectangle means something only while invalid is set; a stale one must not be
    // united with the new area.
    w->update = w->invalid ? unite(w->update, area) : area;
    w->invalid = true;
    // One request to erase holds until BeginPaint, even if later calls pass FALSE.
    w->erase = w->erase || erase;
    return TRUE;
}

BOOL UpdateWindow(HWND window) {
    Window* w = findWindow(window);
    if (!w) return FALSE;
    // Sent straight to the window, ahead of whatever is waiting in the queue.
    if (w->invalid && isShown(*w)) SendMessage(window, WM_PAINT, 0, 0);
    return TRUE;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    Window* w = findWindow(window);
    if (!w || !paint) return nullptr;
    // The region and the erase flag are read before both are cleared, so an invalidation made
    // while erasing below stays for the next paint.
    paint->rcPaint = w->invalid ? w->update : RECT{0, 0, 0, 0};
    bool erase = w->invalid && w->erase;
    w->invalid = false;
    w->erase = false;
    paint->hdc = surfaceDC(window, &paint->rcPaint);
    if (erase && paint->hdc) eraseBackground(window, paint->hdc, paint->rcPaint);
    paint->fErase = FALSE;  // erased already, as the class's background says
    return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
    if (paint && paint->hdc) releaseSurfaceDC(paint->hdc);
    return TRUE;
}

HDC GetDC(HWND window) {
    return findWindow(window) ? surfaceDC(window, nullptr) : nullptr;
}

int ReleaseDC(HWND, HDC dc) {
    if (!dc) return 0;
    releaseSurfaceDC(dc);
    return 1;
}
