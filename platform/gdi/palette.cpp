/*
 * Selects palettes into contexts and reads or animates their colours. Selecting clears the
 * context's realized mark and RealizePalette sets it again. AnimatePalette changes the shared
 * palette object itself and raises its generation, by which a holder of older colours can tell
 * that they are stale.
 */
#include <algorithm>

#include "platform/gdi/dc.h"
#include "platform/gdi/metafile_format.h"
#include "platform/gdi/metafile_record.h"

using namespace gdi;

HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL) {
    Dc* dc = findDc(hdc);
    if (!dc || !findPalette(palette)) return nullptr;
    HPALETTE previous = dc->state.palette;
    dc->state.palette = palette;
    dc->paletteRealized = false;
    return previous;
}

UINT RealizePalette(HDC hdc) {
    Dc* dc = findDc(hdc);
    Palette* palette = dc ? findPalette(dc->state.palette) : nullptr;
    if (!palette) return 0;
    dc->paletteRealized = true;
    return static_cast<UINT>(palette->entries.size());
}

BOOL AnimatePalette(HPALETTE handle, UINT start, UINT count, const PALETTEENTRY* entries) {
    Palette* palette = findPalette(handle);
    if (!palette || !entries || start >= palette->entries.size()) return FALSE;
    // The sum is made in size_t because it could wrap in 32 bits: start 10 with count 0xFFFFFFFF
    // must end at the palette's size, not at 9.
    UINT end = static_cast<UINT>(
        std::min<std::size_t>(palette->entries.size(), std::size_t{start} + count));
    bool changed = false;
    for (UINT i = start; i < end; ++i) {
        PALETTEENTRY& e = palette->entries[i];
        if (!(e.peFlags & PC_RESERVED)) continue;
        // Skipped entries still use up their place in the input: with start 5, entry 7 takes
        // entries[2].
        const PALETTEENTRY& n = entries[i - start];
        changed |= e.peRed != n.peRed || e.peGreen != n.peGreen || e.peBlue != n.peBlue;
        e.peRed = n.peRed, e.peGreen = n.peGreen, e.peBlue = n.peBlue;
    }
    if (changed) ++palette->generation;
    return TRUE;
}

UINT GetPaletteEntries(HPALETTE handle, UINT start, UINT count, PALETTEENTRY* entries) {
    Palette* palette = findPalette(handle);
    if (!palette || start >= palette->entries.size()) return 0;
    UINT end = static_cast<UINT>(
        std::min<std::size_t>(palette->entries.size(), std::size_t{start} + count));
    // Null entries asks only for the count: start 15 and count 10 in a palette of 20 give 5.
    if (entries)
        std::copy(palette->entries.begin() + start, palette->entries.begin() + end, entries);
    return end - start;
}
