// Solids: shapes whose depth rises from edgeLevel at the outline to
// centerLevel at the centre, drawn as one nested filled shape per level, each
// over the previous one, on the screen and into lastShapePicture.
#pragma once

#include "platform/types.h"
#include "program/app_state.h"

// The pen and brush selected into the screen context and into
// lastShapePicture while a shape is drawn. Every level of a solid replaces
// them with a fresh pen and brush of its own colour and deletes the ones it
// replaced; the caller deletes whichever are left at the end.
struct ShapeObjects {
    HGDIOBJ pen;
    HGDIOBJ brush;
};

// A rectangle solid (ToolEllipse, ToolRectangle, ToolHorizontalRidge,
// ToolVerticalRidge) in the ordered logical rectangle (x0, y0)-(x1, y1), with
// the present profile, levels and ring width.
void renderShape(HDC screen, ShapeObjects& objects, Tool tool, int x0, int y0, int x1, int y1);

// A polygon solid of count vertices (at most kMaxVertices), shrunk level by
// level toward the centre of its bounding box. Sets lastVertexCount and
// lastBounds (the bounding box) of the most recent shape.
void renderShape(HDC screen, ShapeObjects& objects, const LogicalPoint* vertices, int count);
