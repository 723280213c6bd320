// The input both generator targets share, in this order:
//
//   22 x int16   the generation parameters, positions 0 to 21
//   int16        requested width W (any value; the generators limit it)
//   int16        requested height H, folded into -199..199
//   uint16, uint16  depth bitmap width and height, folded into 1..128 and 1..64
//   ...          the depth bitmap's rows, 4 bits per pixel (missing bytes are 0)
//
// followed by what each target reads itself. Every field is little-endian.
// All parameters keep their full 16-bit range except leadInRows, folded
// like H: both only count rows, and at 32767 rows one input would take
// seconds; the extremes are covered once each by the limits table.
#pragma once

#include <algorithm>
#include <cstring>

#include "engine/dib.h"
#include "engine/generation_parameters.h"
#include "fuzz/fuzz_support.h"

namespace fuzzing {

constexpr int kRowCountFold = 200;

struct GeneratorInput {
    GenerationParameters params{};
    std::int16_t width = 0, height = 0;
    std::int16_t depthWidth = 0, depthHeight = 0;
    DibPtr depth;
};

inline GeneratorInput readGeneratorInput(FieldReader& in) {
    GeneratorInput input;
    for (int pos = 0; pos < kGenerationParameterCount; ++pos)
        parameterAt(input.params, pos) = in.s16();
    input.params.leadInRows = static_cast<std::int16_t>(input.params.leadInRows % kRowCountFold);
    input.width = in.s16();
    input.height = static_cast<std::int16_t>(in.s16() % kRowCountFold);
    input.depthWidth = static_cast<std::int16_t>(1 + in.u16() % 128);
    input.depthHeight = static_cast<std::int16_t>(1 + in.u16() % 64);
    input.depth = allocDib4(input.depthWidth, input.depthHeight);
    const std::size_t rows =
        static_cast<std::size_t>(dibRowBytes(input.depthWidth, 4)) * input.depthHeight;
    std::size_t got = 0;
    const std::uint8_t* bytes = in.take(rows, got);
    std::memcpy(dibBits(*input.depth), bytes, got);
    return input;
}

}  // namespace fuzzing
