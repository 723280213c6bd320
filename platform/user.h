// The window side of the API (USER): windows, messages, dialogs, message
// boxes. Text parameters are UTF-8.
#pragma once

#include "platform/types.h"

// Message boxes.
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// Shows a modal message box over owner (which may be null) and returns the
// id of the button pressed. A program that has no window system running (a
// command-line tool) gets the text on standard error and IDOK.
int MessageBox(HWND owner, const char* text, const char* caption, UINT flags);

// Sets a window's title. A null or destroyed window is not an error: nothing
// happens and FALSE is returned.
BOOL SetWindowText(HWND window, const char* text);

// The parent (or owner) of a window; null for a top-level window or null.
HWND GetParent(HWND window);
