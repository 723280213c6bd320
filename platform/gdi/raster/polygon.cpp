/*
 * Finds the pixels whose centres lie inside a set of outlines. Both fillers turn the outlines into
 * directed edges and take rows and crossings from the same helpers. fillOutlines walks down the
 * rows with the edges sorted by top, keeps those that cross the current row and fills between
 * neighbouring crossings. fillOutlinesReference instead sums the directions of the edges at or
 * left of each pixel centre.
 */
#include "platform/gdi/raster/polygon.h"

#include <algorithm>
#include <cmath>

namespace gdi::raster {
namespace {

struct Edge {
    PointF top;
    PointF bottom;
    int direction;  // +1 downward in the outline's order, -1 upward
};

std::vector<Edge> buildEdges(const std::vector<Outline>& outlines) {
    std::vector<Edge> edges;
    for (const Outline& outline : outlines) {
        for (std::size_t i = 0; i < outline.size(); ++i) {
            PointF a = outline[i];
            PointF b = outline[(i + 1) % outline.size()];
            if (a.y == b.y) continue;  // horizontal edges cross no sample row
            // Stored edges have top.y < bottom.y, so crossingX never divides by zero; direction
            // keeps the order that the swap loses.
            edges.push_back(a.y < b.y ? Edge{a, b, 1} : Edge{b, a, -1});
        }
    }
    return edges;
}

// Rows whose sample line (y + 0.5) lies in [top, bottom) of an edge; edges
// of wide pens may reach past the rows an int can number.
int rowAtOrBelow(double y) {
    // An edge from 0.5 to 2.5 gives 0 and 2, so rows 0 and 1: a centre level with the top counts,
    // one level with the bottom does not. The clamp must precede the cast, which is undefined
    // outside int's range.
    return static_cast<int>(std::clamp(std::ceil(y - 0.5), double(INT32_MIN), double(INT32_MAX)));
}
int firstRow(double top) {
    return rowAtOrBelow(top);
}
int endRow(double bottom) {
    return rowAtOrBelow(bottom);
}

// The one formula both fillers use, so that they agree to the last bit.
double crossingX(const Edge& e, double sampleY) {
    return e.top.x + (sampleY - e.top.y) * (e.bottom.x - e.top.x) / (e.bottom.y - e.top.y);
}

// The pixels whose centres lie in [x0, x1).
void addCentres(Coverage& out, int y, double x0, double x1) {
    // From 1.2 to 3.5 gives a = 1 and b = 3, so pixels 1 and 2; the centre at 3.5 is left out.
    double a = std::ceil(x0 - 0.5), b = std::ceil(x1 - 0.5);
    double lo = out.bounds().left, hi = out.bounds().right;
    a = std::clamp(a, lo, hi);
    b = std::clamp(b, lo, hi);
    if (a < b) out.add(y, static_cast<int>(a), static_cast<int>(b));
}

bool insideByRule(int count, bool winding) {
    return winding ? count != 0 : (count & 1) != 0;
}

struct Crossing {
    double x;
    int direction;
};

}  // namespace

void fillOutlines(const std::vector<Outline>& outlines, bool winding, Coverage& out) {
    std::vector<Edge> edges = buildEdges(outlines);
    std::sort(edges.begin(), edges.end(),
              [](const Edge& a, const Edge& b) { return a.top.y < b.top.y; });
    const RECT& bounds = out.bounds();
    std::vector<const Edge*> active;
    std::vector<Crossing> crossings;
    std::size_t next = 0;
    int startY = bounds.top;
    if (!edges.empty()) startY = std::max<int>(startY, firstRow(edges.front().top.y));
    for (int y = startY; y < bounds.bottom; ++y) {
        double sampleY = y + 0.5;
        while (next < edges.size() && firstRow(edges[next].top.y) <= y) {
            active.push_back(&edges[next++]);
        }
        // Comes after the additions, so that edges ending above the first row visited are dropped
        // before use.
        std::erase_if(active, [&](const Edge* e) { return endRow(e->bottom.y) <= y; });
        if (active.empty()) {
            if (next == edges.size()) break;
            // A gap between outlines: edges further down are still waiting.
            continue;
        }
        crossings.clear();
        for (const Edge* e : active) {
            if (firstRow(e->top.y) <= y)
                crossings.push_back({crossingX(*e, sampleY), e->direction});
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](Crossing a, Crossing b) { return a.x < b.x; });
        int count = 0;
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            count += crossings[i].direction;
            // count holds from crossing i to the next. Nested outlines of one direction give 1, 2,
            // 1, 0: winding fills right across, even-odd leaves the middle empty.
            if (insideByRule(count, winding))
                addCentres(out, y, crossings[i].x, crossings[i + 1].x);
        }
    }
    out.normalize();
}

void fillOutlinesReference(const std::vector<Outline>& outlines, bool winding, Coverage& out) {
    std::vector<Edge> edges = buildEdges(outlines);
    const RECT& b = out.bounds();
    for (int y = b.top; y < b.bottom; ++y) {
        for (int x = b.left; x < b.right; ++x) {
            double cx = x + 0.5;
            int count = 0;
            for (const Edge& e : edges) {
                // The <= matches addCentres, where a centre exactly on the left crossing is
                // inside.
                if (firstRow(e.top.y) <= y && y < endRow(e.bottom.y) &&
                    crossingX(e, y + 0.5) <= cx) {
                    count += e.direction;
                }
            }
            if (insideByRule(count, winding)) out.add(y, x, x + 1);
        }
    }
    out.normalize();
}

}  // namespace gdi::raster
