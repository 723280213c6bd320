// Packed DIBs: one block holding a bitmap header (12-byte core header or
// BITMAPINFOHEADER), a colour table and bottom-up pixel rows padded to 4
// bytes. Only 4- and 8-bit images are generated, read or written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/kernel/whole_file.h"

// The block itself. Whoever holds one owns it; it is zero-filled when made
// by size, so nothing left over in memory reaches a colour table or a file.
class PackedDib {
  public:
    explicit PackedDib(std::size_t size) : bytes_(size, 0) {}
    // A block made elsewhere (a file read into it), taken over without a
    // copy.
    explicit PackedDib(ByteBlock&& bytes) : bytes_(std::move(bytes)) {}
    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t* data() const { return bytes_.data(); }
    std::size_t size() const { return bytes_.size(); }

  private:
    ByteBlock bytes_;
};
using DibPtr = std::unique_ptr<PackedDib>;

constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr int kMaxFourBitColors = 16;
constexpr std::uint32_t kInfoHeaderSize = 40;

// Header accessors; they read only the header. A block too short for the
// field asked for reads as 0.
std::uint32_t dibHeaderSize(const PackedDib& dib);
std::int16_t dibWidth(const PackedDib& dib);
std::int16_t dibHeight(const PackedDib& dib);
std::uint16_t dibBitCount(const PackedDib& dib);
bool dibIsCore(const PackedDib& dib);

// Entries of the colour table (core: 2^bits; info: colours used when the
// header holds that field and it is not 0; 0 for 24 bits) and its bytes.
std::uint32_t dibColorEntries(const PackedDib& dib);
std::size_t dibColorTableBytes(const PackedDib& dib);
// Distance from the start of the block to the bits: header + colour table.
std::size_t dibBitsOffset(const PackedDib& dib);
std::uint8_t* dibBits(PackedDib& dib);
const std::uint8_t* dibBits(const PackedDib& dib);
// The colour table, right after the header.
std::uint8_t* dibColorTable(PackedDib& dib);
const std::uint8_t* dibColorTable(const PackedDib& dib);

// Row length in bytes: 4 bits ((width + 7) / 8) * 4, otherwise 8-bit rule
// ((width + 3) / 4) * 4.
std::int32_t dibRowBytes(std::int32_t width, int bitCount);

// Where the last row the header announces ends, from the start of the block
// (a negative width or height counts as 0).
std::uint64_t dibEndOfRows(const PackedDib& dib);
// True when the block holds the header, the colour table and every row the
// header announces; readers check this before touching pixels.
bool dibCoversRows(const PackedDib& dib);

// A new 4-bit DIB of (width + 4) * height + 1200 bytes (room for a 256-entry
// colour table and 8-bit rows), with a 40-byte info header and everything
// else cleared. Null when the size is not positive or memory is refused.
DibPtr allocDib4(std::int16_t width, std::int16_t height);
// The same block with its rows left unset, for a maker that writes every
// byte of every row, padding included, once its bit count is settled, and
// then clears what lies past the rows with zeroPastRows. Only the header and
// the room for the colour table are cleared here.
DibPtr allocDib4ForRows(std::int16_t width, std::int16_t height);
// Clears the block from the end of its last row on, 4-bit rows from where
// they would end once widened in place to 8 bits for more colours than 4
// bits hold: widening writes the new colour table and every 8-bit row
// whole over what lies between, so nothing reads those bytes before they
// are written, and the half of the block that 4-bit rows leave is not
// written twice. False (and nothing cleared) when the rows do not fit the
// block.
bool zeroPastRows(PackedDib& dib);
// Clears the last four bytes of a row rowBytes long, which hold all of its
// padding, for the row's pixels to be written over them.
void clearRowPadding(std::uint8_t* row, std::int32_t rowBytes);

// Little-endian field access inside a block, bounds-checked (0 / no-op
// outside it).
std::uint16_t dibGet16(const PackedDib& dib, std::size_t offset);
std::uint32_t dibGet32(const PackedDib& dib, std::size_t offset);
void dibPut16(PackedDib& dib, std::size_t offset, std::uint16_t value);
void dibPut32(PackedDib& dib, std::size_t offset, std::uint32_t value);
