#include "images/depth_image.h"

#include <algorithm>
#include <new>

#include "platform/gdi/dib.h"

namespace {

constexpr int kLevels = 16;

// The colour of depth level k as 0xRRGGBB: the standard table read backwards.
std::uint32_t depthColor(int level) {
    return gdi::kStandardColors[kLevels - 1 - level];
}

// The pixel's colour as 0xRRGGBB when every sample is a whole 8-bit value
// and the pixel is opaque; -1 otherwise.
long exactColor(const std::uint16_t* p) {
    long rgb = 0;
    for (int c = 0; c < 3; ++c) {
        if (p[c] % 257 != 0) return -1;
        rgb = rgb << 8 | p[c] / 257;
    }
    return p[3] == 65535 ? rgb : -1;
}

int levelOfColor(long rgb) {
    for (int k = 0; k < kLevels; ++k)
        if (depthColor(k) == static_cast<std::uint32_t>(rgb)) return k;
    return -1;
}

bool isGrey(long rgb) {
    return (rgb >> 16) == (rgb & 0xFF) && ((rgb >> 8) & 0xFF) == (rgb & 0xFF);
}

// Drawn in the depth colours: every pixel one of them, one at least not a
// grey (a grey picture that happens to use only black, the two greys and
// white is a brightness picture).
bool drawnInDepthColors(const Image& image) {
    bool coloured = false;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const long rgb = exactColor(image.pixel(x, y));
            if (rgb < 0 || levelOfColor(rgb) < 0) return false;
            coloured = coloured || !isGrey(rgb);
        }
    }
    return coloured;
}

// Brightness 0..65535, a transparent pixel blended towards far.
std::uint32_t brightness(const std::uint16_t* p, bool invert) {
    const std::uint32_t y = (299u * p[0] + 587u * p[1] + 114u * p[2] + 500u) / 1000u;
    const std::uint32_t far = invert ? 65535 : 0;
    const long long blended = far + (static_cast<long long>(y) - far) * p[3] / 65535;
    return static_cast<std::uint32_t>(blended);
}

}  // namespace

std::vector<std::uint8_t> depthLevels(const Image& image, const LevelOptions& options) {
    std::vector<std::uint8_t> levels(static_cast<std::size_t>(image.width) * image.height);
    if (drawnInDepthColors(image)) {
        for (std::size_t i = 0; i < levels.size(); ++i)
            levels[i] = static_cast<std::uint8_t>(levelOfColor(exactColor(&image.samples[i * 4])));
        return levels;
    }
    std::vector<std::uint32_t> values(levels.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = brightness(&image.samples[i * 4], options.invert);
    std::uint32_t low = 0, high = 65535;
    if (options.autoLevels && !values.empty()) {
        const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
        low = *lo, high = *hi;
    }
    // Equal steps from low to high, high itself in the top step; with the
    // full range each level is a sixteenth of it (8-bit value v: v / 16).
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::uint32_t step =
            high == low
                ? 0
                : std::min<std::uint32_t>(kLevels - 1, (values[i] - low) * 16ull / (high - low));
        levels[i] = static_cast<std::uint8_t>(options.invert ? kLevels - 1 - step : step);
    }
    return levels;
}

DibPtr depthPictureFromImage(const Image& image, const LevelOptions& options) {
    DibPtr dib =
        allocDib4(static_cast<std::int16_t>(image.width), static_cast<std::int16_t>(image.height));
    if (!dib) return nullptr;
    std::uint8_t* table = dibColorTable(*dib);
    for (int i = 0; i < kLevels; ++i) {
        table[i * 4 + 0] = static_cast<std::uint8_t>(gdi::kStandardColors[i]);
        table[i * 4 + 1] = static_cast<std::uint8_t>(gdi::kStandardColors[i] >> 8);
        table[i * 4 + 2] = static_cast<std::uint8_t>(gdi::kStandardColors[i] >> 16);
    }
    std::vector<std::uint8_t> levels;
    try {
        levels = depthLevels(image, options);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(dibRowBytes(image.width, 4));
    for (int y = 0; y < image.height; ++y) {
        std::uint8_t* row =
            dibBits(*dib) + static_cast<std::size_t>(image.height - 1 - y) * rowBytes;
        for (int x = 0; x < image.width; ++x) {
            const int index = kLevels - 1 - levels[static_cast<std::size_t>(y) * image.width + x];
            row[x / 2] |= static_cast<std::uint8_t>(x % 2 ? index : index << 4);
        }
    }
    return dib;
}
