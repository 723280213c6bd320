// The animated GIF of a stereogram's palette animation, decoded by giflib as
// a viewer would: every frame covers the picture with the same indices, and
// each is shown through the table the animation rule gives for its tick.
#include "engine/gif_file.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/palette_rotation.h"
#include "engine/replacement_file.h"
#include "tests/support/decoded_gif.h"
#include "tests/support/full_disk.h"
#include "tests/support/temp_folder.h"

namespace {

using Colours = std::vector<std::array<std::uint8_t, 3>>;

// Pictures as hex indices, top row first; odd sizes and no symmetry, so that
// a row written bottom-up, a nibble swapped or a column lost shows.
const std::vector<std::string> kFourBitArt = {
    "0123456",
    "fedcba9",
    "8a0b1c2",
};
const std::vector<std::string> kEightBitArt = {
    "05a3b",
    "b7219",
};

std::array<std::uint8_t, 3> entryColour(int k) {
    return {std::uint8_t(k * 16 + 3), std::uint8_t(255 - k * 9), std::uint8_t(k * 5 + 1)};
}

// A DIB of the art with `entries` table entries coloured by entryColour.
DibPtr dibOf(const std::vector<std::string>& art, int bits, int entries) {
    const int width = static_cast<int>(art[0].size()), height = static_cast<int>(art.size());
    DibPtr dib = allocDib4(static_cast<std::int16_t>(width), static_cast<std::int16_t>(height));
    dibPut16(*dib, 14, static_cast<std::uint16_t>(bits));
    dibPut32(*dib, 32, static_cast<std::uint32_t>(entries));
    for (int k = 0; k < entries; ++k) {
        const auto c = entryColour(k);
        std::uint8_t* e = dibColorTable(*dib) + 4 * k;
        e[0] = c[2], e[1] = c[1], e[2] = c[0];
    }
    const std::int32_t rowBytes = dibRowBytes(width, bits);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = dibBits(*dib) + (height - 1 - y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            const int v = std::stoi(std::string(1, art[y][x]), nullptr, 16);
            if (bits == 8)
                row[x] = std::uint8_t(v);
            else
                row[x / 2] |= std::uint8_t(x % 2 ? v : v << 4);
        }
    }
    return dib;
}

std::vector<std::uint8_t> indicesOf(const std::vector<std::string>& art) {
    std::vector<std::uint8_t> indices;
    for (const std::string& row : art)
        for (char c : row)
            indices.push_back(std::uint8_t(std::stoi(std::string(1, c), nullptr, 16)));
    return indices;
}

std::vector<PALETTEENTRY> tableOf(int entries) {
    std::vector<PALETTEENTRY> table;
    for (int k = 0; k < entries; ++k) {
        const auto c = entryColour(k);
        table.push_back({c[0], c[1], c[2], 0});
    }
    return table;
}

// The GIF table of tick t (from 1) of an animation from phase 0 rotating n of
// `entries` entries by s steps a tick: after k steps entry i shows entry
// (i + k - 1) mod n of the picture's table, the rest keep theirs, and the
// GIF table is padded to 2^bits with black.
Colours expectedTable(int t, int s, int n, int entries, int bits) {
    Colours colours(std::size_t(1) << bits, {0, 0, 0});
    for (int i = 0; i < entries; ++i) colours[i] = entryColour(i < n ? (i + t * s - 1) % n : i);
    return colours;
}

std::vector<std::uint8_t> slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct AnimationCase {
    const std::vector<std::string>* art;
    int bits;
    int entries;     // in the picture's table
    int colorCount;  // rotated, before the limits
    int speed;
    int ticks;  // 0: a full turn
    int frames;
    int delay;  // hundredths: the 55 ms clock tick rounded
    const char* why;
};

class GifFileTest : public ::testing::Test {
  protected:
    TempFolder folder;
};

