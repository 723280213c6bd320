// A WMF file, placeable or plain, played from its path onto a 4-bit depth
// bitmap as the command-line renderer and the picture window open one.
#include "engine/depth_rendering.h"
#include "fuzz/fuzz_support.h"
#include "platform/gdi/wmf_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzing::ScratchFile file("picture.wmf");
    fuzzing::answerMessageBoxes();
    file.write(data, size);
    renderDepthBitmap(48, 36, [&](HDC dc) { return gdi::playWmfFile(dc, file.path()) == TRUE; });
    return 0;
}
