// What the drag loop does in particular when it moves, resizes or repeats
// the most recent shape; undo is the picture-window command undoLastShape
// (picture_commands.h).
#pragma once

#include "platform/types.h"
#include "program/app_state.h"

// Move and resize start from the outline of the most recent shape at its
// present place, drawn on `screen` with its current raster operation.
void startMoveOrResize(HDC screen);

// Move and resize end by going back to drawing (EditNone) and having the
// main window repaint the tool strip, which then shows the moved shape's
// tool.
void endMoveOrResize(HWND pictureWindow);

// Places the copy of a repeat beside the most recent shape, in mode's
// direction, touching it: lastBounds (or, when the current tool draws
// polygons, lastVertices) shift by the shape's own width or height.
void repeatLastShape(EditMode mode);
