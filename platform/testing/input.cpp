// The test driver's input, given through the native side as the window
// system would give it. Keys and text go where the program has the focus;
// a click on a combo box's list puts the focus there first.
#include "platform/qt/native.h"
#include "platform/qt/testing/test_input.h"
#include "platform/testing.h"

namespace platform_testing {

// The last parameter is unnamed and goes no further: whatever flags a caller gives, only the
// window and the position reach the native side.
void mouseMove(HWND window, int x, int y, WPARAM) {
    native::testing::mouseMove(window, x, y);
}
void mouseDown(HWND window, int x, int y, int button) {
    native::testing::mouseDown(window, x, y, button);
}
void mouseUp(HWND window, int x, int y, int button) {
    native::testing::mouseUp(window, x, y, button);
}
void click(HWND window, int x, int y, int button) {
    native::testing::click(window, x, y, button);
}
void doubleClick(HWND window, int x, int y) {
    native::testing::doubleClick(window, x, y);
}

// The target is whatever GetFocus returns at the moment of the call, so the focus has to be in
// place first, for example through focusControl. The dialog responder in test_driver.cpp relies on
// this when it presses VK_ESCAPE after settling.
void pressKey(WORD virtualKey, WPARAM modifiers) {
    native::testing::pressKey(GetFocus(), virtualKey, modifiers);
}
// The focus is read once, before any of the text is given, and the whole string is handed over
// with that one window.
void typeText(const std::string& text) {
    native::testing::typeText(GetFocus(), text);
}
void commitInputMethodText(const std::string& text) {
    native::testing::commitInputMethodText(GetFocus(), text);
}

void clickControl(HWND control) {
    native::testing::clickControl(control);
}
// The window that had the focus, which SetFocus returns, is dropped; a test that wants it back
// must call GetFocus beforehand.
void focusControl(HWND control) {
    SetFocus(control);
}
// The item is looked up before the focus moves, so an index the list does not have leaves the
// focus and the selection as they were. Nothing is returned, so a caller learns of this only by
// looking at the combo box afterwards.
void chooseComboItem(HWND combo, int index) {
    if (!native::testing::hasComboItem(combo, index)) return;
    SetFocus(combo);
    native::testing::walkComboTo(combo, index);
}
void scroll(HWND scrollBar, int code, int position) {
    native::testing::scroll(scrollBar, code, position);
}
bool dragAndDrop(HWND window, int x, int y, const DraggedData& data) {
    return native::testing::dragAndDrop(window, x, y, data);
}

// The native side takes a flag for vertical: SB_VERT gives true, and any other value, SB_HORZ
// included, means the horizontal bar.
void scrollWindow(HWND window, int bar, int code, int position) {
    native::testing::scrollWindow(window, bar == SB_VERT, code, position);
}
bool chooseMenuItem(HWND window, UINT id) {
    return native::triggerMenuItem(window, id);
}

std::vector<std::string> shownMenuTitles(HWND window, bool atRight) {
    return native::testing::shownMenuTitles(window, atRight);
}
std::vector<std::string> shownMenuItems(HWND window, int popup) {
    return native::testing::shownMenuItems(window, popup);
}
std::string shownText(HWND control) {
    return native::testing::shownText(control);
}
std::vector<std::string> shownModalButtons() {
    return native::testing::shownModalButtons();
}
bool shownChecked(HWND control) {
    return native::testing::shownChecked(control);
}
int shownScrollPosition(HWND scrollBar) {
    return native::testing::shownScrollPosition(scrollBar);
}
bool shownWindowScrollBar(HWND window, int bar, int* position) {
    return native::testing::shownWindowScrollBar(window, bar == SB_VERT, position);
}
std::string openMenuTitle() {
    return native::testing::openMenuTitle();
}
std::vector<std::uint32_t> shownPixels(HWND window, int* width, int* height) {
    return native::testing::shownPixels(window, width, height);
}
MenuMark shownMenuMark(HWND window, UINT id) {
    switch (native::testing::shownMenuMark(window, id)) {
        case native::testing::ShownMark::Check: return MenuMark::Check;
        case native::testing::ShownMark::EmptyBox: return MenuMark::EmptyBox;
        // Any value without a case of its own ends up here, so a mark added to ShownMark reads as
        // None until it gets one.
        default: return MenuMark::None;
    }
}
bool resizableByUser(HWND window) {
    return native::testing::resizableByUser(window);
}

}  // namespace platform_testing
