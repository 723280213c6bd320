// The limits of what the readers and generators take from outside: each row
// is one value at or past a limit and what the code does with it, refused
// or clamped. Files under tests/bad/ must each be refused by their reader.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/bmp_file.h"
#include "engine/depth_rendering.h"
#include "engine/random.h"
#include "engine/stereogram.h"
#include "engine/stereogram_fixtures.h"
#include "images/image_file.h"
#include "platform/gdi.h"
#include "platform/gdi/wmf_file.h"
#include "platform/kernel/whole_file.h"
#include "settings/palettes.h"
#include "settings/settings_file.h"
#include "settings/test_support.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::string;

void put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<char>(v);
    b[at + 1] = static_cast<char>(v >> 8);
}
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v);
    put16(b, at + 2, v >> 16);
}

// A BMP file with a 16-entry grey table: 8 bits with colours used 16, or 4
// bits. The header's fields are given as they stand in the file; rowBytes
// bytes of zero pixels follow the table.
Bytes bmpFile(std::uint32_t headerSize, std::uint32_t width, std::uint32_t height,
              std::size_t rowBytes, int bits = 8) {
    const std::size_t table = 16 * 4;
    Bytes b(14 + headerSize + table + rowBytes, '\0');
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<std::uint32_t>(b.size()));
    put32(b, 10, static_cast<std::uint32_t>(14 + headerSize + table));
    put32(b, 14, headerSize);
    put32(b, 18, width);
    put32(b, 22, height);
    put16(b, 26, 1);
    put16(b, 28, bits);
    if (bits == 8) put32(b, 46, 16);
    for (int i = 0; i < 16; ++i) b[14 + headerSize + 4 * i] = static_cast<char>(i * 17);
    return b;
}

class LimitsTest : public SettingsFolderTest {
  protected:
    std::string file(const std::string& name, const Bytes& bytes) const {
        const std::string at = folder + "/" + name;
        writeFileBytes(at, bytes);
        return at;
    }
    // The installed file's two parameter lines, then the given lines.
    void writeSettings(const std::vector<std::string>& lines) const {
        std::string text =
            "0,1,0,0,0,100,0,0,0,0,1,0,0,1,0,0,0,1,64,48,\r\n"
            "0,1,0,0,0,100,0,0,0,0,1,0,0,1,0,0,0,1,64,48,\r\n";
        for (const std::string& line : lines) text += line + "\r\n";
        writeFile(text);
    }
};

// --- BMP headers ---------------------------------------------------------------

TEST_F(LimitsTest, BmpHeaderSizes) {
    // Colours used would be 0x10101 if the header's last three bytes were
    // taken for it.
    Bytes halfColorsUsed = bmpFile(35, 4, 2, 8, 4);
    for (std::size_t i = 46; i < 49; ++i) halfColorsUsed[i] = 1;
    struct Row {
        const char* why;
        Bytes file;
        bool accepted;
    };
    const Row rows[] = {
        {"32767 x 32767 announced, one row present", bmpFile(40, 32767, 32767, 32768), false},
        {"32767 x 1, all of it present", bmpFile(40, 32767, 1, 32768), true},
        {"width 40000: more than 16 bits", bmpFile(40, 40000, 1, 40000), false},
        {"height 65537 reads as 1 in 16 bits", bmpFile(40, 4, 65537, 4), false},
        {"16-byte info header", bmpFile(16, 4, 2, 8, 4), true},
        {"35-byte info header, a half colours-used field", halfColorsUsed, true},
    };
    for (const Row& row : rows) {
        std::string why;
        const DibPtr dib = readBmpFile(file("limit.bmp", row.file), &why);
        EXPECT_EQ(dib != nullptr, row.accepted) << row.why << ": " << why;
        // Whatever the reader takes, the drawing layer draws.
        if (dib) {
            EXPECT_TRUE(renderDepthBitmap(8, 6, [&](HDC dc) {
                return drawDibOverLogicalSpace(dc, *dib);
            })) << row.why;
        }
    }
}

