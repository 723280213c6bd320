// The drag loop: the modal mouse loop inside the picture window's
// WM_LBUTTONDOWN in which every shape is drawn, and in which the most recent
// shape is moved, resized and repeated.
#pragma once

#include <array>
#include <cstdint>

#include "platform/types.h"
#include "program/app_state.h"

// Runs one whole drag from a press at client pixel (x, y) (the main window's
// synthetic press carries (0, 0)) and returns when it has ended: the shape is
// drawn on the screen and into lastShapePicture, and the most recent shape
// describes it. Only the picture window's mouse messages are taken meanwhile;
// everything else stays queued. Does nothing in the stereogram view.
void runDragLoop(HWND pictureWindow, std::int16_t x, std::int16_t y);

// Whether runDragLoop is running now.
bool dragRunning();
// While a drag runs: the recording a release at the latest pointer position
// would add to lastShapePicture, made by the code the release runs; nothing
// of the drag or of the most recent shape changes. Null between drags and
// while the release would not end the shape (a polygon's next vertex, text,
// a freehand stroke).
HMETAFILE shapeIfReleasedNow();

// The most recent shape displaced by a pointer gone from p0 to p1.
struct DisplacedShape {
    LogicalRect bounds;
    std::array<LogicalPoint, kMaxVertices> vertices;
};
// EditMove follows the pointer with the whole shape; every other mode keeps
// the top-left corner of lastBounds and lets the bottom-right corner follow,
// scaling the polygon vertices with it (or translating them, when the bounds
// have no width or no height).
DisplacedShape displaceShape(LogicalPoint p0, LogicalPoint p1, EditMode mode);

// Draws the outline of a shape of lastKind's form: an ellipse, a line, a
// polygon of lastVertexCount vertices or a rectangle.
void drawShapeOutline(HDC dc, const DisplacedShape& shape);
