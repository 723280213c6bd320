/*
 * Checks the positional access to the parameter record and the helpers for packed, corrected and
 * proposed values with plain input and output pairs, among them the limits where a rule changes.
 */
#include "engine/generation_parameters.h"

#include <gtest/gtest.h>

TEST(GenerationParameters, PositionsFollowTheParameterLineOrder) {
    GenerationParameters p;
    // Each position gets a value of its own, 100 to 121, so a checked field tells which position
    // reached it.
    for (int i = 0; i < kGenerationParameterCount; ++i)
        parameterAt(p, i) = static_cast<std::int16_t>(100 + i);
    EXPECT_EQ(p.dialogOutcome, 100);
    EXPECT_EQ(p.viewingMethod, 104);
    EXPECT_EQ(p.weight1, 108);
    EXPECT_EQ(p.divisor, 113);
    EXPECT_EQ(p.depthAndMarks, 117);
    EXPECT_EQ(p.outputHeight, 119);
    EXPECT_EQ(p.textureAdjust, 121);
}

TEST(GenerationParameters, DepthAndMarks) {
    // 9 is the last value without marks, and its units digit gives the multiplier 9 + 1 = 10.
    struct Case {
        std::int16_t value;
        int multiplier;
        bool marks;
    } cases[] = {{12, 3, true}, {2, 3, false}, {10, 1, true}, {0, 1, false}, {9, 10, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(depthMultiplier(c.value), c.multiplier) << c.value;
        EXPECT_EQ(alignmentMarksWanted(c.value), c.marks) << c.value;
    }
    EXPECT_EQ(withDepth(12, 0), 10);
    EXPECT_EQ(withDepth(1, 2), 2);
    EXPECT_EQ(withMarksToggled(2), 12);
    EXPECT_EQ(withMarksToggled(12), 2);
}

TEST(GenerationParameters, TextureStereoBaseProposal) {
    // 50 lies 30 below 80 and 100 lies 20 above, so 100 wins; for 70 the next multiple, 140, is
    // farther off.
    struct Case {
        std::int16_t width, proposal;
    } cases[] = {{40, 80}, {50, 100},  {30, 90}, {70, 70}, {130, 80}, {100, 100},
                 {80, 80}, {120, 120}, {1, 80},  {0, 80},  {-7, 80}};
    for (const Case& c : cases) EXPECT_EQ(proposeTextureStereoBase(c.width), c.proposal) << c.width;
}

TEST(GenerationParameters, FilterDialogCorrections) {
    EXPECT_EQ(correctedBaseColor(256), 0);
    EXPECT_EQ(correctedBaseColor(255), 255);
    EXPECT_EQ(correctedBaseColor(-5), 0);
    EXPECT_EQ(correctedAnimationSpeed(301), 0);
    EXPECT_EQ(correctedAnimationSpeed(300), 300);
    EXPECT_EQ(correctedDivisor(0), 1);
    // A negative divisor is kept, as only 0 cannot divide.
    EXPECT_EQ(correctedDivisor(-3), -3);
    GenerationParameters p;
    p.baseColor = 300;
    p.animationSpeed = -1;
    p.divisor = 0;
    correctFilterValues(p);
    EXPECT_EQ(p.baseColor, 0);
    EXPECT_EQ(p.animationSpeed, 0);
    EXPECT_EQ(p.divisor, 1);
}
