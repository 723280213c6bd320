// A BMP file as a user might open it: as a depth picture (drawn over the
// logical space into a depth bitmap) and in its own colours (the logical
// palette made from its colour table).
#include "engine/bmp_file.h"
#include "engine/depth_rendering.h"
#include "fuzz/fuzz_support.h"
#include "settings/palettes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzing::ScratchFile file("picture.bmp");
    fuzzing::answerMessageBoxes();
    file.write(data, size);
    std::string why;
    const DibPtr picture = readBmpFile(file.path(), &why);
    if (!picture) {
        FUZZ_REQUIRE(!why.empty());
        return 0;
    }
    FUZZ_REQUIRE(dibCoversRows(*picture));
    FUZZ_REQUIRE(dibBitCount(*picture) == 4 || dibBitCount(*picture) == 8);
    FUZZ_REQUIRE(logicalPaletteEntries(*picture, 0).size() <= dibColorEntries(*picture));
    const DibPtr depth =
        renderDepthBitmap(32, 24, [&](HDC dc) { return drawDibOverLogicalSpace(dc, *picture); });
    FUZZ_REQUIRE(depth != nullptr);
    return 0;
}
