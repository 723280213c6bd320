// The program's entry: registers the window classes, creates the main window
// and runs the message loop until it is destroyed.
#pragma once

#include "platform/types.h"

// Returns the exit code that ended the message loop. A command line that is
// not empty is the path of a picture to open once the window is up.
int WinMain(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int showCommand);