TEST_F(LimitsTest, ASizeFieldOfAGigabyteIsRefusedBeforeAnythingIsRead) {
    Bytes huge = bmpFile(40, 32767, 32767, 4);
    put32(huge, 2, 32767u * 32768u + 1078u);
    std::string why;
    EXPECT_FALSE(readBmpFile(file("huge.bmp", huge), &why));
    EXPECT_EQ(why, "the file is shorter than its size field says");
}

// --- Settings file records --------------------------------------------------------

std::string paletteLine(int n, int m) {
    std::string line = "4,P," + std::to_string(n) + "," + std::to_string(m) + ",";
    for (int i = 0; i < 3 * n; ++i) line += std::to_string(i % 256) + ",";
    return line;
}

TEST_F(LimitsTest, PaletteRecords) {
    struct Row {
        const char* why;
        std::string line;
        int colours;  // 0: refused
    };
    const Row rows[] = {
        {"16 colours, 15 between each", paletteLine(16, 15), 241},
        {"17 specified colours", paletteLine(17, 0), 0},
        {"no specified colour", paletteLine(0, 3), 0},
        {"2 colours, 253 between: 255 in all", paletteLine(2, 253), 255},
        {"2 colours, 254 between: 256 in all", paletteLine(2, 254), 0},
        {"16 colours, 16 between: 256 in all", paletteLine(16, 16), 0},
        {"negative count between", paletteLine(3, -1), 0},
        {"fewer colours than announced: the rest read as 0", "4,P,3,1,1,2,3,4,5,6,", 5},
        {"1 colour, any count between", paletteLine(1, 30000), 1},
    };
    for (const Row& row : rows) {
        writeSettings({row.line});
        DibPtr dib = allocDib4(5, 3);
        const Bytes before(reinterpret_cast<const char*>(dib->data()), dib->size());
        std::int16_t colorCount = -1;
        PaletteRefusal why{};
        const bool made = synthesizePalette(*dib, 0, path, 0, colorCount, &why);
        EXPECT_EQ(made, row.colours > 0) << row.why;
        if (made) {
            EXPECT_EQ(colorCount, row.colours) << row.why;
            EXPECT_EQ(dibBitCount(*dib), row.colours > 16 ? 8 : 4) << row.why;
            continue;
        }
        // Refused for the record, and nothing changed.
        EXPECT_EQ(colorCount, -1) << row.why;
        EXPECT_EQ(Bytes(reinterpret_cast<const char*>(dib->data()), dib->size()), before)
            << row.why;
        EXPECT_EQ(why, PaletteRefusal::UnusableRecord) << row.why;
    }
}

std::string polygonLine(const std::string& name, int announced, int given) {
    std::string line = "5," + name + "," + std::to_string(announced) + ",";
    for (int i = 0; i < given; ++i)
        line += std::to_string(i % 10) + "," + std::to_string(i / 10) + ",";
    return line;
}

// Blanks belong to the last field, which a template does not read.
std::string paddedTo(std::size_t bytes, const std::string& line) {
    return line + std::string(bytes - line.size(), ' ');
}

TEST_F(LimitsTest, PolygonRecordsLinesAndNames) {
    struct Row {
        const char* why;
        std::string line;
        bool usable;
    };
    const std::string longest(kMaxNameBytes, 'n');
    // 50 two-byte characters: 100 bytes in the file, though 50 characters.
    const std::string kanji50 = [] {
        std::string s;
        for (int i = 0; i < 50; ++i) s += "\x88\x9f";  // 亜 in Shift-JIS
        return s;
    }();
    const Row rows[] = {
        {"100 vertices", polygonLine("P", 100, 100), true},
        {"101 vertices", polygonLine("P", 101, 101), false},
        {"no vertex", polygonLine("P", 0, 0), false},
        {"fewer vertices than announced", polygonLine("P", 5, 4), false},
        {"name of 99 bytes", polygonLine(longest, 3, 3), true},
        {"name of 100 bytes", polygonLine(longest + "n", 3, 3), false},
        {"name of 50 two-byte characters", polygonLine(kanji50, 3, 3), false},
        {"line of 511 bytes", paddedTo(511, polygonLine("P", 3, 3)), true},
        {"line of 512 bytes", paddedTo(512, polygonLine("P", 3, 3)), false},
    };
    for (const Row& row : rows) {
        writeSettings({row.line, polygonLine("After", 3, 3)});
        RecordNames names;
        ASSERT_TRUE(readRecordNames(path, names));
        std::optional<PolygonTemplateRecord> polygon;
        ASSERT_TRUE(findPolygonTemplate(path, 0, polygon));
        ASSERT_TRUE(polygon) << row.why;
        // An unusable record is skipped whole: the next one is number 0.
        EXPECT_EQ(names.polygons.size(), row.usable ? 2u : 1u) << row.why;
        EXPECT_EQ(polygon->name == "After", !row.usable) << row.why;
    }
}

