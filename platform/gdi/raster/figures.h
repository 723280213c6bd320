// Stage one for the other figures: boxes with round corners (rectangles,
// ellipses, rounded rectangles), thin lines and the dots of wide pens.
// Everything is in device pixels.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/gdi/raster/coverage.h"
#include "platform/gdi/raster/polygon.h"

namespace gdi::raster {

// The pixels of box (right and bottom exclusive) with its corners cut by
// quarter ellipses of radii rx, ry (0 for square corners, half the box for
// an ellipse). Mirror-symmetric about both centre lines of the box.
void addRoundedBox(const RECT& box, double rx, double ry, Coverage& out);

// A closed figure's outline and inside: the pen takes the outer penWidth
// pixels of the figure (and always every pixel of it next to the outside,
// so a thin outline has no gaps); the fill takes the rest.
struct FigureCoverage {
    Coverage pen;
    Coverage fill;
};
// Both coverages lie within clip.
FigureCoverage roundedBoxFigure(const RECT& box, double rx, double ry, int penWidth,
                                const RECT& clip);

// The pixels of a one-pixel line from a towards b, b itself left out, are
// numbered from 0 at a; visit gets the number and place of each that lies
// within bounds, in order. Returns how many pixels the whole line has. The
// work is bounded by the part within bounds, however long the line.
std::int64_t thinLinePixels(POINT a, POINT b, const RECT& bounds,
                            const std::function<void(std::int64_t, int, int)>& visit);

// A round dot of diameter width centred on pixel p.
void addDot(POINT p, int width, Coverage& out);

}  // namespace gdi::raster
