#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "engine/alignment_marks.h"
#include "engine/depth_row.h"
#include "engine/pixel_rows.h"
#include "engine/progress.h"
#include "engine/stereogram.h"

namespace {

// Info-header fields rewritten in the stereogram's copy of the texture's
// header; planes, bits per pixel and colours used stay, so the colour table
// keeps its length.
constexpr std::size_t kWidthField = 4, kHeightField = 8, kCompressionField = 16,
                      kImageSizeField = 20, kXResolutionField = 24, kYResolutionField = 28,
                      kColorsImportantField = 36;

// The header must have the fields rewritten below: in a shorter one they
// would land in the colour table.
bool usableTexture(const PackedDib* texture) {
    if (!texture) return false;
    const int bits = dibBitCount(*texture);
    return (bits == 4 || bits == 8) && dibHeaderSize(*texture) >= kInfoHeaderSize &&
           dibWidth(*texture) > 0 && dibHeight(*texture) > 0 && dibCoversRows(*texture);
}

// The rows are left for the maker to write whole; the rest is the texture's
// header and colour table, rewritten fields, and zeros past the rows.
DibPtr allocLikeTexture(const PackedDib& texture, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    const std::size_t head = dibBitsOffset(texture);
    DibPtr out =
        std::make_unique<PackedDib>(ByteBlock(head + static_cast<std::size_t>(width + 4) * height));
    std::memcpy(out->data(), texture.data(), head);
    dibPut32(*out, kWidthField, static_cast<std::uint32_t>(width));
    dibPut32(*out, kHeightField, static_cast<std::uint32_t>(height));
    for (std::size_t field : {kCompressionField, kImageSizeField, kXResolutionField,
                              kYResolutionField, kColorsImportantField}) {
        dibPut32(*out, field, 0);
    }
    zeroPastRows(*out);
    return out;
}

// A column of the texture: a texture is at most 32767 pixels wide.
using Column = std::uint16_t;

// Laid out from left to right, a row's column x takes what the row holds at
// that moment for its partner or, unlinked, for its fallback column (see
// Fallback). What it takes is either a column already decided (to its left)
// or one still showing the tiled texture, so every column ends up with the
// texture column of one tiled column, the same for every output row of this
// source row. Resolving that once makes each row a plain copy from the
// texture row.
//
// Columns x .. x + n - 1 take, in that order, what from .. from + n - 1
// hold: at or right of x those are not laid out yet and hold the tiled
// texture; left of x they are decided.
void takeColumns(Column* column, const Column* tile, int x, int n, int from) {
    if (n <= 0) return;
    if (from >= x) {
        std::copy(tile + from, tile + from + n, column + x);
        return;
    }
    repeatFromTheLeft(column, x, n, from);
}

// An unlinked column beyond the stereo base takes the column adjust to its
// left, unless that lies outside the row; any other takes itself. The
// columns that take another are first .. end - 1.
struct Fallback {
    Fallback(int width, int stereoBase, int adjust)
        : first(std::max({stereoBase + 1, adjust, 0})),
          end(std::min(width, width + adjust)),
          adjust(adjust) {}

