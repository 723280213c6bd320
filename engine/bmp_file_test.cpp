/*
 * Tests reading and writing BMP files against images built byte by byte, so the expected layout
 * does not come from the code under test. makeBmp produces a well-formed file, and the refusal
 * cases each spoil a copy or ask for an unsupported depth. The fixture puts the files in a
 * temporary folder, which lets the write tests also check that no extra file stays behind.
 */
#include "engine/bmp_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/testing.h"
#include "platform/user.h"
#include "tests/support/full_disk.h"
#include "tests/support/temp_folder.h"
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, as BMP stores its numbers, whatever the byte order of the machine.
void put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v);
    put16(b, at + 2, v >> 16);
}

// A BMP file image: file header, info header (or core header), colour table
// of `entries`, rows filled with a running byte pattern.
Bytes makeBmp(int width, int height, int bits, std::uint32_t colorsUsed = 0, bool core = false) {
    const std::size_t header = core ? 12 : 40;
    // Zero colours used means the full table for the depth: 16 entries at 4 bits, 256 at 8. Above
    // 8 bits there is no table.
    const std::size_t entries = colorsUsed ? colorsUsed : bits > 8 ? 0 : (1u << bits);
    // A core header's entries are 3 bytes each, an info header's 4.
    const std::size_t table = entries * (core ? 3 : 4);
    const std::size_t rows = static_cast<std::size_t>(dibRowBytes(width, bits)) * height;
    Bytes b(14 + header + table + rows);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<std::uint32_t>(b.size()));
    put32(b, 10, static_cast<std::uint32_t>(14 + header + table));
    put32(b, 14, static_cast<std::uint32_t>(header));
    if (core) {
        // Core headers hold width and height in 16 bits, so the fields after them sit at other
        // offsets than in an info header.
        put16(b, 18, width);
        put16(b, 20, height);
        put16(b, 22, 1);
        put16(b, 24, bits);
    } else {
        put32(b, 18, width);
        put32(b, 22, height);
        put16(b, 26, 1);
        put16(b, 28, bits);
        put32(b, 46, colorsUsed);
    }
    // Starts at the colour table and runs through the row padding too, so a round trip that loses
    // or clears any of these bytes shows up.
    for (std::size_t i = 14 + header; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>(i * 7);
    return b;
}

class BmpFileTest : public ::testing::Test {
  protected:
    std::string write(const std::string& name, const Bytes& b) {
        const std::string path = (dir_ / name).string();
        // The stream is a temporary: it is closed, and its data flushed, at the end of this
        // statement, before the path is handed to a reader.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), b.size());
        return path;
    }
    static Bytes slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    TempFolder folder_;
    // Must stay declared after folder_, because members are initialised in declaration order and
    // this one refers to the path folder_ gives out.
    const fs::path& dir_ = folder_.path();
};

TEST_F(BmpFileTest, WritesThe637By400Example) {
    DibPtr dib = allocDib4(637, 400);
    ASSERT_TRUE(dib);
    const std::string path = (dir_ / "out.bmp").string();
    ASSERT_TRUE(writeBmpFile(path, *dib));
    const Bytes b = slurp(path);
    // 637 pixels at 4 bits are 2548 bits, padded to 2560, or 320 bytes a row. The 118 bytes before
    // them are 14 + 40 + 16 * 4.
    ASSERT_EQ(b.size(), 320u * 400 + 118);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(b[2] | b[3] << 8 | b[4] << 16 | b[5] << 24, 320 * 400 + 118);
    EXPECT_EQ(b[10] | b[11] << 8, 118);
}

TEST_F(BmpFileTest, RoundTripsAwkwardSizesExactly) {
    struct Case {
        int width, height, bits;
    } cases[] = {{1, 1, 4}, {1, 2, 8}, {7, 1, 4}, {7, 1, 8}, {301, 301, 4}, {301, 301, 8}};
    for (const Case& c : cases) {
        const Bytes file = makeBmp(c.width, c.height, c.bits);
        const std::string in = write("in.bmp", file);
        DibPtr dib = readBmpFile(in);
        ASSERT_TRUE(dib) << c.width << "x" << c.height << "x" << c.bits;
        EXPECT_EQ(dibWidth(*dib), c.width);
        EXPECT_EQ(dibHeight(*dib), c.height);
        const std::string out = (dir_ / "out.bmp").string();
        ASSERT_TRUE(writeBmpFile(out, *dib));
        // Whole files can be compared because the writer copies the block unchanged and rebuilds a
        // file header with the same size, offset and zero reserved fields as makeBmp's.
        EXPECT_EQ(slurp(out), file) << c.width << "x" << c.height << "x" << c.bits;
    }
}

