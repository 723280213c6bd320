// Commands of the main window whose dialogs and choosers are still to be
// built. They are wired to the menu already and do nothing until then.
#pragma once

#include "platform/types.h"

// The settings file editor (Dconf).
void runDconfDialog(HWND mainWindow);
// The palette animation dialog and the start or stop it asks for.
void runPaletteAnimationCommand(HWND mainWindow);
// The file choosers of the picture files; true when a name was chosen (into
// app.fileName). They choose nothing yet.
bool chooseFileToOpen(HWND mainWindow);
bool chooseBmpFileToSave(HWND mainWindow);
bool chooseWmfFileToSave(HWND mainWindow);
