// Stage one for elliptic arcs (Arc, Chord, Pie): the points of the arc as a
// path, cut down to the stretches that can reach the bounds being drawn in,
// so that an arc a thousand million pixels round costs what its part in the
// bitmap costs.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace gdi::raster {

// A path of device points. A shortcut is an edge (from points[edge] to the
// next point) that stands for a stretch of the figure lying wholly outside
// the bounds the path was made for: filling the path comes out within those
// bounds as it would with the whole stretch, the shortcut is not stroked,
// and pixels is how many pixels a one-pixel pen draws along the stretch, so
// that a dashed pen keeps its phase after it.
struct Path {
    struct Shortcut {
        std::size_t edge;
        std::int64_t pixels;
    };
    std::vector<POINT> points;
    std::vector<Shortcut> shortcuts;  // in the order of their edges
};

// How many points of an arc's stretches outside the bounds are visited one
// by one to count their pixels for a dashed pen.
constexpr std::int64_t kCountedArcPoints = 1 << 16;

// What an arc is stroked with, as far as cutting it down goes.
struct ArcPen {
    // How far from the line between two points the pen's pixels can lie.
    double reach;
    // Every pixel whose centre lies this close to a point's is the pen's; 0
    // for a one-pixel pen.
    double cover;
    // Whether the pixels along stretches left out are counted.
    bool dashed;
};

// Points on the ellipse through the pixel centres of box's outermost pixels,
// counter-clockwise on screen from the ray towards start to the ray towards
// end (the whole ellipse when they lie on one ray), as stroked within bounds
// by pen. Every stretch out of the pen's reach of bounds is a shortcut. The
// pixels of shortcuts are counted exactly when dashed, as long as the
// stretches counted hold kCountedArcPoints points in all; past that, a
// stretch counts as the straight line between its ends. A stretch of which
// every point alone makes the pen cover all of bounds is one edge: the
// stroke then hides whatever a fill would show within bounds.
Path arcPath(const RECT& box, POINT start, POINT end, const RECT& bounds, const ArcPen& pen);

}  // namespace gdi::raster
