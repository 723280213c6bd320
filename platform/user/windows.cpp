// Window classes and windows: creation, destruction, placement, text.
#include <algorithm>
#include <cstring>

#include "platform/user/window_system.h"

namespace user {
namespace {

// All windows, classes and instances of the running program.
std::map<std::uintptr_t, Window> windows;
// Windows hold pointers to these entries. A std::map does not move its entries when others are
// added, so the pointers last until resetWindows clears the classes, which it does after the
// windows.
std::map<std::string, WindowClass> classes;
std::map<std::uintptr_t, std::unique_ptr<Instance>> instances;
// Windows and instances draw on the same counter. It is raised before use, so 0 stays free as the
// null handle, and resetWindows does not set it back, so a handle from before a reset does not
// come to mean a new window.
std::uintptr_t lastHandle = 0;

// Whatever is not one of these four kinds counts as a control, so a kind added to WidgetKind goes
// to controlProcedure unless it is named here.
bool isControlKind(native::WidgetKind kind) {
    using K = native::WidgetKind;
    return kind != K::TopLevel && kind != K::Child && kind != K::Popup && kind != K::Dialog;
}

int borderWidth(const Window& w) {
    return (w.style & WS_BORDER) && !w.maximized &&
                   (w.kind == native::WidgetKind::Child || w.kind == native::WidgetKind::Popup)
               ? 1
               : 0;
}

// The client size that a window rectangle leaves, and its scroll bars.
void clientSizeFor(const Window& w, int* width, int* height) {
    // Only a shown bar takes room. A child 202 wide with a border and a vertical bar of 16 pixels
    // keeps 202 - 2 - 16 = 184. A rectangle smaller than its border and bars gives 0, not a
    // negative size.
    int b = borderWidth(w);
    int top = w.kind == native::WidgetKind::TopLevel ? native::menuBarHeight(w.handle) : 0;
    int right = w.bars[SB_VERT].shown ? native::scrollBarExtent() : 0;
    int bottom = w.bars[SB_HORZ].shown ? native::scrollBarExtent() : 0;
    *width = std::max(0, int(w.rect.right - w.rect.left) - 2 * b - right);
    *height = std::max(0, int(w.rect.bottom - w.rect.top) - 2 * b - top - bottom);
}

// CW_USEDEFAULT: three quarters of the screen, an eighth in from its corner.
void applyDefaultPlace(int* x, int* y, int* width, int* height) {
    // Only x and width are tested, and each decides for its partner as well: a default x replaces
    // y too, whatever y holds. On a screen of 1920 by 1080 the result is a window at (240, 135),
    // 1440 wide and 810 high.
    RECT screen = native::screenSize();
    if (*x == CW_USEDEFAULT) {
        *x = screen.right / 8;
        *y = screen.bottom / 8;
    }
    if (*width == CW_USEDEFAULT) {
        *width = screen.right * 3 / 4;
        *height = screen.bottom * 3 / 4;
    }
}

void sendSize(Window& w) {
    HWND h = w.handle;
    SendMessage(h, WM_SIZE, 0, MAKELPARAM(WORD(w.clientWidth), WORD(w.clientHeight)));
}

void redrawOnSize(Window& w) {
    // Dialogs and controls have no class, hence the first test. Either style redraws the whole
    // window, whichever dimension changed.
    if (w.windowClass && w.windowClass->style & (CS_HREDRAW | CS_VREDRAW))
        InvalidateRect(w.handle, nullptr, TRUE);
}

// Owned windows go before their owner, children after their parent.
void destroyTree(HWND window) {
    // allWindows returns a copy, which is needed because DestroyWindow erases entries from the
    // map. An owned window may also take others of the list with it, so each handle is looked up
    // again.
    for (HWND other : allWindows()) {
        Window* o = findWindow(other);
        if (o && o->owner == window) DestroyWindow(other);
    }
    Window* w = findWindow(window);
    if (!w) return;
    // Set before WM_DESTROY goes out, so that a procedure calling DestroyWindow on the same window
    // gets FALSE and does not start over.
    w->destroying = true;
    if (GetCapture() == window) ReleaseCapture();
    SendMessage(window, WM_DESTROY, 0, 0);
    for (HWND child : childrenOf(window)) destroyTree(child);
    // The clearing up comes after WM_DESTROY, since the procedure may still post messages or use
    // its window while handling it.
    forgetWindowMessages(window);
    forgetInputState(window);
    dropSurface(window);
    destroyMenusOf(window);
}

void forgetTree(HWND window) {
    for (HWND child : childrenOf(window)) forgetTree(child);
    windows.erase(handleNumber(window));
}

}  // namespace

// The pointer stays good while other windows are added, but not once this one is destroyed. Any
// message sent can lead to that, so callers keep the handle and look it up again afterwards.
Window* findWindow(HWND window) {
    auto it = windows.find(handleNumber(window));
    return it == windows.end() ? nullptr : &it->second;
}

Instance* findInstance(HINSTANCE instance) {
    auto it = instances.find(handleNumber(instance));
    return it == instances.end() ? nullptr : it->second.get();
}

HINSTANCE addInstance(const ResourceTable& resources) {
    auto number = newHandleNumber();
    instances[number] = std::make_unique<Instance>(Instance{resources});
    return makeHandle<HINSTANCE>(number);
}

void removeInstance(HINSTANCE instance) {
    instances.erase(handleNumber(instance));
}

std::vector<HWND> allWindows() {
    std::vector<HWND> out;
    for (auto& [n, w] : windows) out.push_back(w.handle);
    return out;
}

// A null handle matches every window that has no parent, and not an empty list.
std::vector<HWND> childrenOf(HWND window) {
    std::vector<HWND> out;
    for (auto& [n, w] : windows)
        if (w.parent == window) out.push_back(w.handle);
    return out;
}

bool isTopLevel(const Window& w) {
    return !(w.style & WS_CHILD);
}

// Only parent links are followed, not owners, so an owned popup or dialog is its own top level.
HWND topLevelOf(HWND window) {
    Window* w = findWindow(window);
    while (w && w->parent) w = findWindow(w->parent);
    return w ? w->handle : nullptr;
}

std::uintptr_t newHandleNumber() {
    return ++lastHandle;
}

// The new handle goes into both the window and the widget setup, so the two sides name each other
// by the same number. The client size is not worked out here.
Window& addWindow(Window w, const native::WidgetSetup& setup) {
    auto number = newHandleNumber();
    w.handle = makeHandle<HWND>(number);
    native::WidgetSetup s = setup;
    s.window = w.handle;
    native::create(s);
    Window& stored = windows.emplace(number, std::move(w)).first->second;
    native::setGeometry(stored.handle, stored.rect);
    return stored;
}

void setClientSize(Window& w, int width, int height) {
    // Besides saving work, this ends the recursion when a WM_SIZE handler causes the same size to
    // be set again.
    if (w.clientWidth == width && w.clientHeight == height) return;
    w.clientWidth = width;
    w.clientHeight = height;
    sizeSurface(w);
    HWND h = w.handle;
    redrawOnSize(w);
    // The new size and surface are in place before the message goes out, so a handler that asks
    // for the client area gets the new one.
    if (Window* again = findWindow(h)) sendSize(*again);
}

void fitClientSize(Window& w) {
    int width, height;
    clientSizeFor(w, &width, &height);
    setClientSize(w, width, height);
}

LRESULT callProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = findWindow(window);
    if (!w) return 0;
    if (w->kind == native::WidgetKind::Dialog)
        return defaultDialogProcedure(*w, message, wParam, lParam);
    if (isControlKind(w->kind)) return controlProcedure(*w, message, wParam, lParam);
    return w->procedure ? w->procedure(window, message, wParam, lParam) : 0;
}

