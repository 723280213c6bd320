/*
 * Checks how the colour table of a packed DIB turns into logical palette entries and then into a
 * GDI palette. The DIBs are built by hand, with colour bytes that follow from the entry index, so
 * a wrong entry size, channel order or count shows in a single entry. The earlier tests call
 * logicalPaletteEntries alone; the last two go through makeLogicalPalette, which builds on it, and
 * look at the handle and count it gives back.
 */
#include <gtest/gtest.h>

#include "settings/palettes.h"

namespace {

// Byte offsets of biBitCount and biClrUsed in a BITMAPINFOHEADER.
constexpr std::size_t kBitCount = 14, kColorsUsed = 32;

// An info-header DIB of the given bits whose colour table entry i is
// (blue i, green 2i, red 3i), in a block of `entries` table entries.
DibPtr infoDib(int bits, std::uint32_t colorsUsed, std::size_t entries) {
    // The block ends right after the table, with no pixel rows, so `entries` is also the limit the
    // block sets on the count.
    auto dib = std::make_unique<PackedDib>(kInfoHeaderSize + 4 * entries);
    dibPut32(*dib, 0, kInfoHeaderSize);
    dibPut16(*dib, kBitCount, static_cast<std::uint16_t>(bits));
    dibPut32(*dib, kColorsUsed, colorsUsed);
    for (std::size_t i = 0; i < entries; ++i) {
        std::uint8_t* e = dibColorTable(*dib) + 4 * i;
        e[0] = static_cast<std::uint8_t>(i);
        e[1] = static_cast<std::uint8_t>(2 * i);
        e[2] = static_cast<std::uint8_t>(3 * i);
    }
    return dib;
}

TEST(LogicalPalette, EntryCountFromTheHeaderWithinTheBlock) {
    struct Case {
        const char* why;
        DibPtr dib;
        std::size_t entries;
    } cases[] = {
        {"8 bits, colours used 0", infoDib(8, 0, 256), 256},
        {"4 bits", infoDib(4, 0, 256), 16},
        {"colours used 20", infoDib(8, 20, 256), 20},
        {"colours used past the block", infoDib(8, 1000, 100), 100},
        {"24 bits has no table", infoDib(24, 0, 16), 0},
    };
    // The smaller of header count and block room decides: 4 bits give 16 although 256 fit, and
    // 1000 announced colours are cut to the 100 present.
    for (const Case& c : cases) {
        const std::vector<PALETTEENTRY> entries = logicalPaletteEntries(*c.dib, 0);
        ASSERT_EQ(entries.size(), c.entries) << c.why;
        if (entries.empty()) continue;
        const PALETTEENTRY& last = entries.back();
        // The pattern wraps at a byte: for 100 entries i is 99, green 198 and red 297 - 256 = 41.
        const auto i = static_cast<BYTE>(c.entries - 1);
        EXPECT_EQ(last.peBlue, i) << c.why;
        EXPECT_EQ(last.peGreen, static_cast<BYTE>(2 * i)) << c.why;
        EXPECT_EQ(last.peRed, static_cast<BYTE>(3 * i)) << c.why;
    }
}

TEST(LogicalPalette, CoreHeaderHasThreeByteEntries) {
    // The 8 spare bytes leave room for 56 / 3 = 18 entries, so the 16 comes from the 4 bits in the
    // header and not from the end of the block.
    PackedDib core(kCoreHeaderSize + 16 * 3 + 8);
    dibPut32(core, 0, kCoreHeaderSize);
    dibPut16(core, 10, 4);
    std::uint8_t* table = dibColorTable(core);
    for (int i = 0; i < 16; ++i) {
        table[3 * i] = static_cast<std::uint8_t>(i);           // blue
        table[3 * i + 1] = static_cast<std::uint8_t>(16 + i);  // green
        table[3 * i + 2] = static_cast<std::uint8_t>(32 + i);  // red
    }
    const std::vector<PALETTEENTRY> entries = logicalPaletteEntries(core, 0);
    ASSERT_EQ(entries.size(), 16u);
    // Read with four bytes per entry, entry 5 would start at byte 20 instead of 15 and give other
    // colours.
    EXPECT_EQ(entries[5].peRed, 37);
    EXPECT_EQ(entries[5].peGreen, 21);
    EXPECT_EQ(entries[5].peBlue, 5);
}

TEST(LogicalPalette, FlagsGoOnEveryEntry) {
    const DibPtr dib = infoDib(4, 0, 16);
    for (const BYTE flags : {BYTE{0}, PC_RESERVED}) {
        const std::vector<PALETTEENTRY> entries = logicalPaletteEntries(*dib, flags);
        ASSERT_EQ(entries.size(), 16u);
        for (const PALETTEENTRY& e : entries) EXPECT_EQ(e.peFlags, flags);
    }
}

TEST(MakeLogicalPalette, MakesThePaletteAndCountsItsColours) {
    const DibPtr dib = infoDib(8, 20, 256);
    std::int16_t colorCount = 0;
    HPALETTE palette = makeLogicalPalette(*dib, PC_RESERVED, colorCount);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(colorCount, 20);
    // One slot more than expected, so that a palette with too many entries would return 21.
    PALETTEENTRY entries[21] = {};
    EXPECT_EQ(GetPaletteEntries(palette, 0, 21, entries), 20u);
    EXPECT_EQ(entries[19].peRed, 57);
    EXPECT_EQ(entries[19].peFlags, PC_RESERVED);
    EXPECT_TRUE(DeleteObject(palette));
}

TEST(MakeLogicalPalette, FailsWhenNoPaletteCanBeMade) {
    // A 24-bit picture has no colour table, and the platform makes no
    // palette of no entries.
    const DibPtr dib = infoDib(24, 0, 4);
    // Starts at a value other than 0 to show that the count is written even when no palette
    // results.
    std::int16_t colorCount = 5;
    EXPECT_EQ(makeLogicalPalette(*dib, 0, colorCount), nullptr);
    EXPECT_EQ(colorCount, 0);
}

}  // namespace
