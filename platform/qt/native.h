// The native side of our windows: every Qt call of the platform layer is
// behind these functions, and this header names no Qt type. Each HWND of the
// window half has at most one native widget, created and driven from here;
// what the user does to it comes back as NativeEvents, never as calls into
// window procedures, so that no program code runs inside Qt's event handling.
// Positions and sizes are in the program's pixels, whole squares of device
// pixels (native_state.h says how they relate to Qt's).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/seam_types.h"
#include "platform/types.h"

namespace native {

enum class WidgetKind {
    TopLevel,  // a frame with an optional menu bar above its client area
    Child,     // a child window inside its parent's client area
    Popup,     // a frameless top-level window
    Dialog,
    PushButton,
    DefaultPushButton,
    CheckBox,
    RadioButton,
    GroupBox,
    Static,  // text aligned by alignment
    IconStatic,
    BlackFrame,
    Edit,
    DropDownList,
    DropDownCombo,  // with an edit field
    HorizontalScrollBar,
};

enum class Alignment { Left, Center, Right };

struct WidgetSetup {
    HWND window = nullptr;
    WidgetKind kind = WidgetKind::Child;
    HWND parent = nullptr;  // children and controls: the parent; popups, dialogs: the owner
    std::string text;
    Alignment alignment = Alignment::Left;
    bool border = false;      // a one-pixel black border inside the window rectangle
    bool tabStop = false;     // reachable with Tab
    int fontPixelHeight = 0;  // dialogs: the height of their font's cell
};

// The top-level menu bar, rebuilt whenever a menu is attached.
struct MenuItemSetup {
    std::string text;
    UINT id = 0;
    bool separator = false;
    bool checked = false;
    bool enabled = true;
};
struct MenuPopupSetup {
    std::string title;
    bool atRight = false;
    std::vector<MenuItemSetup> items;
};

struct NativeEvent {
    enum class Kind {
        MouseButton,  // button 1 left, 2 right, 3 middle; press or release
        MouseMove,
        Key,             // virtualKey, press or release, text of the key
        Resized,         // the client area's new size
        Moved,           // a top-level window moved on the screen
        CloseRequested,  // the close box of a top-level window or dialog
        MenuCommand,     // id
        ButtonClicked,   // a push button, check box or radio button
        EditChanged,     // text: an edit box's or a combo box's edit field's new text
        ComboSelected,   // value: the chosen position
        Scroll,          // code: an SB_ code; value: the thumb position
        WindowScroll,    // the same for a window's own bar; id: SB_HORZ or SB_VERT
        FocusIn,         // the window (or control) got the keyboard focus
        FilesDropped,    // files: the local files dropped on a window that takes them
    };
    Kind kind = Kind::MouseMove;
    HWND window = nullptr;
    POINT screen{0, 0};  // mouse events: the pointer on the screen
    int button = 0;
    bool press = false;
    bool doubleClick = false;
    bool autoRepeat = false;
    WPARAM buttons = 0;  // MK_ flags as they stand after the event
    bool shift = false;
    bool control = false;
    bool alt = false;
    int virtualKey = 0;
    std::string text;
    std::vector<std::string> files;
    UINT id = 0;
    int code = 0;
    int value = 0;
    int width = 0;
    int height = 0;
};

// Pixels that a window shows, width x height: writeRows(y0, y1, x0, x1,
// out, stride) writes columns [x0, x1) of rows [y0, y1) (from the top) as
// 0xFFRRGGBB, row y to out + (y - y0) * stride. Long rows may go out in
// streaming stores, for an image that is not read again soon (the window
// system sees them once the call returns); a stride of 0 writes one row in
// plain stores, for a buffer that the caller reads back at once.
struct Pixels {
    int width = 0;
    int height = 0;
    std::function<void(int y0, int y1, int x0, int x1, std::uint32_t* out, std::ptrdiff_t stride)>
        writeRows;
};
using PixelSource = std::function<Pixels(HWND)>;

// Starts Qt when a display (or QT_QPA_PLATFORM) is there; false otherwise.
bool start();
bool running();
void setPixelSource(PixelSource source);
// Asked when the desktop session is about to end (a logout), if the session
// manager lets the program speak to the user; false keeps the session going.
using SessionEndQuestion = std::function<bool()>;
void setSessionEndQuestion(SessionEndQuestion question);

void create(const WidgetSetup& setup);
void destroy(HWND window);
// Top-level kinds: the outer rectangle on the screen; children and controls:
// the rectangle in the parent's client coordinates.
void setGeometry(HWND window, const RECT& rect);
// The outer rectangle on the screen as the window system has it.
RECT screenRect(HWND window);
// The client area's origin on the screen.
POINT clientOrigin(HWND window);
// Height of the menu bar of a top-level window (0 without a menu).
int menuBarHeight(HWND window);
// How many of the program's pixels make an inch on the screen (96 at a
// scale of 1), so that dialogs grow with the screen's scale as Qt's do.
int screenDotsPerInch();
void setVisible(HWND window, bool visible);
// Shows a popup over the whole screen, its border outside it.
void showFullScreen(HWND window);
void setText(HWND window, const std::string& text);
void setFocus(HWND window);
void raise(HWND window);
// Shows the window's pixels again (they changed): those of part of the
// client area when given, all otherwise.
void repaint(HWND window, const RECT* part = nullptr);

void setMenu(HWND window, const std::vector<MenuPopupSetup>& popups);
void setMenuItemState(HWND window, UINT id, bool checked, bool enabled);
// Triggers a menu item as a click on it would.
bool triggerMenuItem(HWND window, UINT id);

void setChecked(HWND button, bool checked);
void setComboItems(HWND combo, const std::vector<std::string>& items, int selection);
void setComboSelection(HWND combo, int selection);
void setScrollBar(HWND scrollBar, int minimum, int maximum, int position);
// A window's own bar along the bottom (vertical: the right) of its client
// widget: shown or hidden, its range minimum..maximum with a page and a
// position. The size the window reports leaves room for the bars shown.
struct WindowScrollBar {
    bool vertical = false;
    bool shown = false;
    int minimum = 0;
    int maximum = 0;
    int page = 0;
    int position = 0;
};
void setWindowScrollBar(HWND window, const WindowScrollBar& bar);
// How thick a window's own scroll bar is.
int scrollBarExtent();
// An icon static's picture, or a top-level window's icon.
void setIcon(HWND window, const IconResource& icon);
// The cursor over a window; null for the standard arrow.
void setClassCursor(HWND window, const CursorResource* cursor);
// The cursor everywhere: each window's class cursor, the wait cursor, or
// none (invisible).
enum class CursorShape { Class, Wait, Hidden };
void setOverrideCursor(CursorShape shape);
void setMouseGrab(HWND window, bool grab);
// Whether local files dragged from other programs may be dropped on the
// window (as copies: the program that offers them never deletes them).
void acceptFileDrops(HWND window, bool accept);

RECT screenSize();
std::vector<NativeEvent> takeEvents();
// Processes what the window system has; with a wait, first waits up to
// waitMs for something to come, or without a limit for kUntilSomethingComes.
constexpr int kUntilSomethingComes = -1;
void processEvents(int waitMs);

// Modal windows of the window system, run while pump keeps the program's
// messages going; each returns when the user has answered.
using Pump = std::function<void()>;
// A box's buttons from the left, each with the answer it gives. The first is
// the default; the last answers Escape and the close box.
struct BoxButton {
    std::string label;
    int answer;
};
// Returns the answer of the button pressed.
int messageBox(HWND owner, const std::string& text, const std::string& caption,
               const std::vector<BoxButton>& buttons, bool exclamation, const Pump& pump);

struct FileChoice {
    bool save = false;
    std::string title;
    std::vector<std::pair<std::string, std::string>> filters;  // description, patterns
    int filterIndex = 0;                                       // 0-based
    std::string directory;
    std::string fileName;
};
struct ChosenFile {
    std::string path;
    int filterIndex = 0;  // 0-based
};
std::optional<ChosenFile> chooseFile(HWND owner, const FileChoice& choice, const Pump& pump);

struct FontChoice {
    std::string face;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int pixelHeight = 0;
    bool japanese = false;  // a Japanese character set
    bool fixedPitch = false;
};
std::optional<FontChoice> chooseFont(HWND owner, const FontChoice& initial, const Pump& pump);

struct ColorChoice {
    COLORREF color = 0;
    COLORREF custom[16] = {};
};
// The custom colours come back changed even when the user cancels.
bool chooseColor(HWND owner, ColorChoice& choice, const Pump& pump);

}  // namespace native
