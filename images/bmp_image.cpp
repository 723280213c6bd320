// BMP files of every usual kind: 1, 4 and 8 bits with a colour table,
// plain or run-length coded (RLE8, RLE4); 16, 24 and 32 bits, with colour
// masks or without; rows bottom-up or top-down; core (OS/2) and info
// headers up to version 5. Files the depth-picture reader takes are read
// there; this one serves every other kind.
#include <bit>

#include "images/image_file.h"

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6;

// Assembles the value byte by byte, so neither the alignment of p nor the byte order of the
// machine matters. The caller must have made sure that the bytes exist.
std::uint32_t le16(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0] | p[1] << 8);
}
std::uint32_t le32(const std::uint8_t* p) {
    return le16(p) | le16(p + 2) << 16;
}

// What the header readers learn about one file. It points into the caller's bytes and owns
// nothing, so those bytes must outlive it. tableAt and bitsAt count from the start of the file,
// not from the bitmap header.
struct Bmp {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;  // as the file header's size field says
    std::uint32_t headerSize = 0;
    // Wide enough that rows() can negate even the lowest 32-bit height, and that width times bits
    // does not overflow.
    long long width = 0, height = 0;  // height > 0: bottom-up
    std::uint32_t bits = 0, compression = kRgb;
    std::size_t tableAt = 0, entries = 0, entryBytes = 4;
    std::uint32_t masks[3] = {};
    std::size_t bitsAt = 0;
    long long rows() const { return height < 0 ? -height : height; }
};

// Like the other steps here, returns nullptr on success or a fixed text saying which rule the file
// breaks.
const char* readFileHeader(Bmp& b, const std::uint8_t* data, std::size_t size) {
    if (size < kFileHeaderSize || data[0] != 'B' || data[1] != 'M')
        return "not a BMP file (no \"BM\" header)";
    const std::uint32_t fileSize = le32(data + 2);
    // The four extra bytes are the bitmap header's own size field, read below. Bytes after the
    // announced size are ignored, since every later bound uses b.size.
    if (fileSize < kFileHeaderSize + 4 || fileSize > size)
        return "the file is shorter than its size field says";
    b.data = data;
    b.size = fileSize;
    b.bitsAt = le32(data + 10);
    b.headerSize = le32(data + kFileHeaderSize);
    return nullptr;
}

const char* readBitmapHeader(Bmp& b) {
    const std::uint8_t* h = b.data + kFileHeaderSize;
    if (b.headerSize != 12 && b.headerSize < 40)
        return "the bitmap header size is not 12 or at least 40";
    // From here on the fixed fields can be read without further checks: a 12-byte header covers h
    // + 10, and one of at least 40 bytes covers h + 32.
    if (b.headerSize > b.size - kFileHeaderSize)
        return "the bitmap header reaches past the end of the file";
    if (b.headerSize == 12) {
        // Core headers hold unsigned 16-bit sizes, so their rows are always bottom-up. They have
        // no compression or colour count field, and their table entries take 3 bytes instead of 4.
        b.width = le16(h + 4);
        b.height = le16(h + 6);
        b.bits = le16(h + 10);
        b.entryBytes = 3;
    } else {
        b.width = static_cast<std::int32_t>(le32(h + 4));
        b.height = static_cast<std::int32_t>(le32(h + 8));
        b.bits = le16(h + 14);
        b.compression = le32(h + 16);
        b.entries = le32(h + 32);
    }
    return imageSizeProblem(b.width, b.rows());
}

// Pairs each bit depth with the compressions the pixel readers can handle. Later steps rely on it:
// masks come only with 16 or 32 bits, and run-length coding only with 4 or 8.
const char* checkCoding(const Bmp& b) {
    const bool masked = b.compression == kBitfields || b.compression == kAlphaBitfields;
    switch (b.bits) {
        case 1:
        case 24:
            return b.compression == kRgb ? nullptr : "the compression does not suit the bit depth";
        case 4:
        case 8:
            if (b.compression != kRgb && b.compression != (b.bits == 8 ? kRle8 : kRle4))
                return "the compression does not suit the bit depth";
            if (b.compression != kRgb && b.height < 0)
                return "run-length coded rows cannot be top-down";
            return nullptr;
        case 16:
        case 32:
            return b.compression == kRgb || masked ? nullptr
                                                   : "the compression does not suit the bit depth";
        default: return "the bit depth is not 1, 4, 8, 16, 24 or 32";
    }
}

