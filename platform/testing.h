// Everything a test needs of the platform layer. The test driver (library
// vexolt_testing) runs a program's WinMain in the test process under
// QT_QPA_PLATFORM=offscreen, gives it input as real window-system events,
// and answers dialogs by script; the hooks of the lower layers it gathers
// here (message boxes, choosers, WinExec) work in every program.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/commdlg/choosers.h"
#include "platform/kernel/programs.h"
#include "platform/types.h"
#include "platform/user.h"
#include "platform/user/message_box.h"

namespace platform_testing {

// ---------------------------------------------------------------------------
// Running a program. Each step runs once the program has nothing left to do
// (its queue is empty, in whichever loop it waits: the main loop, a dialog's,
// a polling drag); after the last step every top-level window is sent
// WM_CLOSE. WinMain is given commandLine. Returns what WinMain returned.

using Step = std::function<void()>;
int runProgram(WinMainProc winMain, const ResourceTable& resources, std::vector<Step> steps,
               const char* commandLine = "");

// Lets the program handle everything that is pending (input given, messages
// posted, painting) until it has nothing left to do.
void settle();

// Time. A process that links the driver runs its timers on the driver's
// clock, which stands still until the test moves it: a timer fires only
// within these two calls, never by the wall clock, and no test waits.

// The program runs for ms milliseconds of the driver's time: the clock stops
// whenever a timer is due, and the program handles that WM_TIMER and all
// else pending before the clock goes on, as on a machine that keeps up.
void advanceTimers(int ms);
// The clock moves on by ms while the program does nothing, as on a machine
// too busy to look: each timer that came due waits, once however many ticks
// it missed.
void advanceClock(int ms);
// Waits until the window system shows every shown window as the program
// has drawn it (for a screenshot of a real display).
void waitForDisplay();

// The desktop session about to end (a logout), as the session manager asks
// it: true when the program lets it end.
bool endSession();

// Forgets every window, class, timer, hook and recorded box.
void resetWindowSystem();

// ---------------------------------------------------------------------------
// Input as the window system gives it. Positions are client coordinates of
// window; they may lie outside it (a drag beyond the edge).

void mouseMove(HWND window, int x, int y, WPARAM buttons = 0);
void mouseDown(HWND window, int x, int y, int button = 1);
void mouseUp(HWND window, int x, int y, int button = 1);
// A press and release given at once: the program finds both waiting, as
// after a quick tap.
void click(HWND window, int x, int y, int button = 1);
void doubleClick(HWND window, int x, int y);
// The Alt key held, for pressKey (the program's MK_ flags have none).
constexpr WPARAM altKey = MK_TEST_ALT;
// A key press and release to whichever widget has the keyboard focus (in
// the window system's own chooser or message box while one is open).
// modifiers: MK_SHIFT, MK_CONTROL, altKey.
void pressKey(WORD virtualKey, WPARAM modifiers = 0);
// Characters typed into the focused widget, as the keyboard would give them.
void typeText(const std::string& text);
// Text committed by the input method (Japanese input) into the focused widget.
void commitInputMethodText(const std::string& text);
// A click on a control's widget (button, check box, radio button).
void clickControl(HWND control);
// Focus to a control, as a click would put it there.
void focusControl(HWND control);
// The user picks a combo box entry from its list.
void chooseComboItem(HWND combo, int index);
// A scroll bar action: SB_LINELEFT … SB_BOTTOM, or SB_THUMBTRACK to position
// (the thumb dragged there and held), SB_THUMBPOSITION (dragged and released).
void scroll(HWND scrollBar, int code, int position = 0);
// A drag from another program dropped at a position of window: the formats
// it offers, each a MIME type and its bytes (files are "text/uri-list" with a
// file:// URL a line). True when the window took the drop; a drag it refuses
// leaves it again.
using DraggedData = std::vector<std::pair<std::string, std::string>>;
bool dragAndDrop(HWND window, int x, int y, const DraggedData& data);

// The same on a window's own bar (SB_HORZ, SB_VERT), when the window shows it.
void scrollWindow(HWND window, int bar, int code, int position = 0);
// A menu item chosen with the mouse; false when it is greyed or unknown.
bool chooseMenuItem(HWND window, UINT id);
// The popup titles of a window's menu bar as shown, from the left; with
// atRight those shown at its right end.
std::vector<std::string> shownMenuTitles(HWND window, bool atRight = false);
// The item texts of a window's menu bar popup (counted from the left) as
// shown, from the top; a separator is an empty text.
std::vector<std::string> shownMenuItems(HWND window, int popup);
// The title of the menu bar popup that is open now, as shownMenuTitles gives
// it; empty when none is open.
std::string openMenuTitle();

// ---------------------------------------------------------------------------
// Dialogs answered by script (the choosers: platform/commdlg/choosers.h).

// Called when a dialog has opened (after WM_INITDIALOG), with the dialog and
// its template's name; it acts on the controls through the API and the input
// above, and should end the dialog. If it is still open when the responder
// returns, Escape is pressed for it, and then it is ended with -1.
using DialogResponder = std::function<void(HWND dialog, const std::string& templateName)>;
void setDialogResponder(DialogResponder responder);

// ---------------------------------------------------------------------------
// Looking at the program.

// The window's pixels as shown (0x00RRGGBB rows from the top); empty when the
// window has none.
std::vector<std::uint32_t> windowPixels(HWND window, int* width = nullptr, int* height = nullptr);
// The windows of the program, top-level ones first.
std::vector<HWND> windows();
// The window of a class (the first made), or null.
HWND findWindowOfClass(const std::string& className);
// The dialog open now (the innermost), or null.
HWND openDialog();
std::string dialogTemplateName(HWND dialog);
bool cursorVisibleOver(HWND window);
// What the native widget shows for a control: its text and check state.
std::string shownText(HWND control);
bool shownChecked(HWND control);
// The texts of the push buttons of the window system's own chooser or
// message box open now (one that no responder answers), from the top left;
// empty when none is open.
std::vector<std::string> shownModalButtons();
// The thumb position the native scroll bar shows.
int shownScrollPosition(HWND scrollBar);
// Whether the window system shows the window's own bar (SB_HORZ, SB_VERT);
// its thumb position in *position (-1 when it is not shown).
bool shownWindowScrollBar(HWND window, int bar, int* position = nullptr);
// What the window system shows of a window: the pixels of its widget, border
// included (0x00RRGGBB rows from the top); empty when it has no widget.
std::vector<std::uint32_t> shownPixels(HWND window, int* width = nullptr, int* height = nullptr);
// What a menu item of a window's menu bar shows beside its text.
enum class MenuMark { None, EmptyBox, Check };
MenuMark shownMenuMark(HWND window, UINT id);
// Whether the window system lets the user resize or maximise the window.
bool resizableByUser(HWND window);

}  // namespace platform_testing
