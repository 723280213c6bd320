/*
 * Reads device-independent bitmaps from caller memory, draws or records them, and converts bitmaps
 * back into them. readHeader brings the header forms to one HeaderFields; viewDib checks it,
 * resolves the colour table and returns a DibView, whose bits still point into the caller's memory
 * and must not outlive it. Drawing then builds a map of source columns and one of source rows,
 * which stretch and setToDevice fill differently and copyPixels applies. DibView rows are numbered
 * from the bottom whatever the storage order, while canvas rows run from the top.
 */
#include "platform/gdi/dib.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/gdi/metafile_record.h"

namespace gdi {
namespace {

// Size, width, height, planes and bit count end at byte 16, the least that gives a bitmap its
// dimensions and depth.
constexpr std::size_t kShortestInfoHeader = 16;

struct HeaderFields {
    std::size_t size = 0;
    int width = 0;
    int height = 0;  // signed: negative for rows from the top
    int bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
    std::size_t entryBytes = 4;
};

std::uint32_t readDword(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t{p[3]} << 24;
}

std::optional<HeaderFields> readHeader(const void* info, std::size_t infoBytes) {
    if (!info || infoBytes < 12) return std::nullopt;
    const auto* p = static_cast<const std::uint8_t*>(info);
    HeaderFields h;
    h.size = readDword(p);
    if (h.size == sizeof(BITMAPCOREHEADER)) {
        BITMAPCOREHEADER core;
        std::memcpy(&core, p, sizeof core);
        h.width = core.bcWidth;
        h.height = core.bcHeight;
        h.bitCount = core.bcBitCount;
        h.entryBytes = 3;
    } else if (h.size >= kShortestInfoHeader &&
               infoBytes >= std::min<std::size_t>(h.size, sizeof(BITMAPINFOHEADER))) {
        // A header of 16 to 39 bytes holds only the fields that end within
        // it; the others read as 0 (no compression, a full colour table).
        h.width = static_cast<std::int32_t>(readDword(p + 4));
        h.height = static_cast<std::int32_t>(readDword(p + 8));
        h.bitCount = p[14] | p[15] << 8;
        if (h.size >= 20) h.compression = readDword(p + 16);
        if (h.size >= 36) h.colorsUsed = readDword(p + 32);
    } else {
        return std::nullopt;
    }
    return h;
}

// Counts the entries stored between header and pixels. Up to 8 bits, a colorsUsed of 0 means a
// full table, 1 << 4 = 16 for 4 bits. Above 8 bits the colours are not needed, but a table that
// colorsUsed announces still has to be skipped to reach the pixels.
std::size_t tableEntries(const HeaderFields& h) {
    if (h.bitCount > 8) return h.entryBytes == 4 ? h.colorsUsed : 0;
    std::size_t full = std::size_t{1} << h.bitCount;
    return h.colorsUsed && h.entryBytes == 4 ? std::min<std::size_t>(h.colorsUsed, 256) : full;
}

bool drawable(const HeaderFields& h) {
    bool knownDepth = h.bitCount == 1 || h.bitCount == 4 || h.bitCount == 8 || h.bitCount == 24;
    return knownDepth && h.compression == BI_RGB && h.width > 0 && h.width <= 0x7FFF &&
           h.height != 0 && std::abs(h.height) <= 0x7FFF;
}

// Colour index to palette entry for pixels that a reserved palette entry
// of the context's realized palette shows.
std::vector<int> reservedEntries(Dc* dc, const std::vector<std::uint32_t>& colors) {
    if (!dc || !dc->paletteRealized) return {};
    Palette* palette = findPalette(dc->state.palette);
    if (!palette) return {};
    std::vector<int> entries(colors.size(), -1);
    bool any = false;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        // Matches by colour and not by index, so a table of RGB colours can be linked as well. Of
        // several reserved entries with the same colour the lowest is taken.
        for (std::size_t e = 0; e < palette->entries.size(); ++e) {
            const PALETTEENTRY& p = palette->entries[e];
            if ((p.peFlags & PC_RESERVED) &&
                toPixel(RGB(p.peRed, p.peGreen, p.peBlue)) == colors[i]) {
                entries[i] = static_cast<int>(e);
                any = true;
                break;
            }
        }
    }
    return any ? entries : std::vector<int>{};
}

std::size_t rowBytesOf(const HeaderFields& h) {
    // Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // units, 16 bytes.
    return (std::size_t(h.width) * h.bitCount + 31) / 32 * 4;
}

// The part of the device rectangle from (left, top), width x height pixels,
// that drawing on dc can change; the maps of a copy are made for it alone,
// however large the rectangle.
RECT shownPart(Dc& dc, LONG left, LONG top, std::int64_t width, std::int64_t height) {
    RECT clip = drawingBounds(dc);
    auto from = [](LONG start, LONG lo) { return std::max(start, lo); };
    // Adds in 64 bits and limits the sum before narrowing it, so that the far edge of a huge
    // rectangle does not wrap.
    auto to = [](LONG start, std::int64_t size, LONG hi) {
        return static_cast<LONG>(std::min<std::int64_t>(start + size, hi));
    };
    RECT shown{from(left, clip.left), from(top, clip.top), to(left, width, clip.right),
               to(top, height, clip.bottom)};
    // A rectangle wholly outside the clip would come out with right < left, and the callers size
    // their maps by the difference; it becomes empty instead.
    shown.right = std::max(shown.left, shown.right);
    shown.bottom = std::max(shown.top, shown.bottom);
    return shown;
}

// Copies source pixels to the device rectangle dest: column and row maps
// give, per device column and row, the source column and the source row
// from the bottom (-1 for none).
void copyPixels(Dc& dc, const DibView& dib, const RECT& dest, const std::vector<int>& columns,
                const std::vector<int>& rows) {
    // columns[0] belongs to dest.left and rows[0] to dest.top, so the maps must cover dest. A -1
    // leaves the target pixel as it was.
    Canvas* canvas = targetCanvas(dc);
    if (!canvas) return;
    RECT clip = drawingBounds(dc);
    int x0 = std::max(dest.left, clip.left), x1 = std::min(dest.right, clip.right);
    int y0 = std::max(dest.top, clip.top), y1 = std::min(dest.bottom, clip.bottom);
    int link = -1;
    if (!dib.paletteEntries.empty()) {
        Palette* palette = findPalette(dc.state.palette);
        link = canvas->linkFor(dc.state.palette, palette ? palette->generation : 0);
    }
    for (int y = y0; y < y1; ++y) {
        int sy = rows[y - dest.top];
        if (sy < 0) continue;
        std::uint32_t* row = canvas->row(y);
        for (int x = x0; x < x1; ++x) {
            int sx = columns[x - dest.left];
            if (sx < 0) continue;
            std::size_t at = static_cast<std::size_t>(y) * canvas->width + x;
            if (dib.bitCount <= 8) {
                int index = dib.colorIndex(sx, sy);
                row[x] =
                    static_cast<std::size_t>(index) < dib.colors.size() ? dib.colors[index] : 0;
                int entry = link >= 0 && static_cast<std::size_t>(index) < dib.paletteEntries.size()
                                ? dib.paletteEntries[index]
                                : -1;
                if (entry >= 0) {
                    // The added 1 keeps 0 free for plain pixels: link 2 and entry 5 give 1 + (512
                    // | 5) = 518. The vector is not tested for being empty here, so link >= 0 has
                    // to mean that paletteRefs covers the canvas.
                    canvas->paletteRefs[at] = static_cast<std::uint16_t>(1 + (link << 8 | entry));
                } else if (!canvas->paletteRefs.empty()) {
                    // Drops the reference of an earlier drawing, or a later palette animation
                    // would recolour this new pixel.
                    canvas->paletteRefs[at] = 0;
                }
            } else {
                row[x] = dib.pixel(sx, sy);
                if (!canvas->paletteRefs.empty()) canvas->paletteRefs[at] = 0;
            }
        }
    }
    if (x0 < x1 && y0 < y1) canvas->changed = true;
}

// Nearest-pixel stretch of the source rectangle (bottom-left origin) onto
// the logical destination rectangle; negative sizes mirror.
int stretch(Dc& dc, const DibView& dib, int xDest, int yDest, int destWidth, int destHeight,
            int xSrc, int ySrc, int srcWidth, int srcHeight) {
    if (!destWidth || !destHeight || !srcWidth || !srcHeight) return 0;
    POINT a = toDevice(dc, {xDest, yDest});
    POINT b = toDevice(dc, {xDest + destWidth, yDest + destHeight});
    LONG left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    // Two flips cancel out: the image is mirrored when just one of the mapped destination and the
    // source runs backwards.
    bool mirrorX = (b.x < a.x) != (srcWidth < 0);
    bool mirrorY = (b.y < a.y) != (srcHeight < 0);
    // Scaling may round a size down to 0. The shown part is then empty, so the loop that would
    // divide by that size does not run.
    std::int64_t w = std::llabs(std::int64_t{b.x} - a.x), h = std::llabs(std::int64_t{b.y} - a.y);
    int sw = std::abs(srcWidth), sh = std::abs(srcHeight);
    int sx0 = srcWidth < 0 ? xSrc + srcWidth : xSrc;
    int sy0 = srcHeight < 0 ? ySrc + srcHeight : ySrc;
    // Source rows counted from the bottom; a top-down DIB counts its
    // source rectangle from the top.
    int topRowFromBottom = dib.topDown ? dib.height - 1 - sy0 : sy0 + sh - 1;
    RECT shown = shownPart(dc, left, top, w, h);
    std::vector<int> columns(shown.right - shown.left), rows(shown.bottom - shown.top);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        std::int64_t i = shown.left - std::int64_t{left} + c;
        std::int64_t k = mirrorX ? w - 1 - i : i;
        // Rounds down: 2 source columns over w = 4 give 0, 0, 1, 1. As k stays below w, the offset
        // stays below sw.
        int sx = sx0 + static_cast<int>(k * sw / w);
        columns[c] = sx >= 0 && sx < dib.width ? sx : -1;
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::int64_t j = shown.top - std::int64_t{top} + r;
        std::int64_t k = mirrorY ? h - 1 - j : j;
        // Row numbers fall as the device row goes down, since they count from the bottom. In a
        // 10-row bottom-up image drawn whole and unmirrored, the top device row shows row 9.
        int sy = topRowFromBottom - static_cast<int>(k * sh / h);
        rows[r] = sy >= 0 && sy < dib.height ? sy : -1;
    }
    copyPixels(dc, dib, shown, columns, rows);
    return std::abs(srcHeight);
}

