#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/bmp_file.h"
#include "engine/depth_row.h"
#include "engine/pixel_rows.h"
#include "images/image_file.h"
#include "images/image_fixtures.h"
#include "platform/testing_memory.h"
#include "tests/support/temp_folder.h"
#include "tools/tool_runs.h"

namespace fs = std::filesystem;

namespace {

using platform_testing::kUnderAddressSanitizer;

// A settings file with known values: parallel viewing, stereo base 100, depth
// 中間, no marks, 800 x 600; one filter and two palettes.
const char* const kSettings =
    "0,0,0,0,0,100,0,0,1,2,4,2,1,10,1,20,50,1,800,600,          \r\n"
    "0,0,0,0,0,100,0,0,1,2,4,2,1,10,1,20,50,1,800,600,\r\n"
    "2,VGA,640,480,\r\n"
    "3,smooth,0,0,1,2,4,2,1,10,1,20,50,1,\r\n"
    "4,grey,2,14,0,0,0,255,255,255,\r\n"
    "4,rainbow,4,20,255,0,0,0,255,0,0,0,255,255,0,255,\r\n";

class RenderTool : public ::testing::Test {
  protected:
    void SetUp() override {
        std::ofstream(dir_ / "vexolw.cfg", std::ios::binary) << kSettings;
        fs::copy_file(fs::path(VEXOLT_SOURCE_DIR) / "data/samples/domes.bmp", dir_ / "depth.bmp");
    }
    // Every pixel whose partner lies to its left has the partner's colour.
    static void expectPartnersRepeat(const PackedDib& out, const PackedDib& depth, int method,
                                     int base, int m) {
        const int w = dibWidth(out), h = dibHeight(out), bits = dibBitCount(out);
        const DepthSource source{&depth, dibWidth(depth), dibHeight(depth), m, method, base};
        int checked = 0;
        for (int y = 0; y < h; ++y) {
            const std::vector<int> partner =
                columnPartners(source, sourceRowOf(y, h, source.hs), w);
            const std::uint8_t* pixels =
                dibBits(out) + static_cast<std::size_t>(y) * dibRowBytes(w, bits);
            for (int x = 0; x < w; ++x) {
                if (partner[x] == 0 || partner[x] >= x) continue;
                ASSERT_EQ(pixelAt(pixels, bits, x), pixelAt(pixels, bits, partner[x]))
                    << x << "," << y;
                ++checked;
            }
        }
        EXPECT_GT(checked, w * h / 3);
    }

