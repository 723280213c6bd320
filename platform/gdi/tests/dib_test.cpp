// DIBs in and out of device bitmaps: nearest-colour reading, round trips at
// awkward sizes, stretching and banded copies.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/tests/test_bitmap.h"
#include "platform/testing_memory.h"

using gdi_testing::picture;
using gdi_testing::TestBitmap;

namespace {

// A packed 4- or 8-bit DIB with an info header, built in memory.
struct Dib {
    Dib(int width, int height, int bits, std::vector<COLORREF> colors)
        : rowBytes(((width * bits + 31) / 32) * 4),
          block(40 + 4 * colors.size() + rowBytes * height) {
        BITMAPINFOHEADER h{40,     width, height, 1, static_cast<WORD>(bits),
                           BI_RGB, 0,     0,      0, static_cast<DWORD>(colors.size()),
                           0};
        std::memcpy(block.data(), &h, sizeof h);
        for (std::size_t i = 0; i < colors.size(); ++i) {
            RGBQUAD q{GetBValue(colors[i]), GetGValue(colors[i]), GetRValue(colors[i]), 0};
            std::memcpy(block.data() + 40 + 4 * i, &q, 4);
        }
        bitsOffset = 40 + 4 * colors.size();
    }
    const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(block.data()); }
    BITMAPINFO* info() { return reinterpret_cast<BITMAPINFO*>(block.data()); }
    std::uint8_t* bits() { return block.data() + bitsOffset; }
    // Pixel (x, y) with y counted from the top, as the picture shows it.
    void set(int x, int y, int index, int bits4 = 4) {
        int height = info()->bmiHeader.biHeight;
        std::uint8_t* row = bits() + (height - 1 - y) * rowBytes;
        if (bits4 == 8) {
            row[x] = static_cast<std::uint8_t>(index);
        } else {
            row[x / 2] |= static_cast<std::uint8_t>(x % 2 ? index : index << 4);
        }
    }
    int get4(int x, int y) {
        int height = info()->bmiHeader.biHeight;
        std::uint8_t b = bits()[(height - 1 - y) * rowBytes + x / 2];
        return x % 2 ? b & 0xF : b >> 4;
    }
    std::size_t rowBytes;
    std::vector<std::uint8_t> block;
    std::size_t bitsOffset = 0;
};

// The depth colours: level k, and the 4-bit index it must come back as.
const COLORREF kLevels[16] = {
    RGB(255, 255, 255), RGB(0, 255, 255), RGB(255, 0, 255), RGB(0, 0, 255),
    RGB(255, 255, 0),   RGB(0, 255, 0),   RGB(255, 0, 0),   RGB(128, 128, 128),
    RGB(192, 192, 192), RGB(0, 128, 128), RGB(128, 0, 128), RGB(0, 0, 128),
    RGB(128, 128, 0),   RGB(0, 128, 0),   RGB(128, 0, 0),   RGB(0, 0, 0)};

TEST(GetDIBits, MapsEveryColourToTheNearestStandardIndex) {
    struct Case {
        COLORREF color;
        int index;
    };
    std::vector<Case> cases;
    for (int k = 0; k < 16; ++k) cases.push_back({kLevels[k], 15 - k});
    cases.push_back({RGB(250, 10, 10), 9});    // near red
    cases.push_back({RGB(100, 100, 100), 8});  // near grey
    cases.push_back({RGB(200, 200, 190), 7});  // near light grey
    cases.push_back({RGB(20, 0, 100), 4});     // near navy
    TestBitmap b(static_cast<int>(cases.size()), 1);
    for (std::size_t i = 0; i < cases.size(); ++i) SetPixel(b.dc(), int(i), 0, cases[i].color);
    Dib out(static_cast<int>(cases.size()), 1, 4, std::vector<COLORREF>(16));
    ASSERT_EQ(GetDIBits(b.dc(), b.bitmap(), 0, 1, out.bits(), out.info(), DIB_RGB_COLORS), 1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(out.get4(int(i), 0), cases[i].index) << "case " << i;
    }
    // The colour table is the standard one: index 15 - k shows level k.
    for (int k = 0; k < 16; ++k) {
        RGBQUAD q = out.info()->bmiColors[15 - k];
        EXPECT_EQ(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue), kLevels[k]) << k;
    }
}

TEST(DIBitmap, RoundTripsAtAwkwardSizes) {
    for (auto [w, h] : {std::pair{1, 1}, {1, 2}, {7, 1}, {13, 5}, {301, 3}}) {
        Dib in(w, h, 4, std::vector<COLORREF>(std::begin(kLevels), std::end(kLevels)));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) in.set(x, y, (x * 7 + y * 3) % 16);
        }
        // The table is the levels' order, so index i comes back as 15 - i.
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ bitmap = CreateDIBitmap(dc, &in.info()->bmiHeader, CBM_INIT, in.bits(), in.info(),
                                        DIB_RGB_COLORS);
        ASSERT_NE(bitmap, nullptr);
        Dib out(w, h, 4, std::vector<COLORREF>(16));
        ASSERT_EQ(GetDIBits(dc, bitmap, 0, h, out.bits(), out.info(), DIB_RGB_COLORS), h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                ASSERT_EQ(out.get4(x, y), 15 - (x * 7 + y * 3) % 16) << w << "x" << h;
            }
        }
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
}

// An L of three pixels in a 2 x 2 image, so that flips and row order show.
Dib letterL(int bits) {
    Dib d(2, 2, bits, {RGB(255, 255, 255), RGB(0, 0, 0)});
    d.set(0, 0, 1, bits);
    d.set(0, 1, 1, bits);
    d.set(1, 1, 1, bits);
    return d;
}

