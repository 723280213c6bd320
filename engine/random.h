// The one random number generator: a lagged XOR generator over 89 values.
#pragma once

#include <array>
#include <cstdint>

struct RandomState {
    std::array<std::int16_t, 89> table;
    int index = 0;  // the entry updated last
};

// The state the program starts with (first values 2090, 446, 15978, 9664,
// 24976; all within 446..32446).
RandomState initialRandomState();

// For n >= 1 a value in 0..n - 1.
int nextRandom(RandomState& state, int n);

// The program's generator, kept for the whole run and never reseeded.
RandomState& programRandomState();
