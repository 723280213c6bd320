// Windows metafile files for callers outside this layer (the command-line
// tool, fuzz targets).
#pragma once

#include <cstddef>
#include <string>

#include "platform/types.h"

namespace gdi {

// A metafile from the bytes of a plain (not placeable) Windows metafile;
// null when the header is not one.
HMETAFILE metafileFromBytes(const void* data, std::size_t size);
// Reads a WMF file with or without the 22-byte placeable header; null when
// it cannot be read or is no metafile.
HMETAFILE loadWmfFile(const std::string& path);
// Plays a WMF file (placeable or not) onto dc through dc's current mapping;
// FALSE when it is no metafile or playback met a malformed record.
BOOL playWmfFile(HDC dc, const std::string& path);

}  // namespace gdi
