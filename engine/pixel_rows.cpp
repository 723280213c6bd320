/*
 * Packs a row of colour numbers into 8-bit or 4-bit pixels, keeping only the bits that fit.
 */
#include "engine/pixel_rows.h"

namespace {

std::uint8_t nibblePair(int high, int low) {
    return static_cast<std::uint8_t>(((high & 0x0F) << 4) | (low & 0x0F));
}

}  // namespace

void writeRow(std::uint8_t* row, int bitCount, const std::int16_t* colors, int width) {
    if (bitCount == 8) {
        for (int x = 0; x < width; ++x) row[x] = static_cast<std::uint8_t>(colors[x]);
        return;
    }
    const int pairs = width / 2;
    for (int k = 0; k < pairs; ++k) row[k] = nibblePair(colors[2 * k], colors[2 * k + 1]);
    // Width 7 fills three pairs, then column 6 goes in byte 3 above a zero nibble.
    if (width & 1) row[pairs] = nibblePair(colors[width - 1], 0);
}
