// Reading DIBs: a checked view of a header, colour table and bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "platform/gdi/dc.h"

namespace gdi {

constexpr std::size_t kUnknownSize = std::numeric_limits<std::size_t>::max();

struct DibView {
    int width = 0;
    int height = 0;  // rows present
    bool topDown = false;
    int bitCount = 0;
    std::size_t headerBytes = 0;  // header and colour table
    std::size_t rowBytes = 0;
    const std::uint8_t* bits = nullptr;
    std::vector<std::uint32_t> colors;  // pixel value of each colour index
    std::vector<int> paletteEntries;    // PC_RESERVED entry per index, -1 none

    // Row counted from the bottom of the image.
    std::uint32_t pixel(int x, int rowFromBottom) const;
    int colorIndex(int x, int rowFromBottom) const;
};

// Checks the header and that the colour table fits in infoBytes and rows
// lines of bits fit in bitsBytes (kUnknownSize when the caller vouches for
// the block). rows < 0 takes the header's height. DIB_PAL_COLORS indexes
// the context's palette. Null when the DIB cannot be drawn.
std::optional<DibView> viewDib(const void* info, std::size_t infoBytes, const void* bits,
                               std::size_t bitsBytes, UINT usage, Dc* dc, int rows = -1);
// The header's height, whatever its kind; 0 for a bad header.
int dibHeaderHeight(const void* info);

// The 16 standard colours in the order of 4-bit bitmaps.
extern const std::uint32_t kStandardColors[16];
int nearestStandardColor(std::uint32_t pixel);

// Whether the header, colour table and rows that a packed DIB claims lie
// within its size bytes, whether or not it is drawable.
bool packedDibFits(const std::uint8_t* dib, std::size_t size, UINT usage);
// A packed DIB of size bytes (header, colour table and rows), as metafile
// records hold them; rows < 0 takes the header's height.
std::optional<DibView> viewPackedDib(const std::uint8_t* dib, std::size_t size, UINT usage, Dc* dc,
                                     int rows = -1);

}  // namespace gdi
