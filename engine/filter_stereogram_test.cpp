/*
 * Runs makeFilterStereogram on small depth bitmaps and compares the pixels of the returned DIB
 * with what the filter and the depth shift must give. Rows are counted from the bottom: a filtered
 * pixel is worked out from row y - 1, while columns further right repeat a partner at the stereo
 * base, shortened or lengthened by the depth. A test sets the params of a FilterRun, then calls
 * make, which hands them to the generator with the run's own random state and colour count.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/stereogram.h"
#include "engine/stereogram_fixtures.h"

namespace {

// Byte offsets of biBitCount, biClrUsed and biClrImportant in a BITMAPINFOHEADER; the first field
// has 16 bits, the others 32.
constexpr std::size_t kBitCountField = 14, kColorsUsedField = 32, kColorsImportantField = 36;

// A generator run with its own random sequence and palette: colorCount
// colours, switched to 8 bits above 16 as palette synthesis does.
struct FilterRun {
    explicit FilterRun(int colours = 16) : colorCount(static_cast<std::int16_t>(colours)) {
        params.stereoBase = 100;
        // Colour bands: every filtered pixel is its lower neighbour plus one.
        params.weight3 = 1;
        // The divisor has to be set here because the record's default is 0.
        params.divisor = 1;
        params.increment = 1;
        // Up to 16 colours the header is left as the generator made it; above that the count goes
        // in too, since 0 in an 8-bit DIB stands for 256 colours.
        setup.fillPalette = [this](PackedDib& dib) {
            if (colorCount <= 16) return;
            dibPut16(dib, kBitCountField, 8);
            dibPut32(dib, kColorsUsedField, colorCount);
            dibPut32(dib, kColorsImportantField, colorCount);
        };
        setup.colorCount = &colorCount;
        setup.now = 1234;
        setup.random = &random;
    }

    // The setup holds pointers into this object, so a copy's setup would still use the colour
    // count and random state of the original.
    FilterRun(const FilterRun&) = delete;

    DibPtr make(const PackedDib& depth, int w, int h) {
        setup.params = params;
        return makeFilterStereogram(setup, depth, dibWidth(depth), dibHeight(depth),
                                    static_cast<std::int16_t>(w), static_cast<std::int16_t>(h));
    }

    std::int16_t colorCount;
    GenerationParameters params{};
    // Each run starts from the same state, so two runs with equal settings draw the same numbers
    // and their pictures can be compared.
    RandomState random = initialRandomState();
    FilterSetup setup;
};

TEST(FilterStereogram, BlankDepthRepeatsEveryStereoBaseFromColumn101) {
    const DibPtr depth = flatDepth(32, 24, 0);
    for (int method : {kViewParallel, kViewCross}) {
        FilterRun run;
        run.params.viewingMethod = static_cast<std::int16_t>(method);
        run.params.randomness = 30;
        const DibPtr out = run.make(*depth, 400, 60);
        for (int y = 0; y < 60; ++y) {
            for (int x = 101; x < 400; ++x) {
                ASSERT_EQ(pixelOf(*out, x, y), pixelOf(*out, x - 100, y))
                    << "method " << method << " x " << x << " y " << y;
            }
        }
        // Column 100 would repeat column 0 and is filtered instead.
        int differs = 0;
        // One differing row is enough; the random term of up to 3 steps lets the two columns drift
        // apart even if they start alike.
        for (int y = 0; y < 60; ++y) differs += pixelOf(*out, 100, y) != pixelOf(*out, 0, y);
        EXPECT_GT(differs, 0) << "method " << method;
    }
}

TEST(FilterStereogram, FlatLevel15RepeatsAtItsShiftedDistance) {
    struct Case {
        int viewingMethod, depthAndMarks, distance;
    };
    const DibPtr depth = flatDepth(16, 8, 15);
    // The shift is the level times the multiplier depthAndMarks % 10 + 1, taken off the base in
    // parallel viewing and added in cross viewing: 15 * 1 gives 85 and 115, 15 * 3 gives 55 and
    // 145.
    for (const Case& c : {Case{kViewParallel, 0, 85}, Case{kViewCross, 0, 115},
                          Case{kViewParallel, 2, 55}, Case{kViewCross, 2, 145}}) {
        FilterRun run;
        run.params.viewingMethod = static_cast<std::int16_t>(c.viewingMethod);
        run.params.depthAndMarks = static_cast<std::int16_t>(c.depthAndMarks);
        run.params.randomness = 30;
        const DibPtr out = run.make(*depth, 500, 20);
        for (int y = 0; y < 20; ++y) {
            for (int x = c.distance + 1; x < 500; ++x) {
                ASSERT_EQ(pixelOf(*out, x, y), pixelOf(*out, x - c.distance, y))
                    << "distance " << c.distance << " x " << x << " y " << y;
            }
        }
    }
}

TEST(FilterStereogram, EveryPixelRepeatsAPartnerToItsLeft) {
    const DibPtr depth = depthFromArt(kHillArt);
    for (int method : {kViewParallel, kViewCross}) {
        for (int base : {40, 120}) {
            FilterRun run(200);
            run.params.viewingMethod = static_cast<std::int16_t>(method);
            run.params.stereoBase = static_cast<std::int16_t>(base);
            run.params.depthAndMarks = 2;
            run.params.weight1 = 3;
            run.params.weight2 = -2;
            run.params.weight4 = 5;
            run.params.weight5 = 1;
            run.params.divisor = 7;
            run.params.randomness = 40;
            run.params.leadInRows = 20;
            const DibPtr out = run.make(*depth, 333, 77);
            SCOPED_TRACE(testing::Message() << "method " << method << " base " << base);
            // The 3 is the depth multiplier for depthAndMarks 2, that is 2 % 10 + 1; it must
            // change together with that setting.
            expectPartnersRepeated(*out, DepthSource{depth.get(), 16, 7, 3, method, base});
        }
    }
}

TEST(FilterStereogram, NearPointWithSmallBaseRepeatsTheRowBelowToItsRight) {
    // Shift 45 against a base of 40 in parallel viewing: every column
    // repeats the column five to its right, which still holds its colour
    // from the row before.
    FilterRun run;
    run.params.stereoBase = 40;
    run.params.depthAndMarks = 2;
    run.params.randomness = 30;
    const DibPtr out = run.make(*flatDepth(4, 2, 15), 200, 10);
    // Row 0 has no row below it in the picture, and columns 195 to 199 would look past the right
    // edge at 200.
    for (int y = 1; y < 10; ++y) {
        for (int x = 0; x < 195; ++x) {
            ASSERT_EQ(pixelOf(*out, x, y), pixelOf(*out, x + 5, y - 1)) << "x " << x << " y " << y;
        }
    }
}

TEST(FilterStereogram, StereoBase101MakesThePictureOf100) {
    const DibPtr depth = depthFromArt(kHillArt);
    FilterRun even, odd;
    even.params.randomness = odd.params.randomness = 30;
    odd.params.stereoBase = 101;
    EXPECT_EQ(pictureBytes(*even.make(*depth, 320, 70)), pictureBytes(*odd.make(*depth, 320, 70)));
}

TEST(FilterStereogram, ClockSkipsByTheRemainderOfItsLow16BitsAsSigned) {
    struct Case {
        std::time_t a, b;
        bool same;
        const char* why;
    };
    const Case cases[] = {
        {34, 134, true, "same remainder mod 100"},
        {34, 65536 + 34, true, "only the low 16 bits count"},
        {34, -34, true, "the absolute value is taken"},
        {68, 32768, true, "0x8000 is -32768, whose absolute value leaves 68"},
        {34, 35, false, "one draw more"},
    };
    const DibPtr depth = depthFromArt(kHillArt);
    for (const Case& c : cases) {
        FilterRun first, second;
        first.params.randomness = second.params.randomness = 30;
        first.setup.now = c.a;
        second.setup.now = c.b;
        EXPECT_EQ(pictureBytes(*first.make(*depth, 200, 30)) ==
                      pictureBytes(*second.make(*depth, 200, 30)),
                  c.same)
            << c.why;
    }
}

TEST(FilterStereogram, WidthIsLimitedTo1600) {
    FilterRun run;
    const DibPtr out = run.make(*flatDepth(8, 4, 0), 2000, 30);
    EXPECT_EQ(dibWidth(*out), 1600);
    EXPECT_EQ(dibHeight(*out), 30);
    EXPECT_TRUE(dibCoversRows(*out));
}

TEST(FilterStereogram, RandomTermAddsZeroToATenthOfTheRandomness) {
    // Columns 0..100 are filtered: each is its lower neighbour + 1 + q, left
    // out where folding at the top of the 64 colours would hide q.
    const DibPtr depth = flatDepth(8, 4, 0);
    struct Case {
        int randomness;
        std::set<int> added;
    };
    for (const Case& c : {Case{0, {0}}, Case{10, {0, 1}}, Case{30, {0, 1, 2, 3}}}) {
        FilterRun run(64);
        run.params.randomness = static_cast<std::int16_t>(c.randomness);
        const DibPtr out = run.make(*depth, 300, 100);
        std::set<int> added;
        // Row 0 has no row below to compare with; the other 99 rows of 101 columns give enough
        // draws for each value of q to turn up.
        for (int y = 1; y < 100; ++y) {
            for (int x = 0; x <= 100; ++x) {
                const int below = pixelOf(*out, x, y - 1);
                // The 3 is the largest q of the cases. A colour of 62 could reach 66 and fold to
                // 0, which would read as a q of -63.
                if (below + 1 + 3 < 64) added.insert(pixelOf(*out, x, y) - below - 1);
            }
        }
        EXPECT_EQ(added, c.added) << "randomness " << c.randomness;
    }
}

TEST(FilterStereogram, LeadInRowsMoveTheBandsOnAndNegativeCountsAsNone) {
    // Without randomness the bands advance by one per row, thrown away or
    // not, so k lead-in rows show as the picture plus k.
    const DibPtr depth = flatDepth(8, 4, 0);
    FilterRun plain;
    const DibPtr reference = plain.make(*depth, 250, 10);
    struct Case {
        int leadInRows, advance;
    };
    // The bands have a period of 16 colours, so 20 rows thrown away look like 20 % 16 = 4.
    for (const Case& c : {Case{0, 0}, Case{-5, 0}, Case{3, 3}, Case{20, 4}}) {
        FilterRun run;
        run.params.leadInRows = static_cast<std::int16_t>(c.leadInRows);
        const DibPtr out = run.make(*depth, 250, 10);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 250; ++x) {
                ASSERT_EQ(pixelOf(*out, x, y), (pixelOf(*reference, x, y) + c.advance) % 16)
                    << "lead-in " << c.leadInRows << " x " << x << " y " << y;
            }
        }
    }
}

TEST(FilterStereogram, ColoursBeyondThePaletteJumpToTheOtherEnd) {
    // No weights: every pixel is the increment, folded into the palette.
    struct Case {
        int colours, increment, expected;
    };
    // Folding is not a modulo: 17 with 16 colours gives 0 rather than 1, and -40 gives the top
    // colour 15 rather than 8.
    const Case cases[] = {
        {16, 15, 15},  {16, 16, 0},     {16, 17, 0},   {16, -1, 15},
        {16, -40, 15}, {200, 150, 150}, {200, 200, 0}, {200, -1, 199},
    };
    const DibPtr depth = depthFromArt(kHillArt);
    for (const Case& c : cases) {
        FilterRun run(c.colours);
        run.params.weight3 = 0;
        run.params.increment = static_cast<std::int16_t>(c.increment);
        const DibPtr out = run.make(*depth, 200, 40);
        ASSERT_EQ(dibBitCount(*out), c.colours > 16 ? 8 : 4);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 200; ++x) {
                ASSERT_EQ(pixelOf(*out, x, y), c.expected)
                    << c.colours << " colours, increment " << c.increment;
            }
        }
    }
}

TEST(FilterStereogram, OverflowOfTheFilterWrapsAround16Bits) {
    // With one weight w on the pixel below, a pixel of colour k gives
    // w * k / divisor in 16 bits: for these weights 0 stays 0, and every
    // other colour wraps to either side of 0..255, so the picture holds only
    // 0 and 255 and each filtered column keeps its colour up the picture.
    // Without the wrap the seeds 2..6 (and 255 afterwards) would give 0.
    struct Case {
        int weight, divisor;
    };
    const DibPtr depth = flatDepth(8, 4, 0);
    // 20000 * 2 = 40000 wraps to -25536, which folds to 255, while 20000 * 4 = 80000 wraps to
    // 14464, which folds to 0. With -32768 an even colour gives 0 and an odd one -32768; dividing
    // that by -1 makes 32768, which wraps back to -32768 and folds to 255.
    for (const Case& c : {Case{20000, 1}, Case{-32768, -1}}) {
        FilterRun run(256);
        run.params.weight3 = static_cast<std::int16_t>(c.weight);
        run.params.divisor = static_cast<std::int16_t>(c.divisor);
        run.params.increment = 0;
        const DibPtr out = run.make(*depth, 150, 10);
        std::set<int> bottom;
        for (int x = 0; x <= 100; ++x) bottom.insert(pixelOf(*out, x, 0));
        EXPECT_EQ(bottom, (std::set<int>{0, 255})) << "weight " << c.weight;
        for (int y = 1; y < 10; ++y) {
            for (int x = 0; x <= 100; ++x) {
                ASSERT_EQ(pixelOf(*out, x, y), pixelOf(*out, x, y - 1))
                    << "weight " << c.weight << " x " << x << " y " << y;
            }
        }
    }
}

TEST(FilterStereogram, ColoursBeyondA4BitPixelKeepToTheirOwnNibble) {
    // A failed palette synthesis leaves the block at 4 bits while the count
    // of the palette built before may be larger: colour 20 is stored as its
    // low nibble, 4, and does not run into its neighbour's.
    FilterRun run(241);
    // Without the callback the header stays at 4 bits while colorCount is still 241, so 20 passes
    // the folding unchanged and is cut to 0x14 & 0x0F = 4 when stored.
    run.setup.fillPalette = nullptr;
    run.params.weight3 = 0;
    run.params.increment = 20;
    const DibPtr out = run.make(*flatDepth(8, 4, 0), 200, 8);
    ASSERT_EQ(dibBitCount(*out), 4);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 200; ++x) ASSERT_EQ(pixelOf(*out, x, y), 4) << "x " << x << " y " << y;
    }
}

TEST(FilterStereogram, OddWidthWritesEveryColumnOfA4BitRow) {
    FilterRun run;
    run.params.weight3 = 0;
    run.params.increment = 5;
    const DibPtr out = run.make(*flatDepth(8, 4, 0), 101, 3);
    // 101 columns: 50 full bytes, then the last column alone, then padding.
    std::vector<std::uint8_t> expected(52, 0x55);
    // Rows are padded to a multiple of 4 bytes, so 50.5 bytes become 52. The left pixel of a pair
    // is the high nibble, so the last column sits there and the low half must stay 0.
    expected[50] = 0x50;
    expected[51] = 0x00;
    for (int y = 0; y < 3; ++y) {
        const std::uint8_t* row = dibBits(*out) + y * 52;
        EXPECT_EQ(std::vector<std::uint8_t>(row, row + 52), expected) << "row " << y;
    }
}

TEST(FilterStereogram, MadeInUsedMemoryItHoldsNothingButItsPixels) {
    for (const int colours : {16, 200}) {
        // These widths cover the padding cases: a 4-bit row ends in a half byte at 37 and 39 and
        // fills its 20 bytes at 40, and an 8-bit row has 3, 2, 1 and 0 bytes of padding.
        for (const int w : {37, 38, 39, 40}) {
            FilterRun run(colours);
            run.params.stereoBase = 10;
            const int h = 100;  // rows beyond the cleared room of a colour table
            const DibPtr depth = depthFromArt(kHillArt);
            // The size covers the larger case: w + 4 exceeds a padded 8-bit row, and 1200 exceeds
            // the 40-byte header plus 256 colours of 4 bytes, 1064 in all. This comes right before
            // make, or another allocation could take the memory.
            giveBackFilledBlock(static_cast<std::size_t>(w + 4) * h + 1200);
            const DibPtr out = run.make(*depth, w, h);
            SCOPED_TRACE(testing::Message() << colours << " colours, width " << w);
            expectNothingButPixels(*out);
        }
    }
}

TEST(FilterStereogram, MarksAreStampedOnlyWhenAsked) {
    struct Case {
        int depthAndMarks;
        bool stamped;
    };
    const DibPtr depth = flatDepth(8, 4, 0);
    for (const Case& c : {Case{0, false}, Case{2, false}, Case{9, false}, Case{10, true},
                          Case{11, true}, Case{12, true}}) {
        FilterRun run;
        run.params.weight3 = 0;
        run.params.increment = 5;
        run.params.depthAndMarks = static_cast<std::int16_t>(c.depthAndMarks);
        const DibPtr out = run.make(*depth, 300, 40);
        int changed = 0;
        for (int y = 0; y < 40; ++y) {
            // The unmarked picture is 5 throughout, so a pixel of another colour comes from a
            // mark.
            for (int x = 0; x < 300; ++x) changed += pixelOf(*out, x, y) != 5;
        }
        EXPECT_EQ(changed > 0, c.stamped) << "depthAndMarks " << c.depthAndMarks;
    }
}

TEST(FilterStereogram, RefusesADepthBitmapSmallerThanItsStatedSize) {
    FilterRun run;
    const DibPtr depth = flatDepth(8, 4, 0);
    // The generator is called directly because make would pass the bitmap's true size. The bitmap
    // has 4 rows, so 400 stated rows go beyond it; the last call asks for a picture without rows.
    EXPECT_EQ(makeFilterStereogram(run.setup, *depth, 8, 400, 100, 100), nullptr);
    EXPECT_EQ(makeFilterStereogram(run.setup, *depth, 8, 0, 100, 100), nullptr);
    EXPECT_EQ(makeFilterStereogram(run.setup, *depth, 8, 4, 100, 0), nullptr);
}

}  // namespace
