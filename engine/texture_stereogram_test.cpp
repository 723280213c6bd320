/*
 * Builds small textures and depth bitmaps, runs makeTextureStereogram on them and checks the
 * finished picture pixel by pixel, down to header fields and unused bytes. Texture colours follow
 * a formula, so the expected colour of a pixel can be computed instead of stored. TextureRun
 * carries the settings from a test to the generator. For the layout itself, a texture that encodes
 * its own column numbers lets a plain column-by-column model be compared with the block copies of
 * the generator. The last tests cover the alignment marks and the textures that are answered with
 * null.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/stereogram.h"
#include "engine/stereogram_fixtures.h"

namespace {

// Byte offsets in the 40-byte info header. The fields at 12 and 14 are 16 bits wide, the others
// 32, so each must be read and written with the accessor of its width.
constexpr std::size_t kPlanesField = 12, kBitCountField = 14, kCompressionField = 16,
                      kImageSizeField = 20, kXResolutionField = 24, kYResolutionField = 28,
                      kColorsUsedField = 32, kColorsImportantField = 36;

// Colour indexes that differ between neighbouring columns and rows, within
// the texture's colours.
int texel(int bits, int x, int y) {
    // 7 shares no factor with 16 or 200, so a row runs through every index before it repeats,
    // after 16 or 200 columns. For 8 bits, column 30 of row 0 gives 210 % 200 = 10.
    return (x * 7 + y * 13) % (bits == 8 ? 200 : 16);
}

// An allocDib4 block has room for 8-bit rows and a 256-entry table.
DibPtr makeTexture(int bits, int tw, int th) {
    DibPtr dib = allocDib4(static_cast<std::int16_t>(tw), static_cast<std::int16_t>(th));
    // Bit count and colours used must be set before the table and the rows are filled: the table's
    // length and the start of the rows follow from the header. A 4-bit texture keeps 0 colours
    // used, which stands for the full 16.
    if (bits == 8) {
        dibPut16(*dib, kBitCountField, 8);
        dibPut32(*dib, kColorsUsedField, 200);
    }
    // Fields the stereogram must not inherit.
    dibPut32(*dib, kImageSizeField, 777);
    dibPut32(*dib, kXResolutionField, 2835);
    dibPut32(*dib, kYResolutionField, 2835);
    dibPut32(*dib, kColorsImportantField, 9);
    for (std::size_t i = 0; i < dibColorTableBytes(*dib); ++i) {
        // Steps of 5 modulo 256 give 256 different bytes before the pattern repeats, so a table
        // copied from a wrong offset does not compare equal.
        dibColorTable(*dib)[i] = static_cast<std::uint8_t>(i * 5 + 1);
    }
    for (int y = 0; y < th; ++y) {
        std::uint8_t* row = dibBits(*dib) + y * dibRowBytes(tw, bits);
        for (int x = 0; x < tw; ++x) setPixel(row, bits, x, texel(bits, x, y));
    }
    return dib;
}

// Keeps only a pointer to the texture, which must outlive the run. The defaults are base 100 and
// adjust 1; the other parameters start at zero.
struct TextureRun {
    explicit TextureRun(const PackedDib& texture) {
        setup.texture = &texture;
        params.textureStereoBase = 100;
        params.textureAdjust = 1;
    }

    DibPtr make(const PackedDib& depth, int w, int h) {
        // Copied at each call, so a test changes params and not setup.params, which is overwritten
        // here.
        setup.params = params;
        return makeTextureStereogram(setup, depth, dibWidth(depth), dibHeight(depth),
                                     static_cast<std::int16_t>(w), static_cast<std::int16_t>(h));
    }

    GenerationParameters params{};
    TextureSetup setup;
};

// At level 0 a column's partner lies one stereo base to its left. With a base equal to the
// texture's width that partner shows the same texture column, so linking changes nothing and plain
// tiling is expected. Column 100 of the first case would have partner 0, which counts as unlinked;
// the fallback starts only at base + 1 = 101, so column 100 keeps its own tile.
TEST(TextureStereogram, BlankDepthWithTheTextureAsBaseShowsTheTextureTiled) {
    struct Case {
        int bits, tw, th, stereoBase, viewingMethod, w, h;
        const char* why;
    };
    // In the last case base 4000 exceeds the 1600 columns made, so no column has a partner or a
    // fallback and each shows its own texture column.
    const Case cases[] = {
        {8, 100, 64, 100, kViewParallel, 400, 150, "repeats the tile's own period"},
        {8, 100, 64, 100, kViewCross, 400, 150, "repeats the tile's own period"},
        {4, 50, 20, 50, kViewParallel, 151, 45, "odd width of a 4-bit picture"},
        {8, 1700, 3, 4000, kViewParallel, 2000, 5, "a tile wider than 1600 is cut, not scaled"},
    };
    const DibPtr depth = flatDepth(16, 9, 0);
    for (const Case& c : cases) {
        const DibPtr texture = makeTexture(c.bits, c.tw, c.th);
        TextureRun run(*texture);
        run.params.textureStereoBase = static_cast<std::int16_t>(c.stereoBase);
        run.params.viewingMethod = static_cast<std::int16_t>(c.viewingMethod);
        const DibPtr out = run.make(*depth, c.w, c.h);
        ASSERT_EQ(dibWidth(*out), std::min(c.w, 1600)) << c.why;
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < dibWidth(*out); ++x) {
                ASSERT_EQ(pixelOf(*out, x, y), texel(c.bits, x % c.tw, y % c.th))
                    << c.why << ": x " << x << " y " << y;
            }
        }
    }
}

TEST(TextureStereogram, OddWidthLeavesTheLastLowNibbleClear) {
    const DibPtr texture = makeTexture(4, 16, 4);
    TextureRun run(*texture);
    const DibPtr out = run.make(*flatDepth(4, 4, 0), 101, 4);
    // 101 pixels of 4 bits fill 50 bytes and the high nibble of byte 50; rows are padded to a
    // multiple of 4, which makes 52 bytes.
    for (int y = 0; y < 4; ++y) EXPECT_EQ(dibBits(*out)[y * 52 + 50] & 0x0F, 0) << "row " << y;
}

TEST(TextureStereogram, MadeInUsedMemoryItHoldsNothingButItsPixels) {
    for (const int bits : {4, 8}) {
        // The four widths cover every padding case. At 8 bits they leave 3, 2, 1 and 0 padding
        // bytes; at 4 bits 37 leaves a nibble and a byte, 38 a byte, 39 a nibble and 40 nothing.
        for (const int w : {37, 38, 39, 40}) {
            const DibPtr texture = makeTexture(bits, 16, 4);
            TextureRun run(*texture);
            run.params.textureStereoBase = 10;
            const int h = 100;  // rows beyond the cleared room of a colour table
            const DibPtr depth = depthFromArt(kHillArt);
            // The size must equal what allocLikeTexture asks for, header and table plus (w + 4) *
            // h, or the allocator would hardly hand the same memory out again. Texture and depth
            // are made before this, so that neither can take the freed block.
            giveBackFilledBlock(dibBitsOffset(*texture) + static_cast<std::size_t>(w + 4) * h);
            const DibPtr out = run.make(*depth, w, h);
            SCOPED_TRACE(testing::Message() << bits << " bits, width " << w);
            expectNothingButPixels(*out);
        }
    }
}

TEST(TextureStereogram, TakesTheTexturesHeaderAndColourTable) {
    for (int bits : {4, 8}) {
        const DibPtr texture = makeTexture(bits, 30, 10);
        TextureRun run(*texture);
        const DibPtr out = run.make(*flatDepth(8, 4, 0), 123, 45);
        SCOPED_TRACE(testing::Message() << bits << " bits");
        EXPECT_EQ(dibHeaderSize(*out), 40u);
        EXPECT_EQ(dibGet32(*out, 4), 123u);
        EXPECT_EQ(dibGet32(*out, 8), 45u);
        EXPECT_EQ(dibGet16(*out, kPlanesField), 1);
        EXPECT_EQ(dibBitCount(*out), bits);
        EXPECT_EQ(dibGet32(*out, kColorsUsedField), bits == 8 ? 200u : 0u);
        // makeTexture put 777, 2835 and 9 into four of these fields, so a zero there shows that
        // the field was rewritten and not copied along with the header.
        for (std::size_t field : {kCompressionField, kImageSizeField, kXResolutionField,
                                  kYResolutionField, kColorsImportantField}) {
            EXPECT_EQ(dibGet32(*out, field), 0u) << "field at " << field;
        }
        // Has to hold before the comparison below, which reads the length of the texture's table
        // from both pictures.
        ASSERT_EQ(dibColorTableBytes(*out), dibColorTableBytes(*texture));
        EXPECT_EQ(
            std::memcmp(dibColorTable(*out), dibColorTable(*texture), dibColorTableBytes(*texture)),
            0);
        EXPECT_TRUE(dibCoversRows(*out));
    }
}

TEST(TextureStereogram, UnlinkedColumnsBeyondTheBaseRepeatTheAdjustDistance) {
    // A deep block on columns 120..179 of 300 (base 100, parallel): behind
    // its right edge columns 207..229 have no partner.
    const DibPtr depth = depthFromArt({"0000FF0000"});
    const DibPtr texture = makeTexture(8, 37, 5);
    // The multiplier 3 is the one that depthAndMarks 2 selects in the runs below; the two must
    // agree, or the unlinked columns found here would not be those of the picture.
    const DepthSource source{depth.get(), 10, 1, 3, kViewParallel, 100};
    const std::vector<int> partner = columnPartners(source, 0, 300);
    std::vector<int> unlinked;
    // Starts at 101 because the fallback applies only beyond the base of 100; unlinked columns up
    // to there show their own tile whatever the adjust is.
    for (int x = 101; x < 300; ++x) {
        if (partner[x] == 0) unlinked.push_back(x);
    }
    ASSERT_FALSE(unlinked.empty());

    const auto tiled = [](int x, int y) { return texel(8, x % 37, y % 5); };
    struct Case {
        int adjust;
        std::function<int(const PackedDib&, int x, int y)> expected;
        const char* why;
    };
    // Adjust 1 chains: column 207 takes 206, 208 takes 207 and so on, so the whole gap shows one
    // colour, and the expected value is read from the picture itself. Adjust -3 reads to the
    // right, where the tile still stands. With 400 the fallback range would start at column 400,
    // and with -400 it would end at -100, so it is empty and the columns keep their tile.
    const Case cases[] = {
        {1, [](const PackedDib& out, int x, int y) { return pixelOf(out, x - 1, y); },
         "repeats its left neighbour"},
        {0, [&](const PackedDib&, int x, int y) { return tiled(x, y); }, "keeps the texture"},
        {-3, [&](const PackedDib&, int x, int y) { return tiled(x + 3, y); },
         "takes the texture three columns on, not yet laid out"},
        {400, [&](const PackedDib&, int x, int y) { return tiled(x, y); },
         "x - a before the row: keeps the texture"},
        {-400, [&](const PackedDib&, int x, int y) { return tiled(x, y); },
         "x - a past the row: keeps the texture"},
    };
    for (const Case& c : cases) {
        TextureRun run(*texture);
        run.params.depthAndMarks = 2;
        run.params.textureAdjust = static_cast<std::int16_t>(c.adjust);
        const DibPtr out = run.make(*depth, 300, 5);
        for (int y = 0; y < 5; ++y) {
            for (int x : unlinked) {
                ASSERT_EQ(pixelOf(*out, x, y), c.expected(*out, x, y))
                    << "a = " << c.adjust << " " << c.why << ": x " << x << " y " << y;
            }
        }
    }
}

TEST(TextureStereogram, NearPointWithSmallBaseRepeatsTheTextureToItsRight) {
    // Shift 45 against a base of 40 in parallel viewing: every column
    // repeats the column five to its right, which still shows the texture.
    const DibPtr texture = makeTexture(8, 37, 5);
    TextureRun run(*texture);
    run.params.textureStereoBase = 40;
    run.params.depthAndMarks = 2;
    const DibPtr out = run.make(*flatDepth(4, 2, 15), 200, 10);
    for (int y = 0; y < 10; ++y) {
        // Stops at 195 because column 195 would need column 200, outside the row. Column 0 shows
        // texture column 5 and not 10: it is decided before column 5 takes its own partner, so the
        // shifts do not add up.
        for (int x = 0; x < 195; ++x) {
            ASSERT_EQ(pixelOf(*out, x, y), texel(8, (x + 5) % 37, y % 5))
                << "x " << x << " y " << y;
        }
    }
}

TEST(TextureStereogram, EveryPixelRepeatsAPartnerToItsLeft) {
    const DibPtr depth = depthFromArt(kHillArt);
    for (int bits : {4, 8}) {
        const DibPtr texture = makeTexture(bits, 45, 11);
        for (int method : {kViewParallel, kViewCross}) {
            // Base 40 is smaller than the greatest shift, 15 * 3 = 45, so in parallel viewing the
            // peak finds its partners on the right; the check passes over those and compares only
            // partners on the left.
            for (int base : {40, 120}) {
                TextureRun run(*texture);
                run.params.viewingMethod = static_cast<std::int16_t>(method);
                run.params.textureStereoBase = static_cast<std::int16_t>(base);
                run.params.depthAndMarks = 2;
                const DibPtr out = run.make(*depth, 333, 77);
                SCOPED_TRACE(testing::Message()
                             << bits << " bits, method " << method << " base " << base);
                expectPartnersRepeated(*out, DepthSource{depth.get(), 16, 7, 3, method, base});
            }
        }
    }
}

// A texture whose rows spell out the number of each column, one digit of
// `bits` bits a row, lowest first: the digit rows of an output row made from
// the same source row tell which texture column each of its columns shows.
constexpr int kDigitRows = 3;

DibPtr columnNumberTexture(int bits, int tw) {
    DibPtr dib = makeTexture(bits, tw, kDigitRows);
    for (int y = 0; y < kDigitRows; ++y) {
        std::uint8_t* row = dibBits(*dib) + y * dibRowBytes(tw, bits);
        // With 4 bits column 37 is written as 5 in row 0, 2 in row 1 and 0 in row 2. Three digits
        // reach column 4095, more than the widest texture used here.
        for (int x = 0; x < tw; ++x) setPixel(row, bits, x, x >> (bits * y) & ((1 << bits) - 1));
    }
    return dib;
}

// Reverses columnNumberTexture for source row s. It needs a picture exactly kDigitRows * hs rows
// high: then output rows 3s to 3s + 2 come from source row s, and since texture rows repeat every
// 3, they show digits 0, 1 and 2 in order.
int shownColumn(const PackedDib& out, int bits, int s, int x) {
    int column = 0;
    for (int y = 0; y < kDigitRows; ++y)
        column |= pixelOf(out, x, kDigitRows * s + y) << (bits * y);
    return column;
}

// Column by column, left to right: each column takes what its partner or,
// unlinked, its fallback column holds at that moment, every column holding
// the tiled texture until then.
std::vector<int> columnsOneByOne(const std::vector<int>& partner, int tw, int stereoBase,
                                 int adjust) {
    const int w = static_cast<int>(partner.size());
    std::vector<int> column(w);
    for (int x = 0; x < w; ++x) column[x] = x % tw;
    for (int x = 0; x < w; ++x) {
        // The same bounds as the generator's fallback range: beyond the base, and with the column
        // it would take inside the row.
        const bool beyondBase = x > stereoBase && x - adjust >= 0 && x - adjust < w;
        // Updating in place is what matters: a partner on the left gives its final column, one on
        // the right still its tile. Partner 0 means unlinked.
        column[x] = column[partner[x] != 0 ? partner[x] : beyondBase ? x - adjust : x];
    }
    return column;
}

// Rows of random levels in random runs, some a single pixel wide.
std::vector<std::string> randomDepthArt(int ws, int hs) {
    // A fixed seed, and remainders instead of a library distribution, give the same art with every
    // standard library, so a failing column can be found again.
    std::mt19937 random(15);
    std::vector<std::string> art;
    for (int s = 0; s < hs; ++s) {
        std::string line;
        while (static_cast<int>(line.size()) < ws) {
            const char level = "0123456789ABCDEF"[random() % 16];
            line.append(1 + random() % 6, level);
        }
        // The last run may reach past ws by up to five digits; the cut keeps all lines equally
        // long, as depthFromArt takes the width from the first one.
        line.resize(ws);
        art.push_back(line);
    }
    return art;
}

TEST(TextureStereogram, EveryColumnShowsWhatTheColumnByColumnLayoutGives) {
    const std::vector<std::string> random = randomDepthArt(60, 24);
    const std::vector<std::string> block = {"0000FF0000", "00FF000000", "F0000000FF"};
    const std::vector<std::string> near = {"FFFF", "FF00", "00FF"};
    struct Case {
        int bits, tw, w, stereoBase, adjust, viewingMethod;
        // A reference, so the art must be a named vector that outlives the table of cases.
        const std::vector<std::string>& art;
        const char* why;
    };
    // Many cases sit on the limits of the fallback range, max(base + 1, adjust, 0) to min(width,
    // width + adjust). At width 300, adjust 299 leaves only column 299, which takes column 0 if it
    // is unlinked, and adjust 300 leaves none. Base 299, or width 101 with base 100, also empties
    // the range, since it would begin at the width.
    const Case cases[] = {
        {8, 37, 300, 100, 1, kViewParallel, random, "random rows"},
        {8, 37, 300, 100, 1, kViewCross, random, "random rows, cross"},
        {4, 37, 301, 100, 1, kViewParallel, random, "4 bits, odd width"},
        {4, 45, 333, 40, 1, kViewCross, kHillArt, "4 bits, hill"},
        {8, 100, 1600, 100, 1, kViewParallel, random, "full width"},
        {8, 1700, 2000, 100, 1, kViewParallel, random, "texture wider than the picture"},
        {8, 500, 300, 100, 1, kViewParallel, random, "texture wider than a narrow picture"},
        {8, 1, 300, 100, 1, kViewParallel, random, "one column of texture"},
        {8, 37, 300, 100, 7, kViewParallel, random, "adjust 7"},
        {8, 37, 300, 100, 0, kViewParallel, random, "adjust 0"},
        {8, 37, 300, 100, -3, kViewParallel, random, "adjust -3: from the right"},
        {8, 37, 300, 100, -3, kViewCross, block, "adjust -3, cross"},
        {8, 37, 300, 100, 299, kViewParallel, random, "adjust at the row's end"},
        {8, 37, 300, 100, 300, kViewParallel, random, "adjust the whole row: before column 0"},
        {8, 37, 300, 100, -299, kViewParallel, random, "adjust -299: last column only"},
        {8, 37, 300, 100, -400, kViewParallel, random, "adjust past the row"},
        {8, 37, 300, 40, 1, kViewParallel, near, "near points repeat from the right"},
        {8, 37, 300, 40, 2, kViewParallel, block, "small base"},
        {8, 37, 300, 0, 1, kViewParallel, block, "base 0"},
        {8, 37, 90, 100, 1, kViewParallel, block, "width below the base"},
        {8, 37, 101, 100, 1, kViewParallel, block, "width one beyond the base"},
        {8, 37, 300, 299, 1, kViewParallel, block, "base at the last column"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const DibPtr depth = depthFromArt(c.art);
        const DibPtr texture = columnNumberTexture(c.bits, c.tw);
        const int ws = dibWidth(*depth), hs = dibHeight(*depth);
        TextureRun run(*texture);
        run.params.textureStereoBase = static_cast<std::int16_t>(c.stereoBase);
        run.params.textureAdjust = static_cast<std::int16_t>(c.adjust);
        run.params.viewingMethod = static_cast<std::int16_t>(c.viewingMethod);
        run.params.depthAndMarks = 2;
        const DibPtr out = run.make(*depth, c.w, kDigitRows * hs);
        // Read back from the picture because a requested 2000 is cut to 1600, and the partners
        // must be computed for the width really made.
        const int width = dibWidth(*out);
        const DepthSource source{depth.get(), ws, hs, 3, c.viewingMethod, c.stereoBase};
        for (int s = 0; s < hs; ++s) {
            const std::vector<int> expected =
                columnsOneByOne(columnPartners(source, s, width), c.tw, c.stereoBase, c.adjust);
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(shownColumn(*out, c.bits, s, x), expected[x])
                    << "row " << s << " x " << x;
        }
    }
}

TEST(TextureStereogram, MarksUseTheHighestIndexOfThePixelWidth) {
    // The texture's own colours stay below 200, so 255 comes from the marks.
    const DibPtr texture = makeTexture(8, 40, 8);
    for (int depthAndMarks : {0, 10}) {
        TextureRun run(*texture);
        run.params.depthAndMarks = static_cast<std::int16_t>(depthAndMarks);
        const DibPtr out = run.make(*flatDepth(8, 4, 0), 300, 40);
        int highest = 0;
        for (int y = 0; y < 40; ++y) {
            // Counts the pixels with index 255; the test asks only whether there are some, not
            // where the marks lie.
            for (int x = 0; x < 300; ++x) highest += pixelOf(*out, x, y) == 255;
        }
        EXPECT_EQ(highest > 0, depthAndMarks == 10) << "depthAndMarks " << depthAndMarks;
    }
}

TEST(TextureStereogram, RefusesTexturesItCannotLayOut) {
    const DibPtr depth = flatDepth(8, 4, 0);
    // Starts from a usable 4-bit texture and overwrites one header field after the rows are drawn,
    // so that field alone is the reason for the refusal.
    const auto withField = [](std::size_t offset, std::uint32_t value, bool wide) {
        DibPtr dib = makeTexture(4, 30, 10);
        if (wide) {
            dibPut32(*dib, offset, value);
        } else {
            dibPut16(*dib, offset, static_cast<std::uint16_t>(value));
        }
        return dib;
    };
    const DibPtr oneBit = withField(kBitCountField, 1, false);
    const DibPtr trueColour = withField(kBitCountField, 24, false);
    const DibPtr core = withField(0, 12, true);
    const DibPtr tall = withField(8, 1000, true);  // more rows than the block holds
    const struct {
        const PackedDib* texture;
        const char* why;
    } cases[] = {
        {oneBit.get(), "1 bit per pixel"}, {trueColour.get(), "24 bits per pixel"},
        {core.get(), "core header"},       {tall.get(), "rows beyond the block"},
        {nullptr, "no texture"},
    };
    for (const auto& c : cases) {
        TextureSetup setup;
        setup.texture = c.texture;
        // Depth, base and picture size are all acceptable, so a null result can be put down to the
        // texture.
        setup.params.textureStereoBase = 100;
        EXPECT_EQ(makeTextureStereogram(setup, *depth, 8, 4, 100, 100), nullptr) << c.why;
    }
}

}  // namespace