    TempFolder folder_;
    const fs::path& dir_ = folder_.path();
};

TEST_F(RenderTool, FilterStereogramRepeatsItsPartnersAndIsReproducible) {
    const std::vector<std::string> args = {"filter",    "--depth", "depth.bmp", "--out", "a.bmp",
                                           "--palette", "rainbow", "--clock",   "1"};
    ASSERT_EQ(runTool(args, dir_).status, 0);
    DibPtr out = readBmpFile((dir_ / "a.bmp").string());
    ASSERT_TRUE(out);
    EXPECT_EQ(dibWidth(*out), 800);
    EXPECT_EQ(dibHeight(*out), 600);
    EXPECT_EQ(dibBitCount(*out), 8);  // 3 x 21 + 1 = 64 colours
    EXPECT_EQ(dibColorEntries(*out), 64u);
    DibPtr depth = readBmpFile((dir_ / "depth.bmp").string());
    expectPartnersRepeat(*out, *depth, 0, 100, 2);

    std::vector<std::string> again = args;
    again[4] = "b.bmp";
    ASSERT_EQ(runTool(again, dir_).status, 0);
    EXPECT_EQ(slurp(dir_ / "a.bmp"), slurp(dir_ / "b.bmp"));
}

TEST_F(RenderTool, FilterOptionsOverrideTheSettings) {
    // The filter names palette 1 (grey, 16 colours: a 4-bit picture); cross
    // viewing, deep, a base of 120 and a size of 301 x 77.
    ASSERT_EQ(
        runTool({"filter", "--depth", "depth.bmp", "--out", "c.png", "--filter", "smooth", "--size",
                 "301x77", "--method", "cross", "--depth-scale", "3", "--base", "120"},
                dir_)
            .status,
        0);
    EXPECT_EQ(slurp(dir_ / "c.png").substr(1, 3), "PNG");
    ASSERT_EQ(
        runTool({"filter", "--depth", "depth.bmp", "--out", "c.bmp", "--filter", "0", "--size",
                 "301x77", "--method", "cross", "--depth-scale", "3", "--base", "120"},
                dir_)
            .status,
        0);
    DibPtr out = readBmpFile((dir_ / "c.bmp").string());
    ASSERT_TRUE(out);
    EXPECT_EQ(dibWidth(*out), 301);
    EXPECT_EQ(dibBitCount(*out), 4);
    DibPtr depth = readBmpFile((dir_ / "depth.bmp").string());
    expectPartnersRepeat(*out, *depth, 1, 120, 3);
}

TEST_F(RenderTool, TextureStereogramRepeatsItsPartners) {
    // An 8-bit 50 x 40 tile of varied indexes; its proposed base is 100.
    DibPtr tile = allocDib4(50, 40);
    dibPut16(*tile, 14, 8);
    for (int i = 0; i < 50 * 40; ++i) {
        const int x = i % 50, y = i / 50;
        dibBits(*tile)[y * dibRowBytes(50, 8) + x] =
            static_cast<std::uint8_t>((x * 7 + y * 13) % 251);
    }
    ASSERT_TRUE(writeBmpFile((dir_ / "tile.bmp").string(), *tile));
    ASSERT_EQ(
        runTool({"texture", "--depth", "depth.bmp", "--texture", "tile.bmp", "--out", "t.bmp"},
                dir_)
            .status,
        0);
    DibPtr out = readBmpFile((dir_ / "t.bmp").string());
    ASSERT_TRUE(out);
    EXPECT_EQ(dibWidth(*out), 800);
    EXPECT_EQ(dibBitCount(*out), 8);
    DibPtr depth = readBmpFile((dir_ / "depth.bmp").string());
    expectPartnersRepeat(*out, *depth, 0, 100, 2);
}

TEST_F(RenderTool, DepthCommandRendersBmpAndWmfPicturesAsTheProgramDoes) {
    // A BMP at its own size comes back pixel for pixel: the sample is drawn
    // in the standard colours already.
    ASSERT_EQ(runTool({"depth", "--depth", "depth.bmp", "--out", "d.bmp"}, dir_).status, 0);
    DibPtr source = readBmpFile((dir_ / "depth.bmp").string());
    DibPtr again = readBmpFile((dir_ / "d.bmp").string());
    ASSERT_TRUE(source && again);
    const std::size_t rows = static_cast<std::size_t>(dibRowBytes(640, 4)) * 480;
    EXPECT_TRUE(std::equal(dibBits(*source), dibBits(*source) + rows, dibBits(*again)));

    // A metafile is played through the 640 x 480 mapping into --depth-size:
    // its red rectangle (depth colour 6) reads as index 9 on white (15).
    const fs::path wmf = fs::path(VEXOLT_SOURCE_DIR) / "tests/wmf/libreoffice-shapes.wmf";
    ASSERT_EQ(
        runTool({"depth", "--depth", wmf.string(), "--depth-size", "320x240", "--out", "w.bmp"},
                dir_)
            .status,
        0);
    DibPtr shapes = readBmpFile((dir_ / "w.bmp").string());
    ASSERT_TRUE(shapes);
    EXPECT_EQ(dibWidth(*shapes), 320);
    EXPECT_EQ(dibBitCount(*shapes), 4);
    const auto at = [&](int x, int yFromTop) {
        return pixelAt(dibBits(*shapes) + (239 - yFromTop) * dibRowBytes(320, 4), 4, x);
    };
    EXPECT_EQ(at(60, 40), 9);     // inside the rectangle
    EXPECT_EQ(at(160, 110), 15);  // between the shapes

    ASSERT_EQ(
        runTool({"filter", "--depth", wmf.string(), "--out", "f.bmp", "--clock", "3"}, dir_).status,
        0);
    DibPtr out = readBmpFile((dir_ / "f.bmp").string());
    ASSERT_TRUE(out);
    ASSERT_EQ(runTool({"depth", "--depth", wmf.string(), "--out", "w640.bmp"}, dir_).status, 0);
    DibPtr rendered = readBmpFile((dir_ / "w640.bmp").string());
    ASSERT_TRUE(rendered);
    EXPECT_EQ(dibWidth(*rendered), 640);
    expectPartnersRepeat(*out, *rendered, 0, 100, 2);
}

// --- Depth maps and textures in the common formats --------------------------------

void writeBytes(const fs::path& path, const image_fixtures::Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The level of each pixel of a depth bitmap the depth command wrote, rows
// from the top.
std::vector<int> levelsOf(const PackedDib& depth) {
    std::vector<int> levels;
    const int w = dibWidth(depth), h = dibHeight(depth);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = dibBits(depth) + (h - 1 - y) * dibRowBytes(w, 4);
        for (int x = 0; x < w; ++x) levels.push_back(15 - pixelAt(row, 4, x));
    }
    return levels;
}

// A depth bitmap of levels computed by the test, rows from the top.
DibPtr depthOfLevels(int w, int h, const std::function<int(int, int)>& level) {
    DibPtr depth = allocDib4(static_cast<std::int16_t>(w), static_cast<std::int16_t>(h));
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = dibBits(*depth) + (h - 1 - y) * dibRowBytes(w, 4);
        for (int x = 0; x < w; ++x)
            row[x / 2] |= static_cast<std::uint8_t>((15 - level(x, y)) << (x % 2 ? 0 : 4));
    }
    return depth;
}

// A ramp of every grey across 256 columns, 8 rows.
image_fixtures::Samples greyRamp() {
    return image_fixtures::makeSamples(256, 8, 1, [](int x, int, int) { return x; });
}

// Each file holds the ramp; bright is near unless inverted, level g / 16.
TEST_F(RenderTool, DepthMapsInTheCommonFormatsGiveTheirLevels) {
    using namespace image_fixtures;
    writeBytes(dir_ / "ramp.png", pngFile(greyRamp(), PNG_COLOR_TYPE_GRAY, 8));
    writeBytes(dir_ / "ramp.pgm", netpbmFile(greyRamp(), '5', 255));
    writeBytes(
        dir_ / "ramp-rgb.bmp",
        bmpFile(makeSamples(256, 8, 3, [](int x, int, int) { return x; }), 24, BmpCoding::Plain));
    std::vector<int> bright, dark;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 256; ++x) {
            bright.push_back(x / 16);
            dark.push_back(15 - x / 16);
        }
    }
    for (const char* file : {"ramp.png", "ramp.pgm", "ramp-rgb.bmp"}) {
        for (bool invert : {false, true}) {
            SCOPED_TRACE(std::string(file) + (invert ? " inverted" : ""));
            std::vector<std::string> args{"depth", "--depth", file, "--out", "d.bmp"};
            if (invert) args.push_back("--invert");
            const ToolRun run = runTool(args, dir_);
            ASSERT_EQ(run.status, 0) << run.output;
            DibPtr depth = readBmpFile((dir_ / "d.bmp").string());
            ASSERT_TRUE(depth);
            EXPECT_EQ(dibWidth(*depth), 256);
            EXPECT_EQ(levelsOf(*depth), invert ? dark : bright);
        }
    }
    // 16 greys, 96 to 111, are one level over the full range and all 16
    // stretched over their own.
    writeBytes(dir_ / "narrow.pgm",
               netpbmFile(makeSamples(16, 1, 1, [](int x, int, int) { return 96 + x; }), '2', 255));
    for (const char* levels : {"full", "auto"}) {
        ASSERT_EQ(
            runTool({"depth", "--depth", "narrow.pgm", "--levels", levels, "--out", "n.bmp"}, dir_)
                .status,
            0);
        DibPtr depth = readBmpFile((dir_ / "n.bmp").string());
        ASSERT_TRUE(depth);
        std::vector<int> expected(16, 6);
        if (std::string(levels) == "auto")
            for (int i = 0; i < 16; ++i) expected[i] = i;
        EXPECT_EQ(levelsOf(*depth), expected) << levels;
    }
    EXPECT_EQ(
        runTool({"depth", "--depth", "narrow.pgm", "--levels", "some", "--out", "n.bmp"}, dir_)
            .status,
        2);
}

