#include "settings/palettes.h"

#include <algorithm>

#include "engine/pixel_rows.h"

namespace {

constexpr std::size_t kInfoBitCount = 14, kInfoColorsUsed = 32, kInfoColorsImportant = 36;

std::uint8_t lowByte(int value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

PaletteColor specifiedColor(const PaletteRecord& palette, int j) {
    const auto& c = palette.components;
    const std::size_t i = 3 * static_cast<std::size_t>(j);
    return {lowByte(c[i]), lowByte(c[i + 1]), lowByte(c[i + 2])};
}

// c + ((next − c) × k) / (m + 1) for one component, as the record gives them.
std::uint8_t between(int c, int next, int k, int m) {
    const std::int32_t step = (static_cast<std::int32_t>(next - c) * k) / (m + 1);
    return lowByte(c + step);
}

PaletteColor interpolated(const PaletteRecord& palette, int j, int k) {
    const auto& c = palette.components;
    const std::size_t i = 3 * static_cast<std::size_t>(j);
    const int m = palette.interpolation;
    return {between(c[i], c[i + 3], k, m), between(c[i + 1], c[i + 4], k, m),
            between(c[i + 2], c[i + 5], k, m)};
}

// Above 16 colours a 4-bit table, or an 8-bit one holding fewer entries,
// must grow. A table that already holds total entries keeps its length: the
// pixels of a picture already made may index any of its entries.
bool tableGrows(const PackedDib& dib, int total) {
    return total > kMaxFourBitColors &&
           (dibBitCount(dib) != 8 || dibColorEntries(dib) < static_cast<std::uint32_t>(total));
}

// Whether the table can take total entries: within the table the header
// already has, or, when it grows, in the block laid out anew with a table of
// that size and 8-bit rows.
bool hasRoomFor(const PackedDib& dib, int total) {
    if (dibIsCore(dib) || dibHeaderSize(dib) < kInfoHeaderSize || !dibCoversRows(dib)) return false;
    if (!tableGrows(dib, total)) return static_cast<std::uint32_t>(total) <= dibColorEntries(dib);
    if (dibBitCount(dib) != 4 && dibBitCount(dib) != 8) return false;
    const std::uint64_t rows =
        static_cast<std::uint64_t>(dibRowBytes(dibWidth(dib), 8)) * dibHeight(dib);
    return dibHeaderSize(dib) + 4ull * static_cast<std::uint64_t>(total) + rows <= dib.size();
}

// The rows of a picture already made, from the layout they had (bits at
// offset, bitCount per pixel) to 8-bit rows after the header and table now
// announced, each pixel keeping its colour index and the padding cleared.
// The new rows lie at or above the old ones and are at least as long, so
// going from the top row down and from right to left reads every pixel
// before anything is written over it.
void widenRowsInPlace(PackedDib& dib, std::size_t offset, int bitCount) {
    const int width = dibWidth(dib), height = dibHeight(dib);
    const std::size_t oldRowBytes = static_cast<std::size_t>(dibRowBytes(width, bitCount));
    const std::size_t newRowBytes = static_cast<std::size_t>(dibRowBytes(width, 8));
    for (int y = height - 1; y >= 0; --y) {
        const std::uint8_t* from = dib.data() + offset + static_cast<std::size_t>(y) * oldRowBytes;
        std::uint8_t* to = dibBits(dib) + static_cast<std::size_t>(y) * newRowBytes;
        for (int x = width - 1; x >= 0; --x)
            to[x] = static_cast<std::uint8_t>(pixelAt(from, bitCount, x));
        std::fill(to + width, to + newRowBytes, 0);
    }
}

void storeRotated(PackedDib& dib, const std::vector<PaletteColor>& sequence, int baseColor) {
    const int total = static_cast<int>(sequence.size());
    // A base colour outside 0..total (a hand-edited parameter line) still
    // names a place in the sequence instead of one before it.
    const int start = ((baseColor % total) + total) % total;
    std::uint8_t* entry = dibColorTable(dib);
    for (int i = 0; i < total; ++i, entry += 4) {
        const PaletteColor& c = sequence[static_cast<std::size_t>((start + i) % total)];
        entry[0] = c.blue;
        entry[1] = c.green;
        entry[2] = c.red;
        entry[3] = 0;
    }
}

bool refuse(PaletteRefusal* why, PaletteRefusal refusal) {
    if (why) *why = refusal;
    return false;
}

}  // namespace

std::vector<PaletteColor> paletteSequence(const PaletteRecord& palette) {
    std::vector<PaletteColor> sequence;
    const int n = palette.specifiedColors;
    for (int j = 0; j + 1 < n; ++j) {
        sequence.push_back(specifiedColor(palette, j));
        for (int k = 1; k <= palette.interpolation; ++k)
            sequence.push_back(interpolated(palette, j, k));
    }
    sequence.push_back(specifiedColor(palette, n - 1));
    return sequence;
}

namespace {

// With carryPixels false the pixels are all index 0 and so is the rest of
// the block, as in a block just made: 8-bit rows of it are the same zeros.
bool synthesize(PackedDib& dib, int number, const std::string& settingsPath, std::int16_t baseColor,
                std::int16_t& colorCount, PaletteRefusal* why, bool carryPixels) {
    std::optional<SettingsRecord> record;
    if (!findRecord(settingsPath, RecordKind::Palette, number, record))
        return refuse(why, PaletteRefusal::SettingsFileUnreadable);
    const auto palette = record ? paletteOf(*record) : std::nullopt;
    if (!palette) return refuse(why, PaletteRefusal::UnusableRecord);
    const std::vector<PaletteColor> sequence = paletteSequence(*palette);
    const int total = static_cast<int>(sequence.size());
    if (!hasRoomFor(dib, total)) return refuse(why, PaletteRefusal::NoRoomInBitmap);
    colorCount = static_cast<std::int16_t>(total);
    if (tableGrows(dib, total)) {
        // A new table size moves the rows, and 4-bit rows must widen; the
        // old rows are read before the new table is written over them.
        const std::size_t oldOffset = dibBitsOffset(dib);
        const int oldBitCount = dibBitCount(dib);
        dibPut16(dib, kInfoBitCount, 8);
        dibPut32(dib, kInfoColorsUsed, static_cast<std::uint32_t>(total));
        dibPut32(dib, kInfoColorsImportant, static_cast<std::uint32_t>(total));
        if (carryPixels) widenRowsInPlace(dib, oldOffset, oldBitCount);
    }
    storeRotated(dib, sequence, baseColor);
    return true;
}

}  // namespace

bool synthesizePalette(PackedDib& dib, int number, const std::string& settingsPath,
                       std::int16_t baseColor, std::int16_t& colorCount, PaletteRefusal* why) {
    return synthesize(dib, number, settingsPath, baseColor, colorCount, why, true);
}

bool synthesizeNewPicturePalette(PackedDib& dib, int number, const std::string& settingsPath,
                                 std::int16_t baseColor, std::int16_t& colorCount,
                                 PaletteRefusal* why) {
    return synthesize(dib, number, settingsPath, baseColor, colorCount, why, false);
}
