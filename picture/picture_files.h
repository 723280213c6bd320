// Picture files: the depth picture opened from a BMP file, a Windows
// metafile (placeable or plain) or a picture in another common format (PNG,
// JPEG, PGM, PPM, PAM, BMP of other kinds, made a 16-colour depth picture by
// brightness, bright near), saved as a placeable metafile or as a BMP
// file (the stereogram instead in the stereogram view, which may also be
// saved as a PNG file or, animated, as a GIF file). The commands work on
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
