// Small fixtures shared by the generator tests: depth bitmaps drawn as
// ASCII art (one hex digit per pixel, the depth level, top row first) and
// pixel access to finished pictures.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/depth_row.h"
#include "engine/dib.h"
#include "engine/pixel_rows.h"

inline DibPtr depthFromArt(const std::vector<std::string>& art) {
    const int ws = static_cast<int>(art[0].size()), hs = static_cast<int>(art.size());
    DibPtr dib = allocDib4(static_cast<std::int16_t>(ws), static_cast<std::int16_t>(hs));
    for (int line = 0; line < hs; ++line) {
        std::uint8_t* row = dibBits(*dib) + (hs - 1 - line) * dibRowBytes(ws, 4);
        for (int x = 0; x < ws; ++x)
            setPixel(row, 4, x, 15 - std::stoi(art[line].substr(x, 1), nullptr, 16));
    }
    return dib;
}

// Steps, a ridge and a peak: every row has edges both ways, and with a small
// stereo base the peak repeats from its right in parallel viewing.
inline const std::vector<std::string> kHillArt = {
    "0000000000000000",  //
    "0000333333330000",  //
    "0003399999933000",  //
    "000339FFFF933000",  //
    "0003399999933000",  //
    "0000333333330000",  //
    "0000000000000000",  //
};

// Every pixel at one depth level.
inline DibPtr flatDepth(int ws, int hs, int level) {
    const char digit = "0123456789ABCDEF"[level];
    return depthFromArt(std::vector<std::string>(hs, std::string(ws, digit)));
}

// Row y counts from the bottom, as in the DIB.
inline int pixelOf(const PackedDib& dib, int x, int y) {
    const int bits = dibBitCount(dib);
    return pixelAt(dibBits(dib) + y * dibRowBytes(dibWidth(dib), bits), bits, x);
}

// In every row each pixel whose partner lies to its left has the partner's
// colour.
inline void expectPartnersRepeated(const PackedDib& picture, const DepthSource& source) {
    const int w = dibWidth(picture), h = dibHeight(picture);
    int repeated = 0;
    for (int y = 0; y < h; ++y) {
        const std::vector<int> partner = columnPartners(source, sourceRowOf(y, h, source.hs), w);
        for (int x = 0; x < w; ++x) {
            if (partner[x] == 0 || partner[x] >= x) continue;
            ASSERT_EQ(pixelOf(picture, x, y), pixelOf(picture, partner[x], y))
                << "column " << x << " row " << y << " partner " << partner[x];
            ++repeated;
        }
    }
    EXPECT_GT(repeated, 0) << "the fixture repeats nothing";
}

// Gives back a block of size bytes filled with 0xA5. The next block of that
// size is usually made in the same memory (under the address sanitizer it
// is filled with a byte of its own), so a maker that leaves bytes of its
// block unset shows them.
inline void giveBackFilledBlock(std::size_t size) {
    static void* volatile kept;  // so that the block is really made
    kept = std::malloc(size);
    std::memset(kept, 0xA5, size);
    std::free(kept);
}

// A picture's header, colour table and rows: what two equal pictures
// share (past the rows a block may hold bytes not written yet).
inline std::vector<std::uint8_t> pictureBytes(const PackedDib& dib) {
    return std::vector<std::uint8_t>(dib.data(), dib.data() + dibEndOfRows(dib));
}

// Every byte of the picture's rows that holds no pixel is 0 (the padding,
// and in a 4-bit row of odd width the last low nibble), and so is every
// byte past the last row; past 4-bit rows, every byte past where they
// would end widened to 8 bits with a table of 17 colours (the bytes before
// are written by the widening).
inline void expectNothingButPixels(const PackedDib& picture) {
    const int w = dibWidth(picture), h = dibHeight(picture), bits = dibBitCount(picture);
    const int rowBytes = dibRowBytes(w, bits);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = dibBits(picture) + y * rowBytes;
        std::vector<std::uint8_t> expected(rowBytes, 0);
        for (int x = 0; x < w; ++x) setPixel(expected.data(), bits, x, pixelAt(row, bits, x));
        ASSERT_EQ(std::vector<std::uint8_t>(row, row + rowBytes), expected) << "row " << y;
    }
    auto end = static_cast<std::size_t>(dibEndOfRows(picture));
    if (bits == 4)
        end = std::min(picture.size(),
                       std::max(end, dibHeaderSize(picture) + 4 * 17 +
                                         static_cast<std::size_t>(dibRowBytes(w, 8)) * h));
    EXPECT_EQ(std::vector<std::uint8_t>(picture.data() + end, picture.data() + picture.size()),
              std::vector<std::uint8_t>(picture.size() - end, 0));
}
