// The window side of the API (USER): window classes and windows, the message
// queue, painting, timers, capture and cursors, menus and accelerators,
// dialogs and their controls, message boxes. Text parameters are UTF-8.
//
// The window system starts with the first window class or window (or with
// runWinMain); before that, and in programs that never make a window, every
// call is harmless and message boxes go to standard error.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/qt/seam_types.h"
#include "platform/types.h"

// ---------------------------------------------------------------------------
// Handles and callbacks.

using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A dialog procedure returns TRUE for a message it handled, FALSE to leave it
// to the dialog's default handling.
using DLGPROC = BOOL (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
using WinMainProc = int (*)(HINSTANCE instance, HINSTANCE previous, const char* commandLine,
                            int showCommand);

// Integer resource ids (IDC_ARROW, …) travel in a name pointer below 65536.
inline const char* MAKEINTRESOURCE(WORD id) {
    return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(id));
}
inline const char* const IDC_ARROW = MAKEINTRESOURCE(32512);
inline const char* const IDC_WAIT = MAKEINTRESOURCE(32514);

// ---------------------------------------------------------------------------
// Messages. WM_COMMAND: LOWORD(wParam) is the id, HIWORD(wParam) the
// notification code (0 for menus and accelerators, so that wParam is then the
// id itself), lParam the control's window (0 for menus and accelerators).
// WM_HSCROLL: LOWORD(wParam) the SB_ code, HIWORD(wParam) the thumb position
// for SB_THUMBPOSITION and SB_THUMBTRACK, lParam the scroll bar's window (0
// for a window's own bar). WM_VSCROLL: the same for a window's vertical bar.
// Mouse messages: LOWORD/HIWORD of lParam are the client position as signed
// 16-bit values (negative outside the window while the mouse is captured).

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
// Sent to every top-level window of a class when the desktop session is
// about to end; return FALSE to keep it going.
constexpr UINT WM_QUERYENDSESSION = 0x0011;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;  // a key pressed with Alt held (or Alt itself)
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_DROPFILES = 0x0233;  // wParam: the HDROP
constexpr UINT WM_QUERYNEWPALETTE = 0x030F;
constexpr UINT WM_PALETTECHANGED = 0x0311;
constexpr UINT WM_USER = 0x0400;

// wParam of mouse messages: the MK_ flags (platform/qt/seam_types.h).

constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) {
    return static_cast<WPARAM>(lo) | (static_cast<WPARAM>(hi) << 16);
}
// The signed client position of a mouse message.
constexpr int GET_X_LPARAM(LPARAM lParam) {
    return static_cast<std::int16_t>(LOWORD(lParam));
}
constexpr int GET_Y_LPARAM(LPARAM lParam) {
    return static_cast<std::int16_t>(HIWORD(lParam));
}

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;  // milliseconds since the window system started
    POINT pt;    // screen position of the pointer when the message was made
};

// Virtual keys: the VK_ codes (platform/qt/seam_types.h).

// Whether Shift or Control is down, as of the message retrieved last: the
// high bit (the result is negative) when it is. Other keys read as up.
short GetKeyState(int virtualKey);

// ---------------------------------------------------------------------------
// Window classes and windows.

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;

constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HGDIOBJ hbrBackground;     // a brush (GetStockObject(WHITE_BRUSH)); null leaves it unerased
    const char* lpszMenuName;  // a menu of the instance's resources, or null
    const char* lpszClassName;
};

// The record whose address WM_CREATE carries in lParam.
struct CREATESTRUCT {
    void* lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    DWORD style;
    const char* lpszName;
    const char* lpszClass;
};

