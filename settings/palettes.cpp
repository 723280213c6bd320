#include "settings/palettes.h"

#include <algorithm>

namespace {

constexpr std::size_t kInfoBitCount = 14, kInfoColorsUsed = 32, kInfoColorsImportant = 36;
constexpr int kMaxFourBitColors = 16;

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

// Every pixel's colour index, bottom row first.
std::vector<std::uint8_t> pixelIndices(const PackedDib& dib) {
    const int width = dibWidth(dib), height = dibHeight(dib), bits = dibBitCount(dib);
    const std::uint8_t* row = dibBits(dib);
    std::vector<std::uint8_t> indices;
    for (int y = 0; y < height; ++y, row += dibRowBytes(width, bits))
        for (int x = 0; x < width; ++x)
            indices.push_back(bits == 8 ? row[x] : (x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4));
    return indices;
}

void storeEightBitRows(PackedDib& dib, const std::vector<std::uint8_t>& indices) {
    const int width = dibWidth(dib), height = dibHeight(dib), rowBytes = dibRowBytes(width, 8);
    std::uint8_t* row = dibBits(dib);
    for (int y = 0; y < height; ++y, row += rowBytes) {
        std::fill(row, row + rowBytes, 0);
        std::copy_n(indices.begin() + static_cast<std::ptrdiff_t>(y) * width, width, row);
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

bool synthesizePalette(PackedDib& dib, int number, const std::string& settingsPath,
                       std::int16_t baseColor, std::int16_t& colorCount, PaletteRefusal* why) {
    std::optional<SettingsRecord> record;
    if (!findRecord(settingsPath, RecordKind::Palette, number, record))
        return refuse(why, PaletteRefusal::SettingsFileUnreadable);
    const auto palette = record ? paletteOf(*record) : std::nullopt;
    if (!palette) return refuse(why, PaletteRefusal::UnusableRecord);
    const std::vector<PaletteColor> sequence = paletteSequence(*palette);
    const int total = static_cast<int>(sequence.size());
    if (!hasRoomFor(dib, total)) return refuse(why, PaletteRefusal::NoRoomInBitmap);
    colorCount = static_cast<std::int16_t>(total);
    if (!tableGrows(dib, total)) {
        storeRotated(dib, sequence, baseColor);
        return true;
    }
    // A new table size moves the rows, and 4-bit rows must widen: the rows
    // are carried over so that a picture already made keeps every pixel's
    // colour index under its new colours.
    const std::vector<std::uint8_t> indices = pixelIndices(dib);
    dibPut16(dib, kInfoBitCount, 8);
    dibPut32(dib, kInfoColorsUsed, static_cast<std::uint32_t>(total));
    dibPut32(dib, kInfoColorsImportant, static_cast<std::uint32_t>(total));
    storeRotated(dib, sequence, baseColor);
    storeEightBitRows(dib, indices);
    return true;
}
