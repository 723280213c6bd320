// Windows metafile files for callers outside this layer (the command-line
// tool, fuzz targets).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace gdi {

// A metafile from the bytes of a plain (not placeable) Windows metafile;
// null when the header is not one.
HMETAFILE metafileFromBytes(const void* data, std::size_t size);
// A metafile made of the bytes of a WMF file, with or without the 22-byte
// placeable header, taken over without a copy; null when they hold no
// metafile.
HMETAFILE metafileFromWmfFile(std::vector<std::uint8_t>&& bytes);
// Reads a WMF file (up to kMetafileLimit) into a metafile; null when it
// cannot be read or is no metafile.
HMETAFILE loadWmfFile(const std::string& path);
// PlayMetaFile, telling also where playback ended early: *stoppedAt (when
// given) gets the number of the record that ended it, the first after the
// header being 1, and 0 when every record was played or none could be.
BOOL playMetafile(HDC dc, HMETAFILE metafile, std::size_t* stoppedAt);
// Plays a WMF file (placeable or not) onto dc through dc's current mapping;
// FALSE when it is no metafile or playback met a malformed record, whose
// number goes to *stoppedAt as playMetafile gives it.
BOOL playWmfFile(HDC dc, const std::string& path, std::size_t* stoppedAt = nullptr);

}  // namespace gdi