bool sessionMayEnd() {
    for (HWND h : allWindows()) {
        Window* w = findWindow(h);
        // callProcedure gives 0 for an unknown window, which would read as a refusal. A window
        // destroyed by an earlier answer is therefore skipped before it is asked.
        if (w && w->windowClass && isTopLevel(*w) && !SendMessage(h, WM_QUERYENDSESSION, 0, 0))
            return false;
    }
    return true;
}

bool ensureWindowSystem() {
    if (native::running()) return true;
    if (!native::start()) return false;
    native::setPixelSource(&surfacePixelsOf);
    native::setSessionEndQuestion(&sessionMayEnd);
    RECT screen = native::screenSize();
    tellDisplaySize(screen.right, screen.bottom);
    return true;
}

int copyText(const std::string& text, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // With "サンプル" and a size of 6, n starts at 5. Bytes 5 and 4 continue the second character, so
    // n goes back to 3 and one whole character is copied. A text that fits entirely skips the
    // loop.
    std::size_t n = std::min(text.size(), std::size_t(size - 1));
    // Never end inside a UTF-8 sequence.
    while (n > 0 && n < text.size() && (BYTE(text[n]) & 0xC0) == 0x80) --n;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return int(n);
}

void resetWindows() {
    endAllDialogs();
    for (HWND w : allWindows())
        if (Window* win = findWindow(w); win && isTopLevel(*win)) native::destroy(w);
    // The surfaces are dropped by handle, so this has to come before the map is cleared. Instances
    // are left alone; removeInstance takes them out.
    for (HWND w : allWindows()) dropSurface(w);
    windows.clear();
    classes.clear();
    resetQueue();
    resetInput();
    resetMenus();
    resetCursors();
    resetDroppedFiles();
}

}  // namespace user