// Registers a class; FALSE when the name is taken or the record is unusable.
BOOL RegisterClass(const WNDCLASS* windowClass);
// A new window of a registered class; its WM_CREATE runs inside this call
// and a WM_CREATE result of -1 destroys it again (null is returned). Child
// windows (WS_CHILD) are placed in their parent's client area; CW_USEDEFAULT
// gives a top-level window a size and place of the system's choosing. The
// menu is the class's unless one is given.
HWND CreateWindow(const char* className, const char* title, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* createParams);
// Sends WM_DESTROY to the window and then to its children and owned popups,
// and forgets them all. Unknown windows: FALSE, nothing happens.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
// WM_CLOSE destroys the window, WM_QUERYENDSESSION agrees (TRUE); everything
// else is ignored (0).
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;
// Returns whether the window was visible before. SW_SHOWMAXIMIZED on a popup
// makes its client area cover the whole screen.
BOOL ShowWindow(HWND window, int command);
// Sends WM_PAINT at once if part of the window is invalid.
BOOL UpdateWindow(HWND window);
// Places a window (child: in its parent's client coordinates; top-level: on
// the screen) and sends WM_SIZE when its client size changed. With repaint
// the whole window is invalidated.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// The window's outer rectangle in screen coordinates.
BOOL GetWindowRect(HWND window, RECT* rect);
// (0, 0) to the client area's size.
BOOL GetClientRect(HWND window, RECT* rect);
// Sets a window's title (or a control's text). A null or destroyed window is
// not an error: nothing happens and FALSE is returned.
BOOL SetWindowText(HWND window, const char* text);
// Copies at most size - 1 bytes of the text and a NUL; returns the bytes
// copied. UTF-8 characters are never cut in half.
int GetWindowText(HWND window, char* buffer, int size);
// The parent (or owner) of a window; null for a top-level window or null.
HWND GetParent(HWND window);
HWND SetFocus(HWND window);
HWND GetFocus();
BOOL OffsetRect(RECT* rect, int dx, int dy);

// ---------------------------------------------------------------------------
// The message queue. SendMessage calls the window procedure directly and
// returns its result; posted messages and input wait in the queue. A message
// is retrieved in this order: posted messages and input (in the order they
// came), then WM_PAINT for a window with an invalid region, then WM_TIMER
// for a due timer (one per timer however long it was due).

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Waits for a message for window (null: any) within [first, last] (both 0:
// all). FALSE when the message is WM_QUIT.
BOOL GetMessage(MSG* message, HWND window, UINT first, UINT last);
// As GetMessage but returns FALSE at once when nothing matches; messages
// outside the range stay queued. Waits a little on the window system when
// nothing is there, so that a polling loop does not burn a processor.
BOOL PeekMessage(MSG* message, HWND window, UINT first, UINT last, UINT remove);
// Posts WM_CHAR for a key press that makes a character.
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessage(const MSG* message);

// ---------------------------------------------------------------------------
// Painting. Drawing goes through the drawing half's device contexts on the
// window's surface; what is drawn shows on the screen at the next pass of the
// message loop.

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
};

// Adds rect (null: the whole client area) to the update region; with erase,
// BeginPaint fills it with the class background first.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
// A device context clipped to the update region, which becomes valid.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// A device context on the whole client area, for drawing outside WM_PAINT.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

// ---------------------------------------------------------------------------
// Timers, capture, cursors.

// Starts or restarts timer id of window: WM_TIMER every interval ms, rounded
// up to the system's 55 ms tick (0 means every tick). Returns id, or 0 when
// the window is unknown or id is 0.
UINT SetTimer(HWND window, UINT id, UINT interval, void* unusedTimerProc);
BOOL KillTimer(HWND window, UINT id);

// Mouse messages go to the capturing window wherever the pointer is.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

// IDC_ARROW or IDC_WAIT (instance null), or a cursor of the instance's
// resources.
HCURSOR LoadCursor(HINSTANCE instance, const char* name);
HICON LoadIcon(HINSTANCE instance, const char* name);
// Shows cursor over the program's windows until the pointer moves onto a
// window whose class has another cursor; returns the previous one.
HCURSOR SetCursor(HCURSOR cursor);
// Counts up (TRUE) or down; the cursor shows while the count is 0 or more.
// Returns the new count.
int ShowCursor(BOOL show);

// ---------------------------------------------------------------------------
// Files dropped from other programs.

// With accept, local files dragged from other programs onto window (or onto
// its children) may be dropped there, as copies; each drop is posted to
// window as WM_DROPFILES. Other data dragged over it is refused.
void DragAcceptFiles(HWND window, BOOL accept);
// With index 0xFFFFFFFF, the number of files dropped. Otherwise, without a
// buffer, the length in bytes of file index's path; with one, the path
// copied into it as GetWindowText copies, and the bytes copied. 0 for an
// unknown drop or index.
UINT DragQueryFile(HDROP drop, UINT index, char* buffer, UINT size);
// Forgets the drop: its handle is unknown from now on.
void DragFinish(HDROP drop);

// ---------------------------------------------------------------------------
// Menus and accelerators.

constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_SEPARATOR = 0x0800;