// Copies pixel for pixel: the mapping moves the destination corner, but width and height are taken
// as device pixels. With a positive size the result is the number of rows in the band, however
// much of it was clipped.
int setToDevice(Dc& dc, const DibView& band, int xDest, int yDest, int width, int height, int xSrc,
                int ySrc, UINT startScan) {
    if (width <= 0 || height <= 0) return 0;
    POINT a = toDevice(dc, {xDest, yDest});
    RECT shown = shownPart(dc, a.x, a.y, width, height);
    std::vector<int> columns(shown.right - shown.left), rows(shown.bottom - shown.top);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        long sx = long{xSrc} + (shown.left - long{a.x}) + static_cast<long>(c);
        columns[c] = sx >= 0 && sx < band.width ? static_cast<int>(sx) : -1;
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Device row j shows image row ySrc + height - 1 - j from the bottom
        // (from the top for a top-down image), found in the band if there.
        long j = shown.top - long{a.y} + static_cast<long>(r);
        long row = band.topDown ? long{ySrc} + j : long{ySrc} + height - 1 - j;
        // With startScan 20 and a band of 10 rows, image row 25 is row 5 of the band. A top-down
        // band counts that from the top, so it becomes 10 - 1 - 5 = 4 from the bottom, as DibView
        // expects.
        long inBand = row - long{startScan};
        rows[r] = inBand >= 0 && inBand < band.height
                      ? static_cast<int>(band.topDown ? band.height - 1 - inBand : inBand)
                      : -1;
    }
    copyPixels(dc, band, shown, columns, rows);
    return band.height;
}

