/*
 * Reaches the 22 parameters by position through a table of member pointers and does the arithmetic
 * on the values that need it. depthAndMarks packs two settings into one number, the depth in the
 * units and the mark switch in the tens. The correcting functions replace a value out of range by
 * a fixed one instead of clamping it to the nearest limit.
 */
#include "engine/generation_parameters.h"

namespace {

using Field = std::int16_t GenerationParameters::*;
// The order must match the fields of the record. A forgotten entry would still compile and leave a
// null member pointer at the end.
constexpr Field kPositions[kGenerationParameterCount] = {
    &GenerationParameters::dialogOutcome,     &GenerationParameters::screenSizeIndex,
    &GenerationParameters::paletteIndex,      &GenerationParameters::filterIndex,
    &GenerationParameters::viewingMethod,     &GenerationParameters::stereoBase,
    &GenerationParameters::baseColor,         &GenerationParameters::animationSpeed,
    &GenerationParameters::weight1,           &GenerationParameters::weight2,
    &GenerationParameters::weight3,           &GenerationParameters::weight4,
    &GenerationParameters::weight5,           &GenerationParameters::divisor,
    &GenerationParameters::increment,         &GenerationParameters::randomness,
    &GenerationParameters::leadInRows,        &GenerationParameters::depthAndMarks,
    &GenerationParameters::outputWidth,       &GenerationParameters::outputHeight,
    &GenerationParameters::textureStereoBase, &GenerationParameters::textureAdjust,
};

}  // namespace

// pos is not checked and must be 0 to 21.
std::int16_t& parameterAt(GenerationParameters& params, int pos) {
    return params.*kPositions[pos];
}
std::int16_t parameterAt(const GenerationParameters& params, int pos) {
    return params.*kPositions[pos];
}

int depthMultiplier(std::int16_t depthAndMarks) {
    return depthAndMarks % 10 + 1;
}

bool alignmentMarksWanted(std::int16_t depthAndMarks) {
    return depthAndMarks > 9;
}

std::int16_t withDepth(std::int16_t depthAndMarks, int depth) {
    return static_cast<std::int16_t>(depthAndMarks / 10 * 10 + depth);
}

std::int16_t withMarksToggled(std::int16_t depthAndMarks) {
    return static_cast<std::int16_t>(depthAndMarks < 10 ? depthAndMarks + 10 : depthAndMarks % 10);
}

std::int16_t correctedBaseColor(int value) {
    // The int is tested before it is narrowed: 65541 becomes 0, where narrowing first would let it
    // through as 5.
    return static_cast<std::int16_t>(value < 0 || value > 255 ? 0 : value);
}

std::int16_t correctedAnimationSpeed(int value) {
    return static_cast<std::int16_t>(value < 0 || value > 300 ? 0 : value);
}

std::int16_t correctedDivisor(int value) {
    return static_cast<std::int16_t>(value == 0 ? 1 : value);
}

void correctFilterValues(GenerationParameters& params) {
    params.baseColor = correctedBaseColor(params.baseColor);
    params.animationSpeed = correctedAnimationSpeed(params.animationSpeed);
    params.divisor = correctedDivisor(params.divisor);
}

std::int16_t proposeTextureStereoBase(std::int16_t textureWidth) {
    constexpr int kTarget = 80;
    if (textureWidth > 120) return kTarget;
    if (textureWidth >= kTarget) return textureWidth;
    // No multiple of an empty or negative width reaches 80: keep the default.
    if (textureWidth <= 0) return kTarget;
    // For width 30, k is 3 and the choice is between 60 and 90, which is nearer. Width 32 ties at
    // 64 and 96, and the strict comparison below takes 96.
    const int k = (kTarget + textureWidth - 1) / textureWidth;  // smallest k with k * w >= 80
    const int below = (k - 1) * textureWidth, above = k * textureWidth;
    return static_cast<std::int16_t>(kTarget - below < above - kTarget ? below : above);
}
