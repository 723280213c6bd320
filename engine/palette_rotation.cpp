/*
 * Derives timer settings and whole colour tables from an animation's speed, colour count and
 * phase. animationTicks limits the rotated count once, then carries one phase counter through
 * rotationStep across all steps and ticks. fullTurnTicks uses the same count and the same
 * stepsPerTick, so its answer matches the tables animationTicks gives.
 */
#include "engine/palette_rotation.h"

#include <algorithm>
#include <numeric>

#include "platform/kernel.h"

namespace {

constexpr int kFastestFixedSpeed = 100;

int stepsPerTick(int speed) {
    return 1 + extraStepsFor(speed);
}

}  // namespace

std::int16_t rotationIntervalFor(int speed) {
    return static_cast<std::int16_t>(speed < kFastestFixedSpeed ? 0 : speed - kFastestFixedSpeed);
}

std::int16_t extraStepsFor(int speed) {
    return static_cast<std::int16_t>(speed < kFastestFixedSpeed ? kFastestFixedSpeed - speed : 0);
}

int rotatedEntryCount(int colorCount, std::size_t tableEntries) {
    const std::size_t limit = std::min<std::size_t>(tableEntries, kMaxRotatedEntries);
    // A negative colorCount passes through unchanged; callers catch it with n <= 0.
    return std::min(colorCount, static_cast<int>(limit));
}

std::vector<PALETTEENTRY> rotationStep(const std::vector<PALETTEENTRY>& table, int n,
                                       std::int16_t& phase) {
    // A phase past the end restarts instead of wrapping: with n = 16, phase 40 becomes 0, not 8.
    if (phase > n - 1) phase = 0;
    std::vector<PALETTEENTRY> rotated(n);
    for (int i = 0; i < n; ++i) rotated[i] = table[(phase + i) % n];
    // May leave phase equal to n; the next call resets it.
    phase = static_cast<std::int16_t>(phase + 1);
    return rotated;
}

std::vector<std::vector<PALETTEENTRY>> animationTicks(const std::vector<PALETTEENTRY>& table,
                                                      const PaletteAnimation& animation,
                                                      int ticks) {
    const int n = rotatedEntryCount(animation.colorCount, table.size());
    if (n <= 0) return {};
    std::int16_t phase = animation.phase;
    std::vector<std::vector<PALETTEENTRY>> shown;
    for (int tick = 0; tick < ticks; ++tick) {
        std::vector<PALETTEENTRY> colours = table;
        for (int step = 0; step < stepsPerTick(animation.speed); ++step) {
            // Each step reads the original table, not the previous result, because phase already
            // holds the whole offset.
            const std::vector<PALETTEENTRY> rotated = rotationStep(table, n, phase);
            std::copy(rotated.begin(), rotated.end(), colours.begin());
        }
        shown.push_back(std::move(colours));
    }
    return shown;
}

int fullTurnTicks(const PaletteAnimation& animation, std::size_t tableEntries) {
    const int n = rotatedEntryCount(animation.colorCount, tableEntries);
    if (n <= 0) return 1;
    // At speed 97 a tick takes 4 steps, so 12 entries return after 12 / gcd(12, 4) = 3 ticks.
    return n / std::gcd(n, stepsPerTick(animation.speed));
}

int tickPeriodMs(int speed) {
    return static_cast<int>(timerPeriod(static_cast<UINT>(rotationIntervalFor(speed))));
}
