/*
 * Shows each failure as one exclamation box, modal to the owner passed in.
 */
#include "program/failure_messages.h"

#include "platform/user.h"

void reportCannotOpen(HWND owner, const std::string& path) {
    MessageBox(owner, "ファイルがオープンできません。", path.c_str(), MB_ICONEXCLAMATION);
}

void reportUnusablePalette(HWND owner, const std::string& settingsPath) {
    MessageBox(owner, "パレットの設定が正しくありません。", settingsPath.c_str(),
               MB_ICONEXCLAMATION);
}

void reportNoPaletteAndQuit(HWND owner) {
    MessageBox(owner, "パレットができませんでした。", "PAL2", MB_ICONEXCLAMATION);
    // Comes after the box is answered; the message loop ends once it retrieves this WM_QUIT.
    PostQuitMessage(0);
}
