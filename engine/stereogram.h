// The two stereogram generators. Both read a 4-bit depth bitmap (index v is
// depth level 15 - v), limit the width to 1600, build the picture bottom-up,
// report their progress and return a new DIB, or null when memory was
// refused.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

#include "engine/dib.h"
#include "engine/generation_parameters.h"
#include "engine/progress.h"
#include "engine/random.h"

constexpr int kMaxStereogramWidth = 1600;

struct FilterSetup {
    GenerationParameters params{};
    // Palette synthesis into the new stereogram, whose block is zero after
    // its header, as allocDib4 makes it (may switch it to 8 bits).
    std::function<void(PackedDib&)> fillPalette;
    // Colours of the palette built last; read after fillPalette.
    const std::int16_t* colorCount = nullptr;
    // Calendar time in seconds, for the skip in the random sequence.
    std::time_t now = 0;
    // The generator to draw from; the program's own when null.
    RandomState* random = nullptr;
    // Told of the rows made after the lead-in rows (0 of them first) and as
    // the picture's rows are made.
    GenerationProgress progress;
};

DibPtr makeFilterStereogram(const FilterSetup& setup, const PackedDib& depth, std::int16_t ws,
                            std::int16_t hs, std::int16_t w, std::int16_t h);

struct TextureSetup {
    // viewingMethod, textureStereoBase, textureAdjust, depthAndMarks
    GenerationParameters params{};
    const PackedDib* texture = nullptr;  // info header, 4 or 8 bits
    GenerationProgress progress;         // told as the picture's rows are made
};

DibPtr makeTextureStereogram(const TextureSetup& setup, const PackedDib& depth, std::int16_t ws,
                             std::int16_t hs, std::int16_t w, std::int16_t h);