// Completes a DIB call's record with the header and the rows and appends
// it. The record is as large as the bitmap: when memory for it is refused
// the result is false and the recording is as it was.
bool recordDib(Dc& dc, RecordBuilder& record, const void* info, const DibView& view) {
    try {
        // headerBytes takes in the colour table, so the record ends in a packed DIB: header,
        // table, rows, the layout viewPackedDib reads.
        record.bytes(info, view.headerBytes);
        record.bytes(view.bits, view.rowBytes * static_cast<std::size_t>(view.height));
        record.appendTo(dc);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

const std::uint32_t kStandardColors[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// Compares sums of squared channel differences. Ties go to the lower index: 0x404040 is 3 * 64 *
// 64 = 12288 away from both black and 0x808080, and yields 0.
int nearestStandardColor(std::uint32_t pixel) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 16; ++i) {
        long d = 0;
        for (int shift : {16, 8, 0}) {
            long c = long((pixel >> shift) & 0xFF) - long((kStandardColors[i] >> shift) & 0xFF);
            d += c * c;
        }
        if (bestDistance < 0 || d < bestDistance) best = i, bestDistance = d;
    }
    return best;
}

// Does no range checks: x must be below width and rowFromBottom below height. In copyPixels the -1
// entries of the maps see to that.
int DibView::colorIndex(int x, int rowFromBottom) const {
    std::size_t memoryRow = topDown ? height - 1 - rowFromBottom : rowFromBottom;
    const std::uint8_t* row = bits + memoryRow * rowBytes;
    switch (bitCount) {
        // The leftmost pixel sits in the highest bit: x = 10 reads byte 1, shifted by 7 - 2 = 5.
        // With 4 bits, an even x takes the high half of its byte.
        case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
        case 4: return (row[x >> 1] >> (x & 1 ? 0 : 4)) & 0xF;
        default: return row[x];
    }
}

std::uint32_t DibView::pixel(int x, int rowFromBottom) const {
    if (bitCount <= 8) {
        int index = colorIndex(x, rowFromBottom);
        return static_cast<std::size_t>(index) < colors.size() ? colors[index] : 0;
    }
    std::size_t memoryRow = topDown ? height - 1 - rowFromBottom : rowFromBottom;
    const std::uint8_t* p = bits + memoryRow * rowBytes + std::size_t(x) * 3;
    return std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

// Passing kUnknownSize turns the matching size check off, and the caller then has to provide
// enough memory. A negative rows uses the header's height; otherwise rows is the number of rows in
// bits, as for a band.
std::optional<DibView> viewDib(const void* info, std::size_t infoBytes, const void* bits,
                               std::size_t bitsBytes, UINT usage, Dc* dc, int rows) {
    std::optional<HeaderFields> h = readHeader(info, infoBytes);
    if (!h || !drawable(*h) || !bits) return std::nullopt;
    std::size_t entries = tableEntries(*h);
    std::size_t tableEntryBytes = usage == DIB_PAL_COLORS ? 2 : h->entryBytes;
    // readHeader accepts a long header from its first 40 bytes, so its full size is checked here.
    // Dividing what remains avoids a product that could overflow.
    if (infoBytes != kUnknownSize &&
        (infoBytes < h->size || (infoBytes - h->size) / tableEntryBytes < entries)) {
        return std::nullopt;
    }
    DibView view;
    view.width = h->width;
    view.height = rows < 0 ? std::abs(h->height) : rows;
    view.topDown = h->height < 0;
    view.bitCount = h->bitCount;
    view.headerBytes = h->size + entries * tableEntryBytes;
    view.rowBytes = rowBytesOf(*h);
    if (bitsBytes != kUnknownSize && bitsBytes / view.rowBytes < std::size_t(view.height)) {
        return std::nullopt;
    }
    view.bits = static_cast<const std::uint8_t*>(bits);
    const auto* table = static_cast<const std::uint8_t*>(info) + h->size;
    Palette* palette = dc ? findPalette(dc->state.palette) : nullptr;
    for (std::size_t i = 0; i < entries && h->bitCount <= 8; ++i) {
        if (usage == DIB_PAL_COLORS) {
            std::size_t index = table[2 * i] | table[2 * i + 1] << 8;
            // Without a palette, or with an index past its end, the entry is zero and the colour
            // black.
            PALETTEENTRY e = palette && index < palette->entries.size() ? palette->entries[index]
                                                                        : PALETTEENTRY{};
            view.colors.push_back(toPixel(RGB(e.peRed, e.peGreen, e.peBlue)));
        } else {
            const std::uint8_t* q = table + i * h->entryBytes;
            view.colors.push_back(toPixel(RGB(q[2], q[1], q[0])));
        }
    }
    view.paletteEntries = reservedEntries(dc, view.colors);
    return view;
}

int dibHeaderHeight(const void* info) {
    std::optional<HeaderFields> h = readHeader(info, kUnknownSize);
    return h ? h->height : 0;
}

// Checks sizes alone, so a DIB that viewDib would refuse, such as a compressed one, can pass. An
// 8-bit DIB of 100 x 10 with a 40-byte header and a full table needs 40 + 1024 + 100 * 10 = 2064
// bytes.
bool packedDibFits(const std::uint8_t* dib, std::size_t size, UINT usage) {
    std::optional<HeaderFields> h = readHeader(dib, size);
    if (!h || h->size > size) return false;
    std::size_t entryBytes = usage == DIB_PAL_COLORS ? 2 : h->entryBytes;
    std::size_t header = h->size + tableEntries(*h) * entryBytes;
    if (header > size || h->width < 0) return false;
    std::size_t rows = static_cast<std::size_t>(std::abs(h->height));
    std::size_t rowBytes = rowBytesOf(*h);
    // A width or depth of 0 gives rows without bytes: there is nothing to fit, and the division
    // must not be reached.
    return rowBytes == 0 || (size - header) / rowBytes >= rows;
}

std::optional<DibView> viewPackedDib(const std::uint8_t* dib, std::size_t size, UINT usage, Dc* dc,
                                     int rows) {
    std::optional<HeaderFields> h = readHeader(dib, size);
    if (!h) return std::nullopt;
    std::size_t entryBytes = usage == DIB_PAL_COLORS ? 2 : h->entryBytes;
    std::size_t header = h->size + tableEntries(*h) * entryBytes;
    if (header > size) return std::nullopt;
    // A negative rows is passed on as it is, since viewDib takes it to mean the full height.
    if (rows >= 0) rows = std::min(rows, std::abs(h->height));
    return viewDib(dib, header, dib + header, size - header, usage, dc, rows);
}

}  // namespace gdi

using namespace gdi;

// header sets the size of the bitmap while info describes the pixels, so the two may differ.
// Without CBM_INIT the bitmap stays filled with 0.
HGDIOBJ CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
    std::optional<HeaderFields> h = readHeader(header, kUnknownSize);
    Dc* dc = findDc(hdc);
    if (!dc || !h || h->width <= 0 || h->width > 0x7FFF || h->height == 0 ||
        std::abs(h->height) > 0x7FFF) {
        return nullptr;
    }
    int height = std::abs(h->height);
    std::optional<DibView> view;
    if (init & CBM_INIT) {
        view = viewDib(info, kUnknownSize, bits, kUnknownSize, usage, dc);
        if (!view) return nullptr;
    }
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->canvas = makeCanvas(h->width, height, 0);
    if (!bitmap->canvas) return nullptr;
    if (view) {
        Canvas& c = *bitmap->canvas;
        for (int y = 0; y < height; ++y) {
            int fromBottom = height - 1 - y;
            // The DIB is aligned at the bottom: a 10-row bitmap made from a 6-row DIB keeps its
            // top 4 rows at 0.
            if (fromBottom >= view->height) continue;
            for (int x = 0; x < std::min(c.width, view->width); ++x) {
                c.row(y)[x] = view->pixel(x, fromBottom);
            }
        }
    }
    return static_cast<HGDIOBJ>(addObject(std::move(bitmap)));
}

