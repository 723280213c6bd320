// The Qt widgets behind our windows, for the rest of platform/qt/ (the test
// input and the modal windows); nothing outside this folder includes it.
#pragma once

#include <QWidget>
#include <QWindow>

#include "platform/qt/native.h"

namespace native {

// The widget that shows the window's client area (the control itself for
// controls); null for an unknown window.
QWidget* clientWidget(HWND window);
// The top-level widget the window sits in.
QWidget* topLevelWidget(HWND window);
// Our window whose client widget is widget or holds it; null if none.
HWND windowOf(const QWidget* widget);
void pushEvent(NativeEvent event);
// Where a point of the window's client area lies in its top-level widget.
QPointF topLevelPoint(HWND window, POINT client);
// The menu bar of a top-level window, or null.
QWidget* menuBarOf(HWND window);
// The item of a window's menu bar with the id, or null.
QAction* menuAction(HWND window, UINT id);
// How wide a window must be for its title bar to show caption whole: window
// managers draw titles larger than the program's text, bold, beside their
// buttons, and cut a title that does not fit.
int titleBarWidth(const QString& caption);

}  // namespace native
