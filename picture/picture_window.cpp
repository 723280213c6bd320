#include "picture/picture_window.h"

#include "app/app_state.h"
#include "engine/dib.h"
#include "picture/depth_picture.h"
#include "picture/picture_commands.h"
#include "platform/commdlg.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "settings/palettes.h"

namespace {

constexpr int kGridStep = 20;

void onCreate(HWND window, const CREATESTRUCT* create) {
    app.instance = create->hInstance;
    app.fontDialog = {};
    app.fontDialog.lStructSize = 46;
    app.fontDialog.hwndOwner = window;
    app.fontDialog.lpLogFont = &app.textFont;
    app.fontDialog.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    resetPicture();
}

// A minimised main window gives its child a zero size; the picture keeps
// the last real one so that the mapping never has a zero extent.
void onSize(LPARAM lParam) {
    if (LOWORD(lParam) != 0) app.pictureClientWidth = static_cast<std::int16_t>(LOWORD(lParam));
    if (HIWORD(lParam) != 0) app.pictureClientHeight = static_cast<std::int16_t>(HIWORD(lParam));
}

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

void paintDepthPicture(HDC dc) {
    if (app.depthPalette) {
        SelectPalette(dc, app.depthPalette, FALSE);
        RealizePalette(dc);
    }
    setPictureMapping(dc, app.pictureClientWidth, app.pictureClientHeight);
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
    app.stereogramPalette = makeLogicalPalette(window, dib, flags, app.colorCount);
    if (!app.stereogramPalette) return;
    SelectPalette(dc, app.stereogramPalette, FALSE);
    RealizePalette(dc);
    int width = dibWidth(dib), height = dibHeight(dib);
    SetDIBitsToDevice(dc, 0, 0, width, height, 0, 0, 0, height, dibBits(dib),
                      reinterpret_cast<const BITMAPINFO*>(dib.data()), DIB_RGB_COLORS);
}

void onPaint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (app.viewMode == ViewDepthPicture) {
        paintDepthPicture(dc);
    } else {
        paintStereogram(window, dc);
    }
    EndPaint(window, &paint);
}

// PicNew: an empty picture, shown in the depth-picture view. The stereogram
// and the opened bitmap's palette stay for later viewing.
void newPicture(HWND window) {
    resetPicture();
    SendMessage(GetParent(window), WM_COMMAND, ViewDepthPicture, 0);
}

void onCommand(HWND window, WPARAM command) {
    switch (command) {
        case PicNew: newPicture(window); break;
        case PicOpen: openPicture(window); break;
        case PicSaveBmp: savePictureBmp(window); break;
        case PicSaveWmf: savePictureWmf(window); break;
        case PicUndo: undoLastShape(window); break;
        case PicChooseFont: chooseTextFont(window); break;
        case PicCreateFilter: createFilterStereogram(window); break;
        case PicCreateTexture: createTextureStereogram(window); break;
        case PicAnimateStep: stepPaletteAnimation(window); break;
        default: break;  // 207, 208 and unknown ids are not commands
    }
}

}  // namespace

LRESULT pictureWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: onCreate(window, reinterpret_cast<const CREATESTRUCT*>(lParam)); return 0;
        case WM_SIZE: onSize(lParam); return 0;
        case WM_PAINT: onPaint(window); return 0;
        case WM_COMMAND: onCommand(window, wParam); return 0;
        case WM_DESTROY: return 0;
        default: return DefWindowProc(window, message, wParam, lParam);
    }
}
