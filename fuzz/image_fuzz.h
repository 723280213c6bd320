// What the image readers' fuzz targets share: the bytes to one decoder,
// then what is made of a picture it gives, a depth picture and a texture
// (for pictures small enough to keep a run fast).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "images/depth_image.h"
#include "images/image_file.h"
#include "images/texture_image.h"

namespace fuzzing {

using Decoder = std::optional<Image> (*)(const std::uint8_t*, std::size_t, std::string*);

inline int decodeAndUse(Decoder decode, const std::uint8_t* data, std::size_t size) {
    std::string why;
    const std::optional<Image> image = decode(data, size, &why);
    if (!image) {
        FUZZ_REQUIRE(!why.empty() && why.find('\n') == std::string::npos);
        return 0;
    }
    FUZZ_REQUIRE(imageSizeProblem(image->width, image->height) == nullptr);
    FUZZ_REQUIRE(image->samples.size() ==
                 static_cast<std::size_t>(image->width) * image->height * 4);
    if (image->samples.size() > (1u << 18)) return 0;
    const DibPtr depth = depthPictureFromImage(*image, {.autoLevels = size % 2 == 1});
    FUZZ_REQUIRE(depth && dibCoversRows(*depth) && dibBitCount(*depth) == 4);
    const DibPtr texture = textureFromImage(*image);
    FUZZ_REQUIRE(texture && dibCoversRows(*texture) && dibColorEntries(*texture) <= 256);
    return 0;
}

}  // namespace fuzzing
