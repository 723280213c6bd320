#include "engine/alignment_marks.h"

#include <string_view>

#include "engine/pixel_rows.h"

namespace {

// 0 keeps the stereogram's pixel, 1 sets colour index 0, 2 the highest
// index of the pixel width. The first row is drawn highest.
constexpr std::string_view alignmentMarkPattern[] = {
    "0000000111111110000000",  //
    "0000111211111121110000",  //
    "0011222111111112221100",  //
    "0122221111111111222210",  //
    "1222221111111111222221",  //
    "0122221111111111222210",  //
    "0011222111111112221100",  //
    "0000111211111121110000",  //
    "0000000111111110000000",  //
};
constexpr int kPatternRows = 9;
constexpr int kPatternColumns = 22;
constexpr int kRowsAboveMarks = 9;

struct MarkColumns {
    int left, right;
};

// In a 4-bit picture the copies are centred on the middle of the padded row
// and start on even pixels; in an 8-bit one on the middle of the picture.
MarkColumns markColumns(int width, int bitCount, int stereoBase) {
    if (bitCount == 4) {
        const int middle = dibRowBytes(width, 4);
        const int left = middle - 2 * (stereoBase / 4);
        return {left, left + 2 * (stereoBase / 2)};
    }
    const int left = width / 2 - stereoBase / 2;
    return {left, left + stereoBase};
}

bool copyFits(int start, int width) {
    return start >= 0 && start + kPatternColumns <= width;
}

void stampCopy(std::uint8_t* row, int bitCount, int start, std::string_view cells) {
    const int highest = bitCount == 8 ? 255 : 15;
    for (int j = 0; j < kPatternColumns; ++j) {
        if (cells[j] == '1') setPixel(row, bitCount, start + j, 0);
        if (cells[j] == '2') setPixel(row, bitCount, start + j, highest);
    }
}

}  // namespace

void stampAlignmentMarks(PackedDib& dib, int stereoBase) {
    const int width = dibWidth(dib), height = dibHeight(dib), bitCount = dibBitCount(dib);
    if ((bitCount != 4 && bitCount != 8) || !dibCoversRows(dib)) return;
    const MarkColumns columns = markColumns(width, bitCount, stereoBase);
    if (height < kRowsAboveMarks + kPatternRows || !copyFits(columns.left, width) ||
        !copyFits(columns.right, width)) {
        return;
    }
    const int rowBytes = dibRowBytes(width, bitCount);
    for (int r = 0; r < kPatternRows; ++r) {
        std::uint8_t* row = dibBits(dib) + (height - 1 - kRowsAboveMarks - r) * rowBytes;
        stampCopy(row, bitCount, columns.left, alignmentMarkPattern[r]);
        stampCopy(row, bitCount, columns.right, alignmentMarkPattern[r]);
    }
}
