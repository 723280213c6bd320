// The picture window (class "zentak_Child"): the child of the main window
// below the tool strip that shows the depth picture or the stereogram, as
// app.viewMode says, and carries out the PictureCommand codes.
#pragma once

#include "platform/types.h"

LRESULT pictureWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
