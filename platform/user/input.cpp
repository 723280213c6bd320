// What the user does, turned into messages: mouse (with capture and double
// clicks), keys, focus, sizes and closing; and the cursors shown meanwhile.
#include "platform/user/window_system.h"

namespace user {
namespace {

enum class CursorKind { Arrow, Wait, Resource };
// The resource is set for the Resource kind only. It points into the instance's own table, so it
// must not be used after that table is gone.
struct Cursor {
    CursorKind kind;
    const CursorResource* resource = nullptr;
};

// All state of input and cursors.
HWND capture = nullptr;
// Follows both SetFocus and the FocusIn events, so it also covers focus the user moves.
HWND focus = nullptr;
std::map<std::uintptr_t, Cursor> cursors;
std::map<std::uintptr_t, const IconResource*> icons;
HCURSOR currentCursor = nullptr;
// The cursor is hidden while this is below zero.
int cursorCount = 0;

const Cursor* findCursor(HCURSOR c) {
    auto it = cursors.find(handleNumber(c));
    return it == cursors.end() ? nullptr : &it->second;
}

// Loading the same cursor again returns the handle it already has, so repeated loads do not fill
// the table and equal cursors have equal handles.
HCURSOR addCursor(Cursor c) {
    for (auto& [n, existing] : cursors)
        if (existing.kind == c.kind && existing.resource == c.resource)
            return makeHandle<HCURSOR>(n);
    auto n = newHandleNumber();
    cursors[n] = c;
    return makeHandle<HCURSOR>(n);
}

// An AND mask of all ones keeps the screen's pixels and an XOR mask of all zeros leaves them
// unchanged, so such a cursor draws nothing.
bool isTransparent(const CursorResource& c) {
    for (BYTE b : c.andMask)
        if (b != 0xFF) return false;
    for (BYTE b : c.xorMask)
        if (b != 0) return false;
    return true;
}

// Hiding wins over the wait cursor, and the wait cursor over the class cursor.
void showCurrentCursor() {
    if (!native::running()) return;
    const Cursor* c = findCursor(currentCursor);
    if (cursorCount < 0)
        native::setOverrideCursor(native::CursorShape::Hidden);
    else if (c && c->kind == CursorKind::Wait)
        native::setOverrideCursor(native::CursorShape::Wait);
    else
        native::setOverrideCursor(native::CursorShape::Class);
}

UINT mouseMessage(const Window* target, const native::NativeEvent& e) {
    if (e.kind == native::NativeEvent::Kind::MouseMove) return WM_MOUSEMOVE;
    UINT down = e.button == 1 ? WM_LBUTTONDOWN : e.button == 2 ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
    // For each button the message numbers run down, up, double click: WM_LBUTTONDOWN is 0x0201, so
    // up is 0x0202 and the double click 0x0203.
    if (!e.press) return down + 1;
    bool doubles = target && target->windowClass && (target->windowClass->style & CS_DBLCLKS);
    // A window whose class lacks CS_DBLCLKS gets the second press as an ordinary one.
    return e.doubleClick && doubles ? down + 2 : down;
}

void handleMouse(const native::NativeEvent& e) {
    Window* under = findWindow(e.window);
    if (!under || (e.kind == native::NativeEvent::Kind::MouseButton && e.button == 0)) return;
    // While the mouse is captured the cursor is left alone, so one set for a drag lasts until the
    // capture ends and the mouse moves.
    if (!capture && e.kind == native::NativeEvent::Kind::MouseMove && under->windowClass) {
        currentCursor = under->windowClass->cursor;  // the class cursor comes back on a move
        showCurrentCursor();
    }
    postMouseInput(e);
}

// Alt and a key pressed with it are system keys: they match no plain-key
// accelerator and make no character, as Alt+letter belongs to the menu bar.
UINT keyMessage(const native::NativeEvent& e) {
    // VK_MENU is tested apart from e.alt, so Alt's own press and release are system keys whatever
    // e.alt says.
    if (e.alt || e.virtualKey == VK_MENU) return e.press ? WM_SYSKEYDOWN : WM_SYSKEYUP;
    return e.press ? WM_KEYDOWN : WM_KEYUP;
}

void handleKey(const native::NativeEvent& e) {
    Window* w = findWindow(e.window);
    if (!w || e.virtualKey == 0) return;
    // The dialog sees a press first, and the Enter or Escape it uses never becomes a message.
    // Releases are not offered to it.
    if (w->kind == native::WidgetKind::Dialog && e.press && handleDialogKey(*w, e)) return;
    LPARAM flags = 1;  // repeat count
    if (e.autoRepeat) flags |= LPARAM(1) << 30;
    // Bit 30 says the key was down before, bit 31 that it is being released. A first press thus
    // has flags 1, a repeat 0x40000001 and a release 0xC0000001.
    if (!e.press) flags |= LPARAM(0xC0000000u);
    WPARAM modifiers = (e.shift ? MK_SHIFT : 0) | (e.control ? MK_CONTROL : 0);
    MSG m{e.window, keyMessage(e), WPARAM(e.virtualKey), flags, currentTime(), {0, 0}};
    postInput(m, modifiers);
}

void handleResize(const native::NativeEvent& e) {
    Window* w = findWindow(e.window);
    if (!w) return;
    using K = native::WidgetKind;
    // A child window's rect is left as it is and only its client size is updated below; dialogs
    // and controls are not touched at all.
    if (w->kind == K::TopLevel || w->kind == K::Popup) w->rect = native::screenRect(e.window);
    if (w->kind == K::TopLevel || w->kind == K::Popup || w->kind == K::Child)
        setClientSize(*w, e.width, e.height);
}

}  // namespace

MSG mouseMessageOf(const native::NativeEvent& e, DWORD time) {
    // The window with the capture gets the message wherever the mouse is, and the position is
    // measured from that window's client corner. It can therefore be negative: screen x 95 over an
    // origin of 100 gives -5.
    HWND target = capture ? capture : e.window;
    POINT origin = native::clientOrigin(target);
    int x = e.screen.x - origin.x;
    int y = e.screen.y - origin.y;
    // Each coordinate is packed as 16 bits with its sign kept: -5 travels as 0xFFFB and reads as
    // -5 again when taken as a signed short.
    return {target,    mouseMessage(findWindow(target), e),
            e.buttons, MAKELPARAM(WORD(std::int16_t(x)), WORD(std::int16_t(y))),
            time,      e.screen};
}

// Sorts native events by kind. Those not named here belong to controls and go to
// handleControlEvent, unless their window is gone.
void handleNativeEvent(const native::NativeEvent& e) {
    using K = native::NativeEvent::Kind;
    switch (e.kind) {
        case K::MouseButton:
        case K::MouseMove: handleMouse(e); break;
        case K::Key: handleKey(e); break;
        case K::Resized: handleResize(e); break;
        case K::Moved:
            if (Window* w = findWindow(e.window); w && isTopLevel(*w))
                w->rect = native::screenRect(e.window);
            break;
        // Closing is sent and so handled before this returns, while a menu command on the next
        // line is posted and waits in the queue.
        case K::CloseRequested: SendMessage(e.window, WM_CLOSE, 0, 0); break;
        case K::MenuCommand: PostMessage(e.window, WM_COMMAND, e.id, 0); break;
        case K::FocusIn: focus = e.window; break;
        case K::FilesDropped: postDroppedFiles(e); break;
        case K::WindowScroll: handleWindowScroll(e.window, e); break;
        default:
            if (Window* w = findWindow(e.window)) handleControlEvent(*w, e);
            break;
    }
}

// Without this, GetFocus and GetCapture would go on returning the handle of a window that is gone,
// and mouse messages would still be aimed at it.
void forgetInputState(HWND window) {
    if (capture == window) capture = nullptr;
    if (focus == window) focus = nullptr;
}

void resetInput() {
    capture = nullptr;
    focus = nullptr;
}

void applyClassCursor(const Window& w) {
    if (!w.windowClass) return;
    const Cursor* c = findCursor(w.windowClass->cursor);
    // Only a cursor from resources is passed on; the arrow, the wait cursor and a missing one all
    // give null.
    native::setClassCursor(w.handle, c && c->kind == CursorKind::Resource ? c->resource : nullptr);
}

const IconResource* findIcon(HICON icon) {
    auto it = icons.find(handleNumber(icon));
    return it == icons.end() ? nullptr : it->second;
}

// Handles given out earlier are no longer found after this. The tables hold pointers into the
// instances' resources.
void resetCursors() {
    cursors.clear();
    icons.clear();
    currentCursor = nullptr;
    cursorCount = 0;
    if (native::running()) native::setOverrideCursor(native::CursorShape::Class);
}

bool cursorVisibleOver(HWND window) {
    if (cursorCount < 0) return false;
    const Cursor* c = findCursor(currentCursor);
    // The wait cursor is shown in place of the class cursor, so a transparent class cursor does
    // not matter while it is set.
    if (c && c->kind == CursorKind::Wait) return true;
    Window* w = findWindow(window);
    const Cursor* classCursor = w && w->windowClass ? findCursor(w->windowClass->cursor) : nullptr;
    return !(classCursor && classCursor->resource && isTransparent(*classCursor->resource));
}

}  // namespace user

