// The file choosers of the picture files (open, save BMP, save WMF). They
// share app.fileDialog: each sets only its own fields, so the others keep
// what the last chooser left in them (the open chooser thus starts with the
// last path chosen and the default extension of the last save).
#include "app/file_dialogs.h"

#include <strings.h>

#include <cstring>

#include "images/image_file.h"
#include "platform/commdlg.h"
#include "program/app_state.h"

namespace {

constexpr char kOpenFilter[] =
    "Meta Files (*.WMF)\0*.wmf\0Bitmap Files (*.BMP)\0*.bmp\0"
    "画像ファイル (*.png;*.jpg;*.pgm;…)\0" IMAGE_FILE_PATTERNS "\0All Files (*.*)\0*.*\0";
constexpr char kBmpFilter[] = "Bitmap Files (*.BMP)\0*.bmp\0All Files (*.*)\0*.*\0";
constexpr char kStereogramFilter[] =
    "Bitmap Files (*.BMP)\0*.bmp\0PNGファイル (*.png)\0*.png\0All Files (*.*)\0*.*\0";
constexpr char kAnimatedStereogramFilter[] =
    "Bitmap Files (*.BMP)\0*.bmp\0PNGファイル (*.png)\0*.png\0"
    "アニメーションGIF (*.gif)\0*.gif\0All Files (*.*)\0*.*\0";
constexpr char kWmfFilter[] = "Meta Files (*.WMF)\0*.wmf\0All Files (*.*)\0*.*\0";

// A save chooser starts with an empty name, on its first filter.
bool chooseFileToSave(const char* title, const char* filter, const char* extension) {
    app.fileDialog.lpstrTitle = title;
    app.fileDialog.lpstrFilter = filter;
    app.fileDialog.lpstrDefExt = extension;
    app.fileDialog.nFilterIndex = 0;
    app.fileName[0] = '\0';
    return GetSaveFileName(&app.fileDialog) != FALSE;
}

bool chosenNameEndsIn(const char* extension) {
    const std::size_t length = std::strlen(app.fileName.data()), tail = std::strlen(extension);
    return length > tail && strcasecmp(app.fileName.data() + length - tail, extension) == 0;
}

// The stereogram is saved in the format its name asks for, among those
// offered.
PictureCommand stereogramSaveCommand(bool animated) {
    if (chosenNameEndsIn(".png")) return PicSavePng;
    if (animated && chosenNameEndsIn(".gif")) return PicSaveGif;
    return PicSaveBmp;
}

}  // namespace

void setUpFileDialog(HWND window) {
    app.fileDialog = {};
    app.fileDialog.lStructSize = 72;
    app.fileDialog.hwndOwner = window;
    app.fileDialog.lpstrFilter = kOpenFilter;
    app.fileDialog.lpstrFile = app.fileName.data();
    app.fileDialog.nMaxFile = app.fileName.size();
    app.fileDialog.lpstrFileTitle = app.fileTitle.data();
    app.fileDialog.nMaxFileTitle = app.fileTitle.size();
    app.fileDialog.Flags = OFN_HIDEREADONLY;
    app.fileDialog.lpstrDefExt = "bmp";
}

bool chooseFileToOpen(HWND) {
    app.fileDialog.lpstrTitle = "ＷＭＦ／ＢＭＰ形式のファイルを開く";
    app.fileDialog.lpstrFilter = kOpenFilter;
    app.fileDialog.nFilterIndex = 0;  // the chooser reports the filter last chosen here
    return GetOpenFileName(&app.fileDialog) != FALSE;
}

std::optional<PictureCommand> chooseBmpFileToSave(HWND, bool animated) {
    const bool stereogram = app.viewMode == ViewStereogram;
    const char* filter = !stereogram ? kBmpFilter
                         : animated  ? kAnimatedStereogramFilter
                                     : kStereogramFilter;
    if (!chooseFileToSave("ＢＭＰ形式でファイルを保存", filter, "bmp")) return std::nullopt;
    return stereogram ? stereogramSaveCommand(animated) : PicSaveBmp;
}

bool chooseWmfFileToSave(HWND) {
    return chooseFileToSave("ＷＭＦ形式でファイルを保存", kWmfFilter, "wmf");
}
