#include "picture/depth_picture.h"

#include <algorithm>

#include "platform/gdi.h"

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
    HMETAFILE base = closeRecording(app.basePicture);
    HMETAFILE last = closeRecording(app.lastShapePicture);
    PlayMetaFile(target, base);
    PlayMetaFile(target, last);
    app.basePicture = rerecord(base);
    app.lastShapePicture = rerecord(last);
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
