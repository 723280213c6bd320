// The file choosers of the picture files (open, save BMP, save WMF).
#include "app/dialog_commands.h"

bool chooseFileToOpen(HWND) { return false; }
bool chooseBmpFileToSave(HWND) { return false; }
bool chooseWmfFileToSave(HWND) { return false; }
