// What the program tells the user when a file or a palette fails it. The
// engine and the settings file only return their failures; the windows and
// dialogs that called them show these, owned by their own window.
#pragma once

#include <string>

#include "platform/types.h"

// "ファイルがオープンできません。" with the path as caption: the file could
// not be opened, read or written (a settings file, a picture saved or a
// scratch file).
void reportCannotOpen(HWND owner, const std::string& path);

// "パレットの設定が正しくありません。" with the settings path as caption: the
// file opened, so its own message would mislead; the palette record chosen
// is missing or outside the palette limits.
void reportUnusablePalette(HWND owner, const std::string& settingsPath);

// "パレットができませんでした。" (caption "PAL2"); the program cannot show
// its pictures without a palette, so it is asked to quit.
void reportNoPaletteAndQuit(HWND owner);
