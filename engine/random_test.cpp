/*
 * Checks the generator's starting table, its recurrence, its scaling and the shared program state.
 * Each test but the last works on a fresh initialRandomState, so its draws are the same on every
 * run; the last one advances the program-wide state and therefore compares with the index it
 * finds.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// With n = 32768 the scaling is the identity, so the draws are the table
// values themselves.
std::vector<int> rawDraws(RandomState& state, int count) {
    std::vector<int> draws;
    for (int i = 0; i < count; ++i) draws.push_back(nextRandom(state, 32768));
    return draws;
}

TEST(Random, StartsFromTheFixedTableWithTopBitsClear) {
    const RandomState state = initialRandomState();
    EXPECT_EQ(state.index, 0);
    EXPECT_EQ(std::vector<int>(state.table.begin(), state.table.begin() + 5),
              (std::vector<int>{2090, 446, 15978, 9664, 24976}));
    for (int value : state.table) {
        EXPECT_GE(value, 446);
        EXPECT_LE(value, 32446);
    }
}

TEST(Random, FirstDrawUpdatesEntryOneWithEntryFiftyTwo) {
    RandomState state = initialRandomState();
    // Worked out before the draw, which overwrites entry 1. The index moves from 0 to 1 first, and
    // 1 + 51 gives 52.
    const int expected = state.table[1] ^ state.table[52];
    EXPECT_EQ(nextRandom(state, 32768), expected);
    EXPECT_EQ(state.index, 1);
}

TEST(Random, EachValueIsTheXorOfTheValuesDrawn89And38CallsEarlier) {
    RandomState state = initialRandomState();
    const std::vector<int> draws = rawDraws(state, 2000);
    // An entry is rewritten every 89 draws, and the one 51 places ahead was last written 89 - 51 =
    // 38 draws ago. Before draw 89 the older operand is still a starting value, not a draw.
    for (int k = 89; k < 2000; ++k) {
        ASSERT_EQ(draws[k], draws[k - 89] ^ draws[k - 38]) << "draw " << k;
    }
    for (int value : draws) {
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
    }
}

TEST(Random, ScalesIntoZeroToNMinusOne) {
    struct Case {
        int n;
        int lowest, highest;  // expected over many draws
    };
    for (const Case& c : {Case{1, 0, 0}, Case{4, 0, 3}, Case{7, 0, 6}, Case{40, 0, 39}}) {
        RandomState state = initialRandomState();
        // Both start outside 0..n - 1, so the first draw in range replaces them.
        int lowest = c.n, highest = -1;
        for (int i = 0; i < 5000; ++i) {
            const int value = nextRandom(state, c.n);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
        EXPECT_EQ(lowest, c.lowest) << "n = " << c.n;
        EXPECT_EQ(highest, c.highest) << "n = " << c.n;
    }
}

TEST(Random, ProgramStateIsOneSharedSequence) {
    RandomState& state = programRandomState();
    EXPECT_EQ(&state, &programRandomState());
    // A copy is needed because state refers to the object the next draw changes; the remainder
    // covers the step from 88 back to 0.
    const int before = state.index;
    nextRandom(programRandomState(), 4);
    EXPECT_EQ(state.index, (before + 1) % 89);
}

}  // namespace
