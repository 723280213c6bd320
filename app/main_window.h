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

// Opens a picture named outside the file chooser (the command line, a file
// dropped on the window) as if it had been chosen there. The chooser's
// buffer holds PATH_MAX bytes, so every path the system can open fits.
void openPictureFile(HWND mainWindow, const char* path);
