// Commands of the main window that run a dialog or a chooser of their own
// (each defined in the file of its dialog).
#pragma once

#include "platform/types.h"

// The settings file editor (Dconf), settings/dconf_dialog.cpp.
void runDconfDialog(HWND mainWindow);
// The palette animation dialog and the start or stop it asks for,
// animation/palette_animation.cpp.
void runPaletteAnimationCommand(HWND mainWindow);
// The file choosers of the picture files, app/file_dialogs.cpp; true when a
// name was chosen (into app.fileName).
bool chooseFileToOpen(HWND mainWindow);
bool chooseBmpFileToSave(HWND mainWindow);
bool chooseWmfFileToSave(HWND mainWindow);
