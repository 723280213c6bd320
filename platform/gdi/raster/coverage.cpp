/*
 * Collects a figure's pixels as spans per row and combines two such sets. add only clips and
 * appends, so spans may overlap and lie in any order until normalize sorts and merges them.
 * subtract and intersect rely on that order in both operands and keep it in their results, so they
 * can be chained without normalizing again.
 */
#include "platform/gdi/raster/coverage.h"

#include <algorithm>

namespace gdi::raster {
namespace {

std::vector<Span> merged(std::vector<Span> spans) {
    std::sort(spans.begin(), spans.end(), [](Span a, Span b) { return a.x0 < b.x0; });
    std::vector<Span> out;
    for (Span s : spans) {
        if (!out.empty() && s.x0 <= out.back().x1) {
            // The larger end wins because a span can lie inside the one before: [0,10) then [2,5)
            // must stay [0,10). Spans that merely touch are joined too, which full() depends on.
            out.back().x1 = std::max(out.back().x1, s.x1);
        } else {
            out.push_back(s);
        }
    }
    return out;
}

// Walks two sorted span lists and keeps the pixels for which keep(inA, inB)
// holds; keep is one of "in both" and "in the first only".
template <class Keep>
std::vector<Span> combine(const std::vector<Span>& a, const std::vector<Span>& b, Keep keep) {
    if (a.size() == 1 && b.size() == 1) {
        // The common case of convex figures, without the general walk.
        Span x = a[0], y = b[0];
        std::vector<Span> out;
        auto put = [&](int x0, int x1) {
            if (x0 < x1) out.push_back({x0, x1});
        };
        // keep(true, true) tells the two operations apart: it holds for "in both" and fails for
        // "in the first only".
        if (keep(true, true)) {
            put(std::max(x.x0, y.x0), std::min(x.x1, y.x1));
        } else {
            // What is left of x before y and after it: [0,10) without [3,6) gives [0,3) and
            // [6,10). When y misses x, one of the two comes out empty and put drops it.
            put(x.x0, std::min(x.x1, y.x0));
            put(std::max(x.x0, y.x1), x.x1);
        }
        return out;
    }
    // No span starts or ends between two neighbouring cuts, so testing the first pixel of each
    // piece decides the whole piece.
    std::vector<int> cuts;
    for (Span s : a) cuts.insert(cuts.end(), {s.x0, s.x1});
    for (Span s : b) cuts.insert(cuts.end(), {s.x0, s.x1});
    std::sort(cuts.begin(), cuts.end());
    std::vector<Span> out;
    auto inside = [](const std::vector<Span>& spans, int x) {
        auto it =
            std::upper_bound(spans.begin(), spans.end(), x, [](int v, Span s) { return v < s.x0; });
        return it != spans.begin() && x < std::prev(it)->x1;
    };
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        int x0 = cuts[i], x1 = cuts[i + 1];
        if (x0 == x1 || !keep(inside(a, x0), inside(b, x0))) continue;
        if (!out.empty() && out.back().x1 == x0) {
            out.back().x1 = x1;
        } else {
            out.push_back({x0, x1});
        }
    }
    return out;
}

}  // namespace

Coverage::Coverage(RECT bounds) : bounds_(bounds) {
    // Inverted bounds, such as those of a box wholly outside its clip, become empty; otherwise the
    // row count would be negative.
    bounds_.bottom = std::max(bounds_.top, bounds_.bottom);
    bounds_.right = std::max(bounds_.left, bounds_.right);
    rows_.resize(bounds_.bottom - bounds_.top);
}

void Coverage::add(int y, int x0, int x1) {
    if (y < bounds_.top || y >= bounds_.bottom) return;
    x0 = std::max<int>(x0, bounds_.left);
    x1 = std::min<int>(x1, bounds_.right);
    if (x0 < x1) rowAt(y).push_back({x0, x1});
}

void Coverage::normalize() {
    for (auto& spans : rows_) {
        if (spans.size() > 1) spans = merged(std::move(spans));
    }
}

void Coverage::subtract(const Coverage& other) {
    for (int y = bounds_.top; y < bounds_.bottom; ++y) {
        // row() does not check y, so this test must come first. Rows the other set lacks lose
        // nothing here, whereas intersect clears them.
        if (y < other.bounds_.top || y >= other.bounds_.bottom) continue;
        const auto& theirs = other.row(y);
        if (rowAt(y).empty() || theirs.empty()) continue;
        rowAt(y) = combine(rowAt(y), theirs, [](bool a, bool b) { return a && !b; });
    }
}

void Coverage::intersect(const Coverage& other) {
    for (int y = bounds_.top; y < bounds_.bottom; ++y) {
        bool outside = y < other.bounds_.top || y >= other.bounds_.bottom;
        if (outside || other.row(y).empty()) {
            rowAt(y).clear();
        } else if (!rowAt(y).empty()) {
            rowAt(y) = combine(rowAt(y), other.row(y), [](bool a, bool b) { return a && b; });
        }
    }
}

bool Coverage::contains(int x, int y) const {
    if (y < bounds_.top || y >= bounds_.bottom) return false;
    for (Span s : row(y)) {
        if (x >= s.x0 && x < s.x1) return true;
    }
    return false;
}

bool Coverage::empty() const {
    return std::all_of(rows_.begin(), rows_.end(), [](const auto& r) { return r.empty(); });
}

// Needs merged rows: [0,5) and [5,10) left apart would not count as full. Bounds without rows are
// both full and empty.
bool Coverage::full() const {
    return std::all_of(rows_.begin(), rows_.end(), [&](const auto& r) {
        return r.size() == 1 && r[0].x0 == bounds_.left && r[0].x1 == bounds_.right;
    });
}

}  // namespace gdi::raster
