#include "picture/picture_window.h"

#include "animation/palette_animation.h"
#include "engine/dib.h"
#include "picture/depth_picture.h"
#include "picture/drag_loop.h"
#include "picture/picture_commands.h"
#include "picture/picture_history.h"
#include "picture/picture_view.h"
#include "picture/preview_window.h"
#include "platform/commdlg.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "program/app_state.h"
#include "resources/command_ids.h"
#include "settings/palettes.h"

namespace {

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

void onPaint(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    paintCurrentView(window, dc, app.pictureClientWidth, app.pictureClientHeight);
    EndPaint(window, &paint);
}

// PicNew: an empty picture, shown in the depth-picture view. The stereogram
// and the opened bitmap's palette stay for later viewing.
void newPicture(HWND window) {
    noteWholePictureReplaced();
    resetPicture();
    notePictureSaved();
    SendMessage(GetParent(window), WM_COMMAND, ViewDepthPicture, 0);
}

void onCommand(HWND window, WPARAM command) {
    switch (command) {
        case PicNew: newPicture(window); break;
        case PicOpen: openPicture(window); break;
        case PicSaveBmp: savePictureBmp(window); break;
        case PicSaveWmf: savePictureWmf(window); break;
        case PicSavePng: savePicturePng(window); break;
        case PicSaveGif: savePictureGif(window); break;
        case PicUndo: undoLastShape(window); break;
        case PicChooseFont: chooseTextFont(window); break;
        case PicCreateFilter: createFilterStereogram(window); break;
        case PicCreateTexture: createTextureStereogram(window); break;
        case PicAnimateStep: stepPaletteAnimation(window); break;
        case PicUndoChange: undoPictureChange(window); break;
        case PicRedoChange: redoPictureChange(window); break;
        default: break;  // 207, 208 and unknown ids are not commands
    }
}

// The commands after which the preview has something new to show: another
// depth picture, or the settings and kind of a stereogram just made.
bool changesPreview(WPARAM command) {
    return command == PicNew || command == PicOpen || command == PicUndo ||
           command == PicUndoChange || command == PicRedoChange || command == PicCreateFilter ||
           command == PicCreateTexture;
}

}  // namespace

LRESULT pictureWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: onCreate(window, reinterpret_cast<const CREATESTRUCT*>(lParam)); return 0;
        case WM_SIZE:
            onSize(lParam);
            remakePreview();
            return 0;
        case WM_PAINT: onPaint(window); return 0;
        case WM_COMMAND:
            onCommand(window, wParam);
            if (changesPreview(wParam)) remakePreview();
            return 0;
        case WM_TIMER: animationTimerTick(window); return 0;
        case WM_LBUTTONDOWN:
            runDragLoop(window, static_cast<std::int16_t>(GET_X_LPARAM(lParam)),
                        static_cast<std::int16_t>(GET_Y_LPARAM(lParam)));
            remakePreview();
            return 0;
        case WM_HSCROLL:
            scrollStereogram(window, SB_HORZ, LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_VSCROLL:
            scrollStereogram(window, SB_VERT, LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_DESTROY: return 0;
        default: return DefWindowProc(window, message, wParam, lParam);
    }
}
