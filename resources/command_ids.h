// The ids that WM_COMMAND carries between the program's windows: the main
// window's commands (its menu items and accelerator keys), and the commands
// the main window and the animation send the picture window.
#pragma once

#include <cstdint>

#include "platform/types.h"

// The main window's commands, in the order of the menu.
enum Command : WORD {
    // ファイル
    CmdNewPicture = 10,
    CmdOpenPicture = 11,
    CmdSaveBmp = 12,
    CmdSaveWmf = 13,
    CmdExit = 14,
    // The recent pictures, above 終了 while there are any: CmdRecentPicture
    // and the next kRecentFileCount - 1 ids, between two separators that
    // carry ids of their own so that they can be taken out again.
    CmdRecentPicture = 15,
    CmdRecentLineAbove = 150,
    CmdRecentLineBelow = 151,
    // 原画編集
    CmdUndo = 20,
    CmdMoveShape = 21,
    CmdResizeShape = 28,
    CmdOtherPolygon = 29,
    CmdChooseFont = 25,
    CmdDrawingSettings = 26,
    CmdUndoChange = 31,  // Ctrl+Z
    CmdRedoChange = 32,  // Ctrl+Y, Ctrl+Shift+Z
    // ｽﾃﾚｵｸﾞﾗﾑ作成
    CmdFilterStereogram = 22,
    CmdTextureStereogram = 30,
    CmdEditSettingsFile = 27,
    // 画面切替, besides the two views below
    CmdPaletteAnimation = 123,
    CmdFullScreen = 126,
    CmdLivePreview = 140,
    // ヘルプ
    CmdHelpContents = 124,
    CmdAbout = 125,
    // Ctrl+S, which has no menu item.
    CmdShowPaletteNumber = 130,
};

// The two view items of 画面切替 are commands too: the view shown is the id
// of the item that carries the check mark.
enum ViewMode : std::int16_t { ViewStereogram = 23, ViewDepthPicture = 24 };

// Every command of the main window once more, which the resources test holds
// against the menu and the accelerator table (the recent pictures come and
// go with the list).
inline constexpr WORD kMainWindowCommands[] = {CmdNewPicture,
                                               CmdOpenPicture,
                                               CmdSaveBmp,
                                               CmdSaveWmf,
                                               CmdExit,
                                               CmdUndo,
                                               CmdMoveShape,
                                               CmdResizeShape,
                                               CmdOtherPolygon,
                                               CmdChooseFont,
                                               CmdDrawingSettings,
                                               CmdUndoChange,
                                               CmdRedoChange,
                                               CmdFilterStereogram,
                                               CmdTextureStereogram,
                                               CmdEditSettingsFile,
                                               CmdPaletteAnimation,
                                               CmdFullScreen,
                                               CmdLivePreview,
                                               CmdHelpContents,
                                               CmdAbout,
                                               CmdShowPaletteNumber,
                                               ViewStereogram,
                                               ViewDepthPicture};

// The picture window's commands.
enum PictureCommand : WPARAM {
    PicNew = 200,
    PicOpen = 201,
    PicSaveBmp = 202,
    PicSaveWmf = 203,
    PicUndo = 204,
    PicChooseFont = 205,
    PicCreateFilter = 206,
    PicCreateTexture = 209,
    PicAnimateStep = 210,
    // The stereogram view's other formats, chosen by the name given to the
    // save-BMP chooser.
    PicSavePng = 211,
    PicSaveGif = 212,
    PicUndoChange = 220,
    PicRedoChange = 221,
};
