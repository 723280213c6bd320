// The progress of a generation, shown in the title of the picture window's
// parent (the main window).
#pragma once

#include <string>

#include "platform/types.h"

std::string progressTitle(int percent);

// After rowsDone of height (> 0) rows: the title shows the percentage done
// whenever it is a multiple of 5, so it changes in steps and not every row.
void showProgress(HWND pictureWindow, int rowsDone, int height);

// Gives the main window its own title back.
void endProgress(HWND pictureWindow);
