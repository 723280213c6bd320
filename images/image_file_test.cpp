#include "images/image_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "images/depth_image.h"
#include "images/image_fixtures.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace image_fixtures;

// 9 x 7: odd in both directions, so a reader that pads, swaps or flips
// rows or columns gives other levels.
constexpr int kW = 9, kH = 7;

int grey(int x, int y) {
    return (x * 29 + y * 37 + 5) % 256;
}
int grey16(int x, int y) {
    return (x * 7919 + y * 6007 + 11) % 65536;
}

// Levels 0 far .. 15 near, bright near: an 8-bit grey g is level g / 16, a
// 16-bit one g / 4096.
using Levels = std::vector<int>;
Levels levelsOf(const std::function<int(int, int)>& level) {
    Levels out;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) out.push_back(level(x, y));
    return out;
}
const Levels kGreyLevels = levelsOf([](int x, int y) { return grey(x, y) / 16; });
const Levels kGrey16Levels = levelsOf([](int x, int y) { return grey16(x, y) / 4096; });

// Colour pictures: the top row red, green, blue in turn, the rest grey.
// Their brightness, 0.299 R + 0.587 G + 0.114 B, is 76, 150 and 29 for a
// full primary: levels 4, 9 and 1.
std::uint32_t colour(int x, int y, int c) {
    if (y > 0) return static_cast<std::uint32_t>(grey(x, y));
    return c == x % 3 ? 255 : 0;
}
const Levels kColourLevels = levelsOf([](int x, int y) {
    const int primary[] = {4, 9, 1};
    return y == 0 ? primary[x % 3] : grey(x, y) / 16;
});

// With alpha: opaque but for (0, 1), which is transparent and so far away.
std::uint32_t withAlpha(std::uint32_t sample, int x, int y, bool isAlpha) {
    if (!isAlpha) return sample;
    return x == 0 && y == 1 ? 0 : 255;
}
const Levels kGreyAlphaLevels =
    levelsOf([](int x, int y) { return x == 0 && y == 1 ? 0 : grey(x, y) / 16; });
const Levels kColourAlphaLevels = levelsOf([](int x, int y) {
    return x == 0 && y == 1 ? 0 : kColourLevels[static_cast<std::size_t>(y * kW + x)];
});

Samples greys() {
    return makeSamples(kW, kH, 1, [](int x, int y, int) { return grey(x, y); });
}
Samples greys16() {
    return makeSamples(kW, kH, 1, [](int x, int y, int) { return grey16(x, y); });
}
Samples colours() {
    return makeSamples(kW, kH, 3, colour);
}
Samples greysWithAlpha() {
    return makeSamples(kW, kH, 2, [](int x, int y, int c) {
        return withAlpha(static_cast<std::uint32_t>(grey(x, y)), x, y, c == 1);
    });
}
Samples coloursWithAlpha() {
    return makeSamples(kW, kH, 4, [](int x, int y, int c) {
        return withAlpha(c < 3 ? colour(x, y, c) : 0, x, y, c == 3);
    });
}

// Indices into a table of greys, entry i being 255 - i, so that an index
// taken for a grey reads as the wrong level.
Samples reversedIndices() {
    return makeSamples(kW, kH, 1, [](int x, int y, int) { return 255 - grey(x, y); });
}
std::vector<int> reversedGreys() {
    std::vector<int> g;
    for (int i = 0; i < 256; ++i) g.push_back(255 - i);
    return g;
}
// 16 entries, entry i the grey in the middle of level i.
std::vector<int> levelMiddles() {
    std::vector<int> g;
    for (int i = 0; i < 16; ++i) g.push_back(16 * i + 8);
    return g;
}
Samples levelIndices() {
    return makeSamples(kW, kH, 1, [](int x, int y, int) { return grey(x, y) / 16; });
}
// Two entries, 40 (level 2) and 220 (level 13), in a chequer.
Samples chequer() {
    return makeSamples(kW, kH, 1, [](int x, int y, int) { return (x + y) % 2; });
}
const Levels kChequerLevels = levelsOf([](int x, int y) { return (x + y) % 2 ? 13 : 2; });

std::vector<std::uint8_t> pngPalette(const std::vector<int>& greys) {
    std::vector<std::uint8_t> p;
    for (int g : greys) p.insert(p.end(), {std::uint8_t(g), std::uint8_t(g), std::uint8_t(g)});
    return p;
}

Samples with16BitColours() {
    return makeSamples(kW, kH, 3, [](int x, int y, int) { return grey16(x, y); });
}

struct DepthCase {
    const char* name;
    Bytes file;
    Levels expected;
    bool transparentPixel = false;  // at (0, 1)
};

