// The bytes of a table of renders, each fixed by its checksum when the
// table was made. The generators, the palette synthesis and the reading of
// depth pictures are rewritten for speed from time to time; any change of a
// pixel, a colour-table entry or a header field in any of these renders
// shows here as a changed checksum.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/bmp_file.h"
#include "engine/dib.h"
#include "settings/palettes.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Parallel viewing, stereo base 100, base colour 5, depth 中間 without
// marks, 800 x 600. The filters take their palettes (a number one above the
// palette's) from the range of sizes: 2, 16, 61 and 64 colours.
const char* const kSettings =
    "0,0,0,0,0,100,5,0,1,2,4,2,1,10,1,20,50,1,800,600,          \r\n"
    "0,0,0,0,0,100,5,0,1,2,4,2,1,10,1,20,50,1,800,600,\r\n"
    "2,VGA,640,480,\r\n"
    "3,smooth,0,0,1,2,4,2,1,10,1,20,50,1,\r\n"
    "3,coarse,0,0,1,2,4,2,1,10,-1,30,50,2,\r\n"
    "3,sand,3,0,0,1,1,1,0,3,0,80,20,4,\r\n"
    "3,wave,0,150,0,1,0,0,0,1,1,10,0,3,\r\n"
    "4,grey,2,14,0,0,0,255,255,255,\r\n"
    "4,rainbow,4,20,255,0,0,0,255,0,0,0,255,255,0,255,\r\n"
    "4,bw,2,0,0,0,0,255,255,255,\r\n"
    "4,bow,7,9,255,0,0,255,255,0,0,255,0,0,255,255,0,0,255,255,0,255,255,0,0,\r\n";

// Bands of colour index that cross each other, so that the depth changes
// often along a row but keeps runs of several columns.
int bandIndex(int x, int y, int indexes) {
    return ((x * x + 3 * y * y) / 500 + x / 23) % indexes;
}

// An 8-bit depth picture whose colour table holds 200 colours scattered over
// the cube, so that every standard colour is nearest to some of them, and
// whose pixels also use indexes past the table.
DibPtr eightBitDepth(int width, int height) {
    DibPtr dib = allocDib4(static_cast<std::int16_t>(width), static_cast<std::int16_t>(height));
    dibPut16(*dib, 14, 8);
    dibPut32(*dib, 32, 200);
    std::uint8_t* table = dibColorTable(*dib);
    for (int i = 0; i < 200; ++i) {
        table[4 * i] = static_cast<std::uint8_t>(i * 37);
        table[4 * i + 1] = static_cast<std::uint8_t>(i * 91 + 17);
        table[4 * i + 2] = static_cast<std::uint8_t>(i * 53 + 101);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            dibBits(*dib)[y * dibRowBytes(width, 8) + x] =
                static_cast<std::uint8_t>(bandIndex(x, y, 211));
    return dib;
}

// A 4-bit depth picture with a colour table of its own rather than the
// standard colours.
DibPtr fourBitDepth(int width, int height) {
    DibPtr dib = allocDib4(static_cast<std::int16_t>(width), static_cast<std::int16_t>(height));
    std::uint8_t* table = dibColorTable(*dib);
    for (int i = 0; i < 16; ++i) {
        table[4 * i] = static_cast<std::uint8_t>(255 - 16 * i);
        table[4 * i + 1] = static_cast<std::uint8_t>(i * 71);
        table[4 * i + 2] = static_cast<std::uint8_t>(16 * i);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t& byte = dibBits(*dib)[y * dibRowBytes(width, 4) + x / 2];
            byte = static_cast<std::uint8_t>(byte | (bandIndex(x, y, 16) << (x % 2 ? 0 : 4)));
        }
    return dib;
}

// A 4-bit picture with a core (OS/2) header: three bytes a colour.
DibPtr coreDepth(int width, int height) {
    const int rowBytes = dibRowBytes(width, 4);
    DibPtr dib(new PackedDib(12 + 48 + static_cast<std::size_t>(rowBytes) * height));
    dibPut32(*dib, 0, 12);
    dibPut16(*dib, 4, static_cast<std::uint16_t>(width));
    dibPut16(*dib, 6, static_cast<std::uint16_t>(height));
    dibPut16(*dib, 8, 1);
    dibPut16(*dib, 10, 4);
    for (int i = 0; i < 48; ++i) dib->data()[12 + i] = static_cast<std::uint8_t>(i * 29);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x + 1 < width; x += 2)
            dib->data()[60 + y * rowBytes + x / 2] =
                static_cast<std::uint8_t>(bandIndex(x, y, 16) << 4 | bandIndex(x + 1, y, 16));
    return dib;
}

