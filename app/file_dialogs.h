// The one file-dialog record the three choosers of the picture files share,
// set up when the main window is created, and the choosers themselves; a
// chooser is true when a name was chosen (into app.fileName).
#pragma once

#include <optional>

#include "platform/types.h"
#include "resources/command_ids.h"

void setUpFileDialog(HWND mainWindow);
bool chooseFileToOpen(HWND mainWindow);
// The save-BMP chooser; in the stereogram view it also offers PNG, and GIF
// when the stereogram was animated. The picture-window command that saves
// in the format the chosen name ends in (BMP for any other), or nothing.
std::optional<PictureCommand> chooseBmpFileToSave(HWND mainWindow, bool animated);
bool chooseWmfFileToSave(HWND mainWindow);
