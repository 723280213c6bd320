// Stage two of the rasterizer: which pixels a figure covers, as sorted,
// disjoint spans per row, clipped to a bounding rectangle. Figures are built
// up here and painted once, so overlapping parts of one figure are never
// painted twice (that would undo R2_NOT and R2_XORPEN).
#pragma once

#include <vector>

#include "platform/types.h"

namespace gdi::raster {

struct Span {
    int x0;  // first pixel
    int x1;  // one past the last
};

class Coverage {
  public:
    // Pixels outside bounds are dropped as they are added.
    explicit Coverage(RECT bounds);
    const RECT& bounds() const { return bounds_; }

    void add(int y, int x0, int x1);
    // Sorts and merges every row; call before reading or combining.
    void normalize();
    // Removes the pixels of other (both normalized).
    void subtract(const Coverage& other);
    // Keeps only the pixels also in other (both normalized).
    void intersect(const Coverage& other);

    const std::vector<Span>& row(int y) const { return rows_[y - bounds_.top]; }
    bool contains(int x, int y) const;
    bool empty() const;
    // Whether every pixel of bounds is covered (normalized).
    bool full() const;

  private:
    std::vector<Span>& rowAt(int y) { return rows_[y - bounds_.top]; }
    RECT bounds_;
    std::vector<std::vector<Span>> rows_;
};

}  // namespace gdi::raster
