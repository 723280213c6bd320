/*
 * Turns a 16-bit RGBA picture into a bottom-up bitmap with a colour table. The pixels become
 * 24-bit colours, which are counted into one sorted list; median cut then divides that list into
 * boxes, which are index ranges into it, and reorders it in place. A box's position becomes its
 * table entry, and a sorted list of colour and entry pairs turns each pixel into its index. The
 * header, table and rows are written last, from that result.
 */
#include "images/texture_image.h"

#include <algorithm>
#include <new>

namespace {

// Not more than 256, because an entry's number must fit the 8-bit index of a pixel.
constexpr std::size_t kMaxColors = 256;

struct Color {
    std::uint32_t rgb;
    std::uint32_t pixels;
};

// c is 0 for red, 1 for green, 2 for blue: channel 1 of 0x102030 is 0x20.
int channel(std::uint32_t rgb, int c) {
    return static_cast<int>((rgb >> (16 - 8 * c)) & 0xFF);
}

// Keeps the high byte of each sample, so an 8-bit value widened by 257 comes back exactly: 0xABAB
// gives 0xAB.
std::uint32_t rgbOf(const std::uint16_t* p) {
    return static_cast<std::uint32_t>((p[0] >> 8) << 16 | (p[1] >> 8) << 8 | (p[2] >> 8));
}

// Distinct colours, in ascending order, with their pixel counts.
std::vector<Color> histogram(const std::vector<std::uint32_t>& pixels) {
    std::vector<std::uint32_t> sorted = pixels;
    std::sort(sorted.begin(), sorted.end());
    std::vector<Color> colors;
    for (std::uint32_t rgb : sorted) {
        if (colors.empty() || colors.back().rgb != rgb) colors.push_back({rgb, 0});
        ++colors.back().pixels;
    }
    return colors;
}

// A box is a range of the colour list.
struct Box {
    // Half open: end is one past the last colour.
    std::size_t begin, end;
    int axis = 0;
    int spread = 0;  // along axis
};

Box measured(const std::vector<Color>& colors, std::size_t begin, std::size_t end) {
    Box box{begin, end};
    for (int c = 0; c < 3; ++c) {
        int lo = 255, hi = 0;
        for (std::size_t i = begin; i < end; ++i) {
            lo = std::min(lo, channel(colors[i].rgb, c));
            hi = std::max(hi, channel(colors[i].rgb, c));
        }
        // Only a larger spread replaces the axis, so ties go to red, then green. A box of one
        // colour keeps spread 0.
        if (hi - lo > box.spread) box.spread = hi - lo, box.axis = c;
    }
    return box;
}

// Sorts the box along its axis (ties by colour, so the order is fixed) and
// cuts it where half its pixels lie on each side, neither side empty.
std::pair<Box, Box> split(std::vector<Color>& colors, const Box& box) {
    // Only the box's own range is reordered, so the ranges of the other boxes still hold the same
    // colours.
    const auto first = colors.begin() + static_cast<std::ptrdiff_t>(box.begin);
    const auto last = colors.begin() + static_cast<std::ptrdiff_t>(box.end);
    std::sort(first, last, [&](const Color& a, const Color& b) {
        const int ca = channel(a.rgb, box.axis), cb = channel(b.rgb, box.axis);
        return ca != cb ? ca < cb : a.rgb < b.rgb;
    });
    std::uint64_t total = 0, below = 0;
    for (auto i = first; i != last; ++i) total += i->pixels;
    std::size_t cut = box.begin + 1;
    // Needs at least two colours. Stopping one short of the end leaves a colour for the upper
    // side: counts 5, 1, 2 cut after the first, as 5 * 2 >= 8, while counts 1, 1, 6 never reach
    // half and cut before the last.
    for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
        below += colors[i].pixels;
        cut = i + 1;
        if (below * 2 >= total) break;
    }
    return {measured(colors, box.begin, cut), measured(colors, cut, box.end)};
}

// Weighted by pixels and rounded to nearest: a channel of 10 in three pixels and 20 in one gives
// (50 + 2) / 4 = 13. The box must hold a colour, or count would be zero.
std::uint32_t meanColor(const std::vector<Color>& colors, const Box& box) {
    std::uint64_t sum[3] = {}, count = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
        for (int c = 0; c < 3; ++c)
            sum[c] += std::uint64_t{colors[i].pixels} * channel(colors[i].rgb, c);
        count += colors[i].pixels;
    }
    std::uint32_t rgb = 0;
    for (int c = 0; c < 3; ++c)
        rgb = rgb << 8 | static_cast<std::uint32_t>((sum[c] + count / 2) / count);
    return rgb;
}

