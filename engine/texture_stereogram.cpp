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

// Laid out from left to right, a row's column x takes what the row holds at
// that moment for its partner or, unlinked, for its fallback column (see
// fallbackColumns). What it takes is either a column already decided (to
// its left) or one still showing the tiled texture, so every column ends up
// with the texture column of one tiled column, the same for every output
// row of this source row. Resolving that once makes each row a plain copy
// from the texture row.
void resolveTextureColumns(const PartnerRow& partners, const std::vector<int>& fallbackColumn,
                           const std::vector<int>& tileColumn, std::vector<int>& textureColumn) {
    const int w = partners.width;
    const int *partner = partners.partner.data(), *fallback = fallbackColumn.data();
    int* column = textureColumn.data();
    // Until column x is decided it shows the tiled texture.
    std::copy(tileColumn.begin(), tileColumn.end(), textureColumn.begin());
    for (int x = 0; x < w; ++x) column[x] = column[partner[x] != 0 ? partner[x] : fallback[x]];
}

// Where an unlinked column takes its colour from: beyond the stereo base
// column x - adjust, unless that lies outside the row; otherwise itself.
std::vector<int> fallbackColumns(int width, int stereoBase, int adjust) {
    std::vector<int> from(width);
    for (int x = 0; x < width; ++x)
        from[x] = x > stereoBase && x - adjust >= 0 && x - adjust < width ? x - adjust : x;
    return from;
}

// The colour indices of a texture row, one byte each: the 4-bit ones
// unpacked into spread, the 8-bit ones as they are.
const std::uint8_t* textureIndices(const std::uint8_t* textureRow, int bitCount,
                                   std::vector<std::uint8_t>& spread) {
    if (bitCount == 8) return textureRow;
    for (std::size_t x = 0; x < spread.size(); ++x)
        spread[x] = static_cast<std::uint8_t>(nibbleAt(textureRow, static_cast<int>(x)));
    return spread.data();
}

// With 4 bits and an odd width the last byte's low nibble stays 0.
void layTextureRow(std::uint8_t* out, const std::uint8_t* indices, int bitCount,
                   const std::vector<int>& textureColumn) {
    const int w = static_cast<int>(textureColumn.size());
    const int* column = textureColumn.data();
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
    const int textureRowBytes = dibRowBytes(textureWidth, bitCount);
    const int stereoBase = params.textureStereoBase;
    const DepthSource source{.bitmap = &depth,
                             .ws = ws,
                             .hs = hs,
                             .m = depthMultiplier(params.depthAndMarks),
                             .viewingMethod = params.viewingMethod,
                             .stereoBase = stereoBase};
    PartnerRow partners(width, ws);
    std::vector<int> tileColumn(width), textureColumn(width);
    const std::vector<int> fallbackColumn =
        fallbackColumns(width, stereoBase, params.textureAdjust);
    std::vector<std::uint8_t> spread(bitCount == 4 ? std::min(textureWidth, width) : 0);
    // Tiled pixel for pixel; of a texture wider than the picture only the
    // first columns are used.
    for (int x = 0; x < width; ++x) tileColumn[x] = x % textureWidth;
    int textureRow = 0;

    forEachOutputRow(
        partners, source, h, setup.progress,
        [&] { resolveTextureColumns(partners, fallbackColumn, tileColumn, textureColumn); },
        [&](int y) {
            const std::uint8_t* row = dibBits(texture) + textureRow * textureRowBytes;
            std::uint8_t* made = dibBits(*out) + y * rowBytes;
            clearRowPadding(made, rowBytes);
            layTextureRow(made, textureIndices(row, bitCount, spread), bitCount, textureColumn);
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
