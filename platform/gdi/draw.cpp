/*
 * Turns line, shape and pixel calls on a device context into painted pixels or, while the context
 * is recording, into metafile records. A drawing call looks up its context and then either appends
 * a record holding the logical coordinates, or maps them to device pixels. Lines, polygons and
 * arcs go on through drawPath, which gathers pen and fill pixels in separate coverages before
 * painting; rectangles, ellipses and rounded boxes go through drawBox. Pen, brush, mapping, raster
 * operation and current position come from the context, so the result depends on what was selected
 * or set before the call.
 */
#include "platform/gdi/draw.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/metafile_record.h"
#include "platform/gdi/raster/arc.h"
#include "platform/gdi/raster/figures.h"
#include "platform/gdi/raster/pen_ends.h"
#include "platform/gdi/raster/pixels.h"
#include "platform/gdi/raster/polygon.h"

namespace gdi {
namespace {

using raster::Coverage;

bool penVisible(const Pen& pen) {
    return pen.lineStyle() != PS_NULL;
}
bool brushVisible(const Brush& brush) {
    return brush.log.lbStyle != BS_NULL;
}

// On and off runs, in pixels, of the styled one-pixel pens.
std::vector<int> dashPattern(UINT style) {
    switch (style) {
        case PS_DASH: return {18, 6};
        case PS_DOT: return {1, 1};
        case PS_DASHDOT: return {9, 6, 3, 6};
        case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
        default: return {};
    }
}

// Whether the n-th pixel along a path falls in a gap of the pen's pattern.
class Dashes {
  public:
    // Expands the runs into one flag per pixel; runs at odd positions are gaps. PS_DASH gives a
    // period of 24 pixels: 0 to 17 are drawn, 18 to 23 are gap. A style without a pattern leaves
    // gaps_ empty, which is what styled() tests.
    explicit Dashes(UINT style) {
        std::vector<int> runs = dashPattern(style);
        for (std::size_t run = 0; run < runs.size(); ++run)
            gaps_.insert(gaps_.end(), runs[run], run & 1);
    }
    bool styled() const { return !gaps_.empty(); }
    // n must not be negative. Testing styled() first keeps a solid pen from taking a remainder by
    // zero.
    bool gapAt(std::int64_t n) const { return styled() && gaps_[n % gaps_.size()]; }

