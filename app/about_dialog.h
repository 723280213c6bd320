// The version dialog "Dabout" (command CmdAbout).
#pragma once

#include "platform/types.h"

BOOL aboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