// The filter stereogram of a grey PNG ramp repeats each pixel at the
// separation of the level the test expects there, x / 16; inverted, at that
// of 15 - x / 16.
TEST_F(RenderTool, FilterStereogramOfAGreyPngRepeatsAtTheLevelsSpacing) {
    writeBytes(dir_ / "ramp.png", image_fixtures::pngFile(greyRamp(), PNG_COLOR_TYPE_GRAY, 8));
    for (bool invert : {false, true}) {
        SCOPED_TRACE(invert);
        std::vector<std::string> args{"filter", "--depth", "ramp.png", "--out",
                                      "f.bmp",  "--clock", "5"};
        if (invert) args.push_back("--invert");
        ASSERT_EQ(runTool(args, dir_).status, 0);
        DibPtr out = readBmpFile((dir_ / "f.bmp").string());
        ASSERT_TRUE(out);
        const DibPtr depth =
            depthOfLevels(256, 8, [invert](int x, int) { return invert ? 15 - x / 16 : x / 16; });
        expectPartnersRepeat(*out, *depth, 0, 100, 2);
    }
}

// A colour PNG tile of more than 256 colours is reduced and used as an
// 8-bit texture.
TEST_F(RenderTool, TextureFromAColourPngRepeatsItsPartners) {
    using namespace image_fixtures;
    writeBytes(dir_ / "tile.png",
               pngFile(makeSamples(50, 40, 3,
                                   [](int x, int y, int c) {
                                       return static_cast<std::uint32_t>(c == 0   ? x * 5
                                                                         : c == 1 ? y * 6
                                                                                  : (x * y) % 256);
                                   }),
                       PNG_COLOR_TYPE_RGB, 8));
    const ToolRun run = runTool(
        {"texture", "--depth", "depth.bmp", "--texture", "tile.png", "--out", "t.bmp"}, dir_);
    ASSERT_EQ(run.status, 0) << run.output;
    DibPtr out = readBmpFile((dir_ / "t.bmp").string());
    ASSERT_TRUE(out);
    EXPECT_EQ(dibBitCount(*out), 8);
    DibPtr depth = readBmpFile((dir_ / "depth.bmp").string());
    expectPartnersRepeat(*out, *depth, 0, 100, 2);
}

// A metafile of records given as (function, parameter words), with the end
// record after them.
std::string metafileBytes(
    const std::vector<std::pair<std::uint16_t, std::vector<std::uint16_t>>>& records) {
    std::vector<std::uint16_t> words{1, 9, 0x300, 0, 0, 1, 0, 0, 0};
    for (const auto& [function, params] : records) {
        words.insert(words.end(), {std::uint16_t(3 + params.size()), 0, function});
        words.insert(words.end(), params.begin(), params.end());
    }
    words.insert(words.end(), {3, 0, 0});
    std::string bytes;
    for (std::uint16_t w : words) bytes += {char(w & 0xFF), char(w >> 8)};
    return bytes;
}

// A wide black line across the middle with flat ends, as vector editors
// write it: its pen's style word has the end-cap and join bits set.
TEST_F(RenderTool, MetafilePenWithEndCapAndJoinBitsDraws) {
    std::ofstream(dir_ / "line.wmf", std::ios::binary) << metafileBytes({
        {0x02FA, {0x2200, 40, 0, 0, 0}},  // CreatePenIndirect: flat ends, miter join
        {0x012D, {0}},                    // SelectObject
        {0x0214, {240, 100}},             // MoveTo(100, 240)
        {0x0213, {240, 540}},             // LineTo(540, 240)
    });
    ASSERT_EQ(runTool({"depth", "--depth", "line.wmf", "--out", "d.bmp"}, dir_).status, 0);
    DibPtr depth = readBmpFile((dir_ / "d.bmp").string());
    ASSERT_TRUE(depth);
    const auto at = [&](int x, int yFromTop) {
        return pixelAt(dibBits(*depth) + (479 - yFromTop) * dibRowBytes(640, 4), 4, x);
    };
    EXPECT_EQ(at(320, 225), 0) << "inside the 40-pixel line";
    EXPECT_EQ(at(85, 240), 15) << "before the flat end";
}