// Each split adds one box. It ends early once every box holds a single colour, which is why a
// picture of few colours keeps them exactly.
std::vector<Box> medianCut(std::vector<Color>& colors) {
    std::vector<Box> boxes{measured(colors, 0, colors.size())};
    while (boxes.size() < kMaxColors) {
        // The widest box of more than one colour; the first of equals.
        auto widest = boxes.end();
        for (auto b = boxes.begin(); b != boxes.end(); ++b) {
            if (b->end - b->begin > 1 && (widest == boxes.end() || b->spread > widest->spread))
                widest = b;
        }
        if (widest == boxes.end()) break;
        const auto [low, high] = split(colors, *widest);
        *widest = low;
        // Must follow the write through widest, since growing the vector can invalidate that
        // iterator.
        boxes.push_back(high);
    }
    return boxes;
}

}  // namespace

ReducedColors reduceColors(const Image& image) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width) * image.height);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = rgbOf(&image.samples[i * 4]);
    std::vector<Color> colors = histogram(pixels);

    // Each distinct colour's entry, looked up in the colours' ascending order.
    std::vector<std::pair<std::uint32_t, std::uint8_t>> entryOf;
    ReducedColors reduced;
    // medianCut has finished reordering colors before the first turn, so the box ranges match the
    // list here.
    for (const Box& box : medianCut(colors)) {
        // Taken before the push, so it is the number of the entry about to be added, at most 255.
        const auto entry = static_cast<std::uint8_t>(reduced.table.size());
        reduced.table.push_back(box.end - box.begin == 1 ? colors[box.begin].rgb
                                                         : meanColor(colors, box));
        for (std::size_t i = box.begin; i < box.end; ++i)
            entryOf.emplace_back(colors[i].rgb, entry);
    }
    // The pairs were added box by box, and the binary search below needs them in colour order.
    std::sort(entryOf.begin(), entryOf.end());
    reduced.indices.resize(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Entry 0 makes the key the lowest pair of its colour, so the search lands on that
        // colour's only pair. It is always found, as the list was built from these same pixels.
        const auto at = std::lower_bound(entryOf.begin(), entryOf.end(),
                                         std::pair<std::uint32_t, std::uint8_t>{pixels[i], 0});
        reduced.indices[i] = at->second;
    }
    return reduced;
}

DibPtr textureFromImage(const Image& image) {
    try {
        const ReducedColors reduced = reduceColors(image);
        const std::size_t rowBytes = static_cast<std::size_t>(dibRowBytes(image.width, 8));
        const std::size_t tableBytes = reduced.table.size() * 4;
        auto dib =
            std::make_unique<PackedDib>(kInfoHeaderSize + tableBytes + rowBytes * image.height);
        dibPut32(*dib, 0, kInfoHeaderSize);
        dibPut32(*dib, 4, static_cast<std::uint32_t>(image.width));
        dibPut32(*dib, 8, static_cast<std::uint32_t>(image.height));
        dibPut16(*dib, 12, 1);                                                 // planes
        dibPut16(*dib, 14, 8);                                                 // bits per pixel
        // The table may have fewer than 256 entries, and a reader needs this count to find where
        // the pixels start.
        dibPut32(*dib, 32, static_cast<std::uint32_t>(reduced.table.size()));  // colours used
        std::uint8_t* table = dibColorTable(*dib);
        for (std::size_t i = 0; i < reduced.table.size(); ++i) {
            table[i * 4 + 0] = static_cast<std::uint8_t>(reduced.table[i]);
            table[i * 4 + 1] = static_cast<std::uint8_t>(reduced.table[i] >> 8);
            table[i * 4 + 2] = static_cast<std::uint8_t>(reduced.table[i] >> 16);
        }
        // The bitmap stores its bottom row first: at height 3, picture row 0 goes to stored row 2.
        // Rows are rowBytes apart, but only width bytes are copied into each.
        for (int y = 0; y < image.height; ++y) {
            std::uint8_t* row =
                dibBits(*dib) + static_cast<std::size_t>(image.height - 1 - y) * rowBytes;
            std::copy_n(reduced.indices.begin() + static_cast<std::ptrdiff_t>(y) * image.width,
                        image.width, row);
        }
        return dib;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
