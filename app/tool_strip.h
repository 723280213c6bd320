// The tool strip: the band of 32 x 2 cells the main window draws along the top
// of its client area. The main window owns it: it calls these from its
// WM_PAINT and mouse messages; the cell sizes come from its WM_SIZE
// (app.stripCellWidth, app.stripCellHeight).
#pragma once

#include "platform/types.h"

// Paints tools, preview, colour cells and arrows into `dc`, the main window's
// paint context (between BeginPaint and EndPaint).
void paintToolStrip(HWND mainWindow, HDC dc);

// WM_LBUTTONDOWN (doubleClick false) and WM_LBUTTONDBLCLK (true) at client
// pixel (x, y). A double click arrives after its first click has acted.
void clickToolStrip(HWND mainWindow, int x, int y, bool doubleClick);

// WM_RBUTTONDOWN at client pixel (x, y). Other windows send the main window a
// right click at (0, 0) to have the strip repainted.
void rightClickToolStrip(HWND mainWindow, int x, int y);
