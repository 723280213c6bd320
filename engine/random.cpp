#include "engine/random.h"

#include <cstdint>

namespace {

constexpr int kLag = 51;

}  // namespace

RandomState initialRandomState() {
    // Every value has the top bit clear, so XORs of them stay in 0..32767 and
    // the scaled results stay in 0..n - 1.
    return RandomState{{
        2090,  446,   15978, 9664,  24976, 20363, 27281, 25707, 11507, 8927,   //
        26948, 5355,  12425, 23981, 25257, 28790, 12531, 11412, 1007,  8035,   //
        23416, 22662, 10416, 29979, 19919, 4517,  28773, 2082,  13784, 12181,  //
        24985, 10258, 22822, 20163, 3204,  6399,  4534,  1462,  7096,  11151,  //
        554,   8143,  10271, 10312, 27478, 14047, 13572, 7330,  27258, 32354,  //
        15594, 20821, 22892, 24372, 22189, 12714, 13965, 31100, 32212, 27963,  //
        8526,  28490, 23739, 2273,  31414, 24926, 19170, 8915,  12582, 9583,   //
        12802, 7932,  27772, 7586,  17951, 5396,  31088, 14491, 22941, 2243,   //
        27257, 28783, 22263, 28355, 12771, 1436,  11226, 27257, 31872,
    }};
}

int nextRandom(RandomState& state, int n) {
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

RandomState& programRandomState() {
    static RandomState state = initialRandomState();
    return state;
}