TEST_F(GifFileTest, FramesHoldThePictureThroughTheRotatedTables) {
    const AnimationCase cases[] = {
        {&kFourBitArt, 4, 16, 16, 100, 0, 16, 6, "16 colours, one step a tick: 16 frames"},
        {&kFourBitArt, 4, 16, 16, 99, 0, 8, 6, "two steps a tick: half as many"},
        {&kEightBitArt, 8, 12, 12, 300, 0, 12, 22, "slowest: 220 ms a tick"},
        {&kEightBitArt, 8, 12, 12, 0, 5, 5, 6, "fastest, 101 steps a tick, 5 frames asked"},
        {&kEightBitArt, 8, 12, 7, 210, 0, 7, 11, "7 of 12 entries rotate; two clock ticks"},
    };
    for (const AnimationCase& c : cases) {
        SCOPED_TRACE(c.why);
        DibPtr dib = dibOf(*c.art, c.bits, c.entries);
        const std::string path = folder.file("animation.gif");
        ReplacementFile out;
        ASSERT_TRUE(out.open(path));
        ASSERT_TRUE(writePaletteAnimationGif(out, *dib, tableOf(c.entries),
                                             {c.speed, c.colorCount, 0}, c.ticks));
        const std::optional<DecodedGif> gif = decodeGif(path);
        ASSERT_TRUE(gif);
        EXPECT_EQ(gif->width, dibWidth(*dib));
        EXPECT_EQ(gif->height, dibHeight(*dib));
        EXPECT_TRUE(gif->loopsForEver);
        ASSERT_EQ(gif->frames.size(), std::size_t(c.frames));
        const int steps = 1 + extraStepsFor(c.speed);
        const int n = std::min(c.colorCount, c.entries);
        for (int f = 0; f < c.frames; ++f) {
            SCOPED_TRACE(f);
            const DecodedFrame& frame = gif->frames[f];
            EXPECT_EQ(frame.left, 0);
            EXPECT_EQ(frame.top, 0);
            EXPECT_EQ(frame.width, gif->width);
            EXPECT_EQ(frame.height, gif->height);
            EXPECT_EQ(frame.indices, indicesOf(*c.art));
            EXPECT_EQ(frame.colours, expectedTable(f + 1, steps, n, c.entries, c.bits));
            EXPECT_EQ(frame.delay, c.delay);
        }
    }
}

TEST_F(GifFileTest, RefusesWhatItCannotWrite) {
    DibPtr dib = dibOf(kFourBitArt, 4, 16);
    {
        ReplacementFile out;
        ASSERT_TRUE(out.open(folder.file("none.gif")));
        EXPECT_FALSE(writeAnimatedGif(out, *dib, {}, 55)) << "no frame";
    }
    {
        DibPtr cut = dibOf(kFourBitArt, 4, 16);
        *cut = PackedDib(ByteBlock(cut->data(), cut->data() + 60));
        ReplacementFile out;
        ASSERT_TRUE(out.open(folder.file("cut.gif")));
        EXPECT_FALSE(writeAnimatedGif(out, *cut, {tableOf(16)}, 55)) << "rows missing";
    }
    EXPECT_FALSE(std::filesystem::exists(folder.file("none.gif")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("cut.gif")));
    // A device is written directly; its failure is the commit's.
    ReplacementFile full;
    ASSERT_TRUE(full.open("/dev/full"));
    EXPECT_FALSE(writePaletteAnimationGif(full, *dib, tableOf(16), {100, 16, 0}, 0));
}

// A file size limit makes the write fail part-way, as a full disk would; the
// old file stays.
TEST_F(GifFileTest, AFailedWriteKeepsTheOldFile) {
    const std::string path = folder.file("keep.gif");
    std::ofstream(path) << "old";
    std::vector<std::string> art(200, std::string(200, '0'));
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) art[y][x] = "0123456789abcdef"[(x * x + y * 5) % 16];
    DibPtr dib = dibOf(art, 4, 16);
    bool written = true;
    {
        const FullDisk full(4096);
        ReplacementFile out;
        written =
            out.open(path) && writePaletteAnimationGif(out, *dib, tableOf(16), {100, 16, 0}, 0);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(slurp(path), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
}

}  // namespace
