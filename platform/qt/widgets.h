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
// The menu bar of a top-level window, or null.
QWidget* menuBarOf(HWND window);

}  // namespace native
