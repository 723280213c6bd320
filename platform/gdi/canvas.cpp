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
    std::vector<std::uint32_t> keptRefs(links.empty() ? 0 : kept.size(), 0);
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
                if (ref && ((ref - 1) >> 8) == i) ref = 0;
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
    std::vector<const Palette*> stale(links.size(), nullptr);
    bool any = false;
    for (std::size_t i = 0; i < links.size(); ++i) {
        const Palette* palette = findPalette(links[i].palette);
        if (palette && palette->generation != links[i].generationShown) {
            stale[i] = palette;
            links[i].generationShown = palette->generation;
            any = true;
        }
    }
    if (!any) return false;
    for (std::size_t p = 0; p < paletteRefs.size(); ++p) {
        std::uint32_t ref = paletteRefs[p];
        if (!ref) continue;
        const Palette* palette = stale[(ref - 1) >> 8];
        std::size_t entry = (ref - 1) & 0xFF;
        if (palette && entry < palette->entries.size()) {
            const PALETTEENTRY& e = palette->entries[entry];
            pixels[p] = toPixel(RGB(e.peRed, e.peGreen, e.peBlue));
        }
    }
    return true;
}

}  // namespace gdi
