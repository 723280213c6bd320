#include "app/main_window.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "animation/palette_animation.h"
#include "app/about_dialog.h"
#include "app/file_dialogs.h"
#include "app/full_screen_window.h"
#include "app/tool_strip.h"
#include "picture/depth_picture.h"
#include "picture/drawing_settings_dialogs.h"
#include "picture/picture_history.h"
#include "picture/picture_view.h"
#include "picture/preview_window.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "program/app_state.h"
#include "program/failure_messages.h"
#include "program/recent_pictures.h"
#include "resources/command_ids.h"
#include "settings/dialogs/dconf_dialog.h"
#include "settings/program_folders.h"
#include "settings/recent_files.h"

namespace {

// Two rows of strip cells, each a 22nd of the client height.
constexpr int kStripRowsPerClient = 22;
constexpr int kStripColumns = 32;

// The help viewer shows the page help/vexolw.html that stands for this file.
constexpr char kHelpFile[] = "/help/vexolw.hlp";

// A working folder with its own settings file holds everything, as it did
// on the old system, the list of recent pictures too; otherwise the
// settings and the list are the user's and the help and textures are the
// installed ones.
ProgramFolders buildPaths() {
    const ProgramFolders folders = findProgramFolders(currentFolderSources());
    app.helpCommand = folders.dataFolder.empty() ? "" : "winhelp " + folders.dataFolder + kHelpFile;
    app.settingsPath = folders.settingsFolder + "/vexolw.cfg";
    app.textureFolder = textureFolder(folders);
    return folders;
}

void setUpTextFont() {
    GetObject(GetStockObject(SYSTEM_FONT), sizeof app.textFont, &app.textFont);
    std::snprintf(app.textFont.lfFaceName, LF_FACESIZE, "%s", "ＭＳ ゴシック");
    app.textFont.lfWeight = FW_BOLD;
}

// Palette animation and the full colour range need a 256-colour display; a
// 16-colour one also trades grey and light grey so that each level gets one
// of the display's own colours.
void testDisplay(HWND window) {
    HDC dc = GetDC(window);
    int colorBits = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
    ReleaseDC(window, dc);
    app.depthColors = depthColorsForDisplay(colorBits);
    if (colorBits == 8) return;
    MessageBox(window,
               "256色以外の環境では、ｱﾆﾒｰｼｮﾝ等できません。\nなるべく256色の環境でお使いください！",
               "Vexolt 実行注意！", MB_OK | MB_ICONEXCLAMATION);
    EnableMenuItem(app.mainMenu, CmdPaletteAnimation, MF_GRAYED);
}

void setEditorStartValues() {
    app.centerLevel = 15;
    app.lineWidth = 12;
    app.edgeLevel = 1;
    app.generation.textureAdjust = 1;
    app.polygonTemplate.templateVertices[0] = {50, 0};
    app.polygonTemplate.templateVertices[1] = {0, 100};
    app.polygonTemplate.templateVertices[2] = {100, 100};
    app.polygonTemplate.templateVertexCount = 3;
    app.polygonTemplate.templateWidth = 100;
    app.polygonTemplate.templateHeight = 100;
    app.rotationSpeed = 100;
    app.extraSteps = 0;
    app.rotationInterval = 0;
    app.currentTool = ToolEllipse;
    app.editMode = EditNone;
    app.lastKind = ToolEllipse;
    app.donutWidth = 0;
}

LRESULT onCreate(HWND window, const CREATESTRUCT* create) {
    app.instance = create->hInstance;
    app.mainWindow = window;
    const ProgramFolders folders = buildPaths();
    setUpTextFont();
    setUpFileDialog(window);
    app.showSize = 0;
    app.profile = ProfileBowl;
    app.showGrid = 0;
    app.animationRunning = 0;
    app.pictureWindow = CreateWindow(kPictureWindowClass, "", WS_CHILD | WS_VISIBLE | WS_BORDER, 0,
                                     0, 0, 0, window, nullptr, app.instance, nullptr);
    app.mainMenu = GetMenu(window);
    loadRecentPictures(folders.settingsFolder + "/" + kRecentFilesName);
    DragAcceptFiles(window, TRUE);
    testDisplay(window);
    setEditorStartValues();
    return 0;
}

void onSize(int width, int height) {
    app.stripCellWidth = std::int16_t(width / kStripColumns);
    app.stripCellHeight = std::int16_t(height / kStripRowsPerClient);
    app.stripHeight = std::int16_t(2 * app.stripCellHeight);
    MoveWindow(app.pictureWindow, 0, app.stripHeight, width, height - app.stripHeight, TRUE);
    fitStereogramScrollBars(app.pictureWindow);
}

void onPaint(HWND window) {
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    paintToolStrip(window, paint.hdc);
    EndPaint(window, &paint);
}

// Stops a running palette animation: its timer sees the flag at the next tick.
void stopAnimation() {
    app.animationRunning = 0;
}

void killAnimationTimer() {
    if (app.animationRunning) KillTimer(app.pictureWindow, ANIMATION_TIMER);
}

void sendPictureCommand(PictureCommand command) {
    SendMessage(app.pictureWindow, WM_COMMAND, command, 0);
}

// Runs the WMF save as its menu item does.
void saveWmfAsChosen(HWND window) {
    if (chooseWmfFileToSave(window)) sendPictureCommand(PicSaveWmf);
}

// Before the depth picture is put aside (the program ends, another picture
// is opened or a new one started) the user may save its changes. True when
// there were none, the user saved them or gave them up; false when the user
// cancelled or the save did not happen.
bool mayPutPictureAside(HWND window) {
    if (!pictureChangedSinceSaved()) return true;
    switch (MessageBox(window, "原画が変更されています。保存しますか？", "VEXOLW for Windows",
                       MB_YESNOCANCEL)) {
        case IDYES: saveWmfAsChosen(window); return !pictureChangedSinceSaved();
        case IDNO: return true;
        default: return false;
    }
}

// The picture named in app.fileName, opened as the open command opens it.
void openChosenPicture() {
    sendPictureCommand(PicOpen);
    InvalidateRect(app.pictureWindow, nullptr, FALSE);
}

void requestStripRepaint(HWND window) {
    SendMessage(window, WM_RBUTTONDOWN, 0, 0);
}

void switchView(HWND window, ViewMode view) {
    CheckMenuItem(app.mainMenu, app.viewMode, MF_UNCHECKED);
    app.viewMode = view;
    CheckMenuItem(app.mainMenu, view, MF_CHECKED);
    bool stereogram = view == ViewStereogram;
    EnableMenuItem(app.mainMenu, CmdSaveWmf, stereogram ? MF_GRAYED : MF_ENABLED);
    SetWindowText(window,
                  stereogram ? "Vexolt for Windows(３Ｄ画面)" : "Vexolt for Windows(原画画面)");
    fitStereogramScrollBars(app.pictureWindow);
    InvalidateRect(app.pictureWindow, nullptr, TRUE);
}

// Move and resize take the most recent shape off the picture and let the
// picture window drag it again; a freehand stroke cannot be.
void editLastShape(EditMode mode) {
    if (app.lastKind == ToolFreehand) return;
    app.editMode = mode;
    app.currentTool = ToolMoveResize;
    sendPictureCommand(PicUndo);
    SendMessage(app.pictureWindow, WM_LBUTTONDOWN, 0, 0);
}

// The question comes first, so that a cancel finds every window as it was;
// the main window then goes as WM_CLOSE takes it, without asking again.
void exitProgram(HWND window) {
    if (!mayPutPictureAside(window)) return;
    killAnimationTimer();
    SendMessage(app.pictureWindow, WM_CLOSE, 0, 0);
    DestroyWindow(window);
}

// The close box, and the window system closing the program. (A logout asks
// with WM_QUERYENDSESSION and ends the program itself.)
void onClose(HWND window) {
    if (mayPutPictureAside(window)) DestroyWindow(window);
}

// Without a browser (or without xdg-open) nothing would appear at all: say
// so rather than leave F1 doing nothing.
void showHelp(HWND window) {
    if (WinExec(app.helpCommand.c_str(), SW_HIDE) > 31) return;
    MessageBox(window, "ヘルプを表示できません。\nＨＴＭＬを開くブラウザーが見つかりません。",
               "VEXOLW for Windows", MB_OK | MB_ICONEXCLAMATION);
}

void showPaletteNumber(HWND window) {
    killAnimationTimer();
    app.animationRunning = 0;
    char text[32];
    wsprintf(text, "plcnt= %d ", app.rotationPhase);
    MessageBox(window, text, "ﾊﾟﾚｯﾄﾅﾝﾊﾞｰ", MB_OK | MB_ICONEXCLAMATION);
}

bool hasGone(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// A recent picture opens as if chosen with the open command. One that has
// gone is said to be so as the open command says it, without the question
// about the picture shown, which stays; and it leaves the list.
void openRecentPicture(HWND window, const std::string& path) {
    if (!hasGone(path)) return openPictureFile(window, path.c_str());
    stopAnimation();
    reportCannotOpen(app.pictureWindow, path);
    forgetRecentPicture(path);
}

// Returns false for the ids the window leaves to DefWindowProc.
bool runCommand(HWND window, WPARAM id) {
    if (const std::string* recent = recentPicture(id)) {
        openRecentPicture(window, std::string(*recent));
        return true;
    }
    switch (id) {
        case CmdNewPicture:
            stopAnimation();
            if (!mayPutPictureAside(window)) return true;
            sendPictureCommand(PicNew);
            InvalidateRect(app.pictureWindow, nullptr, FALSE);
            return true;
        case CmdOpenPicture:
            stopAnimation();
            if (mayPutPictureAside(window) && chooseFileToOpen(window)) openChosenPicture();
            return true;
        case CmdSaveBmp: {
            const bool animated = app.animationRunning == 1;
            stopAnimation();
            if (auto save = chooseBmpFileToSave(window, animated)) sendPictureCommand(*save);
            return true;
        }
        case CmdSaveWmf:
            stopAnimation();
            saveWmfAsChosen(window);
            return true;
        case CmdExit: exitProgram(window); return true;
        case CmdUndo:
            stopAnimation();
            sendPictureCommand(PicUndo);
            return true;
        case CmdUndoChange:
            stopAnimation();
            sendPictureCommand(PicUndoChange);
            return true;
        case CmdRedoChange:
            stopAnimation();
            sendPictureCommand(PicRedoChange);
            return true;
        case CmdMoveShape:
        case CmdResizeShape:
            stopAnimation();
            editLastShape(id == CmdMoveShape ? EditMove : EditResize);
            return true;
        case CmdFilterStereogram:
            stopAnimation();
            sendPictureCommand(PicCreateFilter);
            return true;
        case ViewStereogram:
        case ViewDepthPicture:
            stopAnimation();
            switchView(window, ViewMode(id));
            return true;
        case CmdChooseFont:
            stopAnimation();
            sendPictureCommand(PicChooseFont);
            requestStripRepaint(window);
            return true;
        case CmdDrawingSettings:
            stopAnimation();
            editDrawingSettings(window);
            requestStripRepaint(window);
            return true;
        case CmdEditSettingsFile:
            stopAnimation();
            runDconfDialog(window);
            // Its palettes and filter settings are the preview's too.
            remakePreview();
            return true;
        case CmdOtherPolygon:
            stopAnimation();
            chooseOtherPolygon(window);
            requestStripRepaint(window);
            return true;
        case CmdTextureStereogram:
            stopAnimation();
            sendPictureCommand(PicCreateTexture);
            return true;
        case CmdPaletteAnimation: runPaletteAnimationCommand(window); return true;
        case CmdHelpContents:
            stopAnimation();
            showHelp(window);
            return true;
        case CmdAbout:
            stopAnimation();
            DialogBox(app.instance, "Dabout", window, aboutDialogProc);
            return true;
        case CmdFullScreen: openFullScreenWindow(window); return true;
        case CmdLivePreview: openPreviewWindow(window); return true;
        case CmdShowPaletteNumber: showPaletteNumber(window); return true;
        default: return false;
    }
}

LRESULT onCommand(HWND window, WPARAM wParam, LPARAM lParam) {
    // While the full-screen view is open a command only closes it.
    if (app.fullScreenWindow) {
        SendMessage(app.fullScreenWindow, WM_LBUTTONDOWN, 0, 0);
        return 0;
    }
    if (runCommand(window, wParam)) return 0;
    return DefWindowProc(window, WM_COMMAND, wParam, lParam);
}

// A file dropped on the window opens as if chosen with the open command; of
// several, the first. A path too long for the system to open is not cut
// short into one that might name another file.
void onDropFiles(HWND window, HDROP drop) {
    char path[PATH_MAX];
    if (DragQueryFile(drop, 0, nullptr, 0) < sizeof path &&
        DragQueryFile(drop, 0, path, sizeof path))
        openPictureFile(window, path);
    DragFinish(drop);
}

void deletePalette(HPALETTE& palette) {
    if (palette) DeleteObject(palette);
    palette = nullptr;
}

void onDestroy() {
    deletePalette(app.stereogramPalette);
    deletePalette(app.depthPalette);
    app.depthDib.reset();
    app.textureDib.reset();
    app.stereogramDib.reset();
    forgetHistory();
    closePicture();
    PostQuitMessage(0);
}

}  // namespace

void openPictureFile(HWND window, const char* path) {
    stopAnimation();
    if (!mayPutPictureAside(window)) return;
    std::snprintf(app.fileName.data(), app.fileName.size(), "%s", path);
    const char* slash = std::strrchr(path, '/');
    std::snprintf(app.fileTitle.data(), app.fileTitle.size(), "%s", slash ? slash + 1 : path);
    openChosenPicture();
}

LRESULT mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: return onCreate(window, reinterpret_cast<const CREATESTRUCT*>(lParam));
        case WM_SIZE: onSize(LOWORD(lParam), HIWORD(lParam)); return 0;
        case WM_COMMAND: return onCommand(window, wParam, lParam);
        case WM_PAINT: onPaint(window); return 0;
        case WM_DROPFILES: onDropFiles(window, reinterpret_cast<HDROP>(wParam)); return 0;
        case WM_LBUTTONDOWN:
            clickToolStrip(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), false);
            return 0;
        case WM_LBUTTONDBLCLK:
            clickToolStrip(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), true);
            return 0;
        case WM_RBUTTONDOWN:
            rightClickToolStrip(window, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_CLOSE: onClose(window); return 0;
        case WM_QUERYENDSESSION: return mayPutPictureAside(window);
        case WM_DESTROY: onDestroy(); return 0;
        default: return DefWindowProc(window, message, wParam, lParam);
    }
}
