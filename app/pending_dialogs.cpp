// Entry points of dialogs and choosers that are still to be built. Each moves
// to its dialog's own file when that is written.
#include "app/dialog_commands.h"

void runDconfDialog(HWND) {}
void runPaletteAnimationCommand(HWND) {}
bool chooseFileToOpen(HWND) {
    return false;
}
bool chooseBmpFileToSave(HWND) {
    return false;
}
bool chooseWmfFileToSave(HWND) {
    return false;
}
