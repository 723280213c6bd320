// Writing a 4- or 8-bit packed DIB as a palette PNG file (libpng).
#pragma once

#include <string>

#include "engine/dib.h"

class ReplacementFile;

// Writes dib into a file already opened and commits it; false on failure.
bool writePng(ReplacementFile& file, const PackedDib& dib);

// Writes dib as a PNG file at path through a ReplacementFile, so a failed
// write leaves what was there; no message is shown.
bool writePngFile(const std::string& path, const PackedDib& dib);