using namespace user;

BOOL RegisterClass(const WNDCLASS* c) {
    // A name can be registered once until resetWindows clears the classes; a second try gives
    // FALSE and leaves the first class as it was.
    if (!c || !c->lpszClassName || !c->lpfnWndProc || classes.count(c->lpszClassName)) return FALSE;
    if (!ensureWindowSystem()) return FALSE;
    WindowClass wc;
    wc.name = c->lpszClassName;
    wc.style = c->style;
    wc.procedure = c->lpfnWndProc;
    wc.instance = c->hInstance;
    wc.cursor = c->hCursor;
    wc.icon = c->hIcon;
    wc.background = c->hbrBackground;
    if (c->lpszMenuName) wc.menuName = c->lpszMenuName;
    classes.emplace(wc.name, wc);
    return TRUE;
}

HWND CreateWindow(const char* className, const char* title, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* createParams) {
    if (!className || !ensureWindowSystem()) return nullptr;
    auto cls = classes.find(className);
    if (cls == classes.end()) return nullptr;
    // A child must have a living parent. For other windows an unknown parent merely means no
    // owner.
    if ((style & WS_CHILD) && !findWindow(parent)) return nullptr;

    Window w;
    w.windowClass = &cls->second;
    w.procedure = cls->second.procedure;
    // WS_VISIBLE is held back so that the window shows only after WM_CREATE has succeeded;
    // ShowWindow does it at the end.
    w.style = style & ~WS_VISIBLE;
    w.text = title ? title : "";
    native::WidgetSetup setup;
    setup.text = w.text;
    if (style & WS_CHILD) {
        w.kind = setup.kind = native::WidgetKind::Child;
        w.parent = setup.parent = parent;
        setup.border = style & WS_BORDER;
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) width = height = 0;
    } else {
        w.kind = setup.kind =
            (style & WS_POPUP) ? native::WidgetKind::Popup : native::WidgetKind::TopLevel;
        w.owner = setup.parent = findWindow(parent) ? parent : nullptr;
        setup.border = style & WS_BORDER;
        applyDefaultPlace(&x, &y, &width, &height);
    }
    w.rect = {x, y, x + width, y + height};
    Window& added = addWindow(std::move(w), setup);
    HWND handle = added.handle;
    if (!menu && !cls->second.menuName.empty() && !(style & WS_CHILD))
        menu = LoadMenu(cls->second.instance, cls->second.menuName.c_str());
    if (menu && !(style & WS_CHILD)) attachMenu(added, menu);
    applyClassCursor(added);
    if (const IconResource* icon = findIcon(cls->second.icon); icon && !(style & WS_CHILD))
        native::setIcon(handle, *icon);
    // Stored directly and not through setClientSize, so that no WM_SIZE comes before WM_CREATE.
    // The menu is attached by now, because a main window's menu bar takes from the height.
    clientSizeFor(added, &added.clientWidth, &added.clientHeight);
    sizeSurface(added);

    CREATESTRUCT cs{createParams, instance, menu,     parent, height, width, y, x,
                    style,        title,    className};
    if (SendMessage(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    // WM_SIZE is sent although the size has not changed since it was stored, so the program hears
    // its first size. The repeated lookups allow for a handler that destroys the window.
    if (Window* again = findWindow(handle)) sendSize(*again);
    if ((style & WS_VISIBLE) && findWindow(handle)) ShowWindow(handle, SW_SHOW);
    return findWindow(handle) ? handle : nullptr;
}

BOOL DestroyWindow(HWND window) {
    Window* w = findWindow(window);
    if (!w || w->destroying) return FALSE;
    // Both are copied because the entry is gone by the time the parent is told to repaint the area
    // the child covered.
    HWND parent = w->parent;
    RECT area = w->rect;
    // The order matters: the procedures run while widgets and entries still exist, then the widget
    // goes, and the entries are erased last.
    destroyTree(window);
    native::destroy(window);
    forgetTree(window);
    if (parent) InvalidateRect(parent, &area, TRUE);
    return TRUE;
}

BOOL IsWindow(HWND window) {
    return findWindow(window) != nullptr;
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = findWindow(window);
    if (!w) return 0;
    switch (message) {
        case WM_CLOSE: DestroyWindow(window); return 0;
        case WM_QUERYENDSESSION: return TRUE;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // The pair validates the update region even though nothing is drawn; without it
            // WM_PAINT would keep coming.
            BeginPaint(window, &ps);
            EndPaint(window, &ps);
            return 0;
        }
        case WM_SETTEXT: {
            // SetWindowText works by sending this message, so the text is stored directly here;
            // calling it would recurse.
            w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            native::setText(window, w->text);
            return TRUE;
        }
        case WM_GETTEXT: return GetWindowText(window, reinterpret_cast<char*>(lParam), int(wParam));
        default: return 0;
    }
}

