#include "platform/gdi/raster/arc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace gdi::raster {
namespace {

constexpr double kQuarterTurn = std::numbers::pi / 2;

struct BoxF {
    double left, top, right, bottom;
    void include(double x, double y) {
        left = std::min(left, x), top = std::min(top, y);
        right = std::max(right, x), bottom = std::max(bottom, y);
    }
};

// The arc as steps + 1 points at equal angles from the start ray, each the
// ellipse's point rounded to the nearest pixel.
class ArcSteps {
  public:
    ArcSteps(const RECT& box, POINT start, POINT end)
        : cx_((double(box.left) + box.right - 1) / 2.0),
          cy_((double(box.top) + box.bottom - 1) / 2.0),
          rx_(std::max(0.0, (double(box.right) - box.left - 1) / 2.0)),
          ry_(std::max(0.0, (double(box.bottom) - box.top - 1) / 2.0)) {
        // Angles measured counter-clockwise on screen, that is with y upward.
        a0_ = std::atan2(cy_ - start.y, start.x - cx_);
        double a1 = std::atan2(cy_ - end.y, end.x - cx_);
        sweep_ = a1 - a0_;
        if (sweep_ <= 0) sweep_ += 2 * std::numbers::pi;
        steps_ = std::max<std::int64_t>(
            8, static_cast<std::int64_t>(std::ceil(sweep_ * std::max(rx_, ry_) / 2)));
    }

    std::int64_t steps() const { return steps_; }
    POINT point(std::int64_t i) const {
        double a = angle(i);
        return {static_cast<LONG>(std::lround(cx_ + rx_ * std::cos(a))),
                static_cast<LONG>(std::lround(cy_ - ry_ * std::sin(a)))};
    }

    // The box of the ellipse between points i and j: both ends and the
    // ellipse's extreme points at the quarter turns in between.
    BoxF boxBetween(std::int64_t i, std::int64_t j) const {
        double t0 = angle(i), t1 = angle(j);
        BoxF box{x(t0), y(t0), x(t0), y(t0)};
        box.include(x(t1), y(t1));
        // Quarter turns a hair beyond the ends are taken in too: a box a
        // little too large only costs a few more points.
        constexpr double kSlack = 1e-9;
        for (double k = std::ceil(t0 / kQuarterTurn - kSlack); k * kQuarterTurn <= t1 + kSlack;
             ++k) {
            double at = k * kQuarterTurn;
            box.include(x(at), y(at));
        }
        return box;
    }

  private:
    double angle(std::int64_t i) const { return a0_ + sweep_ * i / steps_; }
    double x(double a) const { return cx_ + rx_ * std::cos(a); }
    double y(double a) const { return cy_ - ry_ * std::sin(a); }

    double cx_, cy_, rx_, ry_;
    double a0_ = 0, sweep_ = 0;
    std::int64_t steps_ = 0;
};

std::int64_t pixelsBetween(POINT a, POINT b) {
    return std::max(std::llabs(std::int64_t{b.x} - a.x), std::llabs(std::int64_t{b.y} - a.y));
}

// How close a point of the box comes to bounds.
double nearestApart(const BoxF& box, const RECT& bounds) {
    double dx = std::max({0.0, bounds.left - box.right, box.left - bounds.right});
    double dy = std::max({0.0, bounds.top - box.bottom, box.top - bounds.bottom});
    return std::hypot(dx, dy);
}

// How far a point of the box lies from the farthest pixel centre of bounds
// at most.
double farthestApart(const BoxF& box, const RECT& bounds) {
    double dx = std::max(bounds.right - 0.5 - box.left, box.right - (bounds.left + 0.5));
    double dy = std::max(bounds.bottom - 0.5 - box.top, box.bottom - (bounds.top + 0.5));
    return std::hypot(dx, dy);
}

// Builds the path by halving the run of points until each part is a
// shortcut, covers the bounds, or reaches the bounds and is short.
class ArcPathBuilder {
  public:
    ArcPathBuilder(const ArcSteps& arc, const RECT& bounds, const ArcPen& pen)
        : arc_(arc), bounds_(bounds), pen_(pen), countBudget_(pen.dashed ? kCountedArcPoints : 0) {}

    Path build() {
        path_.points.push_back(arc_.point(0));
        walk(0, arc_.steps());
        return std::move(path_);
    }

  private:
    void walk(std::int64_t i, std::int64_t j) {
        BoxF box = arc_.boxBetween(i, j);
        if (!reaches(box)) {
            addShortcut(i, j);
        } else if (covers(box)) {
            addPoint(arc_.point(j));
        } else if (j - i <= 8) {
            for (std::int64_t k = i + 1; k <= j; ++k) addPoint(arc_.point(k));
        } else {
            std::int64_t middle = i + (j - i) / 2;
            walk(i, middle);
            walk(middle, j);
        }
    }

    // The points lie within half a pixel of the ellipse, and the pen is
    // centred on a pixel's centre, half a pixel from its corner; with half a
    // pixel to spare, a pixel and a half either way.
    static constexpr double kRounding = 1.5;

    bool reaches(const BoxF& box) const {
        return nearestApart(box, bounds_) <= pen_.reach + kRounding;
    }

    bool covers(const BoxF& box) const {
        return farthestApart(box, bounds_) + kRounding * std::numbers::sqrt2 <= pen_.cover;
    }

    // Consecutive points are never the same.
    void addPoint(POINT p) {
        POINT last = path_.points.back();
        if (p.x != last.x || p.y != last.y) path_.points.push_back(p);
    }

    void addShortcut(std::int64_t i, std::int64_t j) {
        POINT end = arc_.point(j);
        path_.shortcuts.push_back({path_.points.size() - 1, pixelsAlong(i, j, end)});
        path_.points.push_back(end);
    }

    // The pixels a one-pixel pen draws from point i to point j.
    std::int64_t pixelsAlong(std::int64_t i, std::int64_t j, POINT end) {
        POINT p = arc_.point(i);
        if (j - i > countBudget_) return pixelsBetween(p, end);
        countBudget_ -= j - i;
        std::int64_t pixels = 0;
        for (std::int64_t k = i + 1; k <= j; ++k) {
            POINT q = arc_.point(k);
            pixels += pixelsBetween(p, q);
            p = q;
        }
        return pixels;
    }

    const ArcSteps& arc_;
    const RECT& bounds_;
    const ArcPen& pen_;
    std::int64_t countBudget_;
    Path path_;
};

}  // namespace

Path arcPath(const RECT& box, POINT start, POINT end, const RECT& bounds, const ArcPen& pen) {
    ArcSteps arc(box, start, end);
    return ArcPathBuilder(arc, bounds, pen).build();
}

}  // namespace gdi::raster