TEST_F(LimitsTest, LinesPast511BytesAreNoRecordAndTheirTailIsNone) {
    // The tail past byte 511 would read as a palette record of its own.
    const std::string line = "3,Long," + std::string(511 - 7, ' ') + "4,Tail,1,0,1,2,3,";
    writeSettings({line, "2,Size,64,48,"});
    RecordNames names;
    ASSERT_TRUE(readRecordNames(path, names));
    EXPECT_TRUE(names.filters.empty());
    EXPECT_TRUE(names.palettes.empty());
    EXPECT_EQ(names.screenSizes, std::vector<std::string>{"Size"});
}

TEST_F(LimitsTest, NamesPast99BytesAreNotWritten) {
    writeSettings({});
    const std::string before = fileBytes();
    const std::int16_t values[] = {1, 0, 10, 20, 30};
    EXPECT_FALSE(appendRecord(path, RecordKind::Palette, std::string(100, 'n'), values));
    EXPECT_FALSE(appendRecord(
        path, RecordKind::Palette,
        std::string(50, 'n') + "亜亜亜亜亜亜亜亜亜亜亜亜亜亜亜亜亜亜亜亜亜亜亜亜亜", values));
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(appendRecord(path, RecordKind::Palette, std::string(99, 'n'), values).value_or(-1),
              0);
}

// --- Generation parameters --------------------------------------------------------

// A filter stereogram of a flat background, 4 bits, 16 colours, with the
// program's initial random state so that every run gives the same picture.
DibPtr filterPicture(GenerationParameters params, int w, int h, int ws = 16, int hs = 4) {
    static const std::int16_t colorCount = 16;
    RandomState random = initialRandomState();
    FilterSetup setup;
    setup.params = params;
    setup.colorCount = &colorCount;
    setup.random = &random;
    const DibPtr depth = flatDepth(ws, hs, 0);
    return makeFilterStereogram(setup, *depth, static_cast<std::int16_t>(ws),
                                static_cast<std::int16_t>(hs), static_cast<std::int16_t>(w),
                                static_cast<std::int16_t>(h));
}

GenerationParameters plainFilter() {
    GenerationParameters p;
    p.stereoBase = 8;
    p.weight3 = 1;
    p.divisor = 1;
    p.increment = 1;
    p.randomness = 10;
    p.depthAndMarks = 10;  // marks on: they must fit or be left out
    return p;
}

