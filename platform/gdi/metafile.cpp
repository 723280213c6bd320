/*
 * Turns bytes, files and finished recordings into metafile objects behind handles, and gives the
 * bytes back or releases the handle. Data from outside passes through adoptMetafile, which checks
 * the header before the object exists; a closed recording skips that check because finishRecording
 * writes the header itself. Loading a WMF file first removes a placeable header, so that stored
 * bytes begin with the metafile header, where playback reads at fixed offsets.
 */
#include <cstring>

#include "platform/gdi/dc.h"
#include "platform/gdi/metafile_format.h"
#include "platform/gdi/metafile_record.h"
#include "platform/gdi/wmf_file.h"
#include "platform/kernel/whole_file.h"

namespace gdi {
namespace {

std::uint16_t wordAt(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// The header checks: type, header size and version; the size fields are
// not trusted (playback stops at the data's end).
bool isMetafileHeader(const std::uint8_t* p, std::size_t size) {
    // The size test comes first because the next line reads six bytes.
    if (size < wmf::kHeaderBytes) return false;
    std::uint16_t type = wordAt(p), headerWords = wordAt(p + 2), version = wordAt(p + 4);
    return (type == 1 || type == 2) && headerWords == wmf::kHeaderWords &&
           (version == 0x0100 || version == 0x0300);
}

// The bytes become the metafile as they are, without a copy.
HMETAFILE adoptMetafile(std::vector<std::uint8_t>&& bytes) {
    if (!isMetafileHeader(bytes.data(), bytes.size())) return nullptr;
    auto metafile = std::make_unique<Metafile>();
    metafile->bytes = std::move(bytes);
    return static_cast<HMETAFILE>(addObject(std::move(metafile)));
}

}  // namespace

// The header is checked before the copy, so refused data is never copied; the caller keeps its
// buffer.
HMETAFILE metafileFromBytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    if (!p || !isMetafileHeader(p, size)) return nullptr;
    return adoptMetafile(std::vector<std::uint8_t>(p, p + size));
}

HMETAFILE metafileFromWmfFile(std::vector<std::uint8_t>&& bytes) {
    const std::optional<std::size_t> start = wmfMetafileStart(bytes.data(), bytes.size());
    if (!start) return nullptr;
    // The start offset is at most size - 2 here, so the erased range lies inside the vector.
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(*start));
    return adoptMetafile(std::move(bytes));
}

// Only the low word of the placeable key is compared. The word at the resulting start must be the
// memory type 1, so type 2, which isMetafileHeader would accept, yields nullopt here.
std::optional<std::size_t> wmfMetafileStart(const std::uint8_t* lead, std::size_t size) {
    const bool placeable = size >= 2 && wordAt(lead) == (kPlaceableKey & 0xFFFF);
    const std::size_t start = placeable ? kPlaceableHeaderBytes : 0;
    if (size < start + 2 || wordAt(lead + start) != wmf::kMemoryMetafile) return std::nullopt;
    return start;
}

HMETAFILE loadWmfFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (readWholeFile(path, kMetafileLimit, bytes) != WholeFile::Read) return nullptr;
    return metafileFromWmfFile(std::move(bytes));
}

// FALSE with stoppedAt at 0 means that nothing was played; a record number means playback ended at
// that record.
BOOL playWmfFile(HDC dc, const std::string& path, std::size_t* stoppedAt) {
    if (stoppedAt) *stoppedAt = 0;
    HMETAFILE metafile = loadWmfFile(path);
    if (!metafile) return FALSE;
    BOOL played = playMetafile(dc, metafile, stoppedAt);
    DeleteMetaFile(metafile);
    return played;
}

}  // namespace gdi

using namespace gdi;

HDC CreateMetaFile(const char* path) {
    if (path) return nullptr;  // recordings live in memory; files are the program's to write
    auto dc = std::make_unique<Dc>(DcKind::Recording);
    dc->recording = std::make_unique<Recording>();
    return static_cast<HDC>(addObject(std::move(dc)));
}

HMETAFILE CloseMetaFile(HDC hdc) {
    Dc* dc = findDc(hdc);
    if (!dc || !dc->recording) return nullptr;
    auto metafile = std::make_unique<Metafile>();
    // The bytes are built before removeObject, since the recording belongs to the context being
    // removed.
    metafile->bytes = finishRecording(*dc->recording);
    removeObject(hdc);
    return static_cast<HMETAFILE>(addObject(std::move(metafile)));
}

// A null buffer asks for the length. A buffer that is too small gets nothing, not a partial copy.
UINT GetMetaFileBitsEx(HMETAFILE handle, UINT size, void* buffer) {
    const Metafile* metafile = findMetafile(handle);
    if (!metafile || metafile->bytes.size() > UINT(-1)) return 0;
    const UINT length = static_cast<UINT>(metafile->bytes.size());
    if (!buffer) return length;
    if (size < length) return 0;
    std::memcpy(buffer, metafile->bytes.data(), length);
    return length;
}

HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* data) {
    return metafileFromBytes(data, size);
}

// The metafile header must stand at the file's first byte; unlike loadWmfFile, no placeable header
// is skipped.
HMETAFILE GetMetaFile(const char* path) {
    std::vector<std::uint8_t> bytes;
    if (!path || readWholeFile(path, kMetafileLimit, bytes) != WholeFile::Read) return nullptr;
    return adoptMetafile(std::move(bytes));
}

BOOL DeleteMetaFile(HMETAFILE metafile) {
    if (!findMetafile(metafile)) return FALSE;
    removeObject(metafile);
    return TRUE;
}
