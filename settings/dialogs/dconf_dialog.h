// The settings file editor Dconf: the palette records and the filter records
// of the settings file, one of each at a time, added, overwritten or deleted
// at once on file. Its filter half edits the generation parameters, which
// 終了 saves as the parameter line.
#pragma once

#include "platform/types.h"

BOOL dconfDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The main window's command: runs Dconf modally over it.
void runDconfDialog(HWND mainWindow);