TEST(GenerationLimits, SizesAndValuesAtTheEnds) {
    struct Row {
        const char* why;
        int pos;  // parameter changed, -1 none
        std::int16_t value;
        int w, h;
        int expectedW;  // 0: refused
    };
    const Row rows[] = {
        {"width 0", -1, 0, 0, 20, 0},
        {"width negative", -1, 0, -5, 20, 0},
        {"width 32767 gives 1600", -1, 0, 32767, 2, 1600},
        {"height 0", -1, 0, 20, 0, 0},
        {"height negative", -1, 0, 20, -1, 0},
        {"height 32767", -1, 0, 8, 32767, 8},
        {"stereo base 0", 5, 0, 40, 30, 40},
        {"stereo base negative", 5, -100, 40, 30, 40},
        {"stereo base 32767", 5, 32767, 40, 30, 40},
        {"stereo base -32768", 5, -32768, 40, 30, 40},
        {"lead-in 32767 rows", 16, 32767, 12, 3, 12},
        {"lead-in negative", 16, -32768, 12, 3, 12},
        {"randomness 32767", 15, 32767, 40, 30, 40},
        {"divisor 0 is taken as 1", 13, 0, 40, 30, 40},
        {"depth and marks -32768", 17, -32768, 40, 30, 40},
    };
    for (const Row& row : rows) {
        GenerationParameters p = plainFilter();
        if (row.pos >= 0) parameterAt(p, row.pos) = row.value;
        const DibPtr out = filterPicture(p, row.w, row.h);
        ASSERT_EQ(out != nullptr, row.expectedW > 0) << row.why;
        if (!out) continue;
        EXPECT_EQ(dibWidth(*out), row.expectedW) << row.why;
        EXPECT_EQ(dibHeight(*out), row.h) << row.why;
        EXPECT_TRUE(dibCoversRows(*out)) << row.why;
    }
}

TEST(GenerationLimits, MinusOneDividingTheLowestSumGivesTheLastColour) {
    // weight3 -32768 times an odd colour wraps to S = -32768; S / -1 does not
    // fit 16 bits and wraps back to -32768, which folds to the last colour.
    // An even colour gives 0. So after the first row only 0 and 15 remain,
    // each column keeping the parity of its seed; no column repeats another.
    GenerationParameters p{};
    p.stereoBase = 32767;
    p.weight3 = -32768;
    p.divisor = -1;
    const DibPtr out = filterPicture(p, 40, 12);
    ASSERT_TRUE(out);
    int last = 0;
    for (int y = 1; y < 12; ++y) {
        for (int x = 0; x < 40; ++x) {
            const int c = pixelOf(*out, x, y);
            ASSERT_TRUE(c == 0 || c == 15) << x << "," << y << ": " << c;
            last += c == 15;
            EXPECT_EQ(c, pixelOf(*out, x, 1)) << x << "," << y;
        }
    }
    EXPECT_GT(last, 0);
    EXPECT_LT(last, 11 * 40);
}

// A texture of 8 columns, each its own colour, so that the picture shows
// which texture column each pixel came from.
PackedDib columnTexture() {
    PackedDib texture(40 + 16 * 4 + 8 * 2);
    DibPtr header = allocDib4(8, 2);
    std::memcpy(texture.data(), header->data(), 40);
    dibPut16(texture, 14, 8);
    dibPut32(texture, 32, 16);
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 8; ++x) dibBits(texture)[row * 8 + x] = static_cast<std::uint8_t>(x);
    return texture;
}

DibPtr texturePicture(std::int16_t adjust) {
    // A near block in the middle leaves columns beside it with no partner.
    const DibPtr depth = depthFromArt({"0000FFFF00000000", "0000FFFF00000000"});
    const PackedDib texture = columnTexture();
    TextureSetup setup;
    setup.params.textureStereoBase = 8;
    setup.params.textureAdjust = adjust;
    setup.texture = &texture;
    return makeTextureStereogram(setup, *depth, 16, 2, 48, 2);
}

TEST(GenerationLimits, TextureAdjustBeyondTheRowKeepsTheTiledTexture) {
    const DibPtr none = texturePicture(0);
    ASSERT_TRUE(none);
    const Bytes tiled(reinterpret_cast<const char*>(dibBits(*none)), 48);
    for (const std::int16_t adjust : {32767, -32767, -32768, 49, -48}) {
        const DibPtr out = texturePicture(adjust);
        ASSERT_TRUE(out) << adjust;
        EXPECT_EQ(Bytes(reinterpret_cast<const char*>(dibBits(*out)), 48), tiled) << adjust;
    }
    // Within the row the adjustment does show, so the rows above can fail.
    const DibPtr one = texturePicture(1);
    EXPECT_NE(Bytes(reinterpret_cast<const char*>(dibBits(*one)), 48), tiled);
}

