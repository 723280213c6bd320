#include "tools/depth_input.h"

#include <array>
#include <limits>

#include "engine/bmp_file.h"
#include "engine/pixel_rows.h"

namespace {

struct Rgb {
    int r, g, b;
};

// The 16-colour display palette in index order.
constexpr std::array<Rgb, 16> kStandardColors = {{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {192, 192, 192},
    {128, 128, 128},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

int nearestStandardIndex(Rgb c) {
    int best = 0, bestDistance = std::numeric_limits<int>::max();
    for (int i = 0; i < 16; ++i) {
        const Rgb s = kStandardColors[i];
        const int d =
            (c.r - s.r) * (c.r - s.r) + (c.g - s.g) * (c.g - s.g) + (c.b - s.b) * (c.b - s.b);
        if (d < bestDistance) bestDistance = d, best = i;
    }
    return best;
}

Rgb tableColor(const PackedDib& dib, int index) {
    if (static_cast<std::uint32_t>(index) >= dibColorEntries(dib)) return {0, 0, 0};
    const std::uint8_t* e = dibColorTable(dib) + index * (dibIsCore(dib) ? 3 : 4);
    return {e[2], e[1], e[0]};
}

}  // namespace

DibPtr loadDepthBitmap(const std::string& path, std::string* why) {
    DibPtr source = readBmpFile(path, why);
    if (!source) return nullptr;
    const int width = dibWidth(*source), height = dibHeight(*source);
    DibPtr depth = allocDib4(static_cast<std::int16_t>(width), static_cast<std::int16_t>(height));
    if (!depth) {
        *why = "not enough memory for the depth bitmap";
        return nullptr;
    }
    std::array<int, 256> nearest{};
    for (int i = 0; i < 256; ++i) nearest[i] = nearestStandardIndex(tableColor(*source, i));
    std::uint8_t* table = dibColorTable(*depth);
    for (int i = 0; i < 16; ++i) {
        table[i * 4] = static_cast<std::uint8_t>(kStandardColors[i].b);
        table[i * 4 + 1] = static_cast<std::uint8_t>(kStandardColors[i].g);
        table[i * 4 + 2] = static_cast<std::uint8_t>(kStandardColors[i].r);
    }
    const int bits = dibBitCount(*source);
    const std::int32_t sourceRowBytes = dibRowBytes(width, bits), rowBytes = dibRowBytes(width, 4);
    const std::uint8_t* sourceBits = dibBits(*source);
    std::uint8_t* bitsOut = dibBits(*depth);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = sourceBits + static_cast<std::size_t>(y) * sourceRowBytes;
        std::uint8_t* out = bitsOut + static_cast<std::size_t>(y) * rowBytes;
        for (int x = 0; x < width; ++x) setPixel(out, 4, x, nearest[pixelAt(in, bits, x)]);
    }
    return depth;
}