std::uint64_t fnv1a(const std::string& bytes) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (unsigned char c : bytes) hash = (hash ^ c) * 0x100000001B3ull;
    return hash;
}

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Render {
    const char* what;
    std::vector<std::string> args;  // out.bmp is added
    std::uint64_t checksum;
};

const std::string kDomesBmp = fs::path(VEXOLT_SOURCE_DIR) / "data/samples/domes.bmp";
const std::string kDomesWmf = fs::path(VEXOLT_SOURCE_DIR) / "data/samples/domes.wmf";
const std::string kFaceWmf = fs::path(VEXOLT_SOURCE_DIR) / "data/samples/face.wmf";
const std::string kFabric = fs::path(VEXOLT_SOURCE_DIR) / "data/texture/fabric.bmp";
const std::string kNoise = fs::path(VEXOLT_SOURCE_DIR) / "data/texture/noise.bmp";
const std::string kMarble = fs::path(VEXOLT_SOURCE_DIR) / "data/texture/marble.bmp";
const std::string kWater = fs::path(VEXOLT_SOURCE_DIR) / "data/texture/water.bmp";

const Render kRenders[] = {
    // Depth pictures as the generators get them.
    {"4-bit BMP at its own size", {"depth", "--depth", kDomesBmp}, 0x4c7833dd5518c9e8ull},
    {"8-bit BMP at its own size", {"depth", "--depth", "eight.bmp"}, 0xedfc37a8a0874830ull},
    {"4-bit BMP of its own colours", {"depth", "--depth", "four.bmp"}, 0xc22000714e062daeull},
    {"core-header BMP", {"depth", "--depth", "core.bmp"}, 0x87d57cdb22599c47ull},
    {"8-bit BMP scaled up",
     {"depth", "--depth", "eight.bmp", "--depth-size", "333x251"},
     0x2194134dbf093427ull},
    {"4-bit BMP scaled down",
     {"depth", "--depth", kDomesBmp, "--depth-size", "301x77"},
     0x12556e570103c282ull},
    {"metafile", {"depth", "--depth", kDomesWmf}, 0xbd3e18a4100c7c0cull},
    {"metafile at another size",
     {"depth", "--depth", kFaceWmf, "--depth-size", "517x300"},
     0xe72f5b7d3df82b45ull},

    // Filter stereograms: 4 and 8 bits, every depth scale, marks, both
    // viewing methods, odd widths, the width limit.
    {"filter 64 colours",
     {"filter", "--depth", kDomesBmp, "--palette", "rainbow"},
     0xb6572a56e86bdb04ull},
    {"filter 16 colours",
     {"filter", "--depth", kDomesBmp, "--palette", "grey"},
     0xb2c0fd2dc3b847b6ull},
    {"filter 2 colours cross",
     {"filter", "--depth", kDomesBmp, "--palette", "bw", "--method", "cross"},
     0x5b03759a364424cfull},
    {"filter 61 colours deep with marks",
     {"filter", "--depth", kDomesBmp, "--filter", "sand", "--depth-scale", "3", "--marks"},
     0x23e42574106ee494ull},
    {"filter 16 colours shallow cross with marks",
     {"filter", "--depth", kDomesBmp, "--filter", "coarse", "--depth-scale", "1", "--method",
      "cross", "--marks", "--size", "301x77", "--base", "120"},
     0x19817c4f631c9966ull},
    {"filter 1600 x 1200",
     {"filter", "--depth", kDomesBmp, "--palette", "rainbow", "--size", "1600x1200"},
     0x4bfc0f0a99d68e98ull},
    {"filter 4-bit 1600 x 1200",
     {"filter", "--depth", kDomesBmp, "--palette", "grey", "--size", "1600x1200"},
     0x6d1c3937c6a76babull},
    {"filter beyond the width limit",
     {"filter", "--depth", kDomesBmp, "--filter", "wave", "--size", "1700x40", "--base", "240"},
     0x61d89443cf34fcfdull},
    {"filter from an 8-bit BMP",
     {"filter", "--depth", "eight.bmp", "--palette", "rainbow", "--depth-scale", "2", "--method",
      "cross", "--base", "60", "--size", "517x203"},
     0x9788e8ffd40df0e2ull},
    {"filter from a 4-bit BMP of its own colours",
     {"filter", "--depth", "four.bmp", "--palette", "grey", "--depth-scale", "3", "--size",
      "640x480"},
     0x9282a3698659c253ull},
    {"filter from a core-header BMP",
     {"filter", "--depth", "core.bmp", "--palette", "bow", "--size", "401x99"},
     0x92f8b7035745c69cull},
    {"filter from a metafile",
     {"filter", "--depth", kDomesWmf, "--palette", "rainbow"},
     0x5be956723dc6b6a9ull},
    {"filter from a metafile cross, deep",
     {"filter", "--depth", kFaceWmf, "--filter", "coarse", "--depth-size", "800x600", "--method",
      "cross", "--depth-scale", "3", "--marks"},
     0x4d13f274fa603beeull},

    // Texture stereograms: 4- and 8-bit tiles, narrower and wider than the
    // base, adjusted, every depth scale, both methods.
    {"texture 4-bit",
     {"texture", "--depth", kDomesBmp, "--texture", kFabric},
     0x7496e7df6732d8e2ull},
    {"texture 4-bit odd width cross deep",
     {"texture", "--depth", kDomesBmp, "--texture", kNoise, "--size", "301x77", "--method", "cross",
      "--depth-scale", "3"},
     0x7b7f6a48fd8a9f3aull},
    {"texture 8-bit with marks",
     {"texture", "--depth", kDomesBmp, "--texture", kMarble, "--marks", "--depth-scale", "1"},
     0x6e333a1bfad416e3ull},
    {"texture 8-bit adjusted cross",
     {"texture", "--depth", kDomesBmp, "--texture", kWater, "--adjust", "7", "--method", "cross",
      "--size", "1600x1200"},
     0x79bbcf16add2233aull},
    {"texture from an 8-bit BMP",
     {"texture", "--depth", "eight.bmp", "--texture", kMarble, "--base", "90", "--size", "999x333"},
     0x86b3236014d71dc4ull},
    {"texture from a metafile",
     {"texture", "--depth", kFaceWmf, "--texture", kFabric, "--depth-scale", "2"},
     0xc7581f5bd0de2f91ull},
};