// Colour masks: in the header from version 2 on, else right after it.
const char* readMasks(Bmp& b) {
    std::size_t end = kFileHeaderSize + b.headerSize;
    if (b.compression == kBitfields || b.compression == kAlphaBitfields) {
        const std::size_t at = b.headerSize >= 52 ? kFileHeaderSize + 40 : end;
        if (at + 12 > b.size) return "the colour masks reach past the end of the file";
        for (int i = 0; i < 3; ++i) b.masks[i] = le32(b.data + at + 4 * i);
        // Masks that follow a short header push the colour table's earliest position back by their
        // 12 bytes; masks inside a longer header are already counted in its size.
        if (b.headerSize < 52) end += 12;
    } else if (b.bits == 16) {
        // Without masks in the file, 16-bit pixels are split 5-5-5. The 8-8-8 masks below serve
        // 32-bit pixels and go unused at the other depths.
        b.masks[0] = 0x7C00, b.masks[1] = 0x03E0, b.masks[2] = 0x001F;
    } else {
        b.masks[0] = 0xFF0000, b.masks[1] = 0xFF00, b.masks[2] = 0xFF;
    }
    for (std::uint32_t m : b.masks) {
        // Shifted down, an unbroken run of ones plus 1 is a power of two: 0x07E0 gives 0x3F, then
        // 0x40, while 0x5 gives 6 and is refused. The sum is 64-bit so that a full 32-bit mask
        // does not wrap to 0. The test for 0 comes first because masked() cannot shift by 32.
        if (b.bits > 8 && (m == 0 || !std::has_single_bit((m >> std::countr_zero(m)) + 1ull)))
            return "a colour mask is empty or not one run of bits";
    }
    b.tableAt = end;
    return nullptr;
}

const char* readTable(Bmp& b) {
    if (b.bits > 8) {
        // A count given for deeper pixels is dropped, so such a table is neither checked nor used;
        // it merely lies in the gap before bitsAt.
        b.entries = 0;
    } else if (b.entries == 0 || b.headerSize == 12) {
        // A count of 0 stands for the full table, for example 16 entries at 4 bits.
        b.entries = std::size_t{1} << b.bits;
    }
    // Must precede the sums below, which it keeps small whatever count the header holds.
    if (b.entries > 256) return "the colour table is longer than 256 entries";
    if (b.tableAt + b.entries * b.entryBytes > b.size)
        return "the colour table reaches past the end of the file";
    // Also guarantees bitsAt <= size, so that the subtraction in checkRowsPresent cannot wrap.
    if (b.bitsAt < b.tableAt + b.entries * b.entryBytes || b.bitsAt > b.size)
        return "the pixels' offset does not lie between the colour table and the end of the file";
    return nullptr;
}

void putColour(std::uint16_t* out, std::uint32_t red, std::uint32_t green, std::uint32_t blue,
               std::uint32_t maxValue) {
    out[0] = widenSample(red, maxValue);
    out[1] = widenSample(green, maxValue);
    out[2] = widenSample(blue, maxValue);
    out[3] = 65535;
}

// Table entries are blue, green, red.
const char* putIndex(const Bmp& b, std::uint16_t* out, std::uint32_t index) {
    // A table may be shorter than the bit depth allows, so the index has to be checked for each
    // pixel.
    if (index >= b.entries) return "a pixel's colour index lies past the colour table";
    const std::uint8_t* e = b.data + b.tableAt + index * b.entryBytes;
    putColour(out, e[2], e[1], e[0], 255);
    return nullptr;
}

// The mask must not be 0, which readMasks ensures. Applied to the mask itself, this gives the
// largest sample it can hold: 0x7C00 gives 31.
std::uint32_t masked(std::uint32_t value, std::uint32_t mask) {
    return (value & mask) >> std::countr_zero(mask);
}

const char* putPlainPixel(const Bmp& b, const std::uint8_t* row, long long x, std::uint16_t* out) {
    switch (b.bits) {
        case 24: putColour(out, row[x * 3 + 2], row[x * 3 + 1], row[x * 3], 255); return nullptr;
        case 16:
        case 32: {
            const std::uint32_t v = b.bits == 16 ? le16(row + x * 2) : le32(row + x * 4);
            const std::uint32_t* m = b.masks;
            out[0] = widenSample(masked(v, m[0]), masked(m[0], m[0]));
            out[1] = widenSample(masked(v, m[1]), masked(m[1], m[1]));
            out[2] = widenSample(masked(v, m[2]), masked(m[2], m[2]));
            out[3] = 65535;
            return nullptr;
        }
        default: {
            const std::uint32_t perByte = 8 / b.bits;
            // The leftmost pixel sits in the highest bits. At 4 bits, x = 4 gives shift 4 and x =
            // 5 gives shift 0, both from byte 2.
            const std::uint32_t shift = 8 - b.bits * (1 + static_cast<std::uint32_t>(x) % perByte);
            return putIndex(b, out, (row[x / perByte] >> shift) & ((1u << b.bits) - 1));
        }
    }
}

// File row r (0 at the bottom for bottom-up files) as picture row.
int pictureRow(const Bmp& b, long long r) {
    return static_cast<int>(b.height < 0 ? r : b.height - 1 - r);
}

std::size_t rowBytes(const Bmp& b) {
    // Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, which take 16
    // bytes.
    return static_cast<std::size_t>((b.width * b.bits + 31) / 32 * 4);
}

bool isCoded(const Bmp& b) {
    return b.compression == kRle8 || b.compression == kRle4;
}

