/*
 * Checks stampAlignmentMarks on pictures filled with one background colour, so any pixel that
 * differs afterwards was stamped. One test draws the stamped area as text and compares it with the
 * expected art, then counts the changed pixels over the whole picture to catch strays. The other
 * test walks sizes and stereo bases on both sides of each limit and checks only whether anything
 * was stamped.
 */
#include "engine/alignment_marks.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/stereogram_fixtures.h"

namespace {

// Byte offset of the bit count in a Windows info header, after the size, width, height and plane
// count (4 + 4 + 4 + 2).
constexpr std::size_t kBitCountField = 14;
// Fits in 4 bits and differs from 0, 15 and 255, the values a stamp writes, so a stamped pixel
// cannot pass for an untouched one.
constexpr int kBackground = 5;

DibPtr uniformPicture(int bits, int w, int h) {
    DibPtr dib = allocDib4(static_cast<std::int16_t>(w), static_cast<std::int16_t>(h));
    // Set before any pixel is written, so that dibBits is asked about the same header
    // stampAlignmentMarks will see.
    dibPut16(*dib, kBitCountField, static_cast<std::uint16_t>(bits));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            setPixel(dibBits(*dib) + y * dibRowBytes(w, bits), bits, x, kBackground);
        }
    }
    return dib;
}

// Rows counted from the top; '.' untouched, '0' colour 0, 'F' the highest.
std::vector<std::string> render(const PackedDib& dib, int firstRow, int rows, int firstColumn,
                                int columns) {
    const int h = dibHeight(dib);
    std::vector<std::string> art;
    for (int r = firstRow; r < firstRow + rows; ++r) {
        std::string line;
        for (int x = firstColumn; x < firstColumn + columns; ++x) {
            // Rows are stored bottom-up: in a picture 30 high, row 8 from the top is y = 21. An
            // unexpected colour becomes '?', which matches nothing in kMarks.
            const int c = pixelOf(dib, x, h - 1 - r);
            line += c == kBackground ? '.' : c == 0 ? '0' : (c == 15 || c == 255) ? 'F' : '?';
        }
        art.push_back(line);
    }
    return art;
}

int changedPixels(const PackedDib& dib) {
    int changed = 0;
    for (int y = 0; y < dibHeight(dib); ++y) {
        for (int x = 0; x < dibWidth(dib); ++x) changed += pixelOf(dib, x, y) != kBackground;
    }
    return changed;
}

// Rows 8 to 18 from the top of an 80-column picture with stereo base 30:
// the two eyes, 30 columns apart, on rows 9 to 17.
const std::vector<std::string> kMarks = {
    "........................................................",
    ".........00000000......................00000000.........",
    "......000F000000F000................000F000000F000......",
    "....00FFF00000000FFF00............00FFF00000000FFF00....",
    "...0FFFF0000000000FFFF0..........0FFFF0000000000FFFF0...",
    "..0FFFFF0000000000FFFFF0........0FFFFF0000000000FFFFF0..",
    "...0FFFF0000000000FFFF0..........0FFFF0000000000FFFF0...",
    "....00FFF00000000FFF00............00FFF00000000FFF00....",
    "......000F000000F000................000F000000F000......",
    ".........00000000......................00000000.........",
    "........................................................",
};

TEST(AlignmentMarks, TwoEyesOneBaseApartOnRows9To17) {
    struct Case {
        int bits;
        int firstColumn;  // 4 bits: centred on the padded row, 8 bits on the picture
    };
    // Each window opens two columns left of the left copy. At 4 bits the padded row has 40 bytes,
    // so the copy starts at 40 - 2 * (30 / 4) = 26; at 8 bits it starts at 80 / 2 - 30 / 2 = 25.
    for (const Case& c : {Case{4, 24}, Case{8, 23}}) {
        const DibPtr dib = uniformPicture(c.bits, 80, 30);
        stampAlignmentMarks(*dib, 30);
        EXPECT_EQ(render(*dib, 8, 11, c.firstColumn, 56), kMarks) << c.bits << " bits";
        int marked = 0;
        for (const std::string& line : kMarks)
            marked += line.size() - std::count(line.begin(), line.end(), '.');
        EXPECT_EQ(changedPixels(*dib), marked) << c.bits << " bits: pixels changed elsewhere";
    }
}

TEST(AlignmentMarks, SkippedWhenEitherCopyWouldLeaveThePicture) {
    struct Case {
        int bits, w, h, stereoBase;
        bool stamped;
        const char* why;
    };
    // The widths sit on the exact limit. At 4 bits, widths 78 and 77 both pad to 40 bytes, so the
    // right copy starts at 56 and ends before column 78, which only the first allows. At 8 bits,
    // widths 73 and 72 both put it at 51, ending before column 73.
    const Case cases[] = {
        {4, 80, 18, 30, true, "rows 9..17 from the top are the bottom rows"},
        {8, 80, 18, 30, true, "rows 9..17 from the top are the bottom rows"},
        {4, 80, 17, 30, false, "the last pattern row would lie below the picture"},
        {4, 78, 30, 30, true, "the right copy ends on the last column"},
        {4, 77, 30, 30, false, "the right copy would end in the row's padding"},
        {8, 73, 30, 30, true, "the right copy ends on the last column"},
        {8, 72, 30, 30, false, "the right copy would end one column past the row"},
        {8, 80, 30, 100, false, "the left copy starts left of column 0"},
        {8, 80, 30, -40, false, "the copies change sides and leave the row"},
    };
    for (const Case& c : cases) {
        const DibPtr dib = uniformPicture(c.bits, c.w, c.h);
        stampAlignmentMarks(*dib, c.stereoBase);
        EXPECT_EQ(changedPixels(*dib) > 0, c.stamped) << c.why;
    }
}

}  // namespace
