// Stage three: putting colours into pixels with a raster operation.
#pragma once

#include <cstdint>

#include "platform/gdi/canvas.h"
#include "platform/gdi/raster/coverage.h"

namespace gdi::raster {

// The binary raster operations R2_BLACK .. R2_WHITE: mode - 1 is the truth
// table of the result bit, indexed by (pen bit * 2 + destination bit).
std::uint32_t applyRop2(int mode, std::uint32_t pen, std::uint32_t destination);

// Paints every covered pixel (the coverage lies within the canvas).
void paint(Canvas& canvas, const Coverage& coverage, COLORREF color, int rop2);

}  // namespace gdi::raster
