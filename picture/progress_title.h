// The progress of a generation, shown in the title of the picture window's
// parent (the main window).
#pragma once

#include <string>

#include "engine/progress.h"
#include "platform/types.h"

std::string progressTitle(int percent);

// After rowsDone of height rows the title shows the percentage done whenever
// it is a multiple of 5, so it changes in steps and not every row; once the
// rows are made the main window gets its own title back.
GenerationProgress progressInTitle(HWND pictureWindow);
