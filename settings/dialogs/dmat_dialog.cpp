/*
 * Runs the modal dialog that picks a texture picture, previews it in a child window and collects
 * the stereogram settings. The dialog procedure hands each message to a handler; the handlers
 * share the chooser, the path, the preview window and its palette, and leave their results in
 * app.textureDib and app.generation. Initialisation has to come first, since it fills the chooser
 * and finds the preview window. Choosing and repainting both draw by sending the dialog its own
 * ShowTexture command.
 */
#include "settings/dialogs/dmat_dialog.h"

#include <array>
#include <cstdint>
#include <optional>

#include "engine/bmp_file.h"
#include "images/image_file.h"
#include "images/texture_image.h"
#include "platform/commdlg.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "program/app_state.h"
#include "program/center_dialog.h"
#include "program/failure_messages.h"
#include "resources/dialog_ids.h"
#include "settings/dialogs/dmake_dialog.h"
#include "settings/palettes.h"
#include "settings/settings_file.h"

namespace {

// Label and pattern alternate, each ended by a NUL; the literal's own terminator supplies the
// extra NUL that ends the list.
constexpr char kTextureFilter[] =
    "Bitmap Files (*.BMP)\0*.bmp\0"
    "画像ファイル (*.png;*.jpg;*.pgm;…)\0" IMAGE_FILE_PATTERNS "\0All Files (*.*)\0*.*\0";

// The chosen texture's path and the chooser that fills it; kept for the
// whole run so that the chooser opens on the last choice.
std::array<char, kMaxPathBytes> textureFileName{};
std::array<char, 512> textureFileTitle{};
OPENFILENAME textureFileDialog{};
HWND previewWindow = nullptr;
// Owned here, at most one at a time: showTexture deletes the old palette before making the next,
// and endDialog deletes and nulls it so that the next opening does not delete a dead handle.
HPALETTE previewPalette = nullptr;

// Run at each opening because the owner window is new; lpstrInitialDir points into
// app.textureFolder, so that string must not change while the dialog is open.
void setUpFileDialog(HWND dialog) {
    textureFileDialog = {};
    textureFileDialog.lStructSize = 72;
    textureFileDialog.hwndOwner = dialog;
    textureFileDialog.lpstrFilter = kTextureFilter;
    textureFileDialog.nFilterIndex = 1;
    textureFileDialog.lpstrFile = textureFileName.data();
    textureFileDialog.nMaxFile = textureFileName.size();
    textureFileDialog.lpstrFileTitle = textureFileTitle.data();
    textureFileDialog.nMaxFileTitle = textureFileTitle.size();
    textureFileDialog.lpstrInitialDir = app.textureFolder.c_str();
    textureFileDialog.lpstrTitle = "テクスチャーファイルを開く";
    textureFileDialog.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    textureFileDialog.lpstrDefExt = "bmp";
}

void onInitDialog(HWND dialog) {
    setUpFileDialog(dialog);
    previewWindow = GetDlgItem(dialog, dmat::Preview);
    centerDialog(dialog);
    RecordNames names;
    if (!readParameterLine(app.settingsPath, app.generation) ||
        !readRecordNames(app.settingsPath, names)) {
        endForSettingsFileError(dialog);
        return;
    }
    // Cleared only after the line has been read, so that an outcome held from before cannot pass
    // for an execution of this opening.
    app.generation.dialogOutcome = 0;
    fillList(dialog, dmat::ScreenSizeList, names.screenSizes);
    SendDlgItemMessage(dialog, dmat::ScreenSizeList, CB_SETCURSEL,
                       static_cast<WPARAM>(app.generation.screenSizeIndex), 0);
    showSharedControls(dialog, dmat::kShared);
    SetDlgItemInt(dialog, dmat::StereoBaseBox, static_cast<UINT>(app.generation.textureStereoBase),
                  TRUE);
    SetDlgItemInt(dialog, dmat::AdjustBox, static_cast<UINT>(app.generation.textureAdjust), TRUE);
}

// UpdateWindow makes the erase happen at once. Left in the queue, it would come after the tile is
// drawn and wipe it out.
void repaintPreviewBackground() {
    InvalidateRect(previewWindow, nullptr, TRUE);
    UpdateWindow(previewWindow);
}

void onPaint(HWND dialog) {
    if (!app.textureDib) return;
    repaintPreviewBackground();
    SendMessage(dialog, WM_COMMAND, dmat::ShowTexture, 0);
}

void showSigned(HWND dialog, int id, int value) {
    SetDlgItemInt(dialog, id, static_cast<UINT>(value), TRUE);
}

void showTexture(HWND dialog) {
    if (!app.textureDib || !dibCoversRows(*app.textureDib)) return;
    const PackedDib& texture = *app.textureDib;
    const int width = dibWidth(texture), height = dibHeight(texture);
    SetDlgItemText(dialog, dmat::FileNameText, textureFileName.data());
    showSigned(dialog, dmat::WidthText, width);
    showSigned(dialog, dmat::HeightText, height);
    // Taken from the bit depth, not from the colour table: an 8-bit tile with five entries still
    // shows 256.
    showSigned(dialog, dmat::ColorsText, dibBitCount(texture) == 4 ? 16 : 256);

    HDC dc = GetDC(previewWindow);
    RECT area;
    GetClientRect(previewWindow, &area);
    if (previewPalette) DeleteObject(previewPalette);
    previewPalette = makeLogicalPalette(texture, 0, app.colorCount);
    if (previewPalette) {
        SelectPalette(dc, previewPalette, FALSE);
        RealizePalette(dc);
    } else {
        reportNoPaletteAndQuit(previewWindow);
    }
    const POINT fitted = previewSize(width, height, area.right, area.bottom);
    // Drops surplus rows and columns when shrinking; the default mode would combine them with the
    // kept ones and spoil the colours.
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, 0, 0, fitted.x, fitted.y, 0, 0, width, height, dibBits(texture),
                  reinterpret_cast<const BITMAPINFO*>(texture.data()), DIB_RGB_COLORS, SRCCOPY);
    ReleaseDC(previewWindow, dc);
}

