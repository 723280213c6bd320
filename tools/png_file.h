// Writing a 4- or 8-bit packed DIB as a palette PNG file (libpng).
#pragma once

#include <string>

#include "engine/dib.h"

// Writes dib at path through a temporary file beside it; false on failure.
bool writePngFile(const std::string& path, const PackedDib& dib);
