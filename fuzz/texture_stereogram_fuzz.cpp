// The texture generator on a fuzzed depth bitmap, parameters and texture.
// After the common input (generator_input.h) the rest of the input is the
// texture as a packed DIB: a BMP file without its 14-byte file header,
// header fields and all taken as they come.
#include <vector>

#include "engine/stereogram.h"
#include "fuzz/generator_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::answerMessageBoxes();
    fuzzing::FieldReader in(data, size);
    const fuzzing::GeneratorInput input = fuzzing::readGeneratorInput(in);
    std::size_t textureSize = 0;
    const std::uint8_t* textureBytes = in.take(in.left(), textureSize);
    PackedDib texture(textureSize);
    std::copy_n(textureBytes, textureSize, texture.data());

    TextureSetup setup;
    setup.params = input.params;
    setup.texture = &texture;
    const DibPtr out = makeTextureStereogram(setup, *input.depth, input.depthWidth,
                                             input.depthHeight, input.width, input.height);
    if (!out) return 0;
    FUZZ_REQUIRE(dibCoversRows(*out));
    FUZZ_REQUIRE(dibBitCount(*out) == dibBitCount(texture));
    FUZZ_REQUIRE(dibWidth(*out) == std::min<int>(input.width, kMaxStereogramWidth));
    FUZZ_REQUIRE(dibHeight(*out) == input.height);
    return 0;
}