  private:
    std::vector<bool> gaps_;  // one period, pixel by pixel
};

raster::EndCap endCapOf(const Pen& pen) {
    // A cap value not listed counts as round, and joinOf treats joins alike; together they select
    // the edge-by-edge way of addWideStroke.
    switch (pen.endCap()) {
        case PS_ENDCAP_SQUARE: return raster::EndCap::Square;
        case PS_ENDCAP_FLAT: return raster::EndCap::Flat;
        default: return raster::EndCap::Round;
    }
}

raster::Join joinOf(const Pen& pen) {
    switch (pen.join()) {
        case PS_JOIN_BEVEL: return raster::Join::Bevel;
        case PS_JOIN_MITER: return raster::Join::Miter;
        default: return raster::Join::Round;
    }
}

// The pen at a device width of more than one pixel.
raster::WidePen widePen(const Pen& pen, int width) {
    return {width, endCapOf(pen), joinOf(pen)};
}

// How far from its points a stroke of the pen reaches, in pixels.
int strokeReach(const Dc& dc, const Pen& pen) {
    int width = devicePenWidth(dc, pen);
    return width > 1 ? raster::strokeReach(widePen(pen, width)) : width;
}

bool roundPen(const raster::WidePen& pen) {
    return pen.cap == raster::EndCap::Round && pen.join == raster::Join::Round;
}

// How far from the line between two points the pen's pixels can lie: the
// round ends' radius and half a pixel from a corner to its centre, with room
// to spare; other ends and corners as far as they reach.
double penReach(const raster::WidePen& pen) {
    return roundPen(pen) ? pen.width / 2.0 + 2 : raster::strokeReach(pen);
}

// Whether a stroke of the pen along a to b can reach bounds.
bool reachesBounds(POINT a, POINT b, const raster::WidePen& pen, const RECT& bounds) {
    // Compares the edge's bounding box, widened by the margin, so a diagonal edge may pass though
    // it misses the bounds; the error is only ever extra work. A round pen of width 10 has a
    // margin of 7: with bounds.left at 0, an edge ending at x = -7 passes and one ending at -8
    // does not. The sums are 64-bit because points may lie near the ends of the int range.
    const auto margin = static_cast<std::int64_t>(std::ceil(penReach(pen)));
    return std::min<std::int64_t>(a.x, b.x) - margin < bounds.right &&
           std::max<std::int64_t>(a.x, b.x) + margin >= bounds.left &&
           std::min<std::int64_t>(a.y, b.y) - margin < bounds.bottom &&
           std::max<std::int64_t>(a.y, b.y) + margin >= bounds.top;
}

// A wide stroke costs what reaches the bounds. Edges that cannot reach them,
// and the shortcuts of an arc's stretches beyond them, are left out: their
// ends, and so the caps or joins there, lie beyond the stroke's reach. With
// round ends and corners every edge is its own stroke (a round join is the
// round end of both edges), so a pen wider than the bounds stops as soon as
// it has covered them.
void addWideStroke(const raster::Path& path, bool closed, const raster::WidePen& pen,
                   Coverage& on) {
    const std::vector<POINT>& points = path.points;
    // The path needs at least two points, which drawPath checks: with none, size() - 1 would wrap
    // around. A closed path has one segment more, from the last point back to the first.
    const std::size_t segments = closed ? points.size() : points.size() - 1;
    const RECT& b = on.bounds();
    auto shortcut = path.shortcuts.begin();
    // Keeps its place in the shortcuts between calls, so they must be sorted by edge and i must
    // not go down during a pass. A second pass has to reset the iterator first.
    auto reaches = [&](std::size_t i, POINT a, POINT c) {
        while (shortcut != path.shortcuts.end() && shortcut->edge < i) ++shortcut;
        if (shortcut != path.shortcuts.end() && shortcut->edge == i) return false;
        return reachesBounds(a, c, pen, b);
    };
    if (roundPen(pen)) {
        // Normalizing after each edge is worth its cost only for a pen that could fill the bounds
        // by itself. Bounds of 100 by 50 pixels set the threshold at a width of 150.
        const bool mayCoverAll = pen.width >= std::int64_t{b.right} - b.left + b.bottom - b.top;
        for (std::size_t i = 0; i < segments; ++i) {
            POINT a = points[i], c = points[(i + 1) % points.size()];
            if (!reaches(i, a, c)) continue;
            raster::addWidePath({a, c}, false, pen, on);
            if (mayCoverAll) {
                on.normalize();
                if (on.full()) return;
            }
        }
        return;
    }
    std::vector<POINT> run;
    // Strokes the edges collected so far as one open path, so that the corners between them get
    // the pen's joins, and starts afresh. Fewer than two points make no edge and are dropped.
    auto flush = [&] {
        if (run.size() >= 2) raster::addWidePath(run, false, pen, on);
        run.clear();
    };
    // When no edge is left out, the path is stroked in one piece with its closed flag, which keeps
    // the join at the starting point of a closed figure.
    bool whole = true;
    for (std::size_t i = 0; i < segments && whole; ++i)
        whole = reaches(i, points[i], points[(i + 1) % points.size()]);
    if (whole) return raster::addWidePath(points, closed, pen, on);
    // The check above has moved the iterator along; without going back, shortcuts already passed
    // would be taken for ordinary edges.
    shortcut = path.shortcuts.begin();
    for (std::size_t i = 0; i < segments; ++i) {
        POINT a = points[i], c = points[(i + 1) % points.size()];
        if (!reaches(i, a, c)) {
            flush();
            continue;
        }
        // Neighbouring edges share a point, so only the first edge of a run adds its start. Edges
        // 0-1 and 1-2 give the run 0, 1, 2.
        if (run.empty()) run.push_back(a);
        run.push_back(c);
    }
    flush();
}

// The pixels of a path of device points drawn with the pen: `on` gets what
// the pen colour paints, `off` the gaps of a styled pen. Edges that cannot
// reach the coverage's bounds cost nothing but the count of their pixels.
void strokeCoverage(const Dc& dc, const Pen& pen, const raster::Path& path, bool closed,
                    Coverage& on, Coverage& off) {
    const std::vector<POINT>& points = path.points;
    int width = devicePenWidth(dc, pen);
    if (width > 1) {
        addWideStroke(path, closed, widePen(pen, width), on);
    } else {
        std::size_t segments = closed ? points.size() : points.size() - 1;
        Dashes dashes(pen.lineStyle());
        // Carried over from edge to edge so that the dash pattern runs on round corners. With
        // PS_DASH, after an edge of 10 pixels the next one draws 8 more before the gap starts at
        // pixel 18. Each path starts again at 0.
        std::int64_t travelled = 0;  // pixels along the path so far
        auto shortcut = path.shortcuts.begin();
        auto visit = [&](std::int64_t i, int x, int y) {
            (dashes.gapAt(travelled + i) ? off : on).add(y, x, x + 1);
        };
        for (std::size_t i = 0; i < segments; ++i) {
            POINT a = points[i], b = points[(i + 1) % points.size()];
            if (shortcut != path.shortcuts.end() && shortcut->edge == i) {
                // A shortcut stands for a stretch of arc that is not drawn, but its pixel count
                // still moves the pattern on, so that the dashes after it fall where they would on
                // the whole arc.
                travelled += shortcut++->pixels;
            } else {
                // The visitor reads travelled while the line is being walked; the sum is stored
                // only after the call returns, so i is added to the count at the start of this
                // edge.
                travelled += raster::thinLinePixels(a, b, on.bounds(), visit);
            }
        }
    }
    on.normalize();
    off.normalize();
}

// The part of clip that points and a pen of width around them can reach.
RECT reach(const RECT& clip, const std::vector<raster::Path>& paths, int width) {
    // Starts inside out, so that the first point sets all four sides and no points at all give an
    // empty rectangle. The extra 1 on the right and bottom is there because those sides are
    // exclusive: a point at x = 10 with width 1 gives 9 to 12, covering pixels 9, 10 and 11.
    std::int64_t left = clip.right, top = clip.bottom, right = clip.left, bottom = clip.top;
    for (const raster::Path& path : paths) {
        for (POINT p : path.points) {
            left = std::min(left, std::int64_t{p.x} - width);
            top = std::min(top, std::int64_t{p.y} - width);
            right = std::max(right, std::int64_t{p.x} + width + 1);
            bottom = std::max(bottom, std::int64_t{p.y} + width + 1);
        }
    }
    return {static_cast<LONG>(std::max<std::int64_t>(clip.left, left)),
            static_cast<LONG>(std::max<std::int64_t>(clip.top, top)),
            static_cast<LONG>(std::min<std::int64_t>(clip.right, right)),
            static_cast<LONG>(std::min<std::int64_t>(clip.bottom, bottom))};
}

// Strokes the path (and fills the outlines first, when given) on the
// context's target, painting every pixel once.
void drawPath(Dc& dc, const std::vector<raster::Path>& paths, bool closed, bool fill) {
    Canvas* canvas = targetCanvas(dc);
    if (!canvas) return;
    const Pen& pen = currentPen(dc);
    const Brush& brush = currentBrush(dc);
    // Limits the coverages to what the figure can touch within the drawing bounds, so that the
    // raster work follows the size of the figure rather than that of the canvas.
    RECT bounds = reach(drawingBounds(dc), paths, strokeReach(dc, pen));
    Coverage on(bounds), off(bounds);
    if (penVisible(pen)) {
        for (const raster::Path& path : paths) {
            if (path.points.size() >= 2) strokeCoverage(dc, pen, path, closed, on, off);
        }
        // Where a styled path crosses itself or another outline, a pixel can be both drawn and
        // gap; the pen colour wins.
        off.subtract(on);
    }
    if (fill && brushVisible(brush)) {
        std::vector<raster::Outline> outlines;
        for (const raster::Path& path : paths) {
            raster::Outline outline;
            for (POINT p : path.points) outline.push_back({double(p.x), double(p.y)});
            outlines.push_back(std::move(outline));
        }
        Coverage inside(bounds);
        raster::fillOutlines(outlines, dc.state.polyFillMode == WINDING, inside);
        // Pen and gap pixels leave the fill before anything is painted. Under a raster operation
        // such as R2_XORPEN, painting a pixel twice would mix the brush colour into the outline.
        inside.subtract(on);
        inside.subtract(off);
        raster::paint(*canvas, inside, brush.log.lbColor, dc.state.rop2);
    }
    raster::paint(*canvas, on, pen.log.lopnColor, dc.state.rop2);
    if (dc.state.bkMode == OPAQUE) raster::paint(*canvas, off, dc.state.bkColor, dc.state.rop2);
}

raster::Path devicePath(const Dc& dc, const POINT* points, int count) {
    raster::Path path;
    for (int i = 0; i < count; ++i) path.points.push_back(toDevice(dc, points[i]));
    return path;
}

void drawBox(Dc& dc, const RECT& logical, double rxLogical, double ryLogical) {
    Canvas* canvas = targetCanvas(dc);
    if (!canvas) return;
    RECT box = toDeviceRect(dc, logical.left, logical.top, logical.right, logical.bottom);
    // Each radius follows its own axis, so a circle may become an ellipse under an uneven mapping.
    // The sign is dropped because a mapping may flip an axis.
    double rx = std::abs(rxLogical * scaleX(dc)), ry = std::abs(ryLogical * scaleY(dc));
    const Pen& pen = currentPen(dc);
    const Brush& brush = currentBrush(dc);
    // Width 0 stands for no pen here, as devicePenWidth never returns less than 1.
    int width = penVisible(pen) ? devicePenWidth(dc, pen) : 0;
    raster::FigureCoverage figure = raster::roundedBoxFigure(box, rx, ry, width, drawingBounds(dc));
    if (brushVisible(brush)) raster::paint(*canvas, figure.fill, brush.log.lbColor, dc.state.rop2);
    raster::paint(*canvas, figure.pen, pen.log.lopnColor, dc.state.rop2);
}

void recordBox(Dc& dc, std::uint16_t function, int l, int t, int r, int b) {
    // Metafile records hold a call's parameters last to first, hence bottom, right, top, left.
    recordWords(dc, function, {b, r, t, l});
}

// Unlike the box records, the points go in forward order, x before y, after their count. Callers
// keep count within 0x7FFF so that it fits its 16-bit word.
void recordPoints(Dc& dc, std::uint16_t function, const POINT* points, int count) {
    RecordBuilder record(function);
    record.word(count);
    for (int i = 0; i < count; ++i) record.word(points[i].x).word(points[i].y);
    record.appendTo(dc);
}

// The pen as cutting an arc down needs it; a null pen strokes nothing, so
// that only the fill counts.
raster::ArcPen arcPen(Dc& dc) {
    const Pen& pen = currentPen(dc);
    int width = penVisible(pen) ? devicePenWidth(dc, pen) : 1;
    // Only one-pixel pens are dashed, matching strokeCoverage, which ignores the line style of
    // wider ones.
    bool dashed = width <= 1 && penVisible(pen) && Dashes(pen.lineStyle()).styled();
    if (width <= 1) return {1, 0, dashed};
    // Only round ends and corners are sure to cover a disc around each point.
    const raster::WidePen wide = widePen(pen, width);
    // A round pen of device width 10 gives a reach of 7 and a disc radius of 5.
    return {penReach(wide), roundPen(wide) ? width / 2.0 : 0, dashed};
}

enum class ArcKind { Arc, Chord, Pie };

BOOL arcFigure(HDC hdc, ArcKind kind, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    Dc* dc = findDc(hdc);
    if (!dc) return FALSE;
    // Indexed by ArcKind, so the order here must match the enumerators.
    static const std::uint16_t functions[] = {0x0817, 0x0830, 0x081A};
    if (dc->recording) {
        recordWords(*dc, functions[static_cast<int>(kind)], {ye, xe, ys, xs, b, r, t, l});
        return TRUE;
    }
    RECT box = toDeviceRect(*dc, l, t, r, b);
    raster::Path path = raster::arcPath(box, toDevice(*dc, {xs, ys}), toDevice(*dc, {xe, ye}),
                                        drawingBounds(*dc), arcPen(*dc));
    if (kind == ArcKind::Pie) {
        // The right and bottom sides are exclusive, hence the - 1: sides 0 and 11 give pixel 5.
        // The sum is 64-bit so that large coordinates cannot overflow.
        auto middle = [](LONG lo, LONG hi) {
            return static_cast<LONG>((std::int64_t{lo} + hi - 1) / 2);
        };
        // The centre goes in as the last point, so closing the path draws both radii, and the edge
        // numbers in path.shortcuts stay valid.
        path.points.push_back({middle(box.left, box.right), middle(box.top, box.bottom)});
    }
    drawPath(*dc, {path}, kind != ArcKind::Arc, kind != ArcKind::Arc);
    return TRUE;
}

}  // namespace

int devicePenWidth(const Dc& dc, const Pen& pen) {
    int width = pen.log.lopnWidth.x;
    if (width <= 1) return 1;
    // A width of 3 at scale 0.5 becomes 2; at scale 0.1 it rounds to 0 and is raised to 1.
    // Clamping comes before the cast because converting a double beyond the int range is
    // undefined.
    double pixels = std::round(width * std::abs(scaleX(dc)));
    return static_cast<int>(std::clamp(pixels, 1.0, double(INT32_MAX)));
}

}  // namespace gdi

