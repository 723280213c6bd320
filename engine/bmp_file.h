// Windows BMP files holding 4- or 8-bit packed DIBs.
#pragma once

#include <string>

#include "engine/dib.h"

// Reads a BMP file into a new packed DIB, or null. No message is shown; when
// whyRefused is given it receives one line saying which rule the file broke.
DibPtr readBmpFile(const std::string& path, std::string* whyRefused = nullptr);

class ReplacementFile;

// Writes dib as a BMP file at path through a ReplacementFile, so a failed
// write leaves what was there. False when the file cannot be made or a
// write fails part-way (as on a full disk); no message is shown.
bool writeBmpFile(const std::string& path, const PackedDib& dib);
// The same into a file already opened, committed at the end.
bool writeBmp(ReplacementFile& file, const PackedDib& dib);