// Clears only what is shown. The texture itself is dropped by chooseTexture before it sends this
// command, and the stereo base stays as it was.
void clearTexture(HWND dialog) {
    repaintPreviewBackground();
    SetDlgItemText(dialog, dmat::FileNameText, "");
    for (int id : {dmat::WidthText, dmat::HeightText, dmat::ColorsText}) showSigned(dialog, id, 0);
}

// A 4- or 8-bit BMP file as it is; any other picture the image readers
// take reduced to 256 colours; null for a file that is neither.
DibPtr readTexture(const char* path) {
    if (DibPtr texture = readBmpFile(path)) return texture;
    const std::optional<Image> image = readImageFile(path, nullptr);
    return image ? textureFromImage(*image) : nullptr;
}

// A file that is no picture we read, or a BMP with a core header, leaves no
// texture at all, not the one chosen before.
void chooseTexture(HWND dialog) {
    if (!GetOpenFileName(&textureFileDialog)) return;
    app.textureDib = readTexture(textureFileName.data());
    const char* refusal = nullptr;
    if (!app.textureDib)
        refusal = "ファイル形式が違います。";
    else if (dibIsCore(*app.textureDib))
        refusal = "ウインドウズのＢＭＰファイルではありません。";
    if (refusal) {
        MessageBox(dialog, refusal, textureFileName.data(), MB_ICONEXCLAMATION);
        app.textureDib.reset();
        SendMessage(dialog, WM_COMMAND, dmat::ClearTexture, 0);
        return;
    }
    repaintPreviewBackground();
    SendMessage(dialog, WM_COMMAND, dmat::ShowTexture, 0);
    // Replaces even a base the user typed, but only after a successful choice, since cancelling
    // and refusal return earlier. A tile 64 wide gets 64.
    app.generation.textureStereoBase = proposeTextureStereoBase(dibWidth(*app.textureDib));
    showSigned(dialog, dmat::StereoBaseBox, app.generation.textureStereoBase);
}

std::int16_t boxNumber(HWND dialog, int id) {
    char text[100];
    GetDlgItemText(dialog, id, text, sizeof text);
    return readNumber(text);
}

void endDialog(HWND dialog, int outcome) {
    if (previewPalette) DeleteObject(previewPalette);
    previewPalette = nullptr;
    if (outcome == 0)
        endWithoutOutcome(dialog);
    else
        endWritingParameterLine(dialog, outcome);
}

void onCommand(HWND dialog, int id, WORD code) {
    if (onSharedControl(dialog, dmat::kShared, id, code)) return;
    switch (id) {
        // The notification code is not looked at, so the box is read again on any notification,
        // including the one caused by the program setting its text.
        case dmat::StereoBaseBox: app.generation.textureStereoBase = boxNumber(dialog, id); break;
        case dmat::AdjustBox: app.generation.textureAdjust = boxNumber(dialog, id); break;
        case dmat::ShowTexture: showTexture(dialog); break;
        case dmat::ClearTexture: clearTexture(dialog); break;
        case dmat::ChooseButton: chooseTexture(dialog); break;
        case dmat::ExecuteButton:
        case IDOK: endDialog(dialog, 1); break;
        case dmat::CancelButton:
        case IDCANCEL: endDialog(dialog, 0); break;
        default: break;
    }
}

}  // namespace

POINT previewSize(int width, int height, int areaWidth, int areaHeight) {
    if (areaWidth >= width && areaHeight >= height) return {width, height};
    // Keeps zero out of the divisions below.
    if (areaWidth <= 0 || areaHeight <= 0 || width <= 0 || height <= 0) return {0, 0};
    // For 200 x 270 in 100 x 90 the quotients are 3 and 2, so the height is filled and the width
    // is 90 * 200 / 270 = 66. A tie also fills the height: 250 x 180 gives 2 and 2, hence 125 x
    // 90, which is 25 too wide.
    if (height / areaHeight < width / areaWidth)
        return {areaWidth, static_cast<LONG>(std::int32_t{areaWidth} * height / width)};
    return {static_cast<LONG>(std::int32_t{areaHeight} * width / height), areaHeight};
}

// WM_PAINT returns FALSE so that the default handling still validates the dialog's own area;
// otherwise paint messages would keep coming.
BOOL dmatDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: onInitDialog(dialog); return TRUE;
        case WM_PAINT: onPaint(dialog); return FALSE;
        case WM_COMMAND: onCommand(dialog, LOWORD(wParam), HIWORD(wParam)); return TRUE;
        case WM_CLOSE: endDialog(dialog, 0); return TRUE;
        default: return FALSE;
    }
}

void runDmatDialog(HWND pictureWindow) {
    DialogBox(app.instance, "Dmat", pictureWindow, dmatDialogProc);
}
