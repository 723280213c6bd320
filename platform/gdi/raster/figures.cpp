#include "platform/gdi/raster/figures.h"

#include <algorithm>
#include <cmath>

namespace gdi::raster {
namespace {

// The pixels whose centres lie in [x0, x1], clipped to [lo, hi); empty
// (x0 >= x1) when there are none.
Span centresClosed(double x0, double x1, int lo, int hi) {
    double a = std::clamp(std::ceil(x0 - 0.5), double(lo), double(hi));
    double b = std::clamp(std::floor(x1 - 0.5) + 1, double(lo), double(hi));
    return {static_cast<int>(a), static_cast<int>(b)};
}

void addCentresClosed(Coverage& out, int y, double x0, double x1) {
    Span s = centresClosed(x0, x1, out.bounds().left, out.bounds().right);
    out.add(y, s.x0, s.x1);
}

// How far a quarter ellipse of radii (rx, ry) reaches into a row whose
// centre is dy from the ellipse's centre line; 0 at the centre line.
double cornerIndent(double rx, double ry, double dy) {
    if (rx <= 0 || ry <= 0 || dy <= 0) return 0;
    double t = std::min(1.0, dy / ry);
    return rx - rx * std::sqrt(1 - t * t);
}

// A box (right and bottom exclusive) with its corners cut by quarter
// ellipses. Being convex, it covers one run of pixels in each row.
class RoundedBox {
  public:
    RoundedBox(const RECT& box, double rx, double ry) : box_(box) {
        if (empty()) return;
        rx_ = std::clamp(rx, 0.0, (double(box.right) - box.left) / 2.0);
        ry_ = std::clamp(ry, 0.0, (double(box.bottom) - box.top) / 2.0);
    }
    bool empty() const { return box_.right <= box_.left || box_.bottom <= box_.top; }
    int top() const { return box_.top; }
    int bottom() const { return box_.bottom; }

    // The run in row y, clipped to [lo, hi); empty (x0 >= x1) when none.
    Span row(int y, int lo, int hi) const {
        if (empty() || y < box_.top || y >= box_.bottom) return {lo, lo};
        double yc = y + 0.5;
        // Distance into the corner zone from the top or bottom: the box is
        // symmetric, so both halves use the nearer edge.
        double fromEdge = std::min(yc - box_.top, box_.bottom - yc);
        if (ry_ > 0 && fromEdge > ry_) fromEdge = ry_;
        double indent = ry_ > 0 ? cornerIndent(rx_, ry_, ry_ - fromEdge) : 0;
        return centresClosed(box_.left + indent, box_.right - indent, lo, hi);
    }

  private:
    RECT box_;
    double rx_ = 0;
    double ry_ = 0;
};

// Steps [first, end) of a walk from start, step pixels at a time, that are
// within [lo, hi).
struct Steps {
    std::int64_t first;
    std::int64_t end;
};
Steps stepsInRange(std::int64_t start, int step, LONG lo, LONG hi) {
    if (step > 0) return {lo - start, hi - start};
    return {start - hi + 1, start - lo + 1};
}

// A one-pixel line in closed form: after i steps from a the major axis has
// moved i pixels and the other one minorSteps(i), just where stepping pixel
// by pixel gets to, so that drawing can start where the line enters the
// bounds.
struct ThinLine {
    ThinLine(POINT from, POINT to)
        : a(from),
          dx(std::llabs(std::int64_t{to.x} - from.x)),
          dy(std::llabs(std::int64_t{to.y} - from.y)),
          sx(from.x < to.x ? 1 : -1),
          sy(from.y < to.y ? 1 : -1) {}

    std::int64_t length() const { return std::max(dx, dy); }
    bool xMajor() const { return dx >= dy; }
    std::int64_t minorSteps(std::int64_t i) const {
        std::int64_t major = length(), minor = std::min(dx, dy);
        return static_cast<std::int64_t>((__int128{2} * minor * i + major) / (2 * major));
    }
    std::int64_t stepsX(std::int64_t i) const { return xMajor() ? i : minorSteps(i); }
    std::int64_t stepsY(std::int64_t i) const { return xMajor() ? minorSteps(i) : i; }
    POINT pixel(std::int64_t i) const {
        return {static_cast<LONG>(a.x + sx * stepsX(i)), static_cast<LONG>(a.y + sy * stepsY(i))};
    }
    // The stepping error term after i steps.
    std::int64_t errorAt(std::int64_t i) const {
        return static_cast<std::int64_t>(__int128{dx} * (1 + stepsY(i)) -
                                         __int128{dy} * (1 + stepsX(i)));
    }

