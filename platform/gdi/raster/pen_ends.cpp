#include "platform/gdi/raster/pen_ends.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/raster/figures.h"
#include "platform/gdi/raster/polygon.h"

namespace gdi::raster {
namespace {

bool samePoint(POINT a, POINT b) {
    return a.x == b.x && a.y == b.y;
}

PointF centreOf(POINT p) {
    return {p.x + 0.5, p.y + 0.5};
}

// One straight piece of the path, from pixel centre to pixel centre.
struct Segment {
    PointF from;
    PointF to;
    double ux, uy;  // the unit direction
    double nx, ny;  // across the direction, half the pen's width long
};

Segment segmentOf(POINT a, POINT b, int width) {
    double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    return {centreOf(a),
            centreOf(b),
            dx / length,
            dy / length,
            -dy / length * width / 2,
            dx / length * width / 2};
}

// Repeated points make segments without a direction; a closed path's last
// point repeating its first is one of them.
std::vector<POINT> withoutRepeats(const std::vector<POINT>& points, bool closed) {
    std::vector<POINT> path;
    for (POINT p : points) {
        if (path.empty() || !samePoint(p, path.back())) path.push_back(p);
    }
    while (closed && path.size() > 1 && samePoint(path.back(), path.front())) path.pop_back();
    return path;
}

// Filled within the outline's own box, so that a small piece costs only
// the rows it lies on.
void addConvex(const Outline& outline, Coverage& out) {
    auto [left, right] = std::minmax_element(outline.begin(), outline.end(),
                                             [](PointF a, PointF b) { return a.x < b.x; });
    auto [top, bottom] = std::minmax_element(outline.begin(), outline.end(),
                                             [](PointF a, PointF b) { return a.y < b.y; });
    const RECT& b = out.bounds();
    RECT box{std::max<LONG>(b.left, static_cast<LONG>(std::floor(left->x)) - 1),
             std::max<LONG>(b.top, static_cast<LONG>(std::floor(top->y)) - 1),
             std::min<LONG>(b.right, static_cast<LONG>(std::ceil(right->x)) + 1),
             std::min<LONG>(b.bottom, static_cast<LONG>(std::ceil(bottom->y)) + 1)};
    Coverage piece(box);
    fillOutlines({outline}, false, piece);
    for (int y = piece.bounds().top; y < piece.bounds().bottom; ++y) {
        for (Span s : piece.row(y)) out.add(y, s.x0, s.x1);
    }
}

// The band along the segment, lengthened by `before` and `after` pixels
// past its ends.
void addBand(const Segment& s, double before, double after, Coverage& out) {
    PointF a{s.from.x - s.ux * before, s.from.y - s.uy * before};
    PointF b{s.to.x + s.ux * after, s.to.y + s.uy * after};
    addConvex({{a.x + s.nx, a.y + s.ny},
               {b.x + s.nx, b.y + s.ny},
               {b.x - s.nx, b.y - s.ny},
               {a.x - s.nx, a.y - s.ny}},
              out);
}

// What the corner at vertex adds to the two bands: a round join is a dot;
// bevel and miter fill the notch the bands leave on the outer side of the
// turn, with a straight cut or up to the point where the bands' outer
// edges meet.
void addJoin(const Segment& in, const Segment& next, POINT vertex, const WidePen& pen,
             Coverage& out) {
    if (pen.join == Join::Round) {
        addDot(vertex, pen.width, out);
        return;
    }
    double turn = in.ux * next.uy - in.uy * next.ux;
    if (turn == 0) return;  // straight on or straight back: no notch
    double outer = turn > 0 ? -1 : 1;
    double cosine = in.ux * next.ux + in.uy * next.uy;
    PointF v = next.from;
    PointF a{v.x + outer * in.nx, v.y + outer * in.ny};
    PointF b{v.x + outer * next.nx, v.y + outer * next.ny};
    // The miter's length over the width is 1 / cos(turn / 2).
    bool withinLimit = (1 + cosine) / 2 * kMiterLimit * kMiterLimit >= 1;
    if (pen.join == Join::Miter && withinLimit) {
        PointF tip{v.x + outer * (in.nx + next.nx) / (1 + cosine),
                   v.y + outer * (in.ny + next.ny) / (1 + cosine)};
        addConvex({v, a, tip, b}, out);
    } else {
        addConvex({v, a, b}, out);
    }
}

// A path that stays on one point: the cap seen from along the line, taken
// as running across the page.
void addLonePoint(POINT p, const WidePen& pen, Coverage& out) {
    double half = pen.width / 2.0;
    switch (pen.cap) {
        case EndCap::Round: addDot(p, pen.width, out); break;
        case EndCap::Square:
            addBand({centreOf(p), centreOf(p), 1, 0, 0, half}, half, half, out);
            break;
        case EndCap::Flat: break;
    }
}

}  // namespace

int strokeReach(const WidePen& pen) {
    // A miter's point lies up to half the limit's length in widths from its
    // corner.
    if (pen.join == Join::Miter) return static_cast<int>(std::ceil(pen.width * kMiterLimit / 2));
    return pen.width;
}

void addWidePath(const std::vector<POINT>& points, bool closed, const WidePen& pen, Coverage& out) {
    std::vector<POINT> path = withoutRepeats(points, closed);
    if (path.empty()) return;
    if (path.size() == 1) {
        addLonePoint(path[0], pen, out);
        return;
    }
    std::size_t count = closed ? path.size() : path.size() - 1;
    std::vector<Segment> segments;
    for (std::size_t i = 0; i < count; ++i) {
        segments.push_back(segmentOf(path[i], path[(i + 1) % path.size()], pen.width));
    }
    double capLength = pen.cap == EndCap::Square && !closed ? pen.width / 2.0 : 0;
    for (std::size_t i = 0; i < count; ++i) {
        addBand(segments[i], i == 0 ? capLength : 0, i + 1 == count ? capLength : 0, out);
    }
    for (std::size_t i = closed ? 0 : 1; i < count; ++i) {
        addJoin(segments[(i + count - 1) % count], segments[i], path[i], pen, out);
    }
    if (!closed && pen.cap == EndCap::Round) {
        addDot(path.front(), pen.width, out);
        addDot(path.back(), pen.width, out);
    }
}

}  // namespace gdi::raster