TEST(StretchDIBits, NearestPixelStretchAndMirror) {
    for (int bits : {4, 8}) {
        Dib l = letterL(bits);
        TestBitmap b(5, 4);
        SetStretchBltMode(b.dc(), COLORONCOLOR);
        StretchDIBits(b.dc(), 0, 0, 4, 4, 0, 0, 2, 2, l.bits(), l.info(), DIB_RGB_COLORS, SRCCOPY);
        EXPECT_EQ(b.art(), picture({"##...", "##...", "####.", "####."})) << bits;
        TestBitmap m(4, 2);
        StretchDIBits(m.dc(), 4, 0, -4, 2, 0, 0, 2, 2, l.bits(), l.info(), DIB_RGB_COLORS, SRCCOPY);
        // Mirrored: from x 4 leftwards, the right edge exclusive as ever.
        EXPECT_EQ(m.art(), picture({"..##", "####"})) << bits;
    }
}

TEST(StretchDIBits, CoreHeaderIsReadWithThreeByteColours) {
    // Core header, 4 bits: sixteen 3-byte entries, then the rows.
    std::vector<std::uint8_t> block(12 + 16 * 3 + 4);
    BITMAPCOREHEADER core{12, 1, 1, 1, 4};
    std::memcpy(block.data(), &core, 12);
    block[12 + 3 * 2 + 2] = 255;  // entry 2 is red (blue, green, red)
    block[12 + 48] = 0x20;        // the one pixel: index 2
    TestBitmap b(2, 1);
    StretchDIBits(b.dc(), 0, 0, 2, 1, 0, 0, 1, 1, block.data() + 60,
                  reinterpret_cast<BITMAPINFO*>(block.data()), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(b.at(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(b.at(1, 0), RGB(255, 0, 0));
}

TEST(SetDIBitsToDevice, ClipsToTheTargetAndDrawsOnlyTheBandGiven) {
    Dib l = letterL(8);
    TestBitmap b(3, 3);
    EXPECT_EQ(SetDIBitsToDevice(b.dc(), 1, 1, 2, 2, 0, 0, 0, 2, l.bits(), l.info(), DIB_RGB_COLORS),
              2);
    EXPECT_EQ(b.art(), picture({"...", ".#.", ".##"}));
    // Only the bottom scan line is in the block: the top row stays.
    TestBitmap band(2, 2);
    std::vector<std::uint8_t> bottomRow(l.bits(), l.bits() + l.rowBytes);
    SetDIBitsToDevice(band.dc(), 0, 0, 2, 2, 0, 0, 0, 1, bottomRow.data(), l.info(),
                      DIB_RGB_COLORS);
    EXPECT_EQ(band.art(), picture({"..", "##"}));
}

TEST(DIBs, UnsupportedHeadersAreRefused) {
    Dib bad(2, 2, 4, {0});
    bad.info()->bmiHeader.biCompression = 2;  // run-length encoded
    TestBitmap b(2, 2);
    EXPECT_EQ(StretchDIBits(b.dc(), 0, 0, 2, 2, 0, 0, 2, 2, bad.bits(), bad.info(), DIB_RGB_COLORS,
                            SRCCOPY),
              0);
    bad.info()->bmiHeader.biCompression = BI_RGB;
    bad.info()->bmiHeader.biBitCount = 16;
    EXPECT_EQ(CreateDIBitmap(b.dc(), &bad.info()->bmiHeader, CBM_INIT, bad.bits(), bad.info(),
                             DIB_RGB_COLORS),
              nullptr);
    EXPECT_EQ(b.art(), picture({"..", ".."}));
}

// Whatever is as large as a bitmap a caller names is refused when memory
// runs out, and what was there stays. The DIB's 16 MB of rows (made before
// the limit) fit in 29 MB once, as a record's parameters (25 MB while they
// grow), but not twice, as the record is appended to the recording: the
// refusal comes in the middle of appending, which must leave no part of
// the record behind. The 128 MB and 256 MB of pixels of the bitmaps and of
// the window surface do not fit at all.
TEST(DIBs, WhatMemoryCannotHoldIsRefusedAndWhatWasThereStays) {
    if (platform_testing::kUnderAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer cannot run in a limited address space";
    Dib large(4000, 8000, 4, {RGB(0, 0, 0)});
    TestBitmap target(2, 2);
    HDC recording = CreateMetaFile(nullptr);
    PatBlt(recording, 0, 0, 2, 2, BLACKNESS);
    auto surface = gdi::createWindowSurface(3, 2);
    {
        platform_testing::MemoryLimit limit(29 << 20);
        EXPECT_EQ(CreateDIBitmap(target.dc(), &large.info()->bmiHeader, CBM_INIT, large.bits(),
                                 large.info(), DIB_RGB_COLORS),
                  nullptr);
        EXPECT_EQ(StretchDIBits(recording, 0, 0, 2, 2, 0, 0, 4000, 8000, large.bits(), large.info(),
                                DIB_RGB_COLORS, SRCCOPY),
                  0);
        EXPECT_EQ(SetDIBitsToDevice(recording, 0, 0, 2, 2, 0, 0, 0, 8000, large.bits(),
                                    large.info(), DIB_RGB_COLORS),
                  0);
        gdi::resizeWindowSurface(*surface, 8000, 8000);
    }
    EXPECT_EQ(gdi::surfaceWidth(*surface), 3);
    EXPECT_EQ(gdi::surfaceHeight(*surface), 2);
    // The recording goes on from the record before the refused ones.
    PatBlt(recording, 1, 0, 1, 2, WHITENESS);
    HMETAFILE recorded = CloseMetaFile(recording);
    EXPECT_TRUE(PlayMetaFile(target.dc(), recorded));
    EXPECT_EQ(target.art(), picture({"#.", "#."}));
    DeleteMetaFile(recorded);
}

}  // namespace