std::vector<DepthCase> depthCases() {
    return {
        {"PNG grey 8-bit", pngFile(greys(), PNG_COLOR_TYPE_GRAY, 8), kGreyLevels},
        {"PNG grey 16-bit", pngFile(greys16(), PNG_COLOR_TYPE_GRAY, 16), kGrey16Levels},
        {"PNG grey 8-bit interlaced", pngFile(greys(), PNG_COLOR_TYPE_GRAY, 8, {}, true),
         kGreyLevels},
        {"PNG palette",
         pngFile(reversedIndices(), PNG_COLOR_TYPE_PALETTE, 8, pngPalette(reversedGreys())),
         kGreyLevels},
        {"PNG colour", pngFile(colours(), PNG_COLOR_TYPE_RGB, 8), kColourLevels},
        {"PNG colour 16-bit", pngFile(with16BitColours(), PNG_COLOR_TYPE_RGB, 16), kGrey16Levels},
        {"PNG grey with alpha", pngFile(greysWithAlpha(), PNG_COLOR_TYPE_GRAY_ALPHA, 8),
         kGreyAlphaLevels, true},
        {"PNG colour with alpha", pngFile(coloursWithAlpha(), PNG_COLOR_TYPE_RGB_ALPHA, 8),
         kColourAlphaLevels, true},
        {"PGM P2 8-bit", netpbmFile(greys(), '2', 255), kGreyLevels},
        {"PGM P5 8-bit", netpbmFile(greys(), '5', 255), kGreyLevels},
        {"PGM P2 16-bit", netpbmFile(greys16(), '2', 65535), kGrey16Levels},
        {"PGM P5 16-bit", netpbmFile(greys16(), '5', 65535), kGrey16Levels},
        {"PPM P3", netpbmFile(colours(), '3', 255), kColourLevels},
        {"PPM P6", netpbmFile(colours(), '6', 255), kColourLevels},
        {"PAM grey with alpha", pamFile(greysWithAlpha(), 255, "GRAYSCALE_ALPHA"), kGreyAlphaLevels,
         true},
        {"PAM colour with alpha 16-bit",
         pamFile(makeSamples(kW, kH, 4,
                             [](int x, int y, int c) {
                                 return c == 3 ? 65535u : static_cast<std::uint32_t>(grey16(x, y));
                             }),
                 65535, "RGB_ALPHA"),
         kGrey16Levels},
        {"BMP 1-bit", bmpFile(chequer(), 1, BmpCoding::Plain, greyTable({40, 220})),
         kChequerLevels},
        {"BMP 24-bit", bmpFile(colours(), 24, BmpCoding::Plain), kColourLevels},
        {"BMP 24-bit top-down", bmpFile(colours(), 24, BmpCoding::Plain, {}, true), kColourLevels},
        {"BMP 32-bit with masks", bmpFile(colours(), 32, BmpCoding::Bitfields), kColourLevels},
        {"BMP 32-bit", bmpFile(colours(), 32, BmpCoding::Plain), kColourLevels},
        {"BMP RLE8", bmpFile(reversedIndices(), 8, BmpCoding::Rle8, greyTable(reversedGreys())),
         kGreyLevels},
        {"BMP RLE4", bmpFile(levelIndices(), 4, BmpCoding::Rle4, greyTable(levelMiddles())),
         kGreyLevels},
        {"BMP 8-bit top-down",
         bmpFile(reversedIndices(), 8, BmpCoding::Plain, greyTable(reversedGreys()), true),
         kGreyLevels},
    };
}

Levels levelsRead(const Bytes& file, const LevelOptions& options = {}) {
    std::string why;
    const std::optional<Image> image = decodeImage(file.data(), file.size(), &why);
    if (!image) {
        ADD_FAILURE() << why;
        return {};
    }
    EXPECT_EQ(image->width, kW);
    EXPECT_EQ(image->height, kH);
    const std::vector<std::uint8_t> levels = depthLevels(*image, options);
    return Levels(levels.begin(), levels.end());
}

TEST(DepthImages, EveryFormatGivesTheLevelsOfItsSamples) {
    for (const DepthCase& c : depthCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(levelsRead(c.file), c.expected);
    }
}

TEST(DepthImages, InvertedLevelsAreTheOtherWayRound) {
    for (const DepthCase& c : depthCases()) {
        SCOPED_TRACE(c.name);
        Levels expected = c.expected;
        // A transparent pixel stays far whichever way brightness is read.
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (!(c.transparentPixel && i == kW)) expected[i] = 15 - expected[i];
        EXPECT_EQ(levelsRead(c.file, {.invert = true}), expected);
    }
}

