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

// For n >= 1 a value in 0..n - 1. Here rather than out of line, as the
// generators draw one for every column they filter.
inline int nextRandom(RandomState& state, int n) {
    constexpr int kLag = 51;
    const int size = static_cast<int>(state.table.size());
    // Stepping round the table by comparison, not division: index stays in
    // 0..size - 1.
    state.index = state.index + 1 < size ? state.index + 1 : 0;
    const int lagged = state.index + kLag < size ? state.index + kLag : state.index + kLag - size;
    state.table[state.index] ^= state.table[lagged];
    // Wider than 32 bits only so that an n beyond 16 bits cannot overflow;
    // for 16-bit n this is the 32-bit product.
    return static_cast<int>(static_cast<std::int64_t>(state.table[state.index]) * n / 32768);
}

// The program's generator, kept for the whole run and never reseeded.
RandomState& programRandomState();
