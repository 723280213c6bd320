// Writing a 4- or 8-bit packed DIB as a palette PNG file (libpng).
#pragma once

#include <string>

#include "engine/dib.h"

class ReplacementFile;

// The zlib level stereograms are written at. Levels 1 to 3 take half the
// time of 4 to 9 on random-dot pictures and make files about 1.45 x larger;
// 3 is the smallest of the three.
constexpr int kDefaultPngLevel = 3;

// Writes dib into a file already opened, at zlib level 0 (stored) to 9, and
// commits it; false on failure.
bool writePng(ReplacementFile& file, const PackedDib& dib, int level = kDefaultPngLevel);

// Writes dib as a PNG file at path through a ReplacementFile, so a failed
// write leaves what was there; no message is shown.
bool writePngFile(const std::string& path, const PackedDib& dib);