const char* checkRowsPresent(const Bmp& b) {
    // Dividing avoids a product of row size and row count. Coded rows have no fixed length, so
    // decodeRuns checks its bounds as it goes.
    if (!isCoded(b) && (b.size - b.bitsAt) / rowBytes(b) < static_cast<std::size_t>(b.rows()))
        return "the file is too short for the rows its header announces";
    return nullptr;
}

const char* readPlainRows(const Bmp& b, Image& image) {
    for (long long r = 0; r < b.rows(); ++r) {
        const std::uint8_t* row = b.data + b.bitsAt + r * rowBytes(b);
        for (long long x = 0; x < b.width; ++x) {
            if (const char* rule = putPlainPixel(b, row, x, image.pixel(x, pictureRow(b, r))))
                return rule;
        }
    }
    return nullptr;
}

// Run-length coded rows: pairs of count and colour, or 0 and an escape (end
// of row, end of picture, a jump, a literal run padded to 16 bits). Pixels
// no run reaches keep index 0.
const char* decodeRuns(const Bmp& b, std::vector<std::uint8_t>& indices) {
    const bool four = b.compression == kRle4;
    const std::uint8_t* p = b.data + b.bitsAt;
    const std::uint8_t* end = b.data + b.size;
    long long x = 0, y = 0;
    // Every pixel write goes through here, so these two checks protect indices. A run never wraps
    // into the next row; only an escape moves y.
    const auto put = [&](std::uint32_t count, const auto& indexAt) -> const char* {
        if (y >= b.rows()) return "the runs go on past the last row";
        if (x + count > b.width) return "a run reaches past the end of its row";
        for (std::uint32_t i = 0; i < count; ++i) indices[y * b.width + x++] = indexAt(i);
        return nullptr;
    };
    while (end - p >= 2) {
        const std::uint32_t count = p[0], value = p[1];
        p += 2;
        const char* rule = nullptr;
        if (count > 0) {
            rule = put(count, [&](std::uint32_t i) {
                // At 4 bits a run alternates between two colours, high half first: count 3 with
                // value 0x12 gives 1, 2, 1.
                return four ? (i % 2 ? value & 15 : value >> 4) : value;
            });
        } else if (value == 0) {
            x = 0, ++y;
        } else if (value == 1) {
            return nullptr;
        } else if (value == 2) {
            if (end - p < 2) break;
            // A jump may leave the picture without complaint; the next run is then refused by put.
            x += p[0], y += p[1];
            p += 2;
        } else {
            const std::size_t bytes = four ? (value + 1) / 2 : value;
            // Five literal pixels at 4 bits fill 3 bytes and occupy 4. The padding must be skipped
            // too, or the next pair would be read from the wrong place.
            const std::size_t padded = (bytes + 1) / 2 * 2;
            if (static_cast<std::size_t>(end - p) < padded) break;
            const std::uint8_t* literal = p;
            rule = put(value, [&](std::uint32_t i) {
                return four ? (i % 2 ? literal[i / 2] & 15 : literal[i / 2] >> 4) : literal[i];
            });
            p += padded;
        }
        if (rule) return rule;
    }
    return "the coded rows end without an end-of-picture mark";
}

const char* readCodedRows(const Bmp& b, Image& image) {
    // Starts out as all zeros, which gives the pixels no run reaches their index. Rows are kept in
    // file order and turned over only when the colours are looked up.
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(b.width * b.rows()));
    if (const char* rule = decodeRuns(b, indices)) return rule;
    for (long long r = 0; r < b.rows(); ++r) {
        for (long long x = 0; x < b.width; ++x) {
            if (const char* rule =
                    putIndex(b, image.pixel(x, pictureRow(b, r)), indices[r * b.width + x]))
                return rule;
        }
    }
    return nullptr;
}

// The order matters: each step relies on bounds the earlier ones established, and memory for the
// picture is requested only once the headers, table and plain row sizes have passed.
const char* readBmp(const std::uint8_t* data, std::size_t size, Image& image) {
    Bmp b;
    if (const char* rule = readFileHeader(b, data, size)) return rule;
    if (const char* rule = readBitmapHeader(b)) return rule;
    if (const char* rule = checkCoding(b)) return rule;
    if (const char* rule = readMasks(b)) return rule;
    if (const char* rule = readTable(b)) return rule;
    if (const char* rule = checkRowsPresent(b)) return rule;
    image.width = static_cast<int>(b.width);
    image.height = static_cast<int>(b.rows());
    if (!growImage(image, static_cast<std::size_t>(b.width * b.rows()) * 4))
        return "not enough memory for the picture";
    return isCoded(b) ? readCodedRows(b, image) : readPlainRows(b, image);
}

}  // namespace

// A picture that fails halfway is discarded whole. why may be null, and it is left untouched on
// success.
std::optional<Image> decodeBmpImage(const std::uint8_t* data, std::size_t size, std::string* why) {
    Image image;
    if (const char* rule = readBmp(data, size, image)) {
        if (why) *why = rule;
        return std::nullopt;
    }
    return image;
}
