// The depth bitmap the command-line tool feeds the generators.
#pragma once

#include <optional>
#include <string>

#include "engine/dib.h"

struct DepthSize {
    int width = 0;
    int height = 0;
};

// Renders a depth picture file into a 4-bit depth bitmap as the program does:
// a WMF file (placeable or not) is played into a bitmap of size (640 x 480
// unless given); a 4- or 8-bit BMP file is drawn over the logical space into
// a bitmap of size, or of its own size. Null with the reason in why, one
// line, when the file is unusable or memory for the bitmap is refused.
DibPtr loadDepthBitmap(const std::string& path, std::optional<DepthSize> size, std::string* why);
