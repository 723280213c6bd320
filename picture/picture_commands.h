// The picture window's commands that belong to the files, the editor, the
// generators and the palette animation. Each is called with the picture
// window; the ones whose dialogs and operations are not written yet do
// nothing.
#pragma once

#include "platform/types.h"

// picture_files.cpp
void openPicture(HWND pictureWindow);
void savePictureBmp(HWND pictureWindow);
void savePictureWmf(HWND pictureWindow);
void savePicturePng(HWND pictureWindow);
void savePictureGif(HWND pictureWindow);

// edit_operations.cpp
void undoLastShape(HWND pictureWindow);
void undoPictureChange(HWND pictureWindow);
void redoPictureChange(HWND pictureWindow);

// text_tool.cpp
void chooseTextFont(HWND pictureWindow);

// create_commands.cpp
void createFilterStereogram(HWND pictureWindow);
void createTextureStereogram(HWND pictureWindow);

// animation_step.cpp
void stepPaletteAnimation(HWND pictureWindow);
