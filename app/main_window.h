// The main window: menu, accelerators, the tool strip along the top of its
// client area and the picture window below it.
#pragma once

#include "platform/types.h"

inline constexpr const char* kMainWindowClass = "vexolw";
inline constexpr const char* kPictureWindowClass = "zentak_Child";
inline constexpr const char* kFullScreenWindowClass = "zentak_Popup";

// The first title says "Window"; the view commands set the later ones.
inline constexpr const char* kFirstTitle = "Vexolt for Window(原画画面)";

LRESULT mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