// --- Whole files ---------------------------------------------------------------------

// The smallest plain metafile header: type 1, 9 header words, version 3.
const Bytes kMetafileStart("\x01\x00\x09\x00\x00\x03", 6);

// Every reader of a whole file, each with the limit of its kind and what a
// file it takes begins with; `takes` reads the file at path.
struct WholeFileReader {
    const char* name;
    FileLimit limit;
    Bytes start;
    std::function<bool(const std::string& path)> takes;
};

bool settingsReaderTakes(const std::string& path) {
    GenerationParameters params;
    RecordNames names;
    return readParameterLine(path, params) && readRecordNames(path, names) &&
           names.screenSizes == std::vector<std::string>{"Size"};
}

const WholeFileReader kWholeFileReaders[] = {
    {"readBmpFile", kBmpFileLimit, "BM",
     [](const std::string& path) { return readBmpFile(path) != nullptr; }},
    {"loadWmfFile", kMetafileLimit, kMetafileStart,
     [](const std::string& path) {
         HMETAFILE metafile = gdi::loadWmfFile(path);
         DeleteMetaFile(metafile);
         return metafile != nullptr;
     }},
    {"GetMetaFile", kMetafileLimit, kMetafileStart,
     [](const std::string& path) {
         HMETAFILE metafile = GetMetaFile(path.c_str());
         DeleteMetaFile(metafile);
         return metafile != nullptr;
     }},
    {"the settings file", kSettingsFileLimit,
     "0,1,0,0,0,100,0,0,0,0,1,0,0,1,0,0,0,1,64,48,\r\n"
     "0,1,0,0,0,100,0,0,0,0,1,0,0,1,0,0,0,1,64,48,\r\n"
     "2,Size,64,48,\r\n",
     settingsReaderTakes},
};

class WholeFileTest : public LimitsTest {
  protected:
    // A file of `size` bytes beginning with start; the rest is a hole that
    // reads as zeros and takes no room on the disk.
    std::string sparseFile(const Bytes& start, std::uint64_t size) const {
        const std::string at = file("whole", start);
        fs::resize_file(at, size);
        return at;
    }
    // Each reader refuses path, returning its failure to its caller.
    void expectEveryReaderRefuses(const std::string& path, const char* why) {
        for (const WholeFileReader& reader : kWholeFileReaders)
            EXPECT_FALSE(reader.takes(path)) << reader.name << ": " << why;
    }
};

// Larger files are not read in a test: a BMP file of its limit (a gigabyte)
// is checked against the reader's own rules below instead.
constexpr std::uint64_t kLargestFileReadHere = 64 << 20;

TEST_F(WholeFileTest, EachReaderTakesAFileOfItsLimitAndRefusesOneByteMore) {
    for (const WholeFileReader& reader : kWholeFileReaders) {
        SCOPED_TRACE(reader.name);
        if (reader.limit.maxBytes <= kLargestFileReadHere) {
            EXPECT_TRUE(reader.takes(sparseFile(reader.start, reader.limit.maxBytes)));
        }
        const std::string over = sparseFile(reader.start, reader.limit.maxBytes + 1);
        EXPECT_FALSE(reader.takes(over));
    }
    std::string why;
    EXPECT_FALSE(readBmpFile(sparseFile("BM", kBmpFileLimit.maxBytes + 1), &why));
    EXPECT_EQ(why, "the file is larger than a BMP file may be (1073710218 bytes)");
}

TEST_F(WholeFileTest, EveryReaderRefusesFoldersDevicesAndFilesThatCannotBeRead) {
    expectEveryReaderRefuses(folder, "a folder");
    expectEveryReaderRefuses("/dev/zero", "a device that never ends");
    const std::string pipe = folder + "/pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    expectEveryReaderRefuses(pipe, "a pipe that no one writes");
    // Regular to look at, but reading its first page fails.
    expectEveryReaderRefuses("/proc/self/mem", "a read error");
    expectEveryReaderRefuses(folder + "/missing", "no such file");
}