using namespace gdi;

DWORD MoveTo(HDC hdc, int x, int y) {
    Dc* dc = findDc(hdc);
    if (!dc) return 0;
    POINT old = dc->state.position;
    // The position is kept up to date while recording too, so that the next call still returns the
    // right old position.
    dc->state.position = {x, y};
    if (dc->recording) recordWords(*dc, 0x0214, {y, x});
    // Packs the old position with x in the low word and y in the high word, keeping 16 bits of
    // each: (-1, 2) gives 0x0002FFFF.
    return DWORD(WORD(old.x)) | (DWORD(WORD(old.y)) << 16);
}

BOOL LineTo(HDC hdc, int x, int y) {
    Dc* dc = findDc(hdc);
    if (!dc) return FALSE;
    // The start must be read before the position moves to the end of the line.
    POINT from = dc->state.position;
    dc->state.position = {x, y};
    if (dc->recording) {
        recordWords(*dc, 0x0213, {y, x});
        return TRUE;
    }
    drawPath(*dc, {raster::Path{{toDevice(*dc, from), toDevice(*dc, {x, y})}, {}}}, false, false);
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
    Dc* dc = findDc(hdc);
    if (!dc || !points || count < 2 || count > 0x7FFF) return FALSE;
    if (dc->recording) {
        recordPoints(*dc, 0x0325, points, count);
        return TRUE;
    }
    drawPath(*dc, {devicePath(*dc, points, count)}, false, false);
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
    Dc* dc = findDc(hdc);
    if (!dc || !points || count < 2 || count > 0x7FFF) return FALSE;
    if (dc->recording) {
        recordPoints(*dc, 0x0324, points, count);
        return TRUE;
    }
    drawPath(*dc, {devicePath(*dc, points, count)}, true, true);
    return TRUE;
}

