#include <algorithm>
#include <cstring>
#include <limits>

#include "settings/palettes.h"

namespace {

constexpr WORD kPaletteVersion = 0x300;
// colorCount is a signed 16-bit count; an 8-bit picture uses only 256 anyway.
constexpr std::size_t kMaxEntries = std::numeric_limits<std::int16_t>::max();

// How many entries of entrySize bytes fit after the header.
std::size_t entriesInBlock(const PackedDib& dib, std::size_t entrySize) {
    const std::size_t header = dibHeaderSize(dib);
    return header < dib.size() ? (dib.size() - header) / entrySize : 0;
}

}  // namespace

std::vector<PALETTEENTRY> logicalPaletteEntries(const PackedDib& dib, BYTE flags) {
    const std::size_t entrySize = dibIsCore(dib) ? 3 : 4;
    const std::size_t count = std::min({static_cast<std::size_t>(dibColorEntries(dib)),
                                        entriesInBlock(dib, entrySize), kMaxEntries});
    const std::uint8_t* table = dibColorTable(dib);
    std::vector<PALETTEENTRY> entries;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* e = table + i * entrySize;
        entries.push_back({e[2], e[1], e[0], flags});
    }
    return entries;
}

HPALETTE makeLogicalPalette(const PackedDib& dib, BYTE flags, std::int16_t& colorCount) {
    const std::vector<PALETTEENTRY> entries = logicalPaletteEntries(dib, flags);
    // LOGPALETTE declares one entry and the rest follow it in the block.
    std::vector<std::uint8_t> block(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(block.data());
    palette->palVersion = kPaletteVersion;
    palette->palNumEntries = static_cast<WORD>(entries.size());
    if (!entries.empty())
        std::memcpy(palette->palPalEntry, entries.data(), entries.size() * sizeof(PALETTEENTRY));
    colorCount = static_cast<std::int16_t>(entries.size());
    return CreatePalette(palette);
}