class RenderChecksums : public ::testing::Test {
  protected:
    void SetUp() override {
        std::ofstream(dir_ / "vexolw.cfg", std::ios::binary) << kSettings;
        ASSERT_TRUE(writeBmpFile((dir_ / "eight.bmp").string(), *eightBitDepth(203, 151)));
        ASSERT_TRUE(writeBmpFile((dir_ / "four.bmp").string(), *fourBitDepth(97, 61)));
        ASSERT_TRUE(writeBmpFile((dir_ / "core.bmp").string(), *coreDepth(75, 50)));
    }

    // The checksum of what the tool writes for args, or 0 when it fails.
    std::uint64_t renderedChecksum(const std::vector<std::string>& args) {
        return render(args) ? fnv1a(slurp(dir_ / "out.bmp")) : 0;
    }

    bool render(const std::vector<std::string>& args) {
        fs::remove(dir_ / "out.bmp");
        std::string command = "cd '" + dir_.string() + "' && '" VEXOLW_RENDER "'";
        for (const std::string& a : args) command += " '" + a + "'";
        // One clock for every filter stereogram, the one kind with random dots.
        if (args.at(0) == "filter") command += " --clock 7";
        command += " --out out.bmp";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    TempFolder folder_;
    const fs::path& dir_ = folder_.path();
};

TEST_F(RenderChecksums, EveryRenderKeepsItsBytes) {
    for (const Render& r : kRenders) {
        const std::uint64_t got = renderedChecksum(r.args);
        EXPECT_NE(got, 0u) << r.what << ": the tool failed";
        EXPECT_EQ(got, r.checksum) << r.what << ": 0x" << std::hex << got;
    }
}

// 色変更 on a stereogram already made: its rows widen from 4 bits, or its
// 8-bit rows move for a longer table. The whole block is checked, as the
// program keeps it.
TEST_F(RenderChecksums, ARecolouredStereogramKeepsItsBytes) {
    const struct {
        const char* what;
        const char* palette;
        std::uint64_t checksum;
    } cases[] = {
        {"4-bit, odd width", "grey", 0x17ddfc9f814ed5c5ull},
        {"8-bit, shorter table", "bow", 0x5ab7467da74e0a18ull},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(render({"filter", "--depth", kDomesBmp, "--palette", c.palette, "--size",
                            "301x77", "--method", "cross"}));
        DibPtr made = readBmpFile((dir_ / "out.bmp").string());
        ASSERT_TRUE(made);
        DibPtr picture = allocDib4(dibWidth(*made), dibHeight(*made));
        std::copy(made->data(), made->data() + made->size(), picture->data());
        std::int16_t colorCount = 0;
        ASSERT_TRUE(synthesizePalette(*picture, 1, (dir_ / "vexolw.cfg").string(), 3, colorCount));
        const std::uint64_t got =
            fnv1a(std::string(picture->data(), picture->data() + picture->size()));
        EXPECT_EQ(got, c.checksum) << c.what << ": 0x" << std::hex << got;
    }
}

}  // namespace
