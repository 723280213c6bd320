// Picture files: the depth picture opened from a BMP file or a Windows
// metafile (placeable or plain), saved as a placeable metafile or as a BMP
// file (the stereogram instead in the stereogram view). The commands work on
// the path in app.fileName and report every failure in a message box owned
// by the picture window; a save that fails keeps the old file.
#pragma once

#include <array>
#include <cstdint>

#include "picture/picture_commands.h"
#include "platform/gdi/wmf_file.h"

// The placeable header put before the metafile of every saved picture: it
// always claims the whole 640 x 480 logical space at 96 units per inch,
// whatever the picture holds.
std::array<std::uint8_t, gdi::kPlaceableHeaderBytes> placeableHeader();
