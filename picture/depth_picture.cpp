#include "picture/depth_picture.h"

#include <algorithm>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/metafile_format.h"

namespace {

// Levels 0..15 as the standard 4-bit colour order read from its end, so that
// a pixel drawn in entry k gets index 15 - k in a rendered 4-bit bitmap.
constexpr std::array<COLORREF, 16> kDepthColors = {
    RGB(255, 255, 255), RGB(0, 255, 255), RGB(255, 0, 255), RGB(0, 0, 255),
    RGB(255, 255, 0),   RGB(0, 255, 0),   RGB(255, 0, 0),   RGB(128, 128, 128),
    RGB(192, 192, 192), RGB(0, 128, 128), RGB(128, 0, 128), RGB(0, 0, 128),
    RGB(128, 128, 0),   RGB(0, 128, 0),   RGB(128, 0, 0),   RGB(0, 0, 0),
};

// (value * numerator) / denominator in 32 bits, truncated toward zero and
// kept as a 16-bit value; 0 while the denominator is not known yet.
std::int16_t scale16(std::int16_t value, std::int32_t numerator, std::int32_t denominator) {
    if (denominator == 0) return 0;
    return static_cast<std::int16_t>(value * numerator / denominator);
}

// Closes a recording; the closed metafile, or null when there was none.
HMETAFILE closeRecording(HDC& recording) {
    HMETAFILE closed = CloseMetaFile(recording);
    recording = nullptr;
    return closed;
}

// A new recording holding the operations of `closed`, which is then deleted.
// (The metafile calls refuse null handles, so a recording that failed to
// close or to start again is simply skipped.)
HDC rerecord(HMETAFILE closed) {
    HDC recording = CreateMetaFile(nullptr);
    PlayMetaFile(recording, closed);
    DeleteMetaFile(closed);
    return recording;
}

// Every metafile ends with this record: three words, function 0.
constexpr std::uint8_t kEndRecord[] = {3, 0, 0, 0, 0, 0};
// Where the header keeps the metafile's size in words.
constexpr std::size_t kSizeFieldAt = 6;

std::vector<std::uint8_t> metafileBytes(HMETAFILE metafile) {
    std::vector<std::uint8_t> bytes(GetMetaFileBitsEx(metafile, 0, nullptr));
    GetMetaFileBitsEx(metafile, static_cast<UINT>(bytes.size()), bytes.data());
    return bytes;
}

constexpr std::size_t kFrameBytes = gdi::wmf::kHeaderBytes + sizeof kEndRecord;

// The bytes of the records between the header and the end record of a
// closed recording.
std::size_t recordsLength(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() < kFrameBytes ? 0 : bytes.size() - kFrameBytes;
}

// Whether a record begins `place` bytes into the records (their end counts).
bool recordBeginsAt(const std::vector<std::uint8_t>& bytes, std::size_t place) {
    if (bytes.size() < kFrameBytes) return false;
    const std::uint8_t* records = bytes.data() + gdi::wmf::kHeaderBytes;
    const std::size_t length = recordsLength(bytes);
    std::size_t at = 0;
    while (at < place && length - at >= 4) {
        const std::uint32_t words = records[at] | records[at + 1] << 8 | records[at + 2] << 16 |
                                    std::uint32_t{records[at + 3]} << 24;
        if (words < 3 || words > (length - at) / 2) return false;
        at += 2 * std::size_t{words};
    }
    return at == place;
}

// A metafile of `length` bytes of records under a copy of `header`. The
// header's object count and largest record, true of the whole recording, hold
// for any part of it; its size is made to fit.
HMETAFILE metafileOfRecords(const std::uint8_t* header, const std::uint8_t* records,
                            std::size_t length) {
    std::vector<std::uint8_t> bytes(header, header + gdi::wmf::kHeaderBytes);
    bytes.insert(bytes.end(), records, records + length);
    bytes.insert(bytes.end(), std::begin(kEndRecord), std::end(kEndRecord));
    const std::uint32_t words = static_cast<std::uint32_t>(bytes.size() / 2);
    for (std::size_t i = 0; i < 4; ++i)
        bytes[kSizeFieldAt + i] = static_cast<std::uint8_t>(words >> (8 * i));
    return SetMetaFileBitsEx(static_cast<UINT>(bytes.size()), bytes.data());
}

void playRecording(HDC& recording, HDC target) {
    HMETAFILE played = closeRecording(recording);
    PlayMetaFile(target, played);
    recording = rerecord(played);
}

}  // namespace

