#include "engine/png_file.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <vector>

#include "engine/replacement_file.h"

namespace {

// Colour table entries as PNG palette entries; the PNG palette has at most
// 256 entries and must cover every index the pixels use.
std::vector<png_color> paletteOf(const PackedDib& dib) {
    const int bits = dibBitCount(dib);
    const std::size_t entries = std::min<std::size_t>(dibColorEntries(dib), 256);
    const std::size_t stride = dibIsCore(dib) ? 3 : 4;
    std::vector<png_color> palette(std::max<std::size_t>(entries, std::size_t{1} << bits));
    const std::uint8_t* table = dibColorTable(dib);
    for (std::size_t i = 0; i < entries; ++i)
        palette[i] = {table[i * stride + 2], table[i * stride + 1], table[i * stride]};
    return palette;
}

// libpng's own handlers would print to standard error; the caller says
// what failed.
[[noreturn]] void stopQuietly(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void ignoreWarning(png_structp, png_const_charp) {}

// A failed write longjmps out of the libpng calls, past every destructor
// here: nothing in this function may own memory.
bool encode(std::FILE* out, const PackedDib& dib, const std::vector<png_color>& palette,
            int level) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, stopQuietly, ignoreWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    const int width = dibWidth(dib), height = dibHeight(dib), bits = dibBitCount(dib);
    png_set_IHDR(png, info, width, height, bits, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    // Differences of colour indices mean nothing: every row filter makes a
    // stereogram's file larger, at every level.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, level);
    png_write_info(png, info);
    // DIB rows are bottom-up and padded; PNG rows top-down and packed. A
    // 4-bit DIB row already holds the high nibble first, as PNG wants.
    const std::int32_t rowBytes = dibRowBytes(width, bits);
    for (int y = height - 1; y >= 0; --y)
        png_write_row(png,
                      const_cast<png_bytep>(dibBits(dib) + static_cast<std::size_t>(y) * rowBytes));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writePng(ReplacementFile& file, const PackedDib& dib, int level) {
    if (!dibCoversRows(dib) || (dibBitCount(dib) != 4 && dibBitCount(dib) != 8)) return false;
    return encode(file.stream(), dib, paletteOf(dib), level) && file.commit();
}

bool writePngFile(const std::string& path, const PackedDib& dib) {
    ReplacementFile file;
    return file.open(path) && writePng(file, dib);
}