int GetDIBits(HDC hdc, HGDIOBJ handle, UINT start, UINT count, void* bits, BITMAPINFO* info,
              UINT usage) {
    Bitmap* bitmap = findBitmap(handle);
    if (!findDc(hdc) || !bitmap || !info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) ||
        usage != DIB_RGB_COLORS) {
        return 0;
    }
    BITMAPINFOHEADER& header = info->bmiHeader;
    int bitCount = header.biBitCount;
    if (bitCount != 4 && bitCount != 24) return 0;
    Canvas& canvas = *bitmap->canvas;
    int width = std::min<int>(canvas.width, std::max<LONG>(0, header.biWidth));
    std::size_t rowBytes =
        (std::size_t(std::max<LONG>(0, header.biWidth)) * bitCount + 31) / 32 * 4;
    header.biSizeImage = static_cast<DWORD>(rowBytes * std::abs(header.biHeight));
    // Done before the test for null bits, so in a 4-bit size query too info needs room for 16
    // entries after the header.
    if (bitCount == 4) {
        auto* table =
            reinterpret_cast<RGBQUAD*>(reinterpret_cast<std::uint8_t*>(info) + header.biSize);
        for (int i = 0; i < 16; ++i) {
            std::uint32_t c = kStandardColors[i];
            table[i] = {BYTE(c), BYTE(c >> 8), BYTE(c >> 16), 0};
        }
    }
    if (!bits) return canvas.height;
    // The pixels may lag behind an animated palette; this brings them to what is shown before they
    // are read.
    canvas.applyPaletteChanges();
    auto* out = static_cast<std::uint8_t*>(bits);
    UINT end = std::min<UINT>(start + count, canvas.height);
    int written = 0;
    // No pixel equals this start value, as their top byte is 0. Keeping the last result saves the
    // search over 16 colours within a run of one colour.
    std::uint32_t lastPixel = 0xFFFFFFFF;
    int lastIndex = 0;
    for (UINT line = start; line < end; ++line, ++written) {
        std::uint8_t* row = out + std::size_t(line - start) * rowBytes;
        // Clears the padding; the 4-bit branch also combines its halves with |=, which needs zeros
        // to start from.
        std::memset(row, 0, rowBytes);
        const std::uint32_t* source = canvas.row(canvas.height - 1 - static_cast<int>(line));
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = source[x];
            if (bitCount == 24) {
                row[3 * x] = BYTE(p), row[3 * x + 1] = BYTE(p >> 8), row[3 * x + 2] = BYTE(p >> 16);
                continue;
            }
            if (p != lastPixel) lastPixel = p, lastIndex = nearestStandardColor(p);
            row[x >> 1] |= static_cast<std::uint8_t>(x & 1 ? lastIndex : lastIndex << 4);
        }
    }
    return written;
}

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, int width, int height, int xSrc, int ySrc,
                      UINT startScan, UINT scanCount, const void* bits, const BITMAPINFO* info,
                      UINT usage) {
    Dc* dc = findDc(hdc);
    if (!dc) return 0;
    int fullHeight = std::abs(dibHeaderHeight(info));
    // bits holds a band and not the whole image, so viewDib is told the number of rows in it, at
    // most the image's height.
    int rows = static_cast<int>(std::min<UINT>(scanCount, fullHeight));
    std::optional<DibView> band = viewDib(info, kUnknownSize, bits, kUnknownSize, usage, dc, rows);
    if (!band) return 0;
    if (dc->recording) {
        RecordBuilder record(0x0D33);
        // Arguments are stored last first, in logical units, and with rows in place of scanCount,
        // so that the count agrees with the rows appended.
        record.word(usage).word(rows).word(startScan).word(ySrc).word(xSrc);
        record.word(height).word(width).word(yDest).word(xDest);
        return recordDib(*dc, record, info, *band) ? rows : 0;
    }
    return setToDevice(*dc, *band, xDest, yDest, width, height, xSrc, ySrc, startScan);
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD rop) {
    Dc* dc = findDc(hdc);
    if (!dc || rop != SRCCOPY) return 0;
    std::optional<DibView> view = viewDib(info, kUnknownSize, bits, kUnknownSize, usage, dc);
    if (!view) return 0;
    // The whole DIB goes into the record, whatever part of it the source rectangle covers; no
    // mapping or clipping is applied.
    if (dc->recording) {
        RecordBuilder record(0x0F43);
        record.dword(rop).word(usage).word(srcHeight).word(srcWidth).word(ySrc).word(xSrc);
        record.word(destHeight).word(destWidth).word(yDest).word(xDest);
        return recordDib(*dc, record, info, *view) ? std::abs(srcHeight) : 0;
    }
    return stretch(*dc, *view, xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth,
                   srcHeight);
}