std::array<COLORREF, 16> depthColorsForDisplay(int colorBits) {
    std::array<COLORREF, 16> colors = kDepthColors;
    if (colorBits == 4) std::swap(colors[7], colors[8]);
    return colors;
}

COLORREF levelColor(int level) {
    return app.depthColors[std::clamp(level, 0, 15)];
}

LogicalPoint toLogical(std::int16_t x, std::int16_t y) {
    return {scale16(x, kLogicalWidth, app.pictureClientWidth),
            scale16(y, kLogicalHeight, app.pictureClientHeight)};
}

POINT toClient(LogicalPoint point) {
    return {scale16(point.x, app.pictureClientWidth, kLogicalWidth),
            scale16(point.y, app.pictureClientHeight, kLogicalHeight)};
}

void setPictureMapping(HDC dc, int width, int height) {
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, kLogicalWidth, kLogicalHeight);
    SetViewportExt(dc, width, height);
}

void replayPicture(HDC target) {
    playRecording(app.basePicture, target);
    playRecording(app.lastShapePicture, target);
}

void replayCommittedPicture(HDC target) {
    playRecording(app.basePicture, target);
}

void replayCommittingLastShape(HDC target) {
    replayPicture(target);
    commitLastShape();
}

void commitLastShape() {
    HMETAFILE last = closeRecording(app.lastShapePicture);
    PlayMetaFile(app.basePicture, last);
    DeleteMetaFile(last);
    app.lastShapePicture = CreateMetaFile(nullptr);
}

void discardLastShape() {
    DeleteMetaFile(closeRecording(app.lastShapePicture));
    app.lastShapePicture = CreateMetaFile(nullptr);
}

std::size_t committedLength() {
    HMETAFILE base = closeRecording(app.basePicture);
    const std::size_t length = recordsLength(metafileBytes(base));
    app.basePicture = rerecord(base);
    return length;
}

// Every place taken by committedLength lies between two shapes or pictures
// played in whole, where the recording's object table is empty again; the
// records after it therefore play on their own.
HMETAFILE cutCommittedPicture(std::size_t place) {
    HMETAFILE base = closeRecording(app.basePicture);
    const std::vector<std::uint8_t> bytes = metafileBytes(base);
    HMETAFILE cut = nullptr;
    if (recordBeginsAt(bytes, place)) {
        const std::uint8_t* records = bytes.data() + gdi::wmf::kHeaderBytes;
        HMETAFILE kept = metafileOfRecords(bytes.data(), records, place);
        cut = metafileOfRecords(bytes.data(), records + place, recordsLength(bytes) - place);
        if (kept && cut) {
            DeleteMetaFile(base);
            base = kept;
        } else {
            DeleteMetaFile(kept);
            DeleteMetaFile(cut);
            cut = nullptr;
        }
    }
    app.basePicture = rerecord(base);
    return cut;
}

HMETAFILE copyOfLastShape() {
    HMETAFILE last = closeRecording(app.lastShapePicture);
    const std::vector<std::uint8_t> bytes = metafileBytes(last);
    app.lastShapePicture = rerecord(last);
    if (recordsLength(bytes) == 0) return nullptr;
    return SetMetaFileBitsEx(static_cast<UINT>(bytes.size()), bytes.data());
}

void resetPicture() {
    closePicture();
    app.basePicture = CreateMetaFile(nullptr);
    app.lastShapePicture = CreateMetaFile(nullptr);
    app.lastVertices = {};
    app.lastVertexCount = 0;
    app.lastBounds = {};
}

void closePicture() {
    DeleteMetaFile(closeRecording(app.basePicture));
    DeleteMetaFile(closeRecording(app.lastShapePicture));
}
