#include "engine/bmp_file.h"

#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "engine/file_messages.h"
#include "engine/replacement_file.h"
#include "engine/stdio_file.h"
#include "platform/kernel/whole_file.h"

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kPiece = 32768;  // every transfer is made in pieces of at most this
constexpr std::uint16_t kTypeBM = 0x4D42;
// Info header fields the accessors do not cover.
constexpr std::size_t kInfoWidth = 4, kInfoHeight = 8, kInfoCompression = 16;
constexpr std::uint32_t kInfoCompressionEnd = 20;

std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(le16(p)) | (static_cast<std::uint32_t>(le16(p + 2)) << 16);
}
void putLe16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void putLe32(std::uint8_t* p, std::uint32_t v) {
    putLe16(p, v);
    putLe16(p + 2, v >> 16);
}

DibPtr refuse(std::string* why, std::string rule) {
    if (why) *why = std::move(rule);
    return nullptr;
}

// The accessors take an info header's width and height by their low 16
// bits, the drawing layer by all 32: only sizes within 16 bits mean the
// same picture to both.
bool sizeFitsSixteenBits(const PackedDib& dib) {
    return dibGet32(dib, kInfoWidth) == static_cast<std::uint32_t>(dibWidth(dib)) &&
           dibGet32(dib, kInfoHeight) == static_cast<std::uint32_t>(dibHeight(dib));
}

// The checks after the block is read, each naming the rule a file broke.
const char* checkHeader(const PackedDib& dib) {
    const std::uint32_t header = dibHeaderSize(dib);
    if (dib.size() < 4 || header < kCoreHeaderSize || (header > 12 && header < 16))
        return "the bitmap header size is not 12 or at least 16";
    if (header > dib.size()) return "the bitmap header reaches past the end of the file";
    if (!dibIsCore(dib) && header < 16) return "the bitmap header is too short";
    const std::uint16_t bits = dibBitCount(dib);
    if (bits != 4 && bits != 8) return "only 4- and 8-bit images are accepted";
    if (dibColorEntries(dib) > 256) return "the colour table is longer than 256 entries";
    if (dibBitsOffset(dib) > dib.size()) return "the colour table reaches past the end of the file";
    if (dibWidth(dib) <= 0 || dibHeight(dib) <= 0) return "the image has no pixels";
    if (!dibIsCore(dib) && !sizeFitsSixteenBits(dib))
        return "the image is more than 32767 pixels wide or high";
    if (!dibIsCore(dib) && header >= kInfoCompressionEnd && dibGet32(dib, kInfoCompression) != 0)
        return "compressed images are not accepted";
    if (!dibCoversRows(dib)) return "the file is too short for the rows its header announces";
    return nullptr;
}

}  // namespace

// The file header, then the DIB as it is.
bool writeBmp(ReplacementFile& file, const PackedDib& dib) {
    const std::uint16_t width = static_cast<std::uint16_t>(dibWidth(dib));
    const std::uint16_t height = static_cast<std::uint16_t>(dibHeight(dib));
    const int bits = dibBitCount(dib) == 4 ? 4 : 8;
    const std::uint32_t bitsOffset =
        static_cast<std::uint32_t>(dibBitsOffset(dib) + kFileHeaderSize);
    const std::uint32_t fileSize =
        static_cast<std::uint32_t>(dibRowBytes(width, bits)) * height + bitsOffset;
    const std::size_t dataSize = fileSize - kFileHeaderSize;
    if (dataSize > dib.size()) return false;  // a block that does not hold its own rows

    std::uint8_t fileHeader[kFileHeaderSize] = {};
    putLe16(fileHeader + 0, kTypeBM);      // type
    putLe32(fileHeader + 2, fileSize);     // file size
    putLe16(fileHeader + 6, 0);            // reserved
    putLe16(fileHeader + 8, 0);            // reserved
    putLe32(fileHeader + 10, bitsOffset);  // bits offset
    if (!file.write(fileHeader, kFileHeaderSize)) return false;
    for (std::size_t done = 0; done < dataSize; done += kPiece) {
        if (!file.write(dib.data() + done, std::min(kPiece, dataSize - done))) return false;
    }
    return file.commit();
}

DibPtr readBmpFile(const std::string& path, std::string* whyRefused) {
    ByteBlock bytes;
    const WholeFile read = readWholeFile(path, kBmpFileLimit, bytes);
    if (read != WholeFile::Read) return refuse(whyRefused, wholeFileProblem(read, kBmpFileLimit));
    if (bytes.size() < kFileHeaderSize || le16(bytes.data()) != kTypeBM)
        return refuse(whyRefused, "not a BMP file (no \"BM\" header)");
    const std::uint32_t fileSize = le32(bytes.data() + 2);
    if (fileSize < kFileHeaderSize || fileSize > bytes.size())
        return refuse(whyRefused, "the file is shorter than its size field says");

    // The block is the file after its header, up to the size field.
    bytes.resize(fileSize);
    bytes.erase(bytes.begin(), bytes.begin() + kFileHeaderSize);
    auto dib = std::make_unique<PackedDib>(std::move(bytes));
    if (const char* rule = checkHeader(*dib)) return refuse(whyRefused, rule);
    return dib;
}

// A write that fails part-way (a full disk) fails like a file that cannot
// be opened: the caller must not believe the picture saved. The old file is
// still there either way.
bool writeBmpFile(const std::string& path, const PackedDib& dib) {
    ReplacementFile file;
    return file.open(path) && writeBmp(file, dib);
}
