// The one file-dialog record the three choosers of the picture files share,
// set up when the main window is created, and the choosers themselves; a
// chooser is true when a name was chosen (into app.fileName).
#pragma once

#include "platform/types.h"

void setUpFileDialog(HWND mainWindow);
bool chooseFileToOpen(HWND mainWindow);
bool chooseBmpFileToSave(HWND mainWindow);
bool chooseWmfFileToSave(HWND mainWindow);
