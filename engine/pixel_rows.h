// Pixels of one bottom-up DIB row, 4 or 8 bits per pixel. In a 4-bit row
// column 2k is the high nibble of byte k and column 2k + 1 its low nibble.
#pragma once

#include <cstdint>

inline int nibbleAt(const std::uint8_t* row, int x) {
    return (row[x >> 1] >> ((~x & 1) << 2)) & 0x0F;
}

inline int pixelAt(const std::uint8_t* row, int bitCount, int x) {
    return bitCount == 8 ? row[x] : nibbleAt(row, x);
}

// Only the low 4 or 8 bits of index are stored, so a colour beyond the
// pixel's width cannot spill into its neighbour.
inline void setPixel(std::uint8_t* row, int bitCount, int x, int index) {
    if (bitCount == 8) {
        row[x] = static_cast<std::uint8_t>(index);
        return;
    }
    std::uint8_t& byte = row[x >> 1];
    byte = (x & 1) ? static_cast<std::uint8_t>((byte & 0xF0) | (index & 0x0F))
                   : static_cast<std::uint8_t>((byte & 0x0F) | ((index & 0x0F) << 4));
}
