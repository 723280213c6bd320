#include "platform/gdi/canvas.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <new>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/gdi/objects.h"

namespace gdi {
namespace {

// The alpha of a shown pixel, which also tells a pending colour from none.
constexpr std::uint32_t kShownOpaque = 0xFF000000;

// From this many pixels on, a row for the window goes out in streaming
// stores. The window's image is far larger than the caches, and a plain
// store that misses first reads in the line it fills: streaming 4 pixels at
// a time takes about half the time at 1600 x 1200.
constexpr int kStreamedRow = 64;

// Writes shown(x) for columns [x0, x1) to out, streamed when asked.
template <class Shown>
void writeRow(int x0, int x1, std::uint32_t* out, bool streamed, Shown shown) {
#ifdef __SSE2__
    if (streamed) {
        for (; reinterpret_cast<std::uintptr_t>(out) % 16 != 0 && x0 < x1; ++x0) *out++ = shown(x0);
        for (; x0 + 4 <= x1; x0 += 4, out += 4) {
            const std::uint64_t low = shown(x0) | std::uint64_t{shown(x0 + 1)} << 32;
            const std::uint64_t high = shown(x0 + 2) | std::uint64_t{shown(x0 + 3)} << 32;
            _mm_stream_si128(
                reinterpret_cast<__m128i*>(out),
                _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low)));
        }
    }
#else
    (void)streamed;
#endif
    for (; x0 < x1; ++x0) *out++ = shown(x0);
}

}  // namespace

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
    // A link whose palette is gone is reused before the table grows; its
    // pixels keep the colours they show.
    for (std::size_t i = 0; i < links.size(); ++i) {
        if (!findPalette(links[i].palette)) {
            storePendingColours();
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
    pendingColours.resize(1 + links.size() * 256, 0);
    return static_cast<int>(links.size() - 1);
}

bool Canvas::takePaletteChanges() {
    // A palette that is gone leaves its last colours pending; an entry past
    // a palette's end leaves its pixels as they are.
    bool any = false;
    for (std::size_t i = 0; i < links.size(); ++i) {
        const Palette* palette = findPalette(links[i].palette);
        if (!palette || palette->generation == links[i].generation) continue;
        links[i].generation = palette->generation;
        any = true;
        std::uint32_t* colours = pendingColours.data() + 1 + (i << 8);
        const std::size_t n = std::min<std::size_t>(palette->entries.size(), 256);
        for (std::size_t entry = 0; entry < n; ++entry) {
            const PALETTEENTRY& e = palette->entries[entry];
            colours[entry] = kShownOpaque | toPixel(RGB(e.peRed, e.peGreen, e.peBlue));
        }
    }
    coloursPending |= any;
    return any;
}

void Canvas::storePendingColours() {
    if (!coloursPending) return;
    // Every pixel is written, with its own colour or its new one: without a
    // branch the walk takes about 0.6 of the time.
    const std::uint16_t* refs = paletteRefs.data();
    const std::uint32_t* table = pendingColours.data();
    std::uint32_t* out = pixels.data();
    for (std::size_t p = 0, n = paletteRefs.size(); p < n; ++p) {
        const std::uint32_t colour = table[refs[p]];
        out[p] = colour ? colour & ~kShownOpaque : out[p];
    }
    std::fill(pendingColours.begin(), pendingColours.end(), 0);
    coloursPending = false;
}

void Canvas::applyPaletteChanges() {
    takePaletteChanges();
    storePendingColours();
}

void Canvas::writeShownRows(int y0, int y1, int x0, int x1, std::uint32_t* out,
                            std::ptrdiff_t stride) const {
    const bool streamed = stride != 0 && x1 - x0 >= kStreamedRow;
    for (int y = y0; y < y1; ++y, out += stride) writeShownRow(y, x0, x1, out, streamed);
#ifdef __SSE2__
    // Whoever reads the image next, the window system too, sees them.
    if (streamed) _mm_sfence();
#endif
}

void Canvas::writeShownRow(int y, int x0, int x1, std::uint32_t* out, bool streamed) const {
    const std::uint32_t* own = pixels.data() + static_cast<std::size_t>(y) * width;
    if (!coloursPending) {
        writeRow(x0, x1, out, streamed, [own](int x) { return own[x] | kShownOpaque; });
        return;
    }
    const std::uint16_t* refs = paletteRefs.data() + static_cast<std::size_t>(y) * width;
    const std::uint32_t* table = pendingColours.data();
    // Pixels drawn through an animated palette are the rule here: the plain
    // ones are kept off the straight path, which takes two thirds of the time
    // of a plain select.
    writeRow(x0, x1, out, streamed, [own, refs, table](int x) {
        const std::uint32_t colour = table[refs[x]];
        if (colour == 0) [[unlikely]]
            return own[x] | kShownOpaque;
        return colour;
    });
}

RECT Canvas::paletteDrawnBounds() const {
    RECT bounds{width, height, 0, 0};
    if (paletteRefs.empty()) return {0, 0, 0, 0};
    const auto drawn = [](std::uint16_t ref) { return ref != 0; };
    for (int y = 0; y < height; ++y) {
        const std::uint16_t* refs = paletteRefs.data() + static_cast<std::size_t>(y) * width;
        const std::uint16_t* first = std::find_if(refs, refs + width, drawn);
        if (first == refs + width) continue;
        const std::uint16_t* beyond = std::find_if(std::make_reverse_iterator(refs + width),
                                                   std::make_reverse_iterator(first), drawn)
                                          .base();
        bounds.left = std::min<LONG>(bounds.left, first - refs);
        bounds.right = std::max<LONG>(bounds.right, beyond - refs);
        bounds.top = std::min<LONG>(bounds.top, y);
        bounds.bottom = y + 1;
    }
    return bounds.top < bounds.bottom ? bounds : RECT{0, 0, 0, 0};
}

}  // namespace gdi
