// Painting what the picture window and the full-screen window show: the
// depth picture (with the grid when it is on) stretched over the client
// area, or the stereogram at its own size in its own colours.
#pragma once

#include "platform/types.h"

// Paints the view app.viewMode names onto dc, a context of window whose
// client area is width x height.
void paintCurrentView(HWND window, HDC dc, int width, int height);
