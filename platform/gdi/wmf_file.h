// Windows metafile files for callers outside this layer (the command-line
// tool, fuzz targets).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace gdi {

// The key at the start of a placeable file's 22-byte header.
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableHeaderBytes = 22;
// The bytes of a WMF file that tell whether it opens: the placeable header
// and the metafile's type word.
constexpr std::size_t kWmfLeadBytes = kPlaceableHeaderBytes + 2;

// Where the metafile of a WMF file starts, from the file's first bytes (at
// least kWmfLeadBytes of them, or the whole of a shorter file); nothing when
// the file is not one the program opens. The first two bytes alone, the
// key's low half D7 CD, tell a placeable file, whose header is then skipped
// unread; the metafile's first word, its type, must be 1.
std::optional<std::size_t> wmfMetafileStart(const std::uint8_t* lead, std::size_t size);

// A metafile from the bytes of a plain (not placeable) Windows metafile;
// null when the header is not one.
HMETAFILE metafileFromBytes(const void* data, std::size_t size);
// A metafile made of the bytes of a WMF file, with or without the
// placeable header by the rule of wmfMetafileStart, taken over without a
// copy; null when they hold no metafile.
HMETAFILE metafileFromWmfFile(std::vector<std::uint8_t>&& bytes);
// Reads a WMF file (up to kMetafileLimit) into a metafile by the same rule;
// null when it cannot be read or is no metafile.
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
