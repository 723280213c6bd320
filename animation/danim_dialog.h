// The palette animation dialog Danim: the speed bar and the choice between
// starting and stopping, handed back in app.generation.dialogOutcome (0
// start, 1 stop).
#pragma once

#include "platform/types.h"

BOOL danimDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
