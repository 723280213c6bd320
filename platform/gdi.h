// The drawing side of the API (GDI): device contexts, objects, drawing,
// DIBs, palettes and metafiles.
#pragma once

#include "platform/types.h"

// Palettes.
struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};
struct LOGPALETTE {
    WORD palVersion;  // 0x300
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];  // palNumEntries entries follow in the block
};
constexpr BYTE PC_RESERVED = 0x01;

// A new logical palette from palNumEntries entries; null on failure.
HPALETTE CreatePalette(const LOGPALETTE* palette);
BOOL DeleteObject(HGDIOBJ object);
inline BOOL DeleteObject(HPALETTE palette) { return DeleteObject(reinterpret_cast<HGDIOBJ>(palette)); }
