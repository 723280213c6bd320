// Stage one of the rasterizer for polygons: edges, and the pixels whose
// centres they enclose. Vertices are in pixel-corner coordinates, so the
// polygon (0,0) (4,0) (4,3) (0,3) covers pixels x 0..3, y 0..2: right and
// bottom edges are exclusive.
#pragma once

#include <vector>

#include "platform/gdi/raster/coverage.h"

namespace gdi::raster {

struct PointF {
    double x;
    double y;
};
using Outline = std::vector<PointF>;  // closed implicitly

// Adds the enclosed pixels of all outlines together, by the even-odd rule
// (ALTERNATE) or the non-zero rule (WINDING). Scanline conversion with an
// active edge list.
void fillOutlines(const std::vector<Outline>& outlines, bool winding, Coverage& out);
// The same result, found pixel by pixel; slow, kept to test the above.
void fillOutlinesReference(const std::vector<Outline>& outlines, bool winding, Coverage& out);

}  // namespace gdi::raster
