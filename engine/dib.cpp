/*
 * Reads and writes a packed bitmap through byte offsets into one block, whose first four bytes,
 * the header size, choose between the two header layouts. Nothing derived is stored: bit count
 * gives colour entries, these give the table's bytes, then the start of the pixels and the end of
 * the rows, worked out anew on each call. Changing the bit count or the colours used therefore
 * moves the pixels, so both are settled before rows are written. New blocks get an info header,
 * and zeroPastRows finishes those made with their rows unset.
 */
#include "engine/dib.h"

#include <algorithm>
#include <new>

namespace {

// Header field offsets. The core header keeps 16-bit fields; the info header
// 32-bit width and height.
constexpr std::size_t kCoreWidth = 4, kCoreHeight = 6, kCoreBitCount = 10;
constexpr std::size_t kInfoWidth = 4, kInfoHeight = 8, kInfoPlanes = 12, kInfoBitCount = 14;
constexpr std::size_t kInfoColorsUsed = 32;
// The colours-used field ends at 32 + 4 bytes; in a shorter header that offset already lies in the
// colour table.
constexpr std::uint32_t kHeaderWithColorsUsed = 36;

}  // namespace

std::uint16_t dibGet16(const PackedDib& dib, std::size_t offset) {
    if (offset + 2 > dib.size()) return 0;
    const std::uint8_t* p = dib.data() + offset;
    // Put together byte by byte, so neither the alignment of the offset nor the byte order of the
    // machine matters.
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t dibGet32(const PackedDib& dib, std::size_t offset) {
    if (offset + 4 > dib.size()) return 0;
    const std::uint8_t* p = dib.data() + offset;
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void dibPut16(PackedDib& dib, std::size_t offset, std::uint16_t value) {
    if (offset + 2 > dib.size()) return;
    dib.data()[offset] = static_cast<std::uint8_t>(value);
    dib.data()[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

void dibPut32(PackedDib& dib, std::size_t offset, std::uint32_t value) {
    if (offset + 4 > dib.size()) return;
    for (int i = 0; i < 4; ++i)
        dib.data()[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t dibHeaderSize(const PackedDib& dib) {
    return dibGet32(dib, 0);
}

bool dibIsCore(const PackedDib& dib) {
    return dibHeaderSize(dib) == kCoreHeaderSize;
}

std::int16_t dibWidth(const PackedDib& dib) {
    // Of the info header's 32-bit field only the low half is read, which comes first in
    // little-endian order; a stored -5 still reads as -5.
    return static_cast<std::int16_t>(dibGet16(dib, dibIsCore(dib) ? kCoreWidth : kInfoWidth));
}

std::int16_t dibHeight(const PackedDib& dib) {
    return static_cast<std::int16_t>(dibGet16(dib, dibIsCore(dib) ? kCoreHeight : kInfoHeight));
}

std::uint16_t dibBitCount(const PackedDib& dib) {
    return dibGet16(dib, dibIsCore(dib) ? kCoreBitCount : kInfoBitCount);
}

std::uint32_t dibColorEntries(const PackedDib& dib) {
    const std::uint16_t bits = dibBitCount(dib);
    if (!dibIsCore(dib) && dibHeaderSize(dib) >= kHeaderWithColorsUsed) {
        const std::uint32_t used = dibGet32(dib, kInfoColorsUsed);
        if (used != 0) return used;
    }
    if (bits == 24) return 0;
    // Only 1-, 4- and 8-bit tables make sense; anything wider is refused by
    // the readers, so the count is capped rather than overflowed.
    return bits <= 8 ? (1u << bits) : 0;
}

std::size_t dibColorTableBytes(const PackedDib& dib) {
    return static_cast<std::size_t>(dibColorEntries(dib)) * (dibIsCore(dib) ? 3 : 4);
}

std::size_t dibBitsOffset(const PackedDib& dib) {
    return static_cast<std::size_t>(dibHeaderSize(dib)) + dibColorTableBytes(dib);
}

// Unlike the field accessors this checks no bounds: the pointer may be used only once
// dibCoversRows holds, and not across a change to the header's size, bit count or colour count.
std::uint8_t* dibBits(PackedDib& dib) {
    return dib.data() + dibBitsOffset(dib);
}
const std::uint8_t* dibBits(const PackedDib& dib) {
    return dib.data() + dibBitsOffset(dib);
}
std::uint8_t* dibColorTable(PackedDib& dib) {
    return dib.data() + dibHeaderSize(dib);
}
const std::uint8_t* dibColorTable(const PackedDib& dib) {
    return dib.data() + dibHeaderSize(dib);
}

std::int32_t dibRowBytes(std::int32_t width, int bitCount) {
    // Eight 4-bit pixels fill four bytes, so 9 columns give (16 / 8) * 4 = 8 bytes.
    return bitCount == 4 ? ((width + 7) / 8) * 4 : ((width + 3) / 4) * 4;
}

std::uint64_t dibEndOfRows(const PackedDib& dib) {
    // Clamped first, as a negative height would turn into a huge unsigned factor in the product
    // below.
    const int width = std::max<int>(dibWidth(dib), 0), height = std::max<int>(dibHeight(dib), 0);
    return dibBitsOffset(dib) +
           static_cast<std::uint64_t>(dibRowBytes(width, dibBitCount(dib))) * height;
}

bool dibCoversRows(const PackedDib& dib) {
    const std::uint32_t header = dibHeaderSize(dib);
    // A block under four bytes reads as header size 0 and stops here, before the sums below rest
    // on its fields.
    if (header < kCoreHeaderSize || header > dib.size()) return false;
    if (dibWidth(dib) < 0 || dibHeight(dib) < 0) return false;
    return dibEndOfRows(dib) <= dib.size();
}

namespace {

// Room for the info header and a 256-entry colour table.
constexpr std::size_t kHeadRoom = 1200;

DibPtr makeDib4(std::int16_t width, std::int16_t height, bool rowsCleared) {
    if (width <= 0 || height <= 0) return nullptr;
    // An 8-bit row takes at most width + 3 bytes, and an info header with 256 colours takes 40 +
    // 1024 = 1064 of the 1200, so the picture can become 8-bit without a new block.
    const std::size_t size = (static_cast<std::size_t>(width) + 4) * height + kHeadRoom;
    DibPtr dib;
    try {
        if (rowsCleared) {
            dib = std::make_unique<PackedDib>(size);
        } else {
            ByteBlock bytes(size);
            // Both sizes are positive, so the block is longer than the part cleared. The header is
            // written only after this.
            std::fill_n(bytes.begin(), kHeadRoom, 0);
            dib = std::make_unique<PackedDib>(std::move(bytes));
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    dibPut32(*dib, 0, kInfoHeaderSize);
    dibPut32(*dib, kInfoWidth, static_cast<std::uint32_t>(static_cast<std::int32_t>(width)));
    dibPut32(*dib, kInfoHeight, static_cast<std::uint32_t>(static_cast<std::int32_t>(height)));
    dibPut16(*dib, kInfoPlanes, 1);
    dibPut16(*dib, kInfoBitCount, 4);
    return dib;
}

}  // namespace

DibPtr allocDib4(std::int16_t width, std::int16_t height) {
    return makeDib4(width, height, true);
}

DibPtr allocDib4ForRows(std::int16_t width, std::int16_t height) {
    return makeDib4(width, height, false);
}

void clearRowPadding(std::uint8_t* row, std::int32_t rowBytes) {
    // For 9 four-bit columns the row is 8 bytes and the pixels end in the upper half of byte 4;
    // bytes 4 to 7 are cleared, so this must come before the pixels.
    std::fill_n(row + rowBytes - 4, 4, 0);
}

namespace {

// For a block whose rows it covers.
std::size_t endOfWidestRows(const PackedDib& dib) {
    const auto end = static_cast<std::size_t>(dibEndOfRows(dib));
    if (dibBitCount(dib) != 4) return end;
    // The smallest table that forces widening has 17 entries, 68 bytes. For a new 640 x 480 block
    // the 4-bit rows end at 104 + 153600 = 153704 and the widened ones at 40 + 68 + 307200 =
    // 307308, so clearing starts at the latter.
    const std::size_t widened =
        dibHeaderSize(dib) + 4 * (kMaxFourBitColors + 1) +
        static_cast<std::size_t>(dibRowBytes(dibWidth(dib), 8)) * dibHeight(dib);
    // The larger end keeps existing rows from being cleared; the cap serves blocks with no room
    // for widening.
    return std::min(std::max(end, widened), dib.size());
}

}  // namespace

bool zeroPastRows(PackedDib& dib) {
    if (!dibCoversRows(dib)) return false;
    std::fill(dib.data() + endOfWidestRows(dib), dib.data() + dib.size(), 0);
    return true;
}
