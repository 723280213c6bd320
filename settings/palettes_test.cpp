/*
 * Checks the path from a palette record in a settings file to the colour table of a DIB. The
 * sequence of colours is tested first on records built in memory; the fixture then writes a
 * settings file and runs synthesis from it on DIBs in memory. Those tests follow the rotation by
 * the base colour, the switch from 4 to 8 bits above 16 colours, what happens to pixels already
 * drawn, and the refusals, which must leave both the DIB and the count as they were.
 */
#include "settings/palettes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "engine/pixel_rows.h"
#include "settings/test_support.h"

namespace {

// Byte offsets of biBitCount, biClrUsed and biClrImportant in a BITMAPINFOHEADER.
constexpr std::size_t kBitCount = 14, kColorsUsed = 32, kColorsImportant = 36;

// n specified colours with m more between each two. The components are red, green, blue per
// colour, and 3 * n of them must be given, as paletteSequence indexes them unchecked.
PaletteRecord palette(int n, int m, std::vector<std::int16_t> components) {
    return {n, m, std::move(components)};
}

// A sequence has (n - 1) * (m + 1) + 1 colours: 4 for n = 2, m = 2 and 7 for n = 3, m = 2. A
// single colour has no neighbour to blend with, so m has no effect. With m = 0 the specified
// colours stand alone, and -1 and 511 both become 255.
TEST(PaletteSequence, InterpolatesTruncatingTowardZero) {
    struct Case {
        const char* why;
        PaletteRecord record;
        std::vector<PaletteColor> colors;
    } cases[] = {
        {"red falls 100 + (-100 * 1) / 3 = 67, not 66",
         palette(2, 2, {100, 0, 0, 0, 100, 0}),
         {{100, 0, 0}, {67, 33, 0}, {34, 66, 0}, {0, 100, 0}}},
        {"three colours, two between each",
         palette(3, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255}),
         {{255, 0, 0},
          {170, 85, 0},
          {85, 170, 0},
          {0, 255, 0},
          {0, 170, 85},
          {0, 85, 170},
          {0, 0, 255}}},
        {"black to white",
         palette(2, 3, {0, 0, 0, 255, 255, 255}),
         {{0, 0, 0}, {63, 63, 63}, {127, 127, 127}, {191, 191, 191}, {255, 255, 255}}},
        {"one colour whatever m is", palette(1, 9, {10, 20, 30}), {{10, 20, 30}}},
        {"components beyond a byte keep their low 8 bits",
         palette(2, 0, {256, -1, 511, 0, 0, 0}),
         {{0, 255, 255}, {0, 0, 0}}},
    };
    for (const Case& c : cases) EXPECT_EQ(paletteSequence(c.record), c.colors) << c.why;
}

// A settings file with palettes of 4, 7, 16, 17 and 241 colours, one
// record outside the limits and one whose last colour fields are missing.
std::string paletteFile() {
    // 16 specified colours with 15 between each two make 15 * 16 + 1 = 241. Red rises from 0 to
    // 255 in steps of 17 while blue falls, so each specified colour is different.
    std::string wide = "4,Wide,16,15,";
    for (int i = 0; i < 16; ++i)
        wide += std::to_string(i * 17) + ",0," + std::to_string(255 - i * 17) + ",";
    // The parameter line and the defaults line come first, and the palette records are numbered
    // from 0 in the order they follow.
    return "1,0,0,0,0,100,0,0,1,2,4,2,1,10,0,20,50,0,640,480,          \r\n"
           "0,0,0,0,0,100,0,0,1,2,4,2,1,10,0,20,50,0,640,480,\r\n"
           "4,Sample,2,2,100,0,0,0,100,0,\r\n"
           "4,RGB,3,2,255,0,0,0,255,0,0,0,255,\r\n"
           "4,Sixteen,2,14,0,0,0,255,255,255,\r\n"
           "4,Seventeen,2,15,0,0,0,255,255,255,\r\n" +
           wide +
           "\r\n"
           "4,TooMany,17,0,1,1,1,2,2,2,\r\n"
           "4,Short,2,0,255,0,0,\r\n";
}
// Must keep the order of the records in paletteFile. An unusable record still takes up a number,
// so kShort comes after kTooMany, and kNoSuchPalette is one past the last record.
enum { kSample, kRgb, kSixteen, kSeventeen, kWide, kTooMany, kShort, kNoSuchPalette };

// A table entry is stored as blue, green, red and a reserved byte, so the channels are turned
// round here. Each entry read also has its reserved byte checked.
PaletteColor tableEntry(const PackedDib& dib, int i) {
    const std::uint8_t* e = dibColorTable(dib) + 4 * i;
    EXPECT_EQ(e[3], 0) << "reserved byte of entry " << i;
    return {e[2], e[1], e[0]};
}