HMENU LoadMenu(HINSTANCE instance, const char* name);
HMENU GetMenu(HWND window);
// Both return the item's previous state (MF_CHECKED, or MF_GRAYED |
// MF_DISABLED bits), or -1 for an unknown item; by command only.
DWORD CheckMenuItem(HMENU menu, UINT id, UINT flags);
BOOL EnableMenuItem(HMENU menu, UINT id, UINT flags);
// MF_CHECKED / MF_GRAYED bits of an item, or -1.
UINT GetMenuState(HMENU menu, UINT id, UINT flags);
// Puts a new item (MF_STRING with text, or MF_SEPARATOR, which may carry an
// id too, so that it can be deleted) just above the item `before`, in its
// popup; by command only. FALSE when there is no item `before`. The window
// shows the change at once: no DrawMenuBar.
BOOL InsertMenu(HMENU menu, UINT before, UINT flags, UINT id, const char* text);
// Takes the item (or separator) with the id out of its popup; by command
// only. FALSE when there is none.
BOOL DeleteMenu(HMENU menu, UINT id, UINT flags);

constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

HACCEL LoadAccelerators(HINSTANCE instance, const char* name);
// For a WM_KEYDOWN or, with Alt, WM_SYSKEYDOWN (any window's) matching an
// entry with exactly its modifiers: sends WM_COMMAND with the entry's id to
// window and returns 1.
int TranslateAccelerator(HWND window, HACCEL table, const MSG* message);

// ---------------------------------------------------------------------------
// Dialogs and controls.

constexpr DWORD DS_MODALFRAME = 0x0080;

// Control classes of dialog templates.
inline constexpr const char* kButtonClass = "BUTTON";
inline constexpr const char* kEditClass = "EDIT";
inline constexpr const char* kStaticClass = "STATIC";
inline constexpr const char* kComboBoxClass = "COMBOBOX";
inline constexpr const char* kScrollBarClass = "SCROLLBAR";

constexpr DWORD BS_PUSHBUTTON = 0x0;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
constexpr DWORD BS_CHECKBOX = 0x2;
constexpr DWORD BS_AUTOCHECKBOX = 0x3;
constexpr DWORD BS_RADIOBUTTON = 0x4;
constexpr DWORD BS_GROUPBOX = 0x7;
constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
constexpr DWORD SS_LEFT = 0x0;
constexpr DWORD SS_CENTER = 0x1;
constexpr DWORD SS_RIGHT = 0x2;
constexpr DWORD SS_ICON = 0x3;
constexpr DWORD SS_BLACKFRAME = 0x7;
constexpr DWORD ES_LEFT = 0x0;
constexpr DWORD ES_CENTER = 0x1;
constexpr DWORD ES_RIGHT = 0x2;
constexpr DWORD ES_AUTOHSCROLL = 0x80;
constexpr DWORD ES_READONLY = 0x800;
constexpr DWORD CBS_DROPDOWN = 0x2;
constexpr DWORD CBS_DROPDOWNLIST = 0x3;
constexpr DWORD SBS_HORZ = 0x0;

// Notification codes (HIWORD of WM_COMMAND's wParam).
constexpr WORD BN_CLICKED = 0;
constexpr WORD CBN_SELCHANGE = 1;
constexpr WORD CBN_EDITCHANGE = 5;
constexpr WORD EN_CHANGE = 0x0300;

// Combo box messages.
constexpr UINT CB_ADDSTRING = 0x0143;  // lParam: the text; returns its position
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;  // -1 when nothing is selected
constexpr UINT CB_GETLBTEXT = 0x0148;  // wParam: position; lParam: a buffer
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_SETCURSEL = 0x014E;  // wParam: position (-1: none); CB_ERR outside
constexpr LRESULT CB_ERR = -1;

// Scroll bars: a window's own (SB_HORZ along the bottom of its client area,
// SB_VERT along the right) or a scroll bar control (SB_CTL); these and the SB_
// codes of WM_HSCROLL and WM_VSCROLL: platform/qt/seam_types.h.

constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS;
struct SCROLLINFO {
    UINT cbSize = sizeof(SCROLLINFO);
    UINT fMask = 0;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};
