// The depth bitmap the command-line tool feeds the generators.
#pragma once

#include <optional>
#include <string>

#include "engine/dib.h"
#include "images/depth_image.h"

struct DepthSize {
    int width = 0;
    int height = 0;
};

// Renders a depth picture file into a 4-bit depth bitmap as the program does:
// a WMF file (placeable or not) is played into a bitmap of size (640 x 480
// unless given); a BMP file the program's reader takes is drawn over the
// logical space into a bitmap of size, or of its own size; any other picture
// (PNG, JPEG, PGM, PPM, PAM, BMP of another kind) is first made a depth
// picture by its brightness (levels). Null with the reason in why, one
// line, when the file is unusable or memory for the bitmap is refused.
DibPtr loadDepthBitmap(const std::string& path, std::optional<DepthSize> size,
                       const LevelOptions& levels, std::string* why);
