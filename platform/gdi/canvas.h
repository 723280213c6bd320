// Pixel storage shared by memory bitmaps and window surfaces.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi.h"

namespace gdi {

// 0x00RRGGBB, the order surfacePixels hands out.
inline std::uint32_t toPixel(COLORREF c) {
    return (std::uint32_t{GetRValue(c)} << 16) | (std::uint32_t{GetGValue(c)} << 8) | GetBValue(c);
}
inline COLORREF toColorRef(std::uint32_t p) {
    return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

// A palette entry that pixels were drawn through, so that animating the
// palette can recolour them.
struct PaletteLink {
    const void* palette = nullptr;  // handle
    std::uint32_t generationShown = 0;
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
    bool changed = false;

    std::uint32_t* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
    // Marks pixels [x0, x1) of row y as plain colours again.
    void dropRefs(int y, int x0, int x1);
    // The link index for palette, made on first use (at most 255 links).
    int linkFor(const void* palette, std::uint32_t generation);
    // Recolours pixels whose palette changed since they were last shown;
    // true when any did.
    bool applyPaletteChanges();
};

// A new canvas filled with fill, or null when memory for its pixels is
// refused: bitmaps come in sizes that the input chooses.
std::shared_ptr<Canvas> makeCanvas(int w, int h, std::uint32_t fill);

}  // namespace gdi