// Playback that stops at a record is refused: one line names the record.
TEST_F(RenderTool, MetafileThatStopsEarlyNamesTheRecord) {
    std::ofstream(dir_ / "broken.wmf", std::ios::binary) << metafileBytes({
        {0x02FC, {0, 0, 0, 0}},      // CreateBrushIndirect
        {0x012D, {0}},               // SelectObject
        {0x041B, {240, 320, 0, 0}},  // Rectangle
        {0x041B, {240, 320, 0, 0}},  // Rectangle
        {0x012D, {9}},               // SelectObject of an object never made
    });
    const ToolRun run = runTool({"depth", "--depth", "broken.wmf", "--out", "o.bmp"}, dir_);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "vexolw-render: broken.wmf: playback stopped at record 5\n");
    EXPECT_FALSE(fs::exists(dir_ / "o.bmp"));
}

// "-" is standard output. A FIFO is written as it is: its reader, there
// before the tool starts, gets the picture, and the FIFO stays a FIFO.
TEST_F(RenderTool, StandardOutputAndAFifoGetThePictureItself) {
    const auto depthTo = [](const std::string& out) {
        return std::vector<std::string>{"depth", "--depth", "depth.bmp", "--depth-size",
                                        "16x12", "--out",   out};
    };
    ASSERT_EQ(runTool(depthTo("file.bmp"), dir_).status, 0);
    const std::string picture = slurp(dir_ / "file.bmp");
    ASSERT_EQ(picture.substr(0, 2), "BM");

    const ToolRun toStandardOutput = runToolForOutput(depthTo("-"), dir_);
    EXPECT_EQ(toStandardOutput.status, 0);
    EXPECT_EQ(toStandardOutput.output, picture);
    EXPECT_FALSE(fs::exists(dir_ / "-"));

    const fs::path fifo = dir_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::vector<std::string> toFifo = depthTo("fifo");
    toFifo.insert(toFifo.end(), {"--format", "bmp"});  // the name has no ending to tell it
    EXPECT_EQ(runTool(toFifo, dir_).status, 0);
    std::string received;
    char block[4096];
    ssize_t got;
    while ((got = ::read(reader, block, sizeof block)) > 0)
        received.append(block, static_cast<std::size_t>(got));
    ::close(reader);
    EXPECT_EQ(received, picture);
    EXPECT_TRUE(fs::is_fifo(fifo));
}

// A palette record outside the limits is found only when the palette is
// made; the tool says so in its own one line, nothing more.
TEST_F(RenderTool, AnUnusablePaletteRecordIsOneLine) {
    std::ofstream(dir_ / "vexolw.cfg", std::ios::app | std::ios::binary) << "4,seventeen,17,0,\r\n";
    const ToolRun run = runTool(
        {"filter", "--depth", "depth.bmp", "--out", "o.bmp", "--palette", "seventeen"}, dir_);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "vexolw-render: palette record 2 cannot be used\n");
    EXPECT_FALSE(fs::exists(dir_ / "o.bmp"));
}

TEST_F(RenderTool, ErrorsAreOneLineAndANonZeroExit) {
    DibPtr core(new PackedDib(12 + 48 + 16));
    dibPut32(*core, 0, 12);
    dibPut16(*core, 4, 4);
    dibPut16(*core, 6, 4);
    dibPut16(*core, 8, 1);
    dibPut16(*core, 10, 4);
    ASSERT_TRUE(writeBmpFile((dir_ / "core.bmp").string(), *core));
    std::ofstream(dir_ / "junk.bmp") << "not a picture";
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"filter", "--depth", "missing.bmp", "--out", "o.bmp"}, "missing.bmp"},
        {{"filter", "--depth", "junk.bmp", "--out", "o.bmp"}, "BM"},
        {{"filter", "--depth", "depth.bmp", "--out", "o.bmp", "--filter", "nothing"},
         "unknown filter"},
        {{"filter", "--depth", "depth.bmp", "--out", "o.bmp", "--palette", "7"}, "unknown palette"},
        {{"filter", "--depth", "depth.bmp", "--out", "o.bmp", "--size", "12xq"}, "--size"},
        {{"filter", "--depth", "depth.bmp", "--out", "o.bmp", "--base", "300"}, "--base"},
        {{"filter", "--depth", "depth.bmp", "--out", "o.bmp", "--settings", "none.cfg"},
         "none.cfg"},
        {{"texture", "--depth", "depth.bmp", "--texture", "core.bmp", "--out", "o.bmp"}, "core"},
        {{"filter", "--depth", "depth.bmp", "--out", "no/such/dir/o.bmp"}, "o.bmp"},
        {{"render", "--depth", "depth.bmp"}, "unknown command"},
    };
    const std::string settingsBefore = slurp(dir_ / "vexolw.cfg");
    for (const Case& c : cases) {
        const ToolRun run = runTool(c.args, dir_);
        EXPECT_NE(run.status, 0) << c.says;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(dir_ / "o.bmp")) << c.says;
    }
    EXPECT_EQ(slurp(dir_ / "vexolw.cfg"), settingsBefore);
}

// Each case must end with exit status 1 and one line saying what stopped
// the tool, and leave no output file.
struct FailingRun {
    std::vector<std::string> args;
    const char* says;
};

void expectOneLineAndExitOne(const FailingRun& c, const fs::path& dir, long memoryKiB) {
    const ToolRun run = runTool(c.args, dir, memoryKiB);
    EXPECT_EQ(run.status, 1) << c.says << ": " << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(dir / "o.bmp")) << c.says;
    fs::remove(dir / "o.bmp");
}

// A file of `size` bytes beginning with start, the rest a hole of zeros.
void sparseFile(const fs::path& at, const std::string& start, std::uintmax_t size) {
    std::ofstream(at, std::ios::binary) << start;
    fs::resize_file(at, size);
}

