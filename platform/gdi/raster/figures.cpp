#include "platform/gdi/raster/figures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gdi::raster {
namespace {

// The pixels whose centres lie in [x0, x1], clipped to the coverage.
void addCentresClosed(Coverage& out, int y, double x0, double x1) {
    double lo = out.bounds().left, hi = out.bounds().right;
    double a = std::clamp(std::ceil(x0 - 0.5), lo, hi);
    double b = std::clamp(std::floor(x1 - 0.5) + 1, lo, hi);
    if (a < b) out.add(y, static_cast<int>(a), static_cast<int>(b));
}

// How far a quarter ellipse of radii (rx, ry) reaches into a row whose
// centre is dy from the ellipse's centre line; 0 at the centre line.
double cornerIndent(double rx, double ry, double dy) {
    if (rx <= 0 || ry <= 0 || dy <= 0) return 0;
    double t = std::min(1.0, dy / ry);
    return rx - rx * std::sqrt(1 - t * t);
}

}  // namespace

void addRoundedBox(const RECT& box, double rx, double ry, Coverage& out) {
    if (box.right <= box.left || box.bottom <= box.top) return;
    rx = std::clamp(rx, 0.0, (box.right - box.left) / 2.0);
    ry = std::clamp(ry, 0.0, (box.bottom - box.top) / 2.0);
    int y0 = std::max<int>(box.top, out.bounds().top);
    int y1 = std::min<int>(box.bottom, out.bounds().bottom);
    for (int y = y0; y < y1; ++y) {
        double yc = y + 0.5;
        // Distance into the corner zone from the top or bottom: the box is
        // symmetric, so both halves use the nearer edge.
        double fromEdge = std::min(yc - box.top, box.bottom - yc);
        if (ry > 0 && fromEdge > ry) fromEdge = ry;
        double indent = ry > 0 ? cornerIndent(rx, ry, ry - fromEdge) : 0;
        addCentresClosed(out, y, box.left + indent, box.right - indent);
    }
}

FigureCoverage roundedBoxFigure(const RECT& box, double rx, double ry, int penWidth,
                                const RECT& clip) {
    // Only the rows and columns the figure can reach.
    RECT bounds{std::max(clip.left, box.left), std::max(clip.top, box.top),
                std::min(clip.right, box.right), std::min(clip.bottom, box.bottom)};
    // One row and column more than the bounds, so that the test for pixels
    // next to the outside sees the figure beyond the clip.
    RECT grown{bounds.left - 1, bounds.top - 1, bounds.right + 1, bounds.bottom + 1};
    Coverage outer(grown);
    addRoundedBox(box, rx, ry, outer);
    outer.normalize();
    FigureCoverage result{Coverage(bounds), Coverage(bounds)};
    if (penWidth <= 0) {
        for (int y = bounds.top; y < bounds.bottom; ++y) {
            for (Span s : outer.row(y)) result.fill.add(y, s.x0, s.x1);
        }
        return result;
    }
    RECT inset{box.left + penWidth, box.top + penWidth, box.right - penWidth,
               box.bottom - penWidth};
    Coverage inner(bounds);
    addRoundedBox(inset, rx - penWidth, ry - penWidth, inner);
    inner.normalize();
    // Inside: not at either end of a span, covered in the rows above and
    // below, and inside the inset figure.
    Coverage above(bounds), below(bounds);
    for (int y = bounds.top; y < bounds.bottom; ++y) {
        for (Span s : outer.row(y)) {
            result.pen.add(y, s.x0, s.x1);
            result.fill.add(y, s.x0 + 1, s.x1 - 1);
        }
        for (Span s : outer.row(y - 1)) above.add(y, s.x0, s.x1);
        for (Span s : outer.row(y + 1)) below.add(y, s.x0, s.x1);
    }
    result.fill.intersect(above);
    result.fill.intersect(below);
    result.fill.intersect(inner);
    result.pen.normalize();
    result.pen.subtract(result.fill);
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

void addWideLine(POINT a, POINT b, int width, Coverage& out) {
    addDot(a, width, out);
    addDot(b, width, out);
    double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    if (length == 0) return;
    double nx = -dy / length * width / 2, ny = dx / length * width / 2;
    PointF pa{a.x + 0.5, a.y + 0.5}, pb{b.x + 0.5, b.y + 0.5};
    Outline band{{pa.x + nx, pa.y + ny},
                 {pb.x + nx, pb.y + ny},
                 {pb.x - nx, pb.y - ny},
                 {pa.x - nx, pa.y - ny}};
    Coverage piece(out.bounds());
    fillOutlines({band}, false, piece);
    for (int y = out.bounds().top; y < out.bounds().bottom; ++y) {
        for (Span s : piece.row(y)) out.add(y, s.x0, s.x1);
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