std::vector<PaletteColor> table(const PackedDib& dib, int count) {
    std::vector<PaletteColor> colors;
    for (int i = 0; i < count; ++i) colors.push_back(tableEntry(dib, i));
    return colors;
}

class PaletteSynthesis : public SettingsFolderTest {
  protected:
    // The base class sets up first, before the settings file is written. The test framework builds
    // a new fixture for each test, so every test starts with its own file and an unused DIB.
    void SetUp() override {
        SettingsFolderTest::SetUp();
        writeFile(paletteFile());
    }
    DibPtr dib = allocDib4(30, 20);
    // No palette gives a negative count, so -7 still standing after a call shows that the count
    // was not written.
    std::int16_t colorCount = -7;
};

TEST_F(PaletteSynthesis, FillsTheTableRotatedByTheBaseColour) {
    // Base colour 1 starts at the second colour of the sequence, and the first, pure red, moves to
    // the end of the four.
    ASSERT_TRUE(synthesizePalette(*dib, kSample, path, 1, colorCount));
    EXPECT_EQ(colorCount, 4);
    EXPECT_EQ(table(*dib, 4),
              (std::vector<PaletteColor>{{67, 33, 0}, {34, 66, 0}, {0, 100, 0}, {100, 0, 0}}));
    EXPECT_EQ(tableEntry(*dib, 4), (PaletteColor{0, 0, 0}));  // only T entries are written
    EXPECT_EQ(dibBitCount(*dib), 4);
    // Four colours fit the 4-bit table, so the header is not touched and colours used stays 0.
    EXPECT_EQ(dibGet32(*dib, kColorsUsed), 0u);
}

TEST_F(PaletteSynthesis, RotationWrapsAroundTheSequence) {
    // The expected colours come from paletteSequence, which has its own test above, so only the
    // rotation is in question here.
    const std::vector<PaletteColor> rgb =
        paletteSequence(palette(3, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255}));
    struct Case {
        std::int16_t baseColor;
        int start;
    } cases[] = {{0, 0}, {7, 0}, {14, 0}, {9, 2}, {6, 6}, {-1, 6}};
    // The start is the base colour brought into 0..6: 9 gives 2, and -1 gives (-1 + 7) % 7 = 6.
    // One DIB serves all cases because seven colours never make the table grow and each call
    // overwrites the same seven entries.
    for (const Case& c : cases) {
        ASSERT_TRUE(synthesizePalette(*dib, kRgb, path, c.baseColor, colorCount));
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(tableEntry(*dib, i), rgb[static_cast<std::size_t>((c.start + i) % 7)])
                << "base colour " << c.baseColor << ", entry " << i;
    }
}

TEST_F(PaletteSynthesis, MoreThanSixteenColoursSwitchToEightBits) {
    struct Case {
        // 16 and 17 stand on either side of the limit: the first leaves a 4-bit header with both
        // colour fields 0, the second writes 17 into both.
        int number;
        int total;
        int bits;
        std::uint32_t colorsUsed;
        PaletteColor last;
    } cases[] = {{kSixteen, 16, 4, 0, {255, 255, 255}},
                 {kSeventeen, 17, 8, 17, {255, 255, 255}},
                 {kWide, 241, 8, 241, {255, 0, 0}}};
    for (const Case& c : cases) {
        // A DIB once widened does not go back to 4 bits, so each case needs a new one.
        DibPtr fresh = allocDib4(30, 20);
        ASSERT_TRUE(synthesizePalette(*fresh, c.number, path, 0, colorCount));
        EXPECT_EQ(colorCount, c.total);
        EXPECT_EQ(dibBitCount(*fresh), c.bits);
        EXPECT_EQ(dibGet32(*fresh, kColorsUsed), c.colorsUsed);
        EXPECT_EQ(dibGet32(*fresh, kColorsImportant), c.colorsUsed);
        EXPECT_EQ(tableEntry(*fresh, c.total - 1), c.last);
    }
    // The second specified colour of the 241 stands at entry m + 1 = 16.
    DibPtr wide = allocDib4(30, 20);
    ASSERT_TRUE(synthesizePalette(*wide, kWide, path, 0, colorCount));
    EXPECT_EQ(tableEntry(*wide, 16), (PaletteColor{17, 0, 238}));
}

