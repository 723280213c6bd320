#include "tools/depth_input.h"

#include <utility>
#include <vector>

#include "engine/bmp_file.h"
#include "engine/depth_rendering.h"
#include "images/image_file.h"
#include "platform/gdi.h"
#include "platform/gdi/wmf_file.h"
#include "platform/kernel/whole_file.h"

namespace {

std::string noMemoryFor(DepthSize size) {
    return "not enough memory for a depth bitmap of " + std::to_string(size.width) + " x " +
           std::to_string(size.height);
}

// The rendering fails for want of memory unless draw ran and failed.
DibPtr renderAt(DepthSize size, const std::function<bool(HDC)>& draw, std::string* why,
                const char* drawFailure) {
    if (size.width > 32767 || size.height > 32767) {
        *why = "the depth bitmap would be too large";
        return nullptr;
    }
    bool drawn = true;
    DibPtr depth = renderDepthBitmap(static_cast<std::int16_t>(size.width),
                                     static_cast<std::int16_t>(size.height), [&](HDC dc) {
                                         drawn = draw(dc);
                                         return drawn;
                                     });
    if (!depth) {
        *why = drawn ? noMemoryFor(size) : drawFailure;
    }
    return depth;
}

DibPtr renderMetafile(const std::string& path, DepthSize size, std::string* why) {
    std::vector<std::uint8_t> bytes;
    const WholeFile read = readWholeFile(path, kMetafileLimit, bytes);
    if (read != WholeFile::Read) {
        *why = wholeFileProblem(read, kMetafileLimit);
        return nullptr;
    }
    HMETAFILE metafile = gdi::metafileFromWmfFile(std::move(bytes));
    if (!metafile) {
        *why = "neither a picture (BMP, PNG, JPEG, PGM, PPM, PAM) nor a Windows metafile";
        return nullptr;
    }
    std::size_t stoppedAt = 0;
    DibPtr depth = renderAt(
        size, [&](HDC dc) { return gdi::playMetafile(dc, metafile, &stoppedAt) == TRUE; }, why,
        "the metafile does not play to its end");
    if (stoppedAt) *why = "playback stopped at record " + std::to_string(stoppedAt);
    DeleteMetaFile(metafile);
    return depth;
}

// A picture the image readers make a depth picture of; null with the reason.
DibPtr depthPictureOfImage(const std::string& path, const LevelOptions& levels, std::string* why) {
    const std::optional<Image> image = readImageFile(path, why);
    if (!image) return nullptr;
    DibPtr picture = depthPictureFromImage(*image, levels);
    if (!picture) *why = "not enough memory for a depth picture of the image";
    return picture;
}

}  // namespace

// Whatever cannot be read here (a pipe is not waited for) is taken for a
// metafile, whose reader then says what is wrong with it. A BMP file the
// program's own reader refuses is read by the image reader, whose reason
// then stands.
DibPtr loadDepthBitmap(const std::string& path, std::optional<DepthSize> size,
                       const LevelOptions& levels, std::string* why) {
    const ImageKind kind = imageKindOfFile(path);
    if (kind == ImageKind::None)
        return renderMetafile(path, size.value_or(DepthSize{640, 480}), why);
    DibPtr picture = kind == ImageKind::Bmp ? readBmpFile(path) : nullptr;
    if (!picture) picture = depthPictureOfImage(path, levels, why);
    if (!picture) return nullptr;
    const DepthSize own{dibWidth(*picture), dibHeight(*picture)};
    if (!size || (size->width == own.width && size->height == own.height)) {
        // Drawn at its own size every pixel stays in place: only its colour
        // becomes a level.
        DibPtr depth = depthBitmapAtOwnSize(*picture);
        if (!depth) *why = noMemoryFor(own);
        return depth;
    }
    return renderAt(
        *size, [&](HDC dc) { return drawDibOverLogicalSpace(dc, *picture); }, why,
        "the picture cannot be drawn");
}
