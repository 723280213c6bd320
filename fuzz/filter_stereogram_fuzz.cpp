// The filter generator on a fuzzed depth bitmap and parameters. After the
// common input (generator_input.h):
//
//   int16    the colorCount palette synthesis leaves (any value)
//   uint16   bit 0 set: the palette switches the block to 8 bits, as
//            synthesis does for more than 16 colours
//   uint16   the calendar time's low 16 bits
//
// The random generator starts from the program's initial state every time,
// so that an input found replays alike.
#include "engine/random.h"
#include "engine/stereogram.h"
#include "fuzz/generator_input.h"

namespace {

constexpr std::size_t kBitCountField = 14, kColorsUsedField = 32;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::answerMessageBoxes();
    fuzzing::FieldReader in(data, size);
    const fuzzing::GeneratorInput input = fuzzing::readGeneratorInput(in);
    const std::int16_t colorCount = in.s16();
    const bool eightBits = in.u16() & 1;
    RandomState random = initialRandomState();

    FilterSetup setup;
    setup.params = input.params;
    setup.colorCount = &colorCount;
    setup.now = in.u16();
    setup.random = &random;
    setup.fillPalette = [&](PackedDib& dib) {
        if (!eightBits) return;
        dibPut16(dib, kBitCountField, 8);
        dibPut32(dib, kColorsUsedField, 255);
    };
    const DibPtr out = makeFilterStereogram(setup, *input.depth, input.depthWidth,
                                            input.depthHeight, input.width, input.height);
    if (!out) {
        FUZZ_REQUIRE(input.width <= 0 || input.height <= 0);
        return 0;
    }
    FUZZ_REQUIRE(dibCoversRows(*out));
    FUZZ_REQUIRE(dibWidth(*out) == std::min<int>(input.width, kMaxStereogramWidth));
    FUZZ_REQUIRE(dibHeight(*out) == input.height);
    return 0;
}
