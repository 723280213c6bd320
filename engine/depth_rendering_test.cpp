#include "engine/depth_rendering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "engine/pixel_rows.h"

namespace {

std::uint32_t seed = 77;
int nextSeeded(int n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
}

// A DIB of random pixels over a random colour table: an info header with
// colours used (0 for a full table) or a core header.
DibPtr randomPicture(int width, int height, int bits, bool core, std::uint32_t colorsUsed) {
    const std::size_t header = core ? 12 : 40, entryBytes = core ? 3 : 4;
    const std::size_t entries = colorsUsed ? colorsUsed : 1u << bits;
    const std::size_t rows = static_cast<std::size_t>(dibRowBytes(width, bits)) * height;
    DibPtr dib(new PackedDib(header + entries * entryBytes + rows));
    dibPut32(*dib, 0, static_cast<std::uint32_t>(header));
    if (core) {
        dibPut16(*dib, 4, static_cast<std::uint16_t>(width));
        dibPut16(*dib, 6, static_cast<std::uint16_t>(height));
        dibPut16(*dib, 8, 1);
        dibPut16(*dib, 10, static_cast<std::uint16_t>(bits));
    } else {
        dibPut32(*dib, 4, static_cast<std::uint32_t>(width));
        dibPut32(*dib, 8, static_cast<std::uint32_t>(height));
        dibPut16(*dib, 12, 1);
        dibPut16(*dib, 14, static_cast<std::uint16_t>(bits));
        dibPut32(*dib, 32, colorsUsed);
    }
    for (std::size_t i = 0; i < entries * entryBytes; ++i)
        dib->data()[header + i] = static_cast<std::uint8_t>(nextSeeded(256));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            setPixel(dibBits(*dib) + y * dibRowBytes(width, bits), bits, x, nextSeeded(1 << bits));
    return dib;
}

// The picture drawn at its own size and read back, against the same made
// without drawing, on seeded random tables and pixels of awkward sizes:
// indexes past a short table, core headers, odd widths.
TEST(DepthRendering, OwnSizeWithoutDrawingGivesTheDrawnBitmap) {
    struct Case {
        int width, height, bits;
        bool core;
        std::uint32_t colorsUsed;
    } cases[] = {
        {1, 1, 4, false, 0},  {7, 1, 8, false, 0},  {301, 31, 8, false, 0}, {33, 17, 8, false, 9},
        {29, 5, 4, false, 3}, {13, 11, 4, true, 0}, {64, 9, 8, true, 0},    {2, 301, 4, false, 16},
    };
    for (const Case& c : cases) {
        const DibPtr picture = randomPicture(c.width, c.height, c.bits, c.core, c.colorsUsed);
        const DibPtr drawn = renderDepthBitmap(
            static_cast<std::int16_t>(c.width), static_cast<std::int16_t>(c.height),
            [&](HDC dc) { return drawDibOverLogicalSpace(dc, *picture); });
        const DibPtr direct = depthBitmapAtOwnSize(*picture);
        ASSERT_TRUE(drawn && direct);
        const std::size_t used =
            dibBitsOffset(*drawn) + static_cast<std::size_t>(dibRowBytes(c.width, 4)) * c.height;
        ASSERT_EQ(direct->size(), drawn->size());
        EXPECT_TRUE(std::equal(direct->data(), direct->data() + used, drawn->data()))
            << c.width << " x " << c.height << ", " << c.bits << " bits";
    }
}

}  // namespace
