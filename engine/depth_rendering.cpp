/*
 * Turns a picture into a 4-bit bitmap of standard colour indexes by one of two routes. The drawing
 * route lets a callback paint on a memory bitmap through GDI's mapping, and has GDI reduce the
 * colours as it reads the pixels back. The direct route reduces the colour table first and then
 * translates the rows by lookup. Both fill a block from allocDib4; the direct one also writes the
 * colour table and image size itself, so that its block matches the one read back.
 */
#include "engine/depth_rendering.h"

#include <algorithm>
#include <cstring>

#include "engine/pixel_rows.h"
#include "platform/gdi.h"
#include "platform/gdi/dib.h"

namespace {

// Device context and bitmap of one rendering, released whatever happens.
struct RenderTarget {
    HDC dc = nullptr;
    HGDIOBJ bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    // The old object goes back first, since GDI does not delete a bitmap that is still selected
    // into a context.
    ~RenderTarget() {
        if (dc && previous) SelectObject(dc, previous);
        if (bitmap) DeleteObject(bitmap);
        if (dc) DeleteDC(dc);
    }
};

const BITMAPINFO* infoOf(const PackedDib& dib) {
    return reinterpret_cast<const BITMAPINFO*>(dib.data());
}

// Byte offset of biSizeImage in a BITMAPINFOHEADER.
constexpr std::size_t kInfoSizeImage = 20;

// The level each colour index of dib reads as once drawn and read back.
void levelsOfIndexes(const PackedDib& dib, std::uint8_t (&level)[256]) {
    std::fill(std::begin(level), std::end(level), 0);  // past the table: black, standard colour 0
    const std::size_t entries = std::min<std::size_t>(dibColorEntries(dib), 256);
    // Core headers are followed by three-byte entries, info headers by four-byte ones; both store
    // blue first.
    const std::size_t entryBytes = dibIsCore(dib) ? 3 : 4;
    const std::uint8_t* entry = dibColorTable(dib);
    for (std::size_t i = 0; i < entries; ++i, entry += entryBytes) {
        const std::uint32_t pixel =
            std::uint32_t{entry[2]} << 16 | std::uint32_t{entry[1]} << 8 | entry[0];
        level[i] = static_cast<std::uint8_t>(gdi::nearestStandardColor(pixel));
    }
}

// The colour table and image size that reading the bitmap back writes.
void putStandardTable(PackedDib& depth) {
    std::uint8_t* entry = dibColorTable(depth);
    for (std::uint32_t c : gdi::kStandardColors) {
        *entry++ = static_cast<std::uint8_t>(c);
        *entry++ = static_cast<std::uint8_t>(c >> 8);
        *entry++ = static_cast<std::uint8_t>(c >> 16);
        *entry++ = 0;
    }
    dibPut32(depth, kInfoSizeImage,
             static_cast<std::uint32_t>(dibRowBytes(dibWidth(depth), 4) * dibHeight(depth)));
}

// The levels of both columns a byte of a 4-bit row holds, for each byte.
void levelsOfIndexPairs(const std::uint8_t (&level)[256], std::uint8_t (&pair)[256]) {
    // With level[3] = 15 and level[10] = 2, byte 0x3A becomes 0xF2; the high half is the left
    // column.
    for (int b = 0; b < 256; ++b)
        pair[b] = static_cast<std::uint8_t>(level[b >> 4] << 4 | level[b & 0x0F]);
}

// A 4-bit row's levels a byte at a time; the low half of a last odd
// column's byte stays as it was.
void levelsOfFourBitRow(const std::uint8_t* source, int width, const std::uint8_t (&pair)[256],
                        std::uint8_t* out) {
    for (int i = 0; i < width / 2; ++i) out[i] = pair[source[i]];
    // At width 7 the loop has written columns 0 to 5, and column 6 is the high half of source[3].
    if (width & 1) setPixel(out, 4, width - 1, pair[source[width / 2]] >> 4);
}

void levelsOfEightBitRow(const std::uint8_t* source, int width, const std::uint8_t (&level)[256],
                         std::uint8_t* out) {
    for (int x = 0; x + 1 < width; x += 2)
        out[x / 2] = static_cast<std::uint8_t>(level[source[x]] << 4 | level[source[x + 1]]);
    if (width & 1) setPixel(out, 4, width - 1, level[source[width - 1]]);
}

}  // namespace

