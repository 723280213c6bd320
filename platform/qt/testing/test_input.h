// The native side of the test driver's input (platform/testing): mouse,
// keys, text and control actions given to Qt as the window system would give
// them, and what the native widgets show. Positions are client coordinates
// of window. Keys and text go to the widget of focus: while the window
// system's own chooser or message box is open, its focus; else the window
// that has the focus as the program knows it (or, without one, Qt's focus).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/seam_types.h"
#include "platform/types.h"

namespace native::testing {

void mouseMove(HWND window, int x, int y);
// button: 1 left, 2 right, 3 middle.
void mouseDown(HWND window, int x, int y, int button);
void mouseUp(HWND window, int x, int y, int button);
void click(HWND window, int x, int y, int button);
void doubleClick(HWND window, int x, int y);
// modifiers: MK_SHIFT, MK_CONTROL.
void pressKey(HWND focus, WORD virtualKey, WPARAM modifiers);
void typeText(HWND focus, const std::string& text);
void commitInputMethodText(HWND focus, const std::string& text);
void clickControl(HWND control);
// A drag from another program that ends over the point: enter and move,
// then the drop if the window accepted the drag, else the drag leaves.
// data: MIME type and bytes of each format offered. True when dropped.
bool dragAndDrop(HWND window, int x, int y,
                 const std::vector<std::pair<std::string, std::string>>& data);
// Whether index is an entry of the combo box's list.
bool hasComboItem(HWND combo, int index);
// Walks the combo box's closed list to that entry with the arrow keys.
void walkComboTo(HWND combo, int index);
// code: an SB_ code; position for SB_THUMBTRACK and SB_THUMBPOSITION.
void scroll(HWND scrollBar, int code, int position);
// The same on a window's own bar, when it is shown.
void scrollWindow(HWND window, bool vertical, int code, int position);
// Whether the window's own bar is shown, and its thumb position (-1 when not).
bool shownWindowScrollBar(HWND window, bool vertical, int* position);
std::vector<std::string> shownMenuTitles(HWND window, bool atRight);
std::vector<std::string> shownMenuItems(HWND window, int popup);
std::string shownText(HWND control);
// The texts of the push buttons of the window system's own modal window
// open now (a chooser or message box, none of ours), from the top left.
std::vector<std::string> shownModalButtons();
bool shownChecked(HWND control);
int shownScrollPosition(HWND scrollBar);
// The title of the menu popup that is open, or "".
std::string openMenuTitle();
// What Qt draws for the window's client area (0x00RRGGBB rows from the top).
std::vector<std::uint32_t> shownPixels(HWND window, int* width, int* height);
enum class ShownMark { None, EmptyBox, Check };
ShownMark shownMenuMark(HWND window, UINT id);
bool resizableByUser(HWND window);
// Waits until a real display shows every visible window with its pixels.
void waitForWindowsExposed();
// Gives every thread that Qt's painting shares its fills with a task, all at
// once, as the largest fill does, and returns when all of them have started.
// Waits for ever if one of those threads has to be made and cannot be.
void occupyEveryPaintingThreadAtOnce();
// Calls check from inside the next wait for the window system, telling it
// whether a timer of the native side is set to end that wait.
void duringNextWait(std::function<void(bool timed)> check);

}  // namespace native::testing
