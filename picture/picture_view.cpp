#include "picture/picture_view.h"

#include "engine/dib.h"
#include "picture/depth_picture.h"
#include "platform/gdi.h"
#include "program/app_state.h"
#include "program/failure_messages.h"
#include "settings/palettes.h"

namespace {

constexpr int kGridStep = 20;

// Dotted lines every 20 logical units, under the picture; never recorded.
void drawGrid(HDC dc) {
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

// The stereogram at its own size, first row at the top, in its own colours.
// Its palette is made anew each time, so that its animation flag follows
// animationRunning.
void paintStereogram(HWND window, HDC dc) {
    if (!app.stereogramDib || !dibCoversRows(*app.stereogramDib)) return;
    const PackedDib& dib = *app.stereogramDib;
    if (app.stereogramPalette) DeleteObject(app.stereogramPalette);
    BYTE flags = app.animationRunning == 1 ? PC_RESERVED : 0;
    app.stereogramPalette = makeLogicalPalette(dib, flags, app.colorCount);
    if (!app.stereogramPalette) {
        reportNoPaletteAndQuit(window);
        return;
    }
    SelectPalette(dc, app.stereogramPalette, FALSE);
    RealizePalette(dc);
    int width = dibWidth(dib), height = dibHeight(dib);
    SetDIBitsToDevice(dc, 0, 0, width, height, 0, 0, 0, height, dibBits(dib),
                      reinterpret_cast<const BITMAPINFO*>(dib.data()), DIB_RGB_COLORS);
}

}  // namespace

void paintCurrentView(HWND window, HDC dc, int width, int height) {
    if (app.viewMode == ViewDepthPicture) {
        paintDepthPicture(dc, width, height);
    } else {
        paintStereogram(window, dc);
    }
}
