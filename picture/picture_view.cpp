/*
 * Paints either the depth picture or the stereogram into a window, and works the scroll bars that
 * move the stereogram. paintCurrentView chooses by app.viewMode: the depth picture is replayed
 * through a mapping that stretches it to the client area, while the stereogram is copied pixel for
 * pixel. The two scroll functions never paint themselves. They change the bar positions kept by
 * the window, and the next paint reads these through scrollOrigin.
 */
#include "picture/picture_view.h"

#include <algorithm>

#include "engine/dib.h"
#include "picture/depth_picture.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "program/app_state.h"
#include "program/failure_messages.h"
#include "settings/palettes.h"

namespace {

constexpr int kGridStep = 20;
// A click on a scroll bar's arrow moves the stereogram by this many pixels.
constexpr int kScrollLine = 16;

// Dotted lines every 20 logical units, under the picture; never recorded.
void drawGrid(HDC dc) {
    // Width 0 gives a line one pixel wide whatever the mapping's scale.
    HGDIOBJ dotted = CreatePen(PS_DOT, 0, RGB(0, 0, 0));
    SelectObject(dc, dotted);
    for (int x = kGridStep; x < kLogicalWidth; x += kGridStep) {
        MoveTo(dc, x, 0);
        LineTo(dc, x, kLogicalHeight);
    }
    for (int y = kGridStep; y < kLogicalHeight; y += kGridStep) {
        MoveTo(dc, 0, y);
        LineTo(dc, kLogicalWidth, y);
    }
    // A pen still selected into a context must not be deleted, so the stock pen takes its place
    // first.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(dotted);
}

void paintDepthPicture(HDC dc, int width, int height) {
    if (app.depthPalette) {
        SelectPalette(dc, app.depthPalette, FALSE);
        RealizePalette(dc);
    }
    setPictureMapping(dc, width, height);
    if (app.showGrid) drawGrid(dc);
    replayPicture(dc);
}

// The stereogram view's scroll positions, 0 in a window without bars.
POINT scrollOrigin(HWND window) {
    // Negated, because scrolling right moves the picture left: at position 30 its left edge is
    // drawn at x = -30.
    return {-GetScrollPos(window, SB_HORZ), -GetScrollPos(window, SB_VERT)};
}

// A bar over length pixels of which page show; hidden when they all show.
void setScrollBar(HWND window, int bar, int length, int page, int position) {
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    info.nMin = 0;
    // The range includes both ends. For 640 pixels with a page of 400 it is 0 to 639, and the
    // furthest position is 639 - 400 + 1 = 240.
    info.nMax = length - 1;
    info.nPage = UINT(std::max(page, 0));
    info.nPos = position;
    SetScrollInfo(window, bar, &info, TRUE);
}

}  // namespace

void fitStereogramScrollBars(HWND window) {
    const PackedDib* shown = app.viewMode == ViewStereogram ? app.stereogramDib.get() : nullptr;
    // Read before the bars are cleared, since clearing sets both positions to 0.
    const POINT at{GetScrollPos(window, SB_HORZ), GetScrollPos(window, SB_VERT)};
    setScrollBar(window, SB_HORZ, 0, 0, 0);
    setScrollBar(window, SB_VERT, 0, 0, 0);
    if (!shown) return;
    // A bar shown narrows the client area the other way: twice round
    // settles both.
    for (int round = 0; round < 2; ++round) {
        // Say the client area is 600 x 390 and the stereogram 600 x 400. The first round needs
        // only the vertical bar, but that bar takes width, so the second round finds the
        // horizontal one needed too.
        RECT client;
        GetClientRect(window, &client);
        setScrollBar(window, SB_HORZ, dibWidth(*shown), client.right, at.x);
        GetClientRect(window, &client);
        setScrollBar(window, SB_VERT, dibHeight(*shown), client.bottom, at.y);
    }
}

void scrollStereogram(HWND window, int bar, WORD code, int thumb) {
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    if (!GetScrollInfo(window, bar, &info)) return;
    const int before = info.nPos;
    int position = before;
    switch (code) {
        case SB_LINEUP: position -= kScrollLine; break;
        case SB_LINEDOWN: position += kScrollLine; break;
        case SB_PAGEUP: position -= int(info.nPage); break;
        case SB_PAGEDOWN: position += int(info.nPage); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: position = thumb; break;
        case SB_TOP: position = info.nMin; break;
        case SB_BOTTOM: position = info.nMax; break;
        default: return;
    }
    info.fMask = SIF_POS;
    info.nPos = position;
    // SetScrollInfo returns the position after limiting it to the range. A line up at 0 asks for
    // -16, gets 0 and repaints nothing.
    if (SetScrollInfo(window, bar, &info, TRUE) != before) InvalidateRect(window, nullptr, TRUE);
}

void paintStereogram(HWND window, HDC dc, const PackedDib& dib, HPALETTE& palette, BYTE flags,
                     std::int16_t& colorCount, POINT origin) {
    if (!dibCoversRows(dib)) return;
    if (palette) DeleteObject(palette);
    // The new palette is left in the caller's variable, which the next call deletes; on failure it
    // holds null.
    palette = makeLogicalPalette(dib, flags, colorCount);
    if (!palette) {
        reportNoPaletteAndQuit(window);
        return;
    }
    SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
    int width = dibWidth(dib), height = dibHeight(dib);
    SetDIBitsToDevice(dc, origin.x, origin.y, width, height, 0, 0, 0, height, dibBits(dib),
                      reinterpret_cast<const BITMAPINFO*>(dib.data()), DIB_RGB_COLORS);
}

// In the stereogram view with no stereogram made, nothing is drawn and the background stays.
void paintCurrentView(HWND window, HDC dc, int width, int height) {
    if (app.viewMode == ViewDepthPicture) {
        paintDepthPicture(dc, width, height);
    } else if (app.stereogramDib) {
        // The palette is made anew each time, so that its animation flag
        // follows animationRunning.
        const BYTE flags = app.animationRunning == 1 ? PC_RESERVED : 0;
        paintStereogram(window, dc, *app.stereogramDib, app.stereogramPalette, flags,
                        app.colorCount, scrollOrigin(window));
    }
}
