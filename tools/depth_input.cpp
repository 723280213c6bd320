#include "tools/depth_input.h"

#include <fstream>

#include "engine/bmp_file.h"
#include "engine/depth_rendering.h"
#include "platform/gdi/wmf_file.h"

namespace {

bool startsLikeBmp(const std::string& path) {
    char magic[2] = {};
    std::ifstream(path, std::ios::binary).read(magic, 2);
    return magic[0] == 'B' && magic[1] == 'M';
}

DibPtr renderAt(DepthSize size, const std::function<bool(HDC)>& draw, std::string* why,
                const char* drawFailure) {
    if (size.width > 32767 || size.height > 32767) {
        *why = "the depth bitmap would be too large";
        return nullptr;
    }
    DibPtr depth = renderDepthBitmap(static_cast<std::int16_t>(size.width),
                                     static_cast<std::int16_t>(size.height), draw);
    if (!depth) *why = drawFailure;
    return depth;
}

}  // namespace

DibPtr loadDepthBitmap(const std::string& path, std::optional<DepthSize> size, std::string* why) {
    if (!startsLikeBmp(path)) {
        std::size_t stoppedAt = 0;
        DibPtr depth = renderAt(
            size.value_or(DepthSize{640, 480}),
            [&](HDC dc) { return gdi::playWmfFile(dc, path, &stoppedAt) == TRUE; }, why,
            "neither a BMP file nor a Windows metafile that plays to its end");
        if (stoppedAt) *why = "playback stopped at record " + std::to_string(stoppedAt);
        return depth;
    }
    DibPtr picture = readBmpFile(path, why);
    if (!picture) return nullptr;
    return renderAt(
        size.value_or(DepthSize{dibWidth(*picture), dibHeight(*picture)}),
        [&](HDC dc) { return drawDibOverLogicalSpace(dc, *picture); }, why,
        "the picture cannot be drawn");
}
