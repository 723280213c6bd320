// Placing a dialog over its parent window.
#pragma once

#include "platform/types.h"

// The top-left corner, in screen pixels, of a dialog whose window rectangle
// is `dialog` when it is centred over `parent`'s window rectangle: halves
// truncated toward zero, then x moved 4 to the right with its bits 2 and 4
// cleared (x & ~6).
POINT centeredDialogOrigin(const RECT& dialog, const RECT& parent);

// Moves the dialog there, keeping its size, without repainting.
void centerDialog(HWND dialog);