// Inputs that are no files, cannot be read, or are larger than their kind
// may be. The memory limit only keeps a reader that reads without end from
// taking the machine's memory (AddressSanitizer cannot run under one).
TEST_F(RenderTool, InputsThatCannotBeReadWholeAreOneLineAndExitOne) {
    fs::create_directory(dir_ / "folder");
    ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
    sparseFile(dir_ / "big.wmf", std::string("\x01\x00\x09\x00\x00\x03", 6), (64 << 20) + 1);
    sparseFile(dir_ / "big.bmp", "BM", 14 + 124 + 256 * 4 + 32768ull * 32767 + 1);
    sparseFile(dir_ / "big.cfg", kSettings, (1 << 20) + 1);
    const FailingRun cases[] = {
        {{"depth", "--depth", "folder", "--out", "o.bmp"}, "folder: it is a folder"},
        {{"depth", "--depth", "/dev/zero", "--out", "o.bmp"}, "not a regular file"},
        {{"depth", "--depth", "pipe", "--out", "o.bmp"}, "pipe: it is not a regular file"},
        {{"depth", "--depth", "/proc/self/mem", "--out", "o.bmp"}, "cannot be read"},
        {{"depth", "--depth", "big.wmf", "--out", "o.bmp"}, "larger than a metafile may be"},
        {{"depth", "--depth", "big.bmp", "--out", "o.bmp"}, "larger than a BMP file may be"},
        {{"filter", "--depth", "depth.bmp", "--out", "o.bmp", "--settings", "/dev/zero"},
         "settings file /dev/zero: it is not a regular file"},
        {{"filter", "--depth", "depth.bmp", "--out", "o.bmp", "--settings", "folder"},
         "settings file folder: it is a folder"},
        {{"filter", "--depth", "depth.bmp", "--out", "o.bmp", "--settings", "big.cfg"},
         "larger than a settings file may be"},
        {{"texture", "--depth", "depth.bmp", "--texture", "/dev/zero", "--out", "o.bmp"},
         "not a regular file"},
        {{"texture", "--depth", "depth.bmp", "--texture", "folder", "--out", "o.bmp"},
         "it is a folder"},
    };
    for (const FailingRun& c : cases)
        expectOneLineAndExitOne(c, dir_, kUnderAddressSanitizer ? 0 : 1 << 20);
}

// Each limit leaves room for the tool and what it allocates first, but not
// for the allocation named: the stereogram's 8-bit rows of 1600 x 32767
// (52 MB) do not fit in 40 MB; a depth bitmap of 16000 x 16000 (256 MB) fits in 600 MB but the
// bitmap it is drawn in (4 bytes a pixel) does not; one of 32767 x 32767
// (1 GB) does not fit at all.
TEST_F(RenderTool, MemoryRefusedIsOneLineAndExitOne) {
    if (kUnderAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer cannot run in a limited address space";
    const std::string wmf = fs::path(VEXOLT_SOURCE_DIR) / "tests/wmf/libreoffice-shapes.wmf";
    const struct {
        FailingRun run;
        long memoryKiB;
    } cases[] = {
        {{{"filter", "--depth", "depth.bmp", "--out", "o.bmp", "--size", "1600x32767"},
          "not enough memory for the stereogram"},
         40 << 10},
        {{{"depth", "--depth", "depth.bmp", "--out", "o.bmp", "--depth-size", "16000x16000"},
          "depth.bmp: not enough memory for a depth bitmap of 16000 x 16000"},
         600 << 10},
        {{{"depth", "--depth", wmf, "--out", "o.bmp", "--depth-size", "16000x16000"},
          "not enough memory for a depth bitmap of 16000 x 16000"},
         600 << 10},
        {{{"depth", "--depth", "depth.bmp", "--out", "o.bmp", "--depth-size", "32767x32767"},
          "not enough memory for a depth bitmap of 32767 x 32767"},
         600 << 10},
    };
    for (const auto& c : cases) expectOneLineAndExitOne(c.run, dir_, c.memoryKiB);
}

// What a run wrote on each of its outputs.
struct Captured {
    int status;
    std::string out;
    std::string err;
};

// Runs the shell command, its standard error kept apart in dir.
Captured runCapturing(const std::string& command, const fs::path& dir) {
    const fs::path err = dir / "stderr.txt";
    const ToolRun run = runCommand(command + " 2>'" + err.string() + "'");
    return {run.status, run.output, slurp(err)};
}

// The tool with args in dir, its standard input fed by the shell command
// feed through a pipe when one is given.
Captured runFed(const std::vector<std::string>& args, const fs::path& dir,
                const std::string& feed = "") {
    const std::string pipe = feed.empty() ? "" : feed + " | ";
    return runCapturing("cd '" + dir.string() + "' && " + pipe + quotedTool(args), dir);
}

// The line of a usage error.
std::string usageError(const std::string& what) {
    return "vexolw-render: " + what + " (see vexolw-render --help)\n";
}

TEST_F(RenderTool, CommandLinesGiveTheirStatusAndOneLine) {
    const std::vector<std::string> filter = {"filter", "-d", "depth.bmp", "-o", "o.bmp"};
    const auto with = [](std::vector<std::string> args, std::initializer_list<std::string> more) {
        args.insert(args.end(), more);
        return args;
    };
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{}, 2, usageError("no command given")},
        {{"render"}, 2, usageError("unknown command: render")},
        {{"--depth", "depth.bmp"}, 2, usageError("no command given before --depth")},
        {with(filter, {"--adjust", "3"}), 2, usageError("--adjust does not apply to filter")},
        {with(filter, {"-t", "tile.bmp"}), 2, usageError("--texture does not apply to filter")},
        {{"depth", "-d", "depth.bmp", "-o", "o.bmp", "--settings", "vexolw.cfg"},
         2,
         usageError("--settings does not apply to depth")},
        {{"texture", "-d", "depth.bmp", "-o", "o.bmp", "--clock", "1", "-t", "t.bmp"},
         2,
         usageError("--clock does not apply to texture")},
        {{"list", "filters", "--depth", "depth.bmp"},
         2,
         usageError("--depth does not apply to list")},
        {with(filter, {"--frobnicate"}), 2, usageError("unknown option: --frobnicate")},
        {with(filter, {"--frob=1"}), 2, usageError("unknown option: --frob")},
        {with(filter, {"-x"}), 2, usageError("unknown option: -x")},
        {with(filter, {"--dep", "2"}), 2, usageError("ambiguous option: --dep")},
        {with(filter, {"--marks=yes"}), 2, usageError("--marks takes no value")},
        {with(filter, {"--palette"}), 2, usageError("--palette needs a value")},
        {with(filter, {"-p"}), 2, usageError("--palette needs a value")},
        {with(filter, {"--size=12xq"}), 2, usageError("bad value for --size: 12xq")},
        {with(filter, {"--base", "300"}), 2,
         usageError("--base must be from 40 to 240 for a filter stereogram")},
        {with(filter, {"extra"}), 2, usageError("unexpected argument: extra")},
        {{"filter", "-o", "o.bmp"}, 2, usageError("--depth is required")},
        {{"depth", "--depth="}, 2, usageError("bad value for --depth: ")},
        {{"texture", "-d", "-", "-t", "-", "-o", "o.bmp"},
         2,
         usageError("--depth and --texture cannot both read standard input")},
        {{"filter", "-d", "depth.bmp", "-o", "o.jpg"},
         2,
         usageError("cannot tell the format of o.jpg: name it .bmp or .png or give --format")},
        {{"filter", "-d", "depth.bmp", "-o", "o"},
         2,
         usageError("cannot tell the format of o: name it .bmp or .png or give --format")},
        {with(filter, {"--format", "png"}), 2,
         usageError("--format does not match the name o.bmp")},
        {with(filter, {"--format", "gif"}), 2, usageError("bad value for --format: gif")},
        {with(filter, {"--png-level", "10"}), 2, usageError("bad value for --png-level: 10")},
        {with(filter, {"--png-level=-1"}), 2, usageError("bad value for --png-level: -1")},
        {{"list"}, 2, usageError("list takes one of sizes, filters, palettes")},
        {{"list", "colours"}, 2, usageError("list takes one of sizes, filters, palettes")},
        {{"list", "sizes", "filters"}, 2, usageError("list takes one of sizes, filters, palettes")},
        {{"depth", "-d", "missing.bmp", "-o", "o.bmp"},
         1,
         "vexolw-render: missing.bmp: the file cannot be opened\n"},
        {with(filter, {"-f", "nothing"}), 1, "vexolw-render: unknown filter record: nothing\n"},
        {{"list", "sizes", "--settings", "none.cfg"},
         1,
         "vexolw-render: cannot read the settings file none.cfg: the file cannot be opened\n"},
    };
    for (const auto& c : cases) {
        const Captured run = runFed(c.args, dir_);
        EXPECT_EQ(run.status, c.status) << c.err;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "") << c.err;
        EXPECT_FALSE(fs::exists(dir_ / "o.bmp")) << c.err;
    }
}

