/*
 * Checks the row length rule, the blocks allocDib4 makes and the header accessors. Some tests
 * patch fields of a block by raw offset and then read the derived sizes back, which pins down the
 * byte layout as well as the arithmetic.
 */
#include "engine/dib.h"

#include <gtest/gtest.h>

// Widths on both sides of a padding step: 637 columns at 4 bits need 319 bytes and get 320.
TEST(DibRowBytes, PadsToFourBytes) {
    struct Case {
        int width, bits, bytes;
    } cases[] = {
        {1, 4, 4}, {8, 4, 4}, {9, 4, 8}, {637, 4, 320}, {640, 4, 320},
        {1, 8, 4}, {4, 8, 4}, {5, 8, 8}, {637, 8, 640}, {1600, 8, 1600},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dibRowBytes(c.width, c.bits), c.bytes) << c.width << " x " << c.bits;
}

TEST(AllocDib4, MakesAClearedInfoHeaderBlock) {
    DibPtr dib = allocDib4(640, 480);
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->size(), 644u * 480 + 1200);
    EXPECT_EQ(dibHeaderSize(*dib), 40u);
    EXPECT_EQ(dibWidth(*dib), 640);
    EXPECT_EQ(dibHeight(*dib), 480);
    EXPECT_EQ(dibBitCount(*dib), 4);
    EXPECT_EQ(dibGet16(*dib, 12), 1);  // planes
    EXPECT_EQ(dibColorEntries(*dib), 16u);
    EXPECT_EQ(dibBitsOffset(*dib), 40u + 64);
    EXPECT_TRUE(dibCoversRows(*dib));
    // Starts right after the header, so the colour table and the spare room are checked along with
    // the rows.
    for (std::size_t i = 40; i < dib->size(); ++i) ASSERT_EQ(dib->data()[i], 0) << i;
}

TEST(AllocDib4, RoomForAn8BitImageWith256Colours) {
    DibPtr dib = allocDib4(7, 3);
    ASSERT_TRUE(dib);
    // Offsets 14 and 32 hold the bit count and the colours used. Three rows of 8 bytes then end at
    // 1064 + 24 = 1088, within the block's 11 * 3 + 1200 = 1233 bytes.
    dibPut16(*dib, 14, 8);
    dibPut32(*dib, 32, 256);
    EXPECT_EQ(dibBitsOffset(*dib), 40u + 1024);
    EXPECT_TRUE(dibCoversRows(*dib));
}

TEST(AllocDib4, RefusesEmptyAndNegativeSizes) {
    EXPECT_FALSE(allocDib4(0, 10));
    EXPECT_FALSE(allocDib4(10, 0));
    EXPECT_FALSE(allocDib4(-5, 10));
    EXPECT_FALSE(allocDib4(10, -5));
}

TEST(DibAccessors, CoreHeaderUses16BitFieldsAnd3ByteEntries) {
    // An exact fit: header, 256 entries of 3 bytes, and two rows of 3 pixels padded to 4.
    PackedDib dib(12 + 768 + 4 * 2);
    dibPut32(dib, 0, 12);
    dibPut16(dib, 4, 3);   // width
    dibPut16(dib, 6, 2);   // height
    dibPut16(dib, 8, 1);   // planes
    dibPut16(dib, 10, 8);  // bits
    EXPECT_TRUE(dibIsCore(dib));
    EXPECT_EQ(dibWidth(dib), 3);
    EXPECT_EQ(dibHeight(dib), 2);
    EXPECT_EQ(dibBitCount(dib), 8);
    EXPECT_EQ(dibColorTableBytes(dib), 768u);
    EXPECT_EQ(dibBitsOffset(dib), 780u);
    EXPECT_TRUE(dibCoversRows(dib));
}

TEST(DibAccessors, ColoursUsedOnlyCountsWhenTheHeaderHoldsIt) {
    PackedDib dib(200);
    dibPut32(dib, 0, 40);
    dibPut16(dib, 14, 8);
    dibPut32(dib, 32, 20);
    EXPECT_EQ(dibColorEntries(dib), 20u);
    EXPECT_EQ(dibBitsOffset(dib), 120u);
    // The 20 is still stored at offset 32 but no longer counts, so the 8-bit default of 256
    // applies.
    dibPut32(dib, 0, 32);  // too short to contain the colours-used field
    EXPECT_EQ(dibColorEntries(dib), 256u);
}

TEST(DibAccessors, ShortBlocksReadAsZero) {
    // Too short even for the header size, which reads as 0 and so fails the minimum of 12.
    PackedDib dib(3);
    EXPECT_EQ(dibHeaderSize(dib), 0u);
    EXPECT_EQ(dibWidth(dib), 0);
    EXPECT_FALSE(dibCoversRows(dib));
}
