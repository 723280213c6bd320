// The rules of the stereogram's palette animation, apart from any window:
// how a speed becomes a timer interval and steps per tick, what one rotation
// step does to a colour table, and the tables a run of ticks shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi.h"

// One rotation step handles at most this many palette entries.
constexpr int kMaxRotatedEntries = 256;

// The speed rule, for a speed of 0..300 (smaller is faster): below 100 the
// timer runs as fast as it can (interval 0) and each tick takes 100 - speed
// extra steps; from 100 on each tick takes one step and the interval is
// speed - 100 milliseconds.
std::int16_t rotationIntervalFor(int speed);
std::int16_t extraStepsFor(int speed);

// How many entries a step rotates: colorCount comes from the last palette
// made, possibly for another picture, so never more than the table holds,
// and never more than 256.
int rotatedEntryCount(int colorCount, std::size_t tableEntries);

// One rotation step over the first n entries of table (0 < n <=
// table.size()): entry i of the result is entry (phase + i) mod n, a phase
// past the last entry starting again at 0; phase then advances by one.
std::vector<PALETTEENTRY> rotationStep(const std::vector<PALETTEENTRY>& table, int n,
                                       std::int16_t& phase);

// An animation as the program runs it: its speed, its colorCount and the
// rotation counter the next step starts from.
struct PaletteAnimation {
    int speed = 100;
    int colorCount = 0;
    std::int16_t phase = 0;
};

// The whole colour table shown after each of `ticks` timer ticks: a tick
// takes 1 + extra steps and shows the last one; entries past the rotated
// ones keep their colours. Empty when nothing rotates.
std::vector<std::vector<PALETTEENTRY>> animationTicks(const std::vector<PALETTEENTRY>& table,
                                                      const PaletteAnimation& animation, int ticks);

// The ticks after which the colours are where they started again (one full
// turn of the palette), at least 1.
int fullTurnTicks(const PaletteAnimation& animation, std::size_t tableEntries);

// Milliseconds from one tick to the next at this speed.
int tickPeriodMs(int speed);
