// Pixel storage shared by memory bitmaps and window surfaces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi.h"

namespace gdi {

// 0x00RRGGBB, the order of Canvas::pixels.
inline std::uint32_t toPixel(COLORREF c) {
    return (std::uint32_t{GetRValue(c)} << 16) | (std::uint32_t{GetGValue(c)} << 8) | GetBValue(c);
}
inline COLORREF toColorRef(std::uint32_t p) {
    return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

// A palette that pixels were drawn through, so that animating it can
// recolour them.
struct PaletteLink {
    const void* palette = nullptr;  // handle
    std::uint32_t generation = 0;   // of the colours last taken from it
};

struct Canvas {
    Canvas(int w, int h, std::uint32_t fill);
    void resize(int w, int h, std::uint32_t fill);

    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    // Per pixel: 0, or 1 + (link index << 8 | palette entry), at most 0xFF00
    // with 255 links: 16 bits keep the walk of a recolouring short. Empty
    // until a pixel is drawn through a PC_RESERVED entry.
    std::vector<std::uint16_t> paletteRefs;
    std::vector<PaletteLink> links;
    // Per reference: 0xFF000000 | the colour its pixels show instead of the
    // one in pixels, or 0 where pixels holds what is shown. A step of an
    // animation costs no walk over the pixels: the window shows them through
    // this table, and pixels takes the colours only before it is read or
    // combined with, or a link is reused.
    std::vector<std::uint32_t> pendingColours;
    bool coloursPending = false;
    bool changed = false;

    std::uint32_t* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
    // Marks pixels [x0, x1) of row y as plain colours again.
    void dropRefs(int y, int x0, int x1);
    // The link index for palette, made on first use (at most 255 links).
    int linkFor(const void* palette, std::uint32_t generation);
    // Takes the colours of linked palettes that changed since they were
    // last taken; true when any did.
    bool takePaletteChanges();
    // Writes the pending colours into pixels, for reading or drawing over.
    void storePendingColours();
    // Both: pixels then holds what is shown.
    void applyPaletteChanges();
    // Columns [x0, x1) of rows [y0, y1) as shown, 0xFFRRGGBB, row y to
    // out + (y - y0) * stride. Long rows go out in streaming stores, which
    // pass the caches by: out is the window's image, not read again soon.
    // A stride of 0 writes the one row into a buffer that the caller reads
    // back at once, in plain stores.
    void writeShownRows(int y0, int y1, int x0, int x1, std::uint32_t* out,
                        std::ptrdiff_t stride) const;
    // The smallest rectangle holding every pixel drawn through a palette;
    // empty when there is none.
    RECT paletteDrawnBounds() const;

  private:
    void writeShownRow(int y, int x0, int x1, std::uint32_t* out, bool streamed) const;
};

// A new canvas filled with fill, or null when memory for its pixels is
// refused: bitmaps come in sizes that the input chooses.
std::shared_ptr<Canvas> makeCanvas(int w, int h, std::uint32_t fill);

}  // namespace gdi
