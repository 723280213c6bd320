// Pictures decoded from the common image formats, before they become depth
// pictures or textures: rows top-down, four 16-bit samples per pixel (red,
// green, blue, alpha; 0..65535 whatever the file's own range), so that a
// 16-bit depth map keeps its precision until it is mapped to levels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint16_t> samples;  // width * height * 4

    const std::uint16_t* pixel(int x, int y) const {
        return samples.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
    std::uint16_t* pixel(int x, int y) {
        return samples.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

// A side the depth bitmaps and textures can hold (their headers are 16-bit
// signed), and a pixel count that keeps a decoded picture within 128 MiB.
inline constexpr long long kMaxImageSide = 32767;
inline constexpr long long kMaxImagePixels = 1ll << 24;

// Why a picture of width x height cannot be decoded here, or null when it
// can. Every reader asks before it makes room for pixels.
const char* imageSizeProblem(long long width, long long height);

// Adds count samples of 0 at the end; false when memory is refused.
bool growImage(Image& image, std::size_t count);

// A sample of a file's range 0..maxValue as 0..65535, to the nearest.
inline std::uint16_t widenSample(std::uint32_t value, std::uint32_t maxValue) {
    return static_cast<std::uint16_t>((value * 65535ull + maxValue / 2) / maxValue);
}