TEST_F(RenderTool, HelpAndVersionGoToStandardOutput) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"-h"}, {"filter", "--help"}, {"list", "-h", "--bad-option"}}) {
        const Captured run = runFed(args, dir_);
        EXPECT_EQ(run.status, 0) << args[0];
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(run.out.starts_with("Usage: vexolw-render filter ")) << run.out;
    }
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--version"}, {"-V"}, {"depth", "--version"}}) {
        const Captured run = runFed(args, dir_);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "vexolw-render " VEXOLT_VERSION "\n");
        EXPECT_EQ(run.err, "");
    }
}

// Every pixel of image has the red of the same pixel of dib.
void expectSameReds(const Image& image, const PackedDib& dib) {
    ASSERT_EQ(image.width, dibWidth(dib));
    ASSERT_EQ(image.height, dibHeight(dib));
    const std::uint8_t* table = dibColorTable(dib);
    const int bits = dibBitCount(dib);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = dibBits(dib) + static_cast<std::size_t>(image.height - 1 - y) *
                                                     dibRowBytes(image.width, bits);
        for (int x = 0; x < image.width; ++x)
            ASSERT_EQ(image.pixel(x, y)[0] >> 8, table[pixelAt(row, bits, x) * 4 + 2])
                << x << "," << y;
    }
}

// Every level writes the same picture; a higher level a smaller file. The
// default is level 3.
TEST_F(RenderTool, PngLevelChoosesOnlyTheCompression) {
    ASSERT_EQ(runTool({"filter", "-d", "depth.bmp", "-o", "o.bmp", "--clock", "1"}, dir_).status,
              0);
    DibPtr bmp = readBmpFile((dir_ / "o.bmp").string());
    ASSERT_TRUE(bmp);
    const auto writtenAt = [&](std::vector<std::string> level) {
        std::vector<std::string> args = {"filter", "-d",      "depth.bmp", "-o",
                                         "o.png",  "--clock", "1"};
        args.insert(args.end(), level.begin(), level.end());
        EXPECT_EQ(runTool(args, dir_).status, 0);
        std::string why;
        const std::optional<Image> image = readImageFile((dir_ / "o.png").string(), &why);
        EXPECT_TRUE(image) << why;
        if (image) expectSameReds(*image, *bmp);
        return slurp(dir_ / "o.png");
    };
    const std::string byDefault = writtenAt({});
    const std::string stored = writtenAt({"--png-level", "0"});
    const std::string fast = writtenAt({"--png-level=1"});
    const std::string three = writtenAt({"--png-level", "3"});
    const std::string smallest = writtenAt({"--png-level", "9"});
    EXPECT_GT(stored.size(),
              static_cast<std::size_t>(dibHeight(*bmp)) * dibWidth(*bmp) * dibBitCount(*bmp) / 8);
    EXPECT_LT(fast.size(), stored.size() / 2);
    EXPECT_LT(smallest.size(), fast.size());
    EXPECT_EQ(byDefault, three);
}

