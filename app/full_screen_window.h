// The full-screen view (class "zentak_Popup"): the current view on a
// borderless popup over the whole screen, without a pointer. Any key or a
// left click closes it.
#pragma once

#include "platform/types.h"

// Opens it over the screen, owned by the main window; app.fullScreenWindow
// holds it while it exists.
void openFullScreenWindow(HWND mainWindow);

LRESULT fullScreenWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
