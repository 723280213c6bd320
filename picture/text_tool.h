// The text tool: the Dtxt dialog that asks for the text, and the text drawn
// stretched into the dragged area on the screen and into lastShapePicture.
#pragma once

#include "platform/types.h"

// Runs the Dtxt dialog over the picture window. app.textBuffer follows the
// edit control at every change, so whatever was typed stays however the
// dialog ends (Return, Esc or closing); at most 99 Shift-JIS bytes are kept.
void askForText(HWND pictureWindow);

// Draws app.textBuffer into the ordered logical rectangle (x0, y0)-(x1, y1)
// on `screen` and into lastShapePicture: letter height = the area's height,
// mean width per Shift-JIS byte = the area's width / the byte count, in the
// colour of edgeLevel on a transparent background. An empty text draws
// nothing. Both contexts are left with the stock system font selected.
void drawTextShape(HDC screen, int x0, int y0, int x1, int y1);