// A picture not made yet is all index 0 and zeros after its table: its
// palette needs no row read or moved to come out as that of any picture.
TEST_F(PaletteSynthesis, ANewPictureGetsTheBlockOfAPictureOfIndexZero) {
    for (const int number : {int{kSample}, int{kSixteen}, int{kSeventeen}, int{kWide}}) {
        // The odd width gives rows with padding at both depths: 31 pixels take 16 bytes at 4 bits
        // and 32 at 8 bits.
        DibPtr made = allocDib4(31, 7), fresh = allocDib4(31, 7);
        std::int16_t madeCount = 0, freshCount = 0;
        ASSERT_TRUE(synthesizePalette(*made, number, path, 3, madeCount));
        ASSERT_TRUE(synthesizeNewPicturePalette(*fresh, number, path, 3, freshCount));
        EXPECT_EQ(freshCount, madeCount);
        // Compares the whole block, header, table and rows, so a byte left different anywhere
        // fails. The sizes match because both blocks were allocated alike.
        EXPECT_TRUE(std::equal(fresh->data(), fresh->data() + fresh->size(), made->data()))
            << "palette " << number;
    }
}

TEST_F(PaletteSynthesis, MissingColourFieldsReadAsZero) {
    // The record announces two colours but gives the fields of only the first. It is still usable,
    // and the second colour comes out black.
    ASSERT_TRUE(synthesizePalette(*dib, kShort, path, 0, colorCount));
    EXPECT_EQ(colorCount, 2);
    EXPECT_EQ(table(*dib, 2), (std::vector<PaletteColor>{{255, 0, 0}, {0, 0, 0}}));
}

// The file opened, so the refusal names the record, not the file.
TEST_F(PaletteSynthesis, MissingOrUnusableRecordChangesNothing) {
    const std::vector<std::uint8_t> before(dib->data(), dib->data() + dib->size());
    for (const int number : {int{kTooMany}, int{kNoSuchPalette}, -1}) {
        // The zero value of the enumeration is SettingsFileUnreadable, so finding UnusableRecord
        // shows that the call set it.
        PaletteRefusal why{};
        EXPECT_FALSE(synthesizePalette(*dib, number, path, 0, colorCount, &why));
        EXPECT_EQ(why, PaletteRefusal::UnusableRecord) << number;
    }
    const std::string missing = folder + "/none.cfg";
    PaletteRefusal why{};
    EXPECT_FALSE(synthesizePalette(*dib, kSample, missing, 0, colorCount, &why));
    EXPECT_EQ(why, PaletteRefusal::SettingsFileUnreadable);

    // Checked once after all four refusals, since a change made by any of them would still show
    // here.
    EXPECT_EQ(colorCount, -7);
    EXPECT_EQ(std::vector<std::uint8_t>(dib->data(), dib->data() + dib->size()), before);
}

// A picture 5 pixels wide, so that the last pixel of a 4-bit row sits alone
// in the high nibble; rows bottom first, one hex digit per colour index.
const char* const kPicture[] = {
    "0123F",
    "A5C0E",
    "98761",
};

// Gives the indices row after row, so pixel x of row y stands at y * 5 + x, the order pixelsOf
// also uses.
std::vector<std::uint8_t> pictureIndices() {
    std::vector<std::uint8_t> indices;
    for (const char* row : kPicture)
        for (const char* c = row; *c; ++c)
            indices.push_back(
                static_cast<std::uint8_t>(std::stoi(std::string(1, *c), nullptr, 16)));
    return indices;
}

// Takes depth and row length from the header at each call, so the result can be compared before
// and after widening. In a 4-bit row an even x is the high nibble, so the fifth pixel is row[2] >>
// 4. The nibbles are picked apart here and not through pixelAt, which the widening itself uses.
std::vector<std::uint8_t> pixelsOf(const PackedDib& dib) {
    const int bits = dibBitCount(dib);
    const std::uint8_t* row = dibBits(dib);
    std::vector<std::uint8_t> indices;
    for (int y = 0; y < dibHeight(dib); ++y, row += dibRowBytes(dibWidth(dib), bits))
        for (int x = 0; x < dibWidth(dib); ++x)
            indices.push_back(bits == 8 ? row[x] : (x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4));
    return indices;
}