DibPtr renderDepthBitmap(std::int16_t width, std::int16_t height,
                         const std::function<bool(HDC)>& draw) {
    DibPtr depth = allocDib4(width, height);
    if (!depth) return nullptr;
    RenderTarget target;
    target.dc = CreateCompatibleDC(nullptr);
    if (!target.dc) return nullptr;
    target.bitmap = CreateDIBitmap(target.dc, &infoOf(*depth)->bmiHeader, CBM_INIT, dibBits(*depth),
                                   infoOf(*depth), DIB_RGB_COLORS);
    if (!target.bitmap) return nullptr;
    target.previous = SelectObject(target.dc, target.bitmap);

    const RECT whole{0, 0, width, height};
    // Filled while logical units are still pixels: under the mapping set below, a bitmap 320
    // pixels wide would turn white only over its left 160.
    FillRect(target.dc, &whole, GetStockObject(WHITE_BRUSH));
    // The mode comes before the extents, which GDI ignores in a fixed mode such as the default
    // one.
    SetMapMode(target.dc, MM_ANISOTROPIC);
    SetWindowExt(target.dc, kDepthLogicalWidth, kDepthLogicalHeight);
    SetViewportExt(target.dc, width, height);
    if (!draw(target.dc)) return nullptr;

    BITMAPINFO* info = reinterpret_cast<BITMAPINFO*>(depth->data());
    // GetDIBits returns the number of rows it copied, so a partial read counts as a failure too.
    if (GetDIBits(target.dc, target.bitmap, 0, static_cast<UINT>(height), dibBits(*depth), info,
                  DIB_RGB_COLORS) != height)
        return nullptr;
    return depth;
}

bool drawDibOverLogicalSpace(HDC dc, const PackedDib& dib) {
    if (!dibCoversRows(dib)) return false;
    // Shrinking then drops rows and columns instead of combining them, which could give colours
    // the picture does not have.
    SetStretchBltMode(dc, COLORONCOLOR);
    return StretchDIBits(dc, 0, 0, kDepthLogicalWidth, kDepthLogicalHeight, 0, 0, dibWidth(dib),
                         dibHeight(dib), dibBits(dib), infoOf(dib), DIB_RGB_COLORS, SRCCOPY) != 0;
}

DibPtr depthBitmapAtOwnSize(const PackedDib& dib) {
    const int bits = dibBitCount(dib);
    if ((bits != 4 && bits != 8) || !dibCoversRows(dib)) return nullptr;
    const std::int16_t width = dibWidth(dib), height = dibHeight(dib);
    DibPtr depth = allocDib4(width, height);
    if (!depth) return nullptr;
    putStandardTable(*depth);
    std::uint8_t level[256], pair[256];
    levelsOfIndexes(dib, level);
    levelsOfIndexPairs(level, pair);
    // Rows are padded to four bytes, so the strides differ for an 8-bit source: at width 33, 36
    // bytes are read past for each 20 written.
    const std::size_t rowBytes = dibRowBytes(width, 4), sourceRowBytes = dibRowBytes(width, bits);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* source = dibBits(dib) + y * sourceRowBytes;
        std::uint8_t* row = dibBits(*depth) + y * rowBytes;
        if (bits == 4) {
            levelsOfFourBitRow(source, width, pair, row);
        } else {
            levelsOfEightBitRow(source, width, level, row);
        }
    }
    return depth;
}
