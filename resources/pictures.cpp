// The program's icon and the full-screen window's cursor.
#include <array>
#include <cstdint>

#include "resources/resources.h"

namespace {

// The icon's colours in depth-level order, white (level 0) to black (15),
// so that the art below reads as a depth picture: each digit is a level.
constexpr std::array<std::uint32_t, 16> kLevelColors = {
    0xFFFFFFFF, 0xFF00FFFF, 0xFFFF00FF, 0xFF0000FF, 0xFFFFFF00, 0xFF00FF00, 0xFFFF0000, 0xFF808080,
    0xFFC0C0C0, 0xFF008080, 0xFF800080, 0xFF000080, 0xFF808000, 0xFF008000, 0xFF800000, 0xFF000000,
};

// A solid rising in steps from its rim to its centre, with the two alignment
// marks above it that help the eyes lock onto a stereogram.
constexpr std::array<const char*, 32> kIconArt = {
    "ffffffffffffffffffffffffffffffff", "f000000000000000000000000000000f",
    "f000000000000000000000000000000f", "f000000000000000000000000000000f",
    "f000000000000000000000000000000f", "f000000000000000000000000000000f",
    "f00000000fff00000000fff00000000f", "f00000000fff00000000fff00000000f",
    "f00000000fff00000000fff00000000f", "f000000000000000000000000000000f",
    "f000000000000000000000000000000f", "f001111111111111111111111111100f",
    "f001233333333333333333333332100f", "f001235555555555555555555532100f",
    "f001235666666666666666666532100f", "f001235678888888888888876532100f",
    "f0012356789aaaaaaaaaa9876532100f", "f0012356789abbbbbbbba9876532100f",
    "f0012356789abddddddba9876532100f", "f0012356789abdeffedba9876532100f",
    "f0012356789abdeffedba9876532100f", "f0012356789abddddddba9876532100f",
    "f0012356789abbbbbbbba9876532100f", "f0012356789aaaaaaaaaa9876532100f",
    "f001235678888888888888876532100f", "f001235666666666666666666532100f",
    "f001235555555555555555555532100f", "f001233333333333333333333332100f",
    "f001111111111111111111111111100f", "f000000000000000000000000000000f",
    "f000000000000000000000000000000f", "ffffffffffffffffffffffffffffffff",
};

constexpr bool everyRowIs32Digits() {
    for (const char* row : kIconArt) {
        int n = 0;
        for (; row[n]; ++n)
            if (!((row[n] >= '0' && row[n] <= '9') || (row[n] >= 'a' && row[n] <= 'f')))
                return false;
        if (n != 32) return false;
    }
    return true;
}
static_assert(everyRowIs32Digits());

int hexDigit(char c) {
    return c <= '9' ? c - '0' : c - 'a' + 10;
}

}  // namespace

IconResource programIcon() {
    IconResource icon{32, 32, {}};
    for (const char* row : kIconArt)
        for (int x = 0; x < 32; ++x) icon.pixels.push_back(kLevelColors[hexDigit(row[x])]);
    return icon;
}

// AND mask all ones, XOR mask all zeros: every pixel lets the screen show
// through, so the pointer vanishes over the full-screen view.
CursorResource invisibleCursor() {
    constexpr int kMaskBytes = 32 * 32 / 8;
    return {32, 32, 0, 0, std::vector<BYTE>(kMaskBytes, 0xFF), std::vector<BYTE>(kMaskBytes, 0)};
}
