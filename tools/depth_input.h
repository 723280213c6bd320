// The depth bitmap the command-line tool feeds the generators.
#pragma once

#include <string>

#include "engine/dib.h"

// Reads a 4- or 8-bit BMP depth picture as a 4-bit depth bitmap of the same
// size whose indexes are those of the nearest of the 16 standard colours, as
// the program reads back a rendered depth picture. Null with the reason in
// why when the file is unusable.
DibPtr loadDepthBitmap(const std::string& path, std::string* why);