    int first, end, adjust;
};

// Unlinked columns x0 .. x1 - 1.
void takeFallbacks(Column* column, const Column* tile, int x0, int x1, const Fallback& fallback) {
    const int first = std::clamp(fallback.first, x0, x1), end = std::clamp(fallback.end, first, x1);
    takeColumns(column, tile, x0, first - x0, x0);
    takeColumns(column, tile, first, end - first, first - fallback.adjust);
    takeColumns(column, tile, end, x1 - end, end);
}

// Run by run, each a block copy.
void resolveTextureColumns(const PartnerRuns& runs, const Fallback& fallback,
                           const std::vector<Column>& tileColumn,
                           std::vector<Column>& textureColumn) {
    const Column* tile = tileColumn.data();
    Column* column = textureColumn.data();
    for (const PartnerRun& run : runs) {
        if (run.p != 0) {
            takeColumns(column, tile, run.x, run.n, run.p);
        } else {
            takeFallbacks(column, tile, run.x, run.x + run.n, fallback);
        }
    }
}

// The colour indices of the texture rows a picture of the given width and
// height shows, one byte each from first, row r at first + r * stride: the
// 8-bit rows as they are, the 4-bit ones unpacked into spread once for the
// picture (only the columns shown) instead of once for every output row.
struct TextureIndices {
    const std::uint8_t* first;
    std::size_t stride;
};

TextureIndices textureIndices(const PackedDib& texture, int width, int height,
                              std::vector<std::uint8_t>& spread) {
    const int bitCount = dibBitCount(texture), textureWidth = dibWidth(texture);
    const std::size_t rowBytes = dibRowBytes(textureWidth, bitCount);
    if (bitCount == 8) return {dibBits(texture), rowBytes};
    const int columns = std::min<int>(textureWidth, width),
              rows = std::min<int>(dibHeight(texture), height);
    spread.resize(static_cast<std::size_t>(columns) * rows);
    for (int y = 0; y < rows; ++y) {
        const std::uint8_t* row = dibBits(texture) + y * rowBytes;
        std::uint8_t* to = spread.data() + static_cast<std::size_t>(y) * columns;
        for (int x = 0; x < columns; ++x) to[x] = static_cast<std::uint8_t>(nibbleAt(row, x));
    }
    return {spread.data(), static_cast<std::size_t>(columns)};
}

// With 4 bits and an odd width the last byte's low nibble stays 0.
void layTextureRow(std::uint8_t* out, const std::uint8_t* indices, int bitCount,
                   const std::vector<Column>& textureColumn) {
    const int w = static_cast<int>(textureColumn.size());
    const Column* column = textureColumn.data();
    if (bitCount == 8) {
        for (int x = 0; x < w; ++x) out[x] = indices[column[x]];
        return;
    }
    for (int x = 0; x + 1 < w; x += 2)
        out[x / 2] = static_cast<std::uint8_t>(indices[column[x]] << 4 | indices[column[x + 1]]);
    if (w & 1) out[w / 2] = static_cast<std::uint8_t>(indices[column[w - 1]] << 4);
}

DibPtr makeTexturePicture(const TextureSetup& setup, const PackedDib& depth, std::int16_t ws,
                          std::int16_t hs, std::int16_t w, std::int16_t h) {
    const int width = std::min<int>(w, kMaxStereogramWidth);
    if (!usableTexture(setup.texture) || !depthBitmapCovers(depth, ws, hs)) return nullptr;
    const PackedDib& texture = *setup.texture;
    DibPtr out = allocLikeTexture(texture, width, h);
    if (!out) return nullptr;

    const GenerationParameters& params = setup.params;
    const int bitCount = dibBitCount(texture), rowBytes = dibRowBytes(width, bitCount);
    const int textureWidth = dibWidth(texture), textureHeight = dibHeight(texture);
    const int stereoBase = params.textureStereoBase;
    const DepthSource source{.bitmap = &depth,
                             .ws = ws,
                             .hs = hs,
                             .m = depthMultiplier(params.depthAndMarks),
                             .viewingMethod = params.viewingMethod,
                             .stereoBase = stereoBase};
    PartnerRow partners(width, ws);
    std::vector<Column> tileColumn(width), textureColumn(width);
    const Fallback fallback(width, stereoBase, params.textureAdjust);
    std::vector<std::uint8_t> spread;
    const TextureIndices indices = textureIndices(texture, width, h, spread);
    // Tiled pixel for pixel; of a texture wider than the picture only the
    // first columns are used.
    for (int x = 0; x < width; ++x) tileColumn[x] = static_cast<Column>(x % textureWidth);
    int textureRow = 0;

    forEachOutputRow(
        partners, source, h, setup.progress,
        [&] { resolveTextureColumns(partners.runs, fallback, tileColumn, textureColumn); },
        [&](int y) {
            std::uint8_t* made = dibBits(*out) + y * rowBytes;
            clearRowPadding(made, rowBytes);
            layTextureRow(made, indices.first + textureRow * indices.stride, bitCount,
                          textureColumn);
            textureRow = (textureRow + 1) % textureHeight;
        });
    reportFinished(setup.progress);

    if (alignmentMarksWanted(params.depthAndMarks)) stampAlignmentMarks(*out, stereoBase);
    return out;
}

}  // namespace

// The picture and the work rows are allocated before the first row is made:
// memory refused there ends the generation before any progress is shown.
DibPtr makeTextureStereogram(const TextureSetup& setup, const PackedDib& depth, std::int16_t ws,
                             std::int16_t hs, std::int16_t w, std::int16_t h) {
    try {
        return makeTexturePicture(setup, depth, ws, hs, w, h);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