// The largest image the header checks let through, with the longest header
// in use and a full colour table, is exactly as long as the limit: no BMP
// file the reader could use is refused for its size.
TEST(WholeFileLimits, TheBmpLimitHoldsTheLargestBmpTheReaderAccepts) {
    PackedDib largest(124 + 256 * 4);
    dibPut32(largest, 0, 124);    // header size
    dibPut32(largest, 4, 32767);  // width
    dibPut32(largest, 8, 32767);  // height
    dibPut16(largest, 12, 1);     // planes
    dibPut16(largest, 14, 8);     // bits per pixel
    dibPut32(largest, 32, 256);   // colours used
    const std::uint64_t rows =
        static_cast<std::uint64_t>(dibRowBytes(dibWidth(largest), 8)) * dibHeight(largest);
    EXPECT_EQ(14 + dibBitsOffset(largest) + rows, kBmpFileLimit.maxBytes);
}

// --- Files that must be refused ------------------------------------------------------

// BMP files the depth-picture reader refuses only for their kind, which the
// image reader then opens.
bool onlyOfAnotherKind(const std::string& name) {
    for (const char* kind :
         {"bits-1.bmp", "bits-24.bmp", "compression-rle8.bmp", "height-negative.bmp"})
        if (name == kind) return true;
    return false;
}

void expectImageReaderRefuses(const fs::path& path) {
    std::string why;
    EXPECT_FALSE(readImageFile(path.string(), &why)) << path.filename();
    EXPECT_FALSE(why.empty()) << path.filename();
    EXPECT_EQ(why.find('\n'), std::string::npos) << why;
}

TEST_F(LimitsTest, EveryFileUnderTestsBadIsRefusedByItsReader) {
    int bmp = 0, wmf = 0, image = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(VEXOLT_SOURCE_DIR) / "tests/bad")) {
        if (entry.is_directory()) continue;  // slow/ holds files that must be read
        const std::string name = entry.path().filename().string();
        const std::string ext = entry.path().extension().string();
        if (ext == ".bmp") {
            ++bmp;
            std::string why;
            EXPECT_FALSE(readBmpFile(entry.path().string(), &why)) << name;
            EXPECT_FALSE(why.empty()) << name;
            if (onlyOfAnotherKind(name)) {
                EXPECT_TRUE(readImageFile(entry.path().string(), &why)) << name << ": " << why;
            } else {
                expectImageReaderRefuses(entry.path());
            }
        } else if (ext == ".png" || ext == ".jpg" || ext == ".pgm" || ext == ".pam") {
            ++image;
            expectImageReaderRefuses(entry.path());
        } else if (ext == ".wmf") {
            ++wmf;
            const DibPtr depth = renderDepthBitmap(64, 48, [&](HDC dc) {
                return gdi::playWmfFile(dc, entry.path().string()) == TRUE;
            });
            EXPECT_FALSE(depth) << name;
        } else {
            ADD_FAILURE() << name << " has no reader";
        }
    }
    EXPECT_GT(bmp, 0);
    EXPECT_GT(wmf, 0);
    EXPECT_GT(image, 0);
}

// Valid metafiles whose figures reach a thousand million pixels beyond the
// bitmap: drawing them must cost what their part in the bitmap costs. Each
// must play fully at the fuzz target's size and at the program's; that the
// test finishes at all is what it checks, as together they take milliseconds.
TEST_F(LimitsTest, EveryFileUnderTestsBadSlowPlaysFully) {
    int files = 0;
    for (const auto& entry :
         fs::directory_iterator(fs::path(VEXOLT_SOURCE_DIR) / "tests/bad/slow")) {
        ++files;
        for (const auto& [width, height] : {std::pair{48, 36}, std::pair{640, 480}}) {
            const DibPtr depth = renderDepthBitmap(width, height, [&](HDC dc) {
                return gdi::playWmfFile(dc, entry.path().string()) == TRUE;
            });
            EXPECT_TRUE(depth) << entry.path().filename().string() << " at " << width;
        }
    }
    EXPECT_GT(files, 0);
}

}  // namespace
