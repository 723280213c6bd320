// Commands of the main window that run a dialog or a chooser of their own
// (each defined in the file of its dialog).
#pragma once

#include "platform/types.h"

// The settings file editor (Dconf), settings/dconf_dialog.cpp.
void runDconfDialog(HWND mainWindow);
// The palette animation dialog and the start or stop it asks for,
// animation/palette_animation.cpp.
void runPaletteAnimationCommand(HWND mainWindow);
// The one file-dialog record the three choosers share, set up when the main
// window is created, and the file choosers of the picture files
// (app/file_dialogs.cpp); a chooser is true when a name was chosen (into
// app.fileName).
void setUpFileDialog(HWND mainWindow);
bool chooseFileToOpen(HWND mainWindow);
bool chooseBmpFileToSave(HWND mainWindow);
bool chooseWmfFileToSave(HWND mainWindow);