using namespace user;

HWND SetCapture(HWND window) {
    HWND previous = capture;
    if (!findWindow(window)) return previous;
    // The old window's grab is let go before the new one is taken, so that only one window holds
    // the mouse.
    if (previous && previous != window) native::setMouseGrab(previous, false);
    capture = window;
    native::setMouseGrab(window, true);
    return previous;
}

BOOL ReleaseCapture() {
    if (capture) native::setMouseGrab(capture, false);
    capture = nullptr;
    return TRUE;
}

HWND GetCapture() {
    return capture;
}

HWND SetFocus(HWND window) {
    HWND previous = focus;
    if (!findWindow(window)) return previous;
    // Recorded at once, so that GetFocus is right directly after this call without waiting for the
    // FocusIn event.
    focus = window;
    native::setFocus(window);
    return previous;
}

HWND GetFocus() {
    return focus;
}

HCURSOR LoadCursor(HINSTANCE instance, const char* name) {
    auto id = reinterpret_cast<std::uintptr_t>(name);
    if (!instance && id == 32512) return addCursor({CursorKind::Arrow});
    if (!instance && id == 32514) return addCursor({CursorKind::Wait});
    Instance* in = findInstance(instance);
    // A name below 0x10000 is a number in place of a string, and reading it as text would fail.
    if (!in || id < 0x10000) return nullptr;
    auto it = in->resources.cursors.find(name);
    return it == in->resources.cursors.end() ? nullptr
                                             : addCursor({CursorKind::Resource, &it->second});
}

HICON LoadIcon(HINSTANCE instance, const char* name) {
    Instance* in = findInstance(instance);
    if (!in || reinterpret_cast<std::uintptr_t>(name) < 0x10000) return nullptr;
    auto it = in->resources.icons.find(name);
    if (it == in->resources.icons.end()) return nullptr;
    // Icons are recognised by the address of their resource entry, so one icon keeps one handle
    // however often it is loaded.
    for (auto& [n, icon] : icons)
        if (icon == &it->second) return makeHandle<HICON>(n);
    auto n = newHandleNumber();
    icons[n] = &it->second;
    return makeHandle<HICON>(n);
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous = currentCursor;
    currentCursor = cursor;
    showCurrentCursor();
    return previous;
}

// Calls add up: after two hides the count is -2, one show brings it to -1 with the cursor still
// hidden, and a second show makes it visible.
int ShowCursor(BOOL show) {
    cursorCount += show ? 1 : -1;
    showCurrentCursor();
    return cursorCount;
}