BOOL PolyPolygon(HDC hdc, const POINT* points, const int* counts, int polygons) {
    Dc* dc = findDc(hdc);
    if (!dc || !points || !counts || polygons < 1 || polygons > 0x7FFF) return FALSE;
    // The counts are checked and summed before anything is recorded or drawn, so a bad count
    // leaves no partial result.
    long total = 0;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 2) return FALSE;
        total += counts[i];
    }
    if (total > 0x3FFF) return FALSE;
    if (dc->recording) {
        RecordBuilder record(0x0538);
        record.word(polygons);
        for (int i = 0; i < polygons; ++i) record.word(counts[i]);
        for (long i = 0; i < total; ++i) record.word(points[i].x).word(points[i].y);
        record.appendTo(*dc);
        return TRUE;
    }
    // All polygons go to drawPath together, so the fill mode sees them as one figure: under the
    // alternate mode, a polygon inside another leaves a hole. It also lets pixels shared by two
    // outlines be painted once.
    std::vector<raster::Path> paths;
    for (int i = 0; i < polygons; ++i) {
        paths.push_back(devicePath(*dc, points, counts[i]));
        points += counts[i];
    }
    drawPath(*dc, paths, true, true);
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    Dc* dc = findDc(hdc);
    if (!dc) return FALSE;
    if (dc->recording) {
        recordBox(*dc, 0x041B, left, top, right, bottom);
        return TRUE;
    }
    drawBox(*dc, {left, top, right, bottom}, 0, 0);
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    Dc* dc = findDc(hdc);
    if (!dc) return FALSE;
    if (dc->recording) {
        recordBox(*dc, 0x0418, left, top, right, bottom);
        return TRUE;
    }
    // Radii of half the box leave no straight sides, which makes the rounded box an ellipse: a
    // width of 10 gives a radius of 5.
    drawBox(*dc, {left, top, right, bottom}, std::abs(right - left) / 2.0,
            std::abs(bottom - top) / 2.0);
    return TRUE;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
    Dc* dc = findDc(hdc);
    if (!dc) return FALSE;
    if (dc->recording) {
        recordWords(*dc, 0x061C, {height, width, bottom, right, top, left});
        return TRUE;
    }
    // width and height are the full axes of the corner ellipse, so they are halved into radii.
    drawBox(*dc, {left, top, right, bottom}, std::abs(width) / 2.0, std::abs(height) / 2.0);
    return TRUE;
}

