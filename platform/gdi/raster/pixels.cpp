/*
 * Turns coverage spans into colour: paint clips each span to the canvas, then either fills it with
 * the pen or puts its pixels one by one through applyRop2, which combines all bits of a pixel at
 * once.
 */
#include "platform/gdi/raster/pixels.h"

#include <algorithm>

namespace gdi::raster {

std::uint32_t applyRop2(int mode, std::uint32_t pen, std::uint32_t destination) {
    // Each set bit of table switches on one combination of pen and destination: R2_XORPEN is 7, so
    // table is 6, which leaves ~p & d and p & ~d, together an exclusive or.
    unsigned table = static_cast<unsigned>(mode - 1) & 0xF;
    std::uint32_t p = pen, d = destination, result = 0;
    if (table & 1) result |= ~p & ~d;
    if (table & 2) result |= ~p & d;
    if (table & 4) result |= p & ~d;
    if (table & 8) result |= p & d;
    return result & 0xFFFFFF;
}

void paint(Canvas& canvas, const Coverage& coverage, COLORREF color, int rop2) {
    if (rop2 == R2_NOP) return;
    const RECT& b = coverage.bounds();
    // Modes other than a plain copy combine with the colours shown.
    if (rop2 != R2_COPYPEN) canvas.storePendingColours();
    std::uint32_t pen = toPixel(color);
    bool changed = false;
    for (int y = std::max<int>(0, b.top); y < std::min<int>(canvas.height, b.bottom); ++y) {
        std::uint32_t* row = canvas.row(y);
        for (Span s : coverage.row(y)) {
            int x0 = std::max(0, s.x0), x1 = std::min(canvas.width, s.x1);
            if (x0 >= x1) continue;
            changed = true;
            canvas.dropRefs(y, x0, x1);
            if (rop2 == R2_COPYPEN) {
                std::fill(row + x0, row + x1, pen);
            } else {
                for (int x = x0; x < x1; ++x) row[x] = applyRop2(rop2, pen, row[x]);
            }
        }
    }
    // A paint clipped away entirely leaves the flag alone, so it does not by itself make
    // takeSurfaceChanged report the surface.
    if (changed) canvas.changed = true;
}

}  // namespace gdi::raster