BOOL ShowWindow(HWND window, int command) {
    Window* w = findWindow(window);
    if (!w) return FALSE;
    bool wasVisible = w->visible;
    if (command == SW_HIDE) {
        w->visible = false;
        native::setVisible(window, false);
        return wasVisible;
    }
    w->visible = true;
    if (command == SW_SHOWMAXIMIZED && w->kind == native::WidgetKind::Popup) {
        RECT screen = native::screenSize();
        // With this set borderWidth gives 0, so a later fitClientSize also arrives at the full
        // screen.
        w->maximized = true;
        w->rect = screen;
        native::showFullScreen(window);
        setClientSize(*w, screen.right, screen.bottom);
    } else {
        native::setVisible(window, true);
    }
    if (!wasVisible) InvalidateRect(window, nullptr, TRUE);
    return wasVisible;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    Window* w = findWindow(window);
    if (!w) return FALSE;
    RECT old = w->rect;
    w->rect = {x, y, x + width, y + height};
    native::setGeometry(window, w->rect);
    // Read before fitClientSize, whose WM_SIZE may destroy the window and leave w dangling.
    HWND parent = w->parent;
    fitClientSize(*w);
    if (repaint) {
        InvalidateRect(window, nullptr, TRUE);
        if (parent) InvalidateRect(parent, &old, TRUE);
    }
    return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
    Window* w = findWindow(window);
    if (!w || !rect) return FALSE;
    *rect = native::screenRect(window);
    return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
    Window* w = findWindow(window);
    if (!w || !rect) return FALSE;
    *rect = {0, 0, w->clientWidth, w->clientHeight};
    return TRUE;
}

BOOL SetWindowText(HWND window, const char* text) {
    // The text goes through the window's procedure, which may handle it differently. The result is
    // TRUE whatever the procedure answers.
    if (!findWindow(window)) return FALSE;
    SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
    return TRUE;
}

int GetWindowText(HWND window, char* buffer, int size) {
    Window* w = findWindow(window);
    // An unknown window gives an empty string in the buffer and a length of 0.
    return copyText(w ? w->text : std::string(), buffer, size);
}

HWND GetParent(HWND window) {
    Window* w = findWindow(window);
    if (!w) return nullptr;
    return w->parent ? w->parent : w->owner;
}

BOOL OffsetRect(RECT* rect, int dx, int dy) {
    if (!rect) return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

// The procedure runs before this returns, without passing through the message queue.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return callProcedure(window, message, wParam, lParam);
}