BOOL Arc(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return arcFigure(dc, ArcKind::Arc, l, t, r, b, xs, ys, xe, ye);
}
BOOL Chord(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return arcFigure(dc, ArcKind::Chord, l, t, r, b, xs, ys, xe, ye);
}
BOOL Pie(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return arcFigure(dc, ArcKind::Pie, l, t, r, b, xs, ys, xe, ye);
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    Dc* dc = findDc(hdc);
    if (!dc) return FALSE;
    int rop2;
    // Only operations with an equal among the two-operand pen modes are taken; any other code
    // fails before a record is written.
    switch (rop) {
        case PATCOPY: rop2 = R2_COPYPEN; break;
        case PATINVERT: rop2 = R2_XORPEN; break;
        case DSTINVERT: rop2 = R2_NOT; break;
        case BLACKNESS: rop2 = R2_BLACK; break;
        case WHITENESS: rop2 = R2_WHITE; break;
        default: return FALSE;
    }
    if (dc->recording) {
        RecordBuilder(0x061D).dword(rop).word(height).word(width).word(y).word(x).appendTo(*dc);
        return TRUE;
    }
    Canvas* canvas = targetCanvas(*dc);
    const Brush& brush = currentBrush(*dc);
    bool usesBrush = rop == PATCOPY || rop == PATINVERT;
    // A null brush matters only to the operations that use it; BLACKNESS, WHITENESS and DSTINVERT
    // still paint.
    if (!canvas || (usesBrush && !brushVisible(brush))) return TRUE;
    RECT box = toDeviceRect(*dc, x, y, x + width, y + height);
    raster::Coverage area(drawingBounds(*dc));
    raster::addRoundedBox(box, 0, 0, area);
    raster::paint(*canvas, area, brush.log.lbColor, rop2);
    return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HGDIOBJ brush) {
    if (!findDc(hdc) || !rect || !findBrush(brush)) return 0;
    // PatBlt paints with the selected brush, so this one is selected for the call and the old one
    // put back afterwards.
    HGDIOBJ old = SelectObject(hdc, brush);
    PatBlt(hdc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, PATCOPY);
    SelectObject(hdc, old);
    return 1;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    Dc* dc = findDc(hdc);
    if (!dc) return CLR_INVALID;
    if (dc->recording) {
        RecordBuilder(0x041F).dword(color).word(y).word(x).appendTo(*dc);
        return color;
    }
    Canvas* canvas = targetCanvas(*dc);
    POINT p = toDevice(*dc, {x, y});
    raster::Coverage dot(drawingBounds(*dc));
    dot.add(p.y, p.x, p.x + 1);
    // A pixel outside the drawing bounds leaves the coverage empty and is reported as CLR_INVALID.
    if (!canvas || dot.empty()) return CLR_INVALID;
    raster::paint(*canvas, dot, color, R2_COPYPEN);
    return color & 0xFFFFFF;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    Dc* dc = findDc(hdc);
    Canvas* canvas = dc ? targetCanvas(*dc) : nullptr;
    if (!canvas) return CLR_INVALID;
    POINT p = toDevice(*dc, {x, y});
    // Checked against the canvas rather than the drawing bounds, so pixels outside the clip can be
    // read.
    if (p.x < 0 || p.y < 0 || p.x >= canvas->width || p.y >= canvas->height) return CLR_INVALID;
    // Must come before the read, so that the colour returned reflects palette changes still
    // pending.
    canvas->applyPaletteChanges();
    return toColorRef(canvas->row(p.y)[p.x]);
}
