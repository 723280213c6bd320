// Stage one for pens wider than a pixel: the band along each segment of a
// path, the caps at the two ends of an open path and the joins where its
// segments meet. Everything is in device pixels, centred on pixel centres.
#pragma once

#include <vector>

#include "platform/gdi/raster/coverage.h"

namespace gdi::raster {

enum class EndCap { Round, Square, Flat };
enum class Join { Round, Bevel, Miter };

struct WidePen {
    int width;  // more than one pixel
    EndCap cap;
    Join join;
};

// A miter longer than this many pen widths (measured from the inner corner
// to the outer one) is cut to a bevel.
constexpr double kMiterLimit = 10;

// How many pixels from its points a stroke of pen can reach.
int strokeReach(const WidePen& pen);

// The pixels of the path through points (closed: back to the first point
// too, and joined there instead of capped). Round ends are dots of the pen's
// diameter, square ends go on half the width past the end point and flat
// ends stop at it; a path of one point is one cap seen end-on.
void addWidePath(const std::vector<POINT>& points, bool closed, const WidePen& pen, Coverage& out);

}  // namespace gdi::raster
