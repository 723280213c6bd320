#include "platform/gdi/raster/figures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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
        rx_ = std::clamp(rx, 0.0, (box.right - box.left) / 2.0);
        ry_ = std::clamp(ry, 0.0, (box.bottom - box.top) / 2.0);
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
    RoundedBox inner(
        {box.left + penWidth, box.top + penWidth, box.right - penWidth, box.bottom - penWidth},
        rx - penWidth, ry - penWidth);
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

void thinLinePixels(POINT a, POINT b, const std::function<void(int, int)>& visit) {
    long dx = std::labs(long{b.x} - a.x), dy = -std::labs(long{b.y} - a.y);
    int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    long err = dx + dy;
    int x = a.x, y = a.y;
    while (x != b.x || y != b.y) {
        visit(x, y);
        long e2 = 2 * err;
        if (e2 >= dy) err += dy, x += sx;
        if (e2 <= dx) err += dx, y += sy;
    }
}

void addDot(POINT p, int width, Coverage& out) {
    double r = width / 2.0, cx = p.x + 0.5, cy = p.y + 0.5;
    int y0 = static_cast<int>(std::floor(cy - r)), y1 = static_cast<int>(std::ceil(cy + r));
    for (int y = y0; y <= y1; ++y) {
        double dy = y + 0.5 - cy;
        if (std::abs(dy) > r) continue;
        double half = std::sqrt(r * r - dy * dy);
        addCentresClosed(out, y, cx - half, cx + half);
    }
}

std::vector<POINT> arcPoints(const RECT& box, POINT start, POINT end) {
    double cx = (box.left + box.right - 1) / 2.0, cy = (box.top + box.bottom - 1) / 2.0;
    double rx = std::max(0.0, (box.right - box.left - 1) / 2.0);
    double ry = std::max(0.0, (box.bottom - box.top - 1) / 2.0);
    // Angles measured counter-clockwise on screen, that is with y upward.
    double a0 = std::atan2(cy - start.y, start.x - cx);
    double a1 = std::atan2(cy - end.y, end.x - cx);
    double sweep = a1 - a0;
    if (sweep <= 0) sweep += 2 * std::numbers::pi;
    int steps = std::max(8, static_cast<int>(std::ceil(sweep * std::max(rx, ry) / 2)));
    std::vector<POINT> points;
    for (int i = 0; i <= steps; ++i) {
        double a = a0 + sweep * i / steps;
        POINT p{static_cast<LONG>(std::lround(cx + rx * std::cos(a))),
                static_cast<LONG>(std::lround(cy - ry * std::sin(a)))};
        if (points.empty() || p.x != points.back().x || p.y != points.back().y) {
            points.push_back(p);
        }
    }
    return points;
}

}  // namespace gdi::raster