// A JPEG changes samples a little, so its picture is 16 flat blocks of 8 x
// 8 in the greys in the middle of the levels: 8, 24, ..., 248.
TEST(DepthImages, JpegBlocksKeepTheirLevels) {
    const Samples blocks = makeSamples(128, 16, 1, [](int x, int, int) { return x / 8 * 16 + 8; });
    for (int quality : {75, 100}) {
        SCOPED_TRACE(quality);
        const Bytes file = jpegFile(blocks, quality);
        std::string why;
        const std::optional<Image> image = decodeImage(file.data(), file.size(), &why);
        ASSERT_TRUE(image) << why;
        const std::vector<std::uint8_t> levels = depthLevels(*image, {});
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 128; ++x) ASSERT_EQ(levels[y * 128 + x], x / 8) << x << "," << y;
    }
}

// One row of every 8-bit grey, 0 to 255.
Image greyRamp(int from = 0, int to = 255) {
    const Bytes file = netpbmFile(
        makeSamples(to - from + 1, 1, 1, [&](int x, int, int) { return from + x; }), '5', 255);
    return *decodeImage(file.data(), file.size(), nullptr);
}

TEST(DepthImages, AGreyRampClimbsThroughEveryLevelInOrder) {
    const Image ramp = greyRamp();
    const std::vector<std::uint8_t> levels = depthLevels(ramp, {});
    const std::vector<std::uint8_t> inverted = depthLevels(ramp, {.invert = true});
    for (int g = 0; g < 256; ++g) {
        EXPECT_EQ(levels[g], g / 16) << g;
        EXPECT_EQ(inverted[g], 15 - g / 16) << g;
    }
}

// 16 greys from 96 to 111 are all level 6 over the full range; stretched
// over the picture's own range they take one level each.
TEST(DepthImages, AutoLevelsStretchThePicturesOwnRange) {
    const Image narrow = greyRamp(96, 111);
    for (std::uint8_t level : depthLevels(narrow, {})) EXPECT_EQ(level, 6);
    const std::vector<std::uint8_t> stretched = depthLevels(narrow, {.autoLevels = true});
    for (int i = 0; i < 16; ++i) EXPECT_EQ(stretched[i], i);
    const std::vector<std::uint8_t> both =
        depthLevels(narrow, {.invert = true, .autoLevels = true});
    for (int i = 0; i < 16; ++i) EXPECT_EQ(both[i], 15 - i);
    // The full range stretched is the full range.
    EXPECT_EQ(depthLevels(greyRamp(), {.autoLevels = true}), depthLevels(greyRamp(), {}));
}

// 16 values of a 16-bit map within one 8-bit step: only samples read in
// all 16 bits can tell them apart.
TEST(DepthImages, SixteenBitSamplesKeepTheirPrecision) {
    const Bytes file =
        netpbmFile(makeSamples(16, 1, 1, [](int x, int, int) { return 25600u + x; }), '5', 65535);
    const std::vector<std::uint8_t> levels =
        depthLevels(*decodeImage(file.data(), file.size(), nullptr), {.autoLevels = true});
    for (int i = 0; i < 16; ++i) EXPECT_EQ(levels[i], i);
}

// The depth colours, level k in entry k: white far, black near, as drawn in
// the program; this picture holds each once, in an order unlike either.
TEST(DepthImages, APictureInTheDepthColoursKeepsTheirLevels) {
    const std::uint32_t rgb[16] = {0xFFFFFF, 0x00FFFF, 0xFF00FF, 0x0000FF, 0xFFFF00, 0x00FF00,
                                   0xFF0000, 0x808080, 0xC0C0C0, 0x008080, 0x800080, 0x000080,
                                   0x808000, 0x008000, 0x800000, 0x000000};
    const auto order = [](int x) { return (x * 7 + 3) % 16; };
    const Samples s = makeSamples(
        16, 2, 3, [&](int x, int, int c) { return (rgb[order(x)] >> (16 - 8 * c)) & 0xFF; });
    for (const Bytes& file : {pngFile(s, PNG_COLOR_TYPE_RGB, 8), netpbmFile(s, '6', 255),
                              bmpFile(s, 24, BmpCoding::Plain)}) {
        const std::vector<std::uint8_t> levels =
            depthLevels(*decodeImage(file.data(), file.size(), nullptr), {});
        for (int x = 0; x < 16; ++x) EXPECT_EQ(levels[x], order(x)) << x;
    }
    // Black, the greys and white alone are a brightness picture.
    const std::uint32_t greysOf[] = {0, 128, 192, 255};
    const Bytes file =
        netpbmFile(makeSamples(4, 1, 1, [&](int x, int, int) { return greysOf[x]; }), '5', 255);
    const std::vector<std::uint8_t> levels =
        depthLevels(*decodeImage(file.data(), file.size(), nullptr), {});
    EXPECT_EQ(levels, (std::vector<std::uint8_t>{0, 8, 12, 15}));
}

