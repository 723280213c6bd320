// The generation parameters: the one record through which the settings
// dialogs hand their choices to the create commands and the generators.
// Positions 0 to 19 are also the settings file's parameter line.
#pragma once

#include <cstdint>

struct GenerationParameters {
    std::int16_t dialogOutcome = 0;    // 0 cancelled, 1 実行, 2 色変更
    std::int16_t screenSizeIndex = 0;  // record number of kind 2
    std::int16_t paletteIndex = 0;     // record number of kind 4
    std::int16_t filterIndex = 0;      // record number of kind 3
    std::int16_t viewingMethod = 0;    // 0 parallel, 1 cross
    std::int16_t stereoBase = 0;       // filter: background repeat distance
    std::int16_t baseColor = 0;        // palette rotation
    std::int16_t animationSpeed = 0;   // 0: no animation
    std::int16_t weight1 = 0;          // previous row, two columns left
    std::int16_t weight2 = 0;
    std::int16_t weight3 = 0;  // previous row, same column
    std::int16_t weight4 = 0;
    std::int16_t weight5 = 0;  // previous row, two columns right
    std::int16_t divisor = 0;
    std::int16_t increment = 0;
    std::int16_t randomness = 0;     // random term in tenths of a colour step
    std::int16_t leadInRows = 0;     // throw-away rows before the picture
    std::int16_t depthAndMarks = 0;  // depth 0..2, plus 10 with marks
    std::int16_t outputWidth = 0;    // negative: full screen
    std::int16_t outputHeight = 0;
    std::int16_t textureStereoBase = 0;
    std::int16_t textureAdjust = 0;
};

constexpr int kGenerationParameterCount = 22;
constexpr int kParameterLineFields = 20;
constexpr int kViewParallel = 0;
constexpr int kViewCross = 1;

// Position pos (0..21) of the record, in the order of the fields above.
std::int16_t& parameterAt(GenerationParameters& params, int pos);
std::int16_t parameterAt(const GenerationParameters& params, int pos);

// m = (depthAndMarks mod 10) + 1, the remainder with the dividend's sign.
int depthMultiplier(std::int16_t depthAndMarks);
// Marks are stamped when depthAndMarks is greater than 9.
bool alignmentMarksWanted(std::int16_t depthAndMarks);
// Choosing depth 0..2 keeps the tens (the mark switch).
std::int16_t withDepth(std::int16_t depthAndMarks, int depth);
// The mark switch: adds 10 below 10, otherwise keeps the value mod 10.
std::int16_t withMarksToggled(std::int16_t depthAndMarks);

// The corrections the filter dialog makes as a value is typed: 基準色 outside
// 0..255 and ｱﾆﾒｰｼｮﾝ outside 0..300 become 0, a 割数 of 0 becomes 1.
std::int16_t correctedBaseColor(int value);
std::int16_t correctedAnimationSpeed(int value);
std::int16_t correctedDivisor(int value);
// All three corrections on the record, as when the dialog shows its values.
void correctFilterValues(GenerationParameters& params);

// The texture stereo base proposed for a texture of the given width: 80 above
// 120, the width from 80 to 120, else the multiple of it nearest to 80 (a tie
// to the larger). A width of 0 or less proposes 80.
std::int16_t proposeTextureStereoBase(std::int16_t textureWidth);