    // The steps whose pixels lie within bounds: a range of the major axis
    // and, the minor axis never going back, a range found by bisection.
    Steps stepsWithin(const RECT& bounds) const {
        bool x = xMajor();
        Steps major = stepsInRange(x ? a.x : a.y, x ? sx : sy, x ? bounds.left : bounds.top,
                                   x ? bounds.right : bounds.bottom);
        Steps minor = stepsInRange(x ? a.y : a.x, x ? sy : sx, x ? bounds.top : bounds.left,
                                   x ? bounds.bottom : bounds.right);
        return {std::max({major.first, firstStepReaching(minor.first), std::int64_t{0}}),
                std::min({major.end, firstStepReaching(minor.end), length()})};
    }
    // The first step after which the minor axis has moved at least n pixels.
    std::int64_t firstStepReaching(std::int64_t n) const {
        std::int64_t lo = 0, hi = length();
        while (lo < hi) {
            std::int64_t mid = lo + (hi - lo) / 2;
            if (minorSteps(mid) >= n) {
                hi = mid;
            } else {
                lo = mid + 1;
            }
        }
        return lo;
    }

    POINT a;
    std::int64_t dx, dy;  // distances, positive
    int sx, sy;
};

// The box moved in by d on every side; empty when d is half its size or
// more, however large the numbers.
RECT inset(const RECT& box, int d) {
    auto in = [](LONG v, std::int64_t by) {
        return static_cast<LONG>(std::clamp<std::int64_t>(v + by, INT32_MIN, INT32_MAX));
    };
    return {in(box.left, d), in(box.top, d), in(box.right, -std::int64_t{d}),
            in(box.bottom, -std::int64_t{d})};
}

// The pixels in both runs; empty when either is.
Span overlap(Span a, Span b) {
    return {std::max(a.x0, b.x0), std::min(a.x1, b.x1)};
}

}  // namespace

void addRoundedBox(const RECT& box, double rx, double ry, Coverage& out) {
    RoundedBox shape(box, rx, ry);
    const RECT& b = out.bounds();
    for (int y = std::max<int>(shape.top(), b.top); y < std::min<int>(shape.bottom(), b.bottom);
         ++y) {
        Span s = shape.row(y, b.left, b.right);
        out.add(y, s.x0, s.x1);
    }
}

FigureCoverage roundedBoxFigure(const RECT& box, double rx, double ry, int penWidth,
                                const RECT& clip) {
    // Only the rows and columns the figure can reach.
    RECT reach{std::max(clip.left, box.left), std::max(clip.top, box.top),
               std::min(clip.right, box.right), std::min(clip.bottom, box.bottom)};
    FigureCoverage result{Coverage(reach), Coverage(reach)};
    const RECT& b = result.fill.bounds();
    // Runs are taken one column wider on each side, so that the test for
    // pixels next to the outside sees the figure beyond the clip.
    int lo = b.left - 1, hi = b.right + 1;
    if (penWidth <= 0) {
        addRoundedBox(box, rx, ry, result.fill);
        return result;
    }
    RoundedBox outer(box, rx, ry);
    RoundedBox inner(inset(box, penWidth), rx - penWidth, ry - penWidth);
    Span above = outer.row(b.top - 1, lo, hi), run = outer.row(b.top, lo, hi);
    for (int y = b.top; y < b.bottom; ++y) {
        Span below = outer.row(y + 1, lo, hi);
        // Inside: not at either end of the run, covered in the rows above
        // and below, and inside the inset figure.
        Span inside = overlap({run.x0 + 1, run.x1 - 1}, {b.left, b.right});
        inside = overlap(inside, overlap(above, below));
        inside = overlap(inside, inner.row(y, lo, hi));
        if (inside.x0 < inside.x1) {
            result.fill.add(y, inside.x0, inside.x1);
            result.pen.add(y, run.x0, inside.x0);
            result.pen.add(y, inside.x1, run.x1);
        } else {
            result.pen.add(y, run.x0, run.x1);
        }
        above = run;
        run = below;
    }
    return result;
}

std::int64_t thinLinePixels(POINT a, POINT b, const RECT& bounds,
                            const std::function<void(std::int64_t, int, int)>& visit) {
    ThinLine line(a, b);
    Steps within = line.stepsWithin(bounds);
    if (within.first >= within.end) return line.length();
    POINT p = line.pixel(within.first);
    int x = p.x, y = p.y;
    std::int64_t err = line.errorAt(within.first);
    for (std::int64_t i = within.first; i < within.end; ++i) {
        visit(i, x, y);
        std::int64_t e2 = 2 * err;
        if (e2 >= -line.dy) err -= line.dy, x += line.sx;
        if (e2 <= line.dx) err += line.dx, y += line.sy;
    }
    return line.length();
}

void addDot(POINT p, int width, Coverage& out) {
    double r = width / 2.0, cx = p.x + 0.5, cy = p.y + 0.5;
    const RECT& b = out.bounds();
    // Only the rows within bounds, however wide the pen.
    int y0 = static_cast<int>(std::max(std::floor(cy - r), double(b.top)));
    int y1 = static_cast<int>(std::min(std::ceil(cy + r), b.bottom - 1.0));
    for (int y = y0; y <= y1; ++y) {
        double dy = y + 0.5 - cy;
        if (std::abs(dy) > r) continue;
        double half = std::sqrt(r * r - dy * dy);
        addCentresClosed(out, y, cx - half, cx + half);
    }
}

}  // namespace gdi::raster
