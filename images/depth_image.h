// Pictures in the common formats as depth pictures: each pixel's brightness
// becomes one of the 16 depth levels (0 far .. 15 near), and the levels a
// 4-bit bitmap in the standard 16 colours, drawn as an opened BMP is.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/dib.h"
#include "images/image.h"

struct LevelOptions {
    // Bright is near unless inverted (then dark is near, as in pictures drawn
    // in the depth colours' own greys).
    bool invert = false;
    // Spread the picture's own darkest .. brightest over the 16 levels,
    // rather than the whole range of samples.
    bool autoLevels = false;
};

// The level of every pixel, rows top-down. A picture whose every colour is
// a depth colour, and not only their greys, keeps the levels of its
// colours whatever the options; any other goes by brightness (luminance of red, green and blue),
// a transparent pixel counting as far.
std::vector<std::uint8_t> depthLevels(const Image& image, const LevelOptions& options);

// The levels as a 4-bit bitmap of the image's size: level k is index 15 - k
// of the standard 16-colour table, the colour of depth level k. Null when
// memory is refused.
DibPtr depthPictureFromImage(const Image& image, const LevelOptions& options);
