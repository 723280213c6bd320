/*
 * Checks colour reduction and the finished bitmap against pictures computed from formulas. Each
 * test encodes its samples as a PNG or BMP in memory, decodes that file and compares the result
 * with the samples, so the decoders take part as well.
 */
#include "images/texture_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "images/image_file.h"
#include "images/image_fixtures.h"

namespace {

using namespace image_fixtures;

// A failed decode is reported with its reason and gives an empty image, as a fatal assertion
// cannot be used in a function that returns a value.
Image decoded(const Bytes& file) {
    std::string why;
    std::optional<Image> image = decodeImage(file.data(), file.size(), &why);
    EXPECT_TRUE(image) << why;
    return image ? *image : Image{};
}

std::uint32_t rgbAt(const Samples& s, int x, int y) {
    return s.at(x, y, 0) << 16 | s.at(x, y, 1) << 8 | s.at(x, y, 2);
}

TEST(TextureImages, AFewColoursAreKeptExactly) {
    // x + 2 * y modulo 5 runs through all five colours in every row, as a row is 13 wide.
    const std::uint32_t five[] = {0x102030, 0xFF0000, 0x00FF00, 0x0000FE, 0xABCDEF};
    const Samples s = makeSamples(13, 5, 3, [&](int x, int y, int c) {
        return (five[(x + 2 * y) % 5] >> (16 - 8 * c)) & 0xFF;
    });
    const ReducedColors reduced = reduceColors(decoded(pngFile(s, PNG_COLOR_TYPE_RGB, 8)));
    EXPECT_EQ(reduced.table.size(), 5u);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x)
            EXPECT_EQ(reduced.table[reduced.indices[y * 13 + x]], rgbAt(s, x, y)) << x << "," << y;
}

// 64 x 64 of 4096 colours: every pixel's entry lies near its colour, and the
// same picture gives the same table and indices again.
TEST(TextureImages, ManyColoursAreCutTo256NearOnes) {
    // Red and green alone tell all pixels apart, which gives 64 * 64 = 4096 distinct colours, far
    // above the limit.
    const Samples s = makeSamples(64, 64, 3, [](int x, int y, int c) {
        return static_cast<std::uint32_t>(c == 0 ? x * 4 : c == 1 ? y * 4 : (x * y) % 256);
    });
    const Image image = decoded(pngFile(s, PNG_COLOR_TYPE_RGB, 8));
    const ReducedColors reduced = reduceColors(image);
    EXPECT_EQ(reduced.table.size(), 256u);
    // The set drops duplicates, so this shows that no two entries share a colour.
    EXPECT_EQ(std::set<std::uint32_t>(reduced.table.begin(), reduced.table.end()).size(), 256u);
    long long error = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const std::uint32_t got = reduced.table[reduced.indices[y * 64 + x]];
            for (int c = 0; c < 3; ++c) {
                const int d = std::abs(static_cast<int>((got >> (16 - 8 * c)) & 0xFF) -
                                       static_cast<int>(s.at(x, y, c)));
                // Bounds the worst single channel; the mean over all 12288 channel differences is
                // held much lower below.
                EXPECT_LE(d, 64) << x << "," << y;
                error += d;
            }
        }
    }
    EXPECT_LT(error / (64 * 64 * 3), 12);  // 4096 colours in 256 boxes: steps of about 16
    const ReducedColors again = reduceColors(image);
    EXPECT_EQ(again.table, reduced.table);
    EXPECT_EQ(again.indices, reduced.indices);
}

TEST(TextureImages, TheTextureIsAnEightBitBitmapOfTheReducedColours) {
    // Each of the 15 pixels has its own colour, hence the 15 table entries expected below. The
    // largest samples are 200, within 8 bits.
    const Samples s = makeSamples(5, 3, 3, [](int x, int y, int c) {
        return static_cast<std::uint32_t>(c == 0 ? x * 50 : c == 1 ? y * 100 : 7);
    });
    const Image image = decoded(bmpFile(s, 24, BmpCoding::Plain));
    const DibPtr dib = textureFromImage(image);
    // Stops the test here, since the lines below dereference the pointer.
    ASSERT_TRUE(dib);
    EXPECT_EQ(dibBitCount(*dib), 8);
    EXPECT_FALSE(dibIsCore(*dib));
    EXPECT_EQ(dibWidth(*dib), 5);
    EXPECT_EQ(dibHeight(*dib), 3);
    EXPECT_EQ(dibColorEntries(*dib), 15u);
    EXPECT_TRUE(dibCoversRows(*dib));
    // Rows bottom-up; table entries blue, green, red.
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            // 2 - y turns a picture row into its stored row, and dibRowBytes gives the distance
            // between rows, which is not the width of 5 because rows are padded to four bytes.
            const std::uint8_t index = dibBits(*dib)[(2 - y) * dibRowBytes(5, 8) + x];
            const std::uint8_t* entry = dibColorTable(*dib) + index * 4;
            EXPECT_EQ(entry[2], x * 50);
            EXPECT_EQ(entry[1], y * 100);
            EXPECT_EQ(entry[0], 7);
        }
    }
}

}  // namespace