TEST_F(BmpFileTest, BitsStartAfterTheColourTableWhateverTheOffsetSays) {
    Bytes core = makeBmp(5, 3, 8, 0, true);
    DibPtr a = readBmpFile(write("core.bmp", core));
    ASSERT_TRUE(a);
    // 12 + 256 * 3, counted from the start of the block, which no longer has the 14-byte file
    // header.
    EXPECT_EQ(dibBits(*a) - a->data(), 780);

    Bytes info = makeBmp(5, 3, 8, 20);
    put32(info, 10, 9999);  // a wrong bits offset is ignored
    DibPtr b = readBmpFile(write("info.bmp", info));
    ASSERT_TRUE(b);
    // 40 + 20 * 4: the table has only the 20 entries the colours-used field announces, not 256.
    EXPECT_EQ(dibBits(*b) - b->data(), 120);
    EXPECT_EQ(dibBits(*b)[0], info[14 + 120]);
}

TEST_F(BmpFileTest, RefusesWhatItCannotUse) {
    struct Case {
        const char* why;
        Bytes file;
    };
    Bytes header14 = makeBmp(4, 4, 4);
    // Falls between the core size 12 and 16, the least accepted for an info header.
    put32(header14, 14, 14);
    Bytes sizeTooLarge = makeBmp(4, 4, 4);
    put32(sizeTooLarge, 2, static_cast<std::uint32_t>(sizeTooLarge.size() + 1));
    Bytes sizeTooSmall = makeBmp(40, 40, 8);
    // Keeps the header and whole colour table but leaves 10 bytes for 1600 bytes of rows, so only
    // the row check can refuse it.
    put32(sizeTooSmall, 2, 14 + 40 + 1024 + 10);  // claims fewer rows than announced
    Bytes hugeColors = makeBmp(4, 4, 8);
    // Times 4 bytes an entry this wraps to 0 in 32 bits, so the entry count itself has to be
    // refused, not just the table size.
    put32(hugeColors, 46, 0x40000000);
    Bytes notBM = makeBmp(4, 4, 4);
    notBM[0] = 'X';
    Bytes negativeHeight = makeBmp(4, 4, 4);
    // A negative height marks rows stored from the top down; the reader takes only positive
    // heights.
    put32(negativeHeight, 22, static_cast<std::uint32_t>(-4));
    Bytes fileHeaderOnly = makeBmp(4, 4, 4);
    // The size field still says 134, more than the 14 bytes left.
    fileHeaderOnly.resize(14);
    const Case cases[] = {
        {"24 bits", makeBmp(4, 4, 24)},
        {"1 bit", makeBmp(8, 4, 1)},
        {"header size 14", header14},
        {"size field larger than the file", sizeTooLarge},
        {"size field short of the rows", sizeTooSmall},
        {"colours used past the block", hugeColors},
        {"not BM", notBM},
        {"top-down rows", negativeHeight},
        {"only a file header", fileHeaderOnly},
        {"empty", Bytes{}},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(readBmpFile(write("bad.bmp", c.file), &why)) << c.why;
        EXPECT_FALSE(why.empty()) << c.why;
    }
    // Also covers calling without a string for the reason.
    EXPECT_FALSE(readBmpFile((dir_ / "missing.bmp").string()));
}

TEST_F(BmpFileTest, EveryFileUnderTestsBadIsRefused) {
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(VEXOLT_SOURCE_DIR) / "tests/bad")) {
        if (entry.path().extension() != ".bmp") continue;
        ++seen;
        std::string why;
        EXPECT_FALSE(readBmpFile(entry.path().string(), &why)) << entry.path();
    }
    // Without this, a folder holding no BMP files would let the test pass having checked nothing.
    EXPECT_GT(seen, 0);
}

TEST_F(BmpFileTest, AFailedWriteKeepsTheOldFile) {
    const Bytes old = makeBmp(3, 3, 8);
    const std::string path = write("keep.bmp", old);
    DibPtr dib = allocDib4(300, 300);
    // A file size limit makes the write fail part-way, as a full disk would.
    const bool written = [&] {
        // The picture needs 152 * 300 + 118 = 45718 bytes, far beyond this limit. The object lives
        // only inside the lambda, so the checks below run after it is gone.
        const FullDisk full(4096);
        return writeBmpFile(path, *dib);
    }();
    EXPECT_FALSE(written);
    EXPECT_EQ(slurp(path), old);
    // Only keep.bmp is left: the partly written replacement was removed.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(BmpFileTest, AnUnopenablePathFails) {
    DibPtr dib = allocDib4(10, 10);
    EXPECT_FALSE(writeBmpFile((dir_ / "no-such-folder" / "x.bmp").string(), *dib));
}

TEST_F(BmpFileTest, ReplacesAnExistingFileWholly) {
    // About 91 KB, much longer than its replacement, so any tail of the old content would show in
    // the size below.
    const std::string path = write("big.bmp", makeBmp(300, 300, 8));
    DibPtr dib = allocDib4(2, 2);
    ASSERT_TRUE(writeBmpFile(path, *dib));
    EXPECT_EQ(fs::file_size(path), 14u + 40 + 64 + 8);
    int leftovers = 0;
    for (const auto& e : fs::directory_iterator(dir_)) leftovers += e.path() != path;
    EXPECT_EQ(leftovers, 0);
}

}  // namespace
