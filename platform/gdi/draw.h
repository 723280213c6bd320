// Painting covered pixels with the context's pen and brush; shared by the
// drawing calls, text and bitmaps.
#pragma once

#include <vector>

#include "platform/gdi/dc.h"
#include "platform/gdi/raster/coverage.h"

namespace gdi {

// Device pixels of the pen: widths 0 and 1 are one pixel; wider pens follow
// the horizontal scale of the mapping.
int devicePenWidth(const Dc& dc, const Pen& pen);

}  // namespace gdi
