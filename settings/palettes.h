// Palettes: the colour table of a filter stereogram made from a palette
// record of the settings file, and logical palettes made from the colour
// table of any packed DIB.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/dib.h"
#include "platform/gdi.h"
#include "settings/settings_file.h"

struct PaletteColor {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    bool operator==(const PaletteColor&) const = default;
};

// The record's colours spread out: between each two specified colours c(j)
// and c(j+1) come m colours c(j) + ((c(j+1) − c(j)) × k) / (m + 1), k = 1..m,
// divided toward zero and kept to the low 8 bits. paletteTotalColors entries.
std::vector<PaletteColor> paletteSequence(const PaletteRecord& palette);

// Fills dib's colour table from palette record number `number`: entry i is
// sequence colour (baseColor + i) mod T; only T entries are written. With
// more than 16 colours a DIB whose table holds fewer than T entries (a 4-bit
// one always) becomes 8 bits per pixel with colours used and important T,
// its rows moved and widened in place so that every pixel keeps its colour
// index;
// otherwise its header is left alone and the table keeps its length, since
// the pixels may index any entry of it. colorCount becomes T.
//
// dib must have a 40-byte header, rows within its block and room for T
// entries (for a growing table: for a T-entry table and 8-bit rows), as a
// block from allocDib4 has; a block without that room is refused, and so is
// a missing record or one outside the palette limits. On any refusal the
// result is false, nothing is shown, neither the DIB nor colorCount changes,
// and why (when given) says which refusal it was.
enum class PaletteRefusal { SettingsFileUnreadable, UnusableRecord, NoRoomInBitmap };
bool synthesizePalette(PackedDib& dib, int number, const std::string& settingsPath,
                       std::int16_t baseColor, std::int16_t& colorCount,
                       PaletteRefusal* why = nullptr);
// The same for a picture whose pixels are not made yet: a block as allocDib4
// makes it, zero after its header. Its rows are not touched.
bool synthesizeNewPicturePalette(PackedDib& dib, int number, const std::string& settingsPath,
                                 std::int16_t baseColor, std::int16_t& colorCount,
                                 PaletteRefusal* why = nullptr);

// The entries of a logical palette for dib's colour table, every one with
// flags: as many as the header announces (a core header 2^bits, an info
// header its colours used, or 2^bits when that is 0), but never more than
// the block holds.
std::vector<PALETTEENTRY> logicalPaletteEntries(const PackedDib& dib, BYTE flags);

// A new logical palette of logicalPaletteEntries; colorCount becomes their
// number. Null, with nothing shown, when the platform cannot make one. The
// caller owns the palette.
HPALETTE makeLogicalPalette(const PackedDib& dib, BYTE flags, std::int16_t& colorCount);
