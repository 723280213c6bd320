// Picture files: the depth picture opened from a BMP file or a Windows
// metafile (placeable or plain), saved as a placeable metafile or as a BMP
// file (the stereogram instead in the stereogram view). The commands work on
// the path in app.fileName and report every failure in a message box owned
// by the picture window; a save that fails keeps the old file.
#pragma once

#include <array>
#include <cstdint>

#include "picture/picture_commands.h"

// The 22-byte header put before the metafile of every saved picture: it
// always claims the whole 640 x 480 logical space at 96 units per inch,
// whatever the picture holds.
constexpr int kPlaceableHeaderBytes = 22;
std::array<std::uint8_t, kPlaceableHeaderBytes> placeableHeader();
