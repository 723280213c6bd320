// The bytes of a plain metafile played the two ways an opened WMF depth
// picture is: into the recording of the picture, and from there into a
// depth bitmap through the 640 x 480 mapping.
#include "engine/depth_rendering.h"
#include "fuzz/fuzz_support.h"
#include "platform/gdi.h"
#include "platform/gdi/wmf_file.h"

namespace {

void renderInto4BitBitmap(HMETAFILE metafile) {
    renderDepthBitmap(48, 36, [&](HDC dc) { return PlayMetaFile(dc, metafile) == TRUE; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::answerMessageBoxes();
    HMETAFILE metafile = gdi::metafileFromBytes(data, size);
    if (!metafile) return 0;
    renderInto4BitBitmap(metafile);

    HDC recording = CreateMetaFile(nullptr);
    FUZZ_REQUIRE(recording != nullptr);
    PlayMetaFile(recording, metafile);
    HMETAFILE recorded = CloseMetaFile(recording);
    FUZZ_REQUIRE(recorded != nullptr);
    renderInto4BitBitmap(recorded);
    DeleteMetaFile(recorded);
    DeleteMetaFile(metafile);
    return 0;
}