// Short forms, --name=value, options in any order and an ending in capitals
// all make the same picture as the long forms.
TEST_F(RenderTool, EveryFormOfAnOptionMeansTheSame) {
    ASSERT_EQ(runTool({"filter", "--depth", "depth.bmp", "--out", "long.png", "--palette",
                       "rainbow", "--size", "320x200", "--clock", "1"},
                      dir_)
                  .status,
              0);
    const std::string picture = slurp(dir_ / "long.png");
    ASSERT_EQ(picture.substr(1, 3), "PNG");
    const struct {
        std::vector<std::string> args;
        const char* written;  // null for standard output
    } forms[] = {
        {{"filter", "-d", "depth.bmp", "-o", "short.png", "-p", "rainbow", "-s", "320x200",
          "--clock=1"},
         "short.png"},
        {{"filter", "--clock=1", "-oCAPITALS.PNG", "--depth=depth.bmp", "-prainbow",
          "--size=320x200"},
         "CAPITALS.PNG"},
        {{"filter", "--size", "320x200", "-p", "1", "--out=mixed.Png", "--depth", "depth.bmp",
          "--clock", "1"},
         "mixed.Png"},
        {{"filter", "-d", "depth.bmp", "-o", "-", "--format=png", "-p", "rainbow", "-s", "320x200",
          "--clock", "1"},
         nullptr},
    };
    for (const auto& form : forms) {
        const Captured run = runFed(form.args, dir_);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(form.written ? slurp(dir_ / form.written) : run.out, picture) << form.args[1];
    }
}

// "-" reads a pipe as --depth reads a file: a BMP or a metafile for the
// depth, a BMP for the tile; "-" as --out writes the same bytes as a file.
TEST_F(RenderTool, PipesInAndOutGiveTheBytesOfFiles) {
    const std::string wmf = fs::path(VEXOLT_SOURCE_DIR) / "tests/wmf/libreoffice-shapes.wmf";
    DibPtr tile = allocDib4(24, 16);
    for (int i = 0; i < 24 * 16; ++i) dibBits(*tile)[i / 2] = static_cast<std::uint8_t>(i * 37);
    ASSERT_TRUE(writeBmpFile((dir_ / "tile.bmp").string(), *tile));
    std::string ramp = "P5\n64 32\n255\n";
    for (int i = 0; i < 64 * 32; ++i) ramp += static_cast<char>(i % 64 * 4);
    std::ofstream(dir_ / "ramp.pgm", std::ios::binary) << ramp;
    const struct {
        std::vector<std::string> fromFiles;
        std::vector<std::string> fromPipe;
        std::string feed;
    } cases[] = {
        {{"filter", "-d", "ramp.pgm", "-o", "file.png", "--clock", "1"},
         {"filter", "--depth", "-", "--out", "-", "--format", "png", "--clock", "1"},
         "cat ramp.pgm"},
        {{"filter", "-d", "depth.bmp", "-o", "file.png", "--clock", "1"},
         {"filter", "-d", "-", "-o", "-", "--format", "png", "--clock", "1"},
         "cat depth.bmp"},
        {{"depth", "-d", wmf, "-o", "file.bmp", "--depth-size", "320x240"},
         {"depth", "-d", "-", "-o", "-", "--depth-size", "320x240"},
         "cat '" + wmf + "'"},
        {{"texture", "-d", "depth.bmp", "-t", "tile.bmp", "-o", "file.bmp", "-s", "200x100"},
         {"texture", "-d", "depth.bmp", "-t", "-", "-o", "-", "-s", "200x100"},
         "cat tile.bmp"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(runTool(c.fromFiles, dir_).status, 0) << c.feed;
        const auto out = std::find(c.fromFiles.begin(), c.fromFiles.end(), "-o") + 1;
        const std::string file = slurp(dir_ / *out);
        ASSERT_GT(file.size(), 100u);
        const Captured piped = runFed(c.fromPipe, dir_, c.feed);
        EXPECT_EQ(piped.status, 0) << piped.err;
        EXPECT_EQ(piped.err, "");
        EXPECT_TRUE(piped.out == file) << c.feed;
    }
}

// Standard input is held to the limit of the kind it turns out to be, and
// its refusals name it.
TEST_F(RenderTool, StandardInputIsRefusedAsAFileIs) {
    const struct {
        std::string feed;
        const char* err;
    } cases[] = {
        {"printf '\\001\\000\\011\\000\\000\\003'; head -c 67108859 /dev/zero",
         "vexolw-render: standard input: the file is larger than a metafile may be (67108864 "
         "bytes)\n"},
        {"printf 'BM'", "vexolw-render: standard input: not a BMP file (no \"BM\" header)\n"},
        {"true",
         "vexolw-render: standard input: neither a picture (BMP, PNG, JPEG, PGM, PPM, PAM) nor a "
         "Windows metafile\n"},
    };
    for (const auto& c : cases) {
        const Captured run =
            runFed({"depth", "-d", "-", "-o", "o.bmp"}, dir_, "{ " + c.feed + "; }");
        EXPECT_EQ(run.status, 1) << c.feed;
        EXPECT_EQ(run.err, c.err);
        EXPECT_FALSE(fs::exists(dir_ / "o.bmp"));
    }
}

// A write to standard output that fails, on a full device or into a pipe
// whose reader has gone, is one line and exit status 1; the picture is
// larger than a pipe holds, so the tool is still writing when the reader
// goes.
TEST_F(RenderTool, AFailedWriteToStandardOutputIsOneLine) {
    const char* const full =
        "vexolw-render: cannot write standard output: No space left on device\n";
    const char* const gone = "vexolw-render: cannot write standard output: Broken pipe\n";
    const struct {
        const char* format;
        const char* into;
        const char* err;
    } cases[] = {
        {"bmp", ">/dev/full", full},
        {"png", ">/dev/full", full},
        {"bmp", "| :", gone},
        {"png", "| :", gone},
    };
    for (const auto& c : cases) {
        const std::string tool = quotedTool({"depth", "-d", "depth.bmp", "--depth-size",
                                             "2000x2000", "-o", "-", "--format", c.format});
        runCommand("cd '" + dir_.string() + "' && (" + tool + " 2>stderr.txt; echo $? >status) " +
                   c.into);
        EXPECT_EQ(slurp(dir_ / "status"), "1\n") << c.format << c.into;
        EXPECT_EQ(slurp(dir_ / "stderr.txt"), c.err) << c.format << c.into;
    }
}

// The generators make nothing wider than 1600 pixels; a wider size is made
// that wide, and the tool says so.
TEST_F(RenderTool, AWidthOverTheLimitIsCutWithAWarning) {
    const Captured run = runFed(
        {"filter", "-d", "depth.bmp", "-o", "wide.bmp", "-s", "2000x30", "--clock", "1"}, dir_);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "vexolw-render: warning: width 2000 cut to 1600, the widest stereogram\n");
    DibPtr out = readBmpFile((dir_ / "wide.bmp").string());
    ASSERT_TRUE(out);
    EXPECT_EQ(dibWidth(*out), 1600);
    EXPECT_EQ(dibHeight(*out), 30);

    const Captured within =
        runFed({"filter", "-d", "depth.bmp", "-o", "o.bmp", "-s", "1600x30"}, dir_);
    EXPECT_EQ(within.status, 0);
    EXPECT_EQ(within.err, "");
}