// The bitmap holds level k as index 15 - k in the standard 16 colours,
// rows bottom-up, two pixels a byte.
TEST(DepthImages, TheDepthPictureIsAFourBitBitmapOfTheLevels) {
    const Bytes file = netpbmFile(greys(), '5', 255);
    const DibPtr dib = depthPictureFromImage(*decodeImage(file.data(), file.size(), nullptr), {});
    ASSERT_TRUE(dib);
    EXPECT_EQ(dibBitCount(*dib), 4);
    EXPECT_EQ(dibWidth(*dib), kW);
    EXPECT_EQ(dibHeight(*dib), kH);
    const std::uint8_t* table = dibColorTable(*dib);
    EXPECT_EQ(table[15 * 4], 255);     // index 15 white, level 0
    EXPECT_EQ(table[9 * 4 + 2], 255);  // index 9 red, level 6
    EXPECT_EQ(table[9 * 4 + 1], 0);
    for (int y = 0; y < kH; ++y) {
        const std::uint8_t* row = dibBits(*dib) + (kH - 1 - y) * dibRowBytes(kW, 4);
        for (int x = 0; x < kW; ++x) {
            const int index = x % 2 ? row[x / 2] & 15 : row[x / 2] >> 4;
            EXPECT_EQ(index, 15 - grey(x, y) / 16) << x << "," << y;
        }
    }
}

// --- Damaged input --------------------------------------------------------------------

Bytes cut(Bytes file, std::size_t keep) {
    file.resize(keep);
    return file;
}
Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}
Bytes poke(Bytes file, std::size_t at, std::uint8_t value) {
    file[at] = value;
    return file;
}

TEST(DamagedImages, AreRefusedWithOneLineSayingWhy) {
    const Bytes png = pngFile(greys(), PNG_COLOR_TYPE_GRAY, 8);
    const Bytes jpeg = jpegFile(greys(), 90);
    const Bytes pgm = netpbmFile(greys(), '5', 255);
    const Bytes rle = bmpFile(reversedIndices(), 8, BmpCoding::Rle8, greyTable(reversedGreys()));
    // The second coded row's first count: after the headers, the table and
    // the first row (a literal run of 9 pixels padded to 10, end of line).
    const std::size_t secondRow = 14 + 40 + 256 * 4 + 2 + 10 + 2;
    struct Case {
        const char* name;
        Bytes file;
        const char* says;
    } cases[] = {
        {"PNG cut inside its data", cut(png, png.size() - 20), "PNG"},
        {"PNG with a damaged header checksum", poke(png, 29, png[29] ^ 1), "PNG"},
        {"JPEG cut short", cut(jpeg, jpeg.size() / 2), "JPEG"},
        {"JPEG of a header only", cut(jpeg, 4), "JPEG"},
        {"PGM short of its pixels", cut(pgm, pgm.size() - 1), "too short"},
        {"PGM with a sample above its maximum", netpbmFile(greys(), '2', 200), "larger than"},
        {"PGM of maximum 0", netpbmFile(greys(), '5', 0), "maximum value"},
        {"PBM", Bytes{'P', '4', '\n', '1', ' ', '1', '\n', 0}, "P2"},
        {"PAM without ENDHDR", bytesOf("P7\nWIDTH 2\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\n"), "ENDHDR"},
        {"PAM of depth 5",
         pamFile(makeSamples(1, 1, 5, [](int, int, int) { return 0u; }), 255, "X"), "depth"},
        {"BMP 24-bit short of its rows", cut(bmpFile(colours(), 24, BmpCoding::Plain), 100),
         "size field"},
        {"BMP index past its table", bmpFile(chequer(), 1, BmpCoding::Plain, greyTable({40})),
         "colour table"},
        {"BMP RLE8 run past its row", poke(rle, secondRow, 200), "past the end of its row"},
        {"BMP RLE8 without its end", poke(rle, rle.size() - 1, 0), "end-of-picture"},
        {"BMP of 2 bits", poke(bmpFile(colours(), 24, BmpCoding::Plain), 28, 2), "bit depth"},
        {"empty", Bytes{}, "not a picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(decodeImage(c.file.data(), c.file.size(), &why));
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
        EXPECT_EQ(why.find('\n'), std::string::npos) << why;
    }
}

TEST(ImageFiles, AreReadByTheirFirstBytesWhateverTheirName) {
    TempFolder folder;
    const std::string path = folder.file("depth.bmp");
    const Bytes png = pngFile(greys(), PNG_COLOR_TYPE_GRAY, 8);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), png.size());
    EXPECT_EQ(imageKindOfFile(path), ImageKind::Png);
    std::string why;
    const std::optional<Image> image = readImageFile(path, &why);
    ASSERT_TRUE(image) << why;
    EXPECT_EQ(image->width, kW);
    EXPECT_FALSE(readImageFile(folder.file("missing.png"), &why));
    EXPECT_FALSE(why.empty());
}

}  // namespace
