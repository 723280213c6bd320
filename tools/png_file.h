// Writing a 4- or 8-bit packed DIB as a palette PNG file (libpng).
#pragma once

#include "engine/dib.h"

class ReplacementFile;

// Writes dib into a file already opened and commits it; false on failure.
bool writePng(ReplacementFile& file, const PackedDib& dib);