TEST_F(PaletteSynthesis, APictureAlreadyMadeKeepsItsPixelsUnderNewColours) {
    DibPtr picture = allocDib4(5, 3);
    std::uint8_t* row = dibBits(*picture);
    const std::vector<std::uint8_t> indices = pictureIndices();
    // The nibbles are ORed in, which needs rows that start as zero: A and 5 become A0 | 05 = A5.
    for (int y = 0; y < 3; ++y, row += dibRowBytes(5, 4))
        for (int x = 0; x < 5; ++x)
            row[x / 2] |= static_cast<std::uint8_t>(indices[y * 5 + x] << (x % 2 ? 0 : 4));
    // Makes sure the picture was packed correctly before any palette touches it.
    ASSERT_EQ(pixelsOf(*picture), indices);

    // 4 bits to 8, a larger table at 8 bits, then smaller palettes above and
    // below 16 colours: the table keeps the 241 entries the pixels may use.
    struct Step {
        int number;
        std::uint32_t colorsUsed;
    } steps[] = {{kSeventeen, 17}, {kWide, 241}, {kSeventeen, 241}, {kRgb, 241}};
    // All steps work on the same picture. Going from 17 to 241 entries moves the rows 4 * 224 =
    // 896 bytes further into the block; the two smaller palettes then rewrite only the first 17
    // and 7 entries and move nothing.
    for (const Step& step : steps) {
        ASSERT_TRUE(synthesizePalette(*picture, step.number, path, 0, colorCount));
        EXPECT_EQ(dibBitCount(*picture), 8);
        EXPECT_EQ(dibGet32(*picture, kColorsUsed), step.colorsUsed) << "palette " << step.number;
        EXPECT_EQ(pixelsOf(*picture), indices) << "after palette " << step.number;
    }
}

// A maker clears only what lies past where its 4-bit rows would end as
// 8-bit ones; widening them writes everything before that, so the widened
// picture holds nothing but its pixels, padding and past its rows zero.
TEST_F(PaletteSynthesis, WideningLeavesNothingOfWhatLayPastTheRows) {
    DibPtr picture = allocDib4ForRows(5, 30);
    // 5 pixels take 4 bytes at 4 bits and 8 at 8 bits, so the 30 rows grow from 120 to 240 bytes.
    const int rowBytes = dibRowBytes(5, 4);
    std::uint8_t* rows = dibBits(*picture);
    std::fill(rows, picture->data() + picture->size(), 0xA5);  // memory used before
    for (int y = 0; y < 30; ++y) {
        // clearRowPadding is not told the width and so cannot know where the pixels end, which is
        // why it runs before they are set. The sum x + y takes the pixels through all 16 indices.
        clearRowPadding(rows + y * rowBytes, rowBytes);
        for (int x = 0; x < 5; ++x) setPixel(rows + y * rowBytes, 4, x, (x + y) % 16);
    }
    ASSERT_TRUE(zeroPastRows(*picture));
    const std::vector<std::uint8_t> indices = pixelsOf(*picture);
    // The first palette widens the rows from 4 to 8 bits, and the second moves rows that already
    // have 8 bits to make room for a larger table.
    for (const int number : {int{kSeventeen}, int{kWide}}) {
        ASSERT_TRUE(synthesizePalette(*picture, number, path, 0, colorCount));
        ASSERT_EQ(pixelsOf(*picture), indices) << "palette " << number;
        const std::uint8_t* row = dibBits(*picture);
        // A row of 5 pixels is padded to 8 bytes, so bytes 5 to 7 are padding.
        for (int y = 0; y < 30; ++y, row += dibRowBytes(5, 8))
            EXPECT_EQ(std::vector<std::uint8_t>(row + 5, row + 8), std::vector<std::uint8_t>(3, 0))
                << "padding of row " << y << " after palette " << number;
        // After the loop row points just past the last row. as_const gives a const pointer for the
        // end, since both ends of the range must have the same type.
        EXPECT_TRUE(std::all_of(row, std::as_const(*picture).data() + picture->size(),
                                [](std::uint8_t b) { return b == 0; }))
            << "past the rows after palette " << number;
    }
}

TEST_F(PaletteSynthesis, ABlockWithoutRoomIsRefused) {
    // Room for the header and 16 entries only: neither 17 entries nor 8-bit
    // rows fit.
    PackedDib small(kInfoHeaderSize + 16 * 4 + 8);
    // Offsets 4 and 8 hold the width and height. A 2 by 2 picture takes 8 bytes of rows at either
    // depth, so 17 colours would need 40 + 68 + 8 = 116 bytes, and the block has 112.
    dibPut32(small, 0, kInfoHeaderSize);
    dibPut32(small, 4, 2);
    dibPut32(small, 8, 2);
    dibPut16(small, kBitCount, 4);
    const std::vector<std::uint8_t> before(small.data(), small.data() + small.size());
    PaletteRefusal why{};
    EXPECT_FALSE(synthesizePalette(small, kSeventeen, path, 0, colorCount, &why));
    EXPECT_EQ(why, PaletteRefusal::NoRoomInBitmap);
    EXPECT_EQ(std::vector<std::uint8_t>(small.data(), small.data() + small.size()), before);
    EXPECT_EQ(colorCount, -7);
    // The same block takes 16 colours, since they fit the table already there, so the refusal was
    // about room alone. This comes last because it changes both the block and the count.
    EXPECT_TRUE(synthesizePalette(small, kSixteen, path, 0, colorCount));
}

}  // namespace
