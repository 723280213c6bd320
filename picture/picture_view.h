// Painting what the picture window and the full-screen window show: the
// depth picture (with the grid when it is on) stretched over the client
// area, or the stereogram at its own size in its own colours.
#pragma once

#include <cstdint>

#include "engine/dib.h"
#include "platform/types.h"

// Paints the view app.viewMode names onto dc, a context of window whose
// client area is width x height.
void paintCurrentView(HWND window, HDC dc, int width, int height);

// The stereogram at its own size with its first row at the top, its top-left
// pixel at origin, in its own colours: palette is replaced by a new one made
// with flags, and colorCount becomes its number of colours. Without a palette
// the program ends with its message.
void paintStereogram(HWND window, HDC dc, const PackedDib& dib, HPALETTE& palette, BYTE flags,
                     std::int16_t& colorCount, POINT origin);

// The picture window's scroll bars: shown in the stereogram view where the
// stereogram is larger than the client area, so that every pixel of it can be
// brought into view one to one; none in the depth-picture view. The
// positions are kept as far as the new ranges allow.
void fitStereogramScrollBars(HWND pictureWindow);
// A WM_HSCROLL (SB_HORZ) or WM_VSCROLL (SB_VERT) of the picture window: the
// stereogram moves by a line, a page, to the thumb or to an end.
void scrollStereogram(HWND pictureWindow, int bar, WORD code, int thumb);