// Records are listed in file order, numbered as --filter and --palette
// count them, their Shift-JIS names in UTF-8.
TEST_F(RenderTool, ListShowsTheRecordsWithTheirNumbers) {
    std::ofstream(dir_ / "vexolw.cfg", std::ios::app | std::ios::binary)
        << "2,\x91\x53\x89\xE6\x96\xCA,-1,-1,\r\n"  // 全画面
        << "4,\x93\xF8,2,0,1,2,3,4,5,6,\r\n";       // 虹
    const struct {
        const char* kind;
        const char* out;
    } cases[] = {
        {"sizes", "0\tVGA\t640,480\n1\t全画面\t-1,-1\n"},
        {"filters", "0\tsmooth\t0,0,1,2,4,2,1,10,1,20,50,1\n"},
        {"palettes",
         "0\tgrey\t2,14,0,0,0,255,255,255\n"
         "1\trainbow\t4,20,255,0,0,0,255,0,0,0,255,255,0,255\n"
         "2\t虹\t2,0,1,2,3,4,5,6\n"},
    };
    for (const auto& c : cases) {
        const Captured run = runFed({"list", c.kind}, dir_);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
    }
    fs::rename(dir_ / "vexolw.cfg", dir_ / "other.cfg");
    EXPECT_EQ(runFed({"list", "--settings=other.cfg", "filters"}, dir_).out, cases[1].out);
}

// Files of a few bytes that claim a huge picture (found by the fuzz
// targets) are refused for what they lack, within memory far below what they
// claim: a reader makes room only for what the file holds.
TEST_F(RenderTool, SmallFilesClaimingHugePicturesAreRefusedWithoutTheirMemory) {
    if (kUnderAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer cannot run in a limited address space";
    const fs::path bad = fs::path(VEXOLT_SOURCE_DIR) / "tests/bad";
    const FailingRun cases[] = {
        // a text chunk of 628 MB
        {{"depth", "--depth", (bad / "image-png-chunk-past-end.png").string(), "--out", "o.bmp"},
         "IEND"},
        // 12.5 million pixels, 100 MB decoded
        {{"depth", "--depth", (bad / "image-pgm-plain-short-of-pixels.pgm").string(), "--out",
          "o.bmp"},
         "too short for the pixels"},
    };
    for (const FailingRun& c : cases) expectOneLineAndExitOne(c, dir_, 60 << 10);
}

// Every damaged picture of tests/bad, as depth map and as texture: one line
// naming the file, exit 1, no output.
TEST_F(RenderTool, DamagedPicturesAreOneLineAndExitOne) {
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(VEXOLT_SOURCE_DIR) / "tests/bad")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("image-", 0) != 0) continue;
        ++seen;
        const std::string path = entry.path().string();
        expectOneLineAndExitOne({{"depth", "--depth", path, "--out", "o.bmp"}, name.c_str()}, dir_,
                                0);
        expectOneLineAndExitOne(
            {{"texture", "--depth", "depth.bmp", "--texture", path, "--out", "o.bmp"},
             name.c_str()},
            dir_, 0);
    }
    EXPECT_GT(seen, 0);
}

// The largest stereogram needs little more than its own block: its 8-bit
// rows of 1600 x 32767 (52 MB) and their 64-colour palette are made in
// 70 MB, with no second copy of the rows for the palette.
TEST_F(RenderTool, TheLargestStereogramFitsInLittleMoreThanItsRows) {
    if (kUnderAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer cannot run in a limited address space";
    const ToolRun run = runTool({"filter", "--depth", "depth.bmp", "--out", "/dev/null", "--format",
                                 "bmp", "--size", "1600x32767", "--palette", "rainbow"},
                                dir_, 70 << 10);
    EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
