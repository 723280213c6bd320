// The state of the window half, shared by its files. Handles are small
// numbers, never addresses, so that a stale or made-up handle is merely
// unknown.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/native.h"
#include "platform/user.h"

namespace user {

struct Instance {
    ResourceTable resources;
};

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    HINSTANCE instance = nullptr;
    HCURSOR cursor = nullptr;
    HICON icon = nullptr;
    HGDIOBJ background = nullptr;
    std::string menuName;
};

struct Window {
    HWND handle = nullptr;
    native::WidgetKind kind = native::WidgetKind::Child;
    const WindowClass* windowClass = nullptr;  // null for dialogs and controls
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    HWND parent = nullptr;  // children and controls
    HWND owner = nullptr;   // popups and dialogs
    std::string text;
    RECT rect{0, 0, 0, 0};  // children: in the parent's client area; others: on the screen
    int clientWidth = 0;
    int clientHeight = 0;
    bool visible = false;
    bool enabled = true;
    HMENU menu = nullptr;
    int id = 0;  // controls
    bool destroying = false;
    bool maximized = false;  // a popup over the whole screen, its border outside it

    // Painting: one rectangle holds the whole update region.
    bool invalid = false;
    bool erase = false;
    RECT update{0, 0, 0, 0};

    // Controls.
    bool checked = false;
    std::vector<std::string> items;
    int selection = -1;
    int scrollMin = 0, scrollMax = 100, scrollPos = 0;

    // The window's own scroll bars, SB_HORZ and SB_VERT.
    struct OwnScrollBar {
        int minimum = 0, maximum = 0, position = 0;
        UINT page = 0;
        bool shown = false;
    };
    OwnScrollBar bars[2];

    // Dialogs.
    DLGPROC dialogProcedure = nullptr;
    std::string templateName;
    bool ended = false;
    int result = 0;
};

Window* findWindow(HWND window);
Instance* findInstance(HINSTANCE instance);
HINSTANCE addInstance(const ResourceTable& resources);
void removeInstance(HINSTANCE instance);
std::vector<HWND> allWindows();
std::vector<HWND> childrenOf(HWND window);
bool isTopLevel(const Window& w);
// The window that owns the title bar (its own or its top-level ancestor's).
HWND topLevelOf(HWND window);
// Handles for new objects of any kind.
std::uintptr_t newHandleNumber();
template <typename H>
H makeHandle(std::uintptr_t n) {
    return reinterpret_cast<H>(n);
}
template <typename H>
std::uintptr_t handleNumber(H h) {
    return reinterpret_cast<std::uintptr_t>(h);
}

// A window made from any part of the layer (CreateWindow, dialogs,
// controls): registered, given a native widget, but no WM_CREATE.
Window& addWindow(Window w, const native::WidgetSetup& setup);
// Sets the client size the program sees; sends WM_SIZE when it changed.
void setClientSize(Window& w, int width, int height);
// The client size that the window rectangle and the scroll bars shown leave,
// set as setClientSize does.
void fitClientSize(Window& w);
// Calls a window's procedure (the dialog procedure for dialogs).
LRESULT callProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Copies at most size - 1 bytes of text and a NUL, never half a UTF-8
// character; returns the bytes copied.
int copyText(const std::string& text, char* buffer, int size);
// Starts the window system; false without a display.
bool ensureWindowSystem();
// The desktop session is about to end: every top-level window of a class is
// asked with WM_QUERYENDSESSION; false as soon as one refuses.
bool sessionMayEnd();
// Forgets every window, class, timer and queued message.
void resetWindows();

// Queue (queue.cpp).
void postInput(const MSG& message, WPARAM keyModifiers = 0);
// Mouse input waits as the window system gave it: the window it goes to is
// chosen only when it is taken (mouseMessageOf), so that a capture set
// meanwhile gets what is already waiting, such as the release of a tap.
void postMouseInput(const native::NativeEvent& event);
// Processes what the window system has, without waiting (waitMs 0), waiting
// up to waitMs for it, or until it comes (native::kUntilSomethingComes); true
// when it brought anything.
bool pumpWindowSystem(int waitMs);
// One turn of a modal loop: waits for a message, or until the window system
// brought something, and dispatches what is there.
void runModalTurn();
DWORD currentTime();
// From now on timers and message times follow the driver's clock, which
// stands still until advanceDriverClock moves it; no loop waits for a timer.
void useDriverClock();
void advanceDriverClock(int ms);
// Milliseconds until the first timer is due (0 when one is due now), or -1
// when there is no timer.
int msUntilNextTimer();
void forgetWindowMessages(HWND window);
void resetQueue();
using IdleHook = std::function<bool()>;
void setIdleHook(IdleHook hook);

// Input (input.cpp).
void handleNativeEvent(const native::NativeEvent& event);
// The message for mouse input that came at time, to the capture as it stands
// now or else to the window under the pointer.
MSG mouseMessageOf(const native::NativeEvent& event, DWORD time);
void forgetInputState(HWND window);
void resetInput();
// Shows the class cursor of window over its widget.
void applyClassCursor(const Window& w);

// Dropped files (dropped_files.cpp): a drop waits as WM_DROPFILES.
void postDroppedFiles(const native::NativeEvent& event);
void resetDroppedFiles();

// Painting (painting.cpp, surfaces.cpp).
bool findPaintMessage(HWND filter, MSG* message);
void sizeSurface(Window& w);
void dropSurface(HWND window);
void showChangedSurfaces();
native::Pixels surfacePixelsOf(HWND window);
HDC surfaceDC(HWND window, const RECT* clip);
void releaseSurfaceDC(HDC dc);
void eraseBackground(HWND window, HDC dc, const RECT& rect);
void tellDisplaySize(int width, int height);
// Dialog base units: the average width and the height of the dialog font's
// characters in pixels (a dialog unit is a quarter and an eighth of them).
struct DialogUnits {
    int x, y;
};
DialogUnits dialogUnitsOf(int pointSize, const std::string& face);

// Menus (menus.cpp).
void attachMenu(Window& w, HMENU menu);
void destroyMenusOf(HWND window);
void resetMenus();

// Cursors and icons (input.cpp).
const IconResource* findIcon(HICON icon);
// False while the cursor is hidden or the window's class cursor is transparent.
bool cursorVisibleOver(HWND window);
void resetCursors();

// A window's own scroll bars (scroll_bars.cpp).
void handleWindowScroll(HWND window, const native::NativeEvent& event);

// Controls and dialogs (controls.cpp, dialogs.cpp).
native::WidgetKind controlKind(const char* className, DWORD style);
LRESULT controlProcedure(Window& control, UINT message, WPARAM wParam, LPARAM lParam);
void handleControlEvent(Window& control, const native::NativeEvent& event);
// Sends the control's parent WM_COMMAND with the control's id and code.
void notifyParent(Window& control, WORD code);
bool handleDialogKey(Window& dialog, const native::NativeEvent& event);
LRESULT defaultDialogProcedure(Window& dialog, UINT message, WPARAM wParam, LPARAM lParam);
void endAllDialogs();

}  // namespace user
