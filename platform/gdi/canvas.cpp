#include "platform/gdi/canvas.h"

#include <algorithm>
#include <new>

#include "platform/gdi/objects.h"

namespace gdi {

Canvas::Canvas(int w, int h, std::uint32_t fill)
    : width(std::max(0, w)),
      height(std::max(0, h)),
      pixels(static_cast<std::size_t>(width) * height, fill) {}

std::shared_ptr<Canvas> makeCanvas(int w, int h, std::uint32_t fill) {
    try {
        return std::make_shared<Canvas>(w, h, fill);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void Canvas::resize(int w, int h, std::uint32_t fill) {
    w = std::max(0, w);
    h = std::max(0, h);
    std::vector<std::uint32_t> kept(static_cast<std::size_t>(w) * h, fill);
    // Once a palette is linked every pixel has a reference, also pixels that
    // a surface first made at 0 x 0 gains later.
    std::vector<std::uint16_t> keptRefs(links.empty() ? 0 : kept.size(), 0);
    for (int y = 0; y < std::min(h, height); ++y) {
        for (int x = 0; x < std::min(w, width); ++x) {
            std::size_t from = static_cast<std::size_t>(y) * width + x;
            std::size_t to = static_cast<std::size_t>(y) * w + x;
            kept[to] = pixels[from];
            if (!paletteRefs.empty()) keptRefs[to] = paletteRefs[from];
        }
    }
    width = w;
    height = h;
    pixels = std::move(kept);
    paletteRefs = std::move(keptRefs);
    changed = true;
}

void Canvas::dropRefs(int y, int x0, int x1) {
    if (paletteRefs.empty()) return;
    auto begin = paletteRefs.begin() + static_cast<std::ptrdiff_t>(y) * width;
    std::fill(begin + x0, begin + x1, 0);
}

int Canvas::linkFor(const void* palette, std::uint32_t generation) {
    for (std::size_t i = 0; i < links.size(); ++i) {
        if (links[i].palette == palette) return static_cast<int>(i);
    }
    // A link whose palette is gone is reused before the table grows.
    for (std::size_t i = 0; i < links.size(); ++i) {
        if (!findPalette(links[i].palette)) {
            for (auto& ref : paletteRefs) {
                if (ref && std::size_t(ref - 1) >> 8 == i) ref = 0;
            }
            links[i] = {palette, generation};
            return static_cast<int>(i);
        }
    }
    if (links.size() >= 255) return -1;
    links.push_back({palette, generation});
    if (paletteRefs.empty()) paletteRefs.assign(pixels.size(), 0);
    return static_cast<int>(links.size() - 1);
}

bool Canvas::applyPaletteChanges() {
    // Per reference: the colour its pixels take now, with kRecolour set, or 0
    // for pixels that keep theirs (plain colours, a palette unchanged or gone,
    // an entry past the palette's end). References never pass links * 256.
    constexpr std::uint32_t kRecolour = 0x1000000;
    std::vector<std::uint32_t> recoloured(1 + links.size() * 256, 0);
    bool any = false;
    for (std::size_t i = 0; i < links.size(); ++i) {
        const Palette* palette = findPalette(links[i].palette);
        if (!palette || palette->generation == links[i].generationShown) continue;
        links[i].generationShown = palette->generation;
        any = true;
        const std::size_t n = std::min<std::size_t>(palette->entries.size(), 256);
        for (std::size_t entry = 0; entry < n; ++entry) {
            const PALETTEENTRY& e = palette->entries[entry];
            recoloured[1 + (i << 8 | entry)] =
                kRecolour | toPixel(RGB(e.peRed, e.peGreen, e.peBlue));
        }
    }
    if (!any) return false;
    // Every pixel is written, with its own colour or its new one: without a
    // branch the walk takes about 0.6 of the time.
    const std::uint16_t* refs = paletteRefs.data();
    const std::uint32_t* table = recoloured.data();
    std::uint32_t* out = pixels.data();
    for (std::size_t p = 0, n = paletteRefs.size(); p < n; ++p) {
        const std::uint32_t colour = table[refs[p]];
        out[p] = colour ? colour & ~kRecolour : out[p];
    }
    return true;
}

}  // namespace gdi
