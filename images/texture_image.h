// Pictures in the common formats as textures: 8-bit bitmaps of at most 256
// colours, as the texture generator reads them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/dib.h"
#include "images/image.h"

// The colours of the picture's pixels as 0xRRGGBB (8 bits a sample, alpha
// left out), reduced to at most 256 by median cut: the box of colours with
// the widest spread in one of red, green and blue is split at the median
// pixel along it, until there are 256 boxes; each box's colour is the mean
// of its pixels. A picture of at most 256 colours keeps them exactly. The
// same picture always gives the same table.
struct ReducedColors {
    std::vector<std::uint32_t> table;
    std::vector<std::uint8_t> indices;  // one per pixel, rows top-down
};
ReducedColors reduceColors(const Image& image);

// An 8-bit bitmap with an info header holding the reduced colours; null
// when memory is refused.
DibPtr textureFromImage(const Image& image);