// A window's own bar (SB_HORZ, SB_VERT) takes the parts fMask names. It is
// shown while its range holds more than a page (nMax - nMin + 1 > nPage, or
// nMax > nMin with no page) and hidden otherwise; showing or hiding it sets or
// clears WS_HSCROLL or WS_VSCROLL and narrows or widens the client area at
// once, with WM_SIZE. The position is kept within nMin..nMax - nPage + 1 and
// returned. 0 for SB_CTL and unknown windows.
int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw);
// The range, page and position of a window's own bar, as the mask asks.
BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info);

// Runs the dialog of the instance's resources modally over owner: owner is
// disabled, WM_INITDIALOG is sent (TRUE: the first tab stop gets the
// focus), and the dialog's own loop dispatches messages (timers included)
// until EndDialog. Enter sends WM_COMMAND with the default push button's id
// (or the focused push button's, or IDOK), Escape sends IDCANCEL, Tab and
// Shift+Tab move the focus, WM_CLOSE left unhandled sends IDCANCEL. Returns
// the value given to EndDialog, or -1 when the template is unknown.
int DialogBox(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC procedure);
BOOL EndDialog(HWND dialog, int result);
HWND GetDlgItem(HWND dialog, int id);
// Setting an edit box's text sends its dialog EN_CHANGE, as typing does.
BOOL SetDlgItemText(HWND dialog, int id, const char* text);
int GetDlgItemText(HWND dialog, int id, char* buffer, int size);
// Shows value as a decimal number, signed or unsigned (a 16-bit value).
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// The box's text read as a decimal number (leading blanks and one sign
// allowed, nothing after the digits); *translated tells whether it was one.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
// Checks check and unchecks the other radio buttons from first to last.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
// Scroll bar controls only (which is SB_CTL).
int SetScrollRange(HWND scrollBar, int which, int minimum, int maximum, BOOL redraw);
int SetScrollPos(HWND scrollBar, int which, int position, BOOL redraw);
// A control's position (SB_CTL), or a window's own bar's (SB_HORZ, SB_VERT).
int GetScrollPos(HWND window, int which);

// ---------------------------------------------------------------------------
// Message boxes.

constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows a modal message box over owner (which may be null) and returns the
// id of the button pressed. A program that has no window system running (a
// command-line tool) gets the text on standard error and IDOK.
int MessageBox(HWND owner, const char* text, const char* caption, UINT flags);

// sprintf into a buffer of at most 1024 bytes; returns the length written.
int wsprintf(char* buffer, const char* format, ...);

// ---------------------------------------------------------------------------
// Resources: the program's menus, accelerator tables, dialog templates,
// cursors and icons, given to runWinMain as data and found by name.

struct MenuItemTemplate {
    std::string text;  // "&" marks the mnemonic; a tab starts the key label
    UINT id = 0;
    UINT flags = 0;  // MF_CHECKED, MF_GRAYED, MF_SEPARATOR
};
struct MenuPopupTemplate {
    std::string title;  // a leading "\b" places the popup at the right end
    std::vector<MenuItemTemplate> items;
};
struct MenuTemplate {
    std::vector<MenuPopupTemplate> popups;
};

struct AcceleratorEntry {
    BYTE flags;  // FVIRTKEY with FSHIFT, FCONTROL, FALT, FNOINVERT
    WORD key;    // a virtual key
    WORD id;
};

// Positions and sizes in dialog units: a quarter of the dialog font's average
// character width across, an eighth of its height down.
struct DialogControlTemplate {
    const char* className;  // kButtonClass, …
    std::string text;       // for SS_ICON the icon's resource name
    int id;
    DWORD style;  // WS_ and the class's styles; WS_CHILD | WS_VISIBLE are implied
    int x, y, cx, cy;
};
struct DialogTemplate {
    DWORD style;
    int x, y, cx, cy;
    std::string caption;
    int pointSize;
    std::string faceName;
    std::vector<DialogControlTemplate> controls;
};

// Cursors and icons: CursorResource, IconResource (platform/qt/seam_types.h).

struct ResourceTable {
    std::map<std::string, MenuTemplate> menus;
    std::map<std::string, std::vector<AcceleratorEntry>> accelerators;
    std::map<std::string, DialogTemplate> dialogs;
    std::map<std::string, CursorResource> cursors;
    std::map<std::string, IconResource> icons;
};

// The program's entry: starts the window system, makes an instance holding
// resources and returns what winMain returns, which is given commandLine.
// Windows left over are destroyed afterwards.
int runWinMain(WinMainProc winMain, const ResourceTable& resources, int showCommand = SW_SHOW,
               const char* commandLine = "");
