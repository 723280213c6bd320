// The palette animation's rules apart from the window: speed to interval and
// steps, the period of a tick, the tables a run of ticks shows and how many
// ticks make a full turn. Expected tables are worked out here from the rule
// (after k steps entry i shows table entry (i + k) mod n), not by stepping.
#include "engine/palette_rotation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Entries that can all be told apart, and apart from their index.
std::vector<PALETTEENTRY> numberedTable(int entries) {
    std::vector<PALETTEENTRY> table;
    for (int k = 0; k < entries; ++k) table.push_back({BYTE(k), BYTE(255 - k), BYTE(k * 37), 0});
    return table;
}

bool sameColours(const PALETTEENTRY& a, const PALETTEENTRY& b) {
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

// The table shown once `steps` steps have been taken from phase 0 (steps >
// 0): the last step used phase steps - 1.
std::vector<PALETTEENTRY> shownAfter(const std::vector<PALETTEENTRY>& table, int n, int steps) {
    std::vector<PALETTEENTRY> shown = table;
    for (int i = 0; i < n; ++i) shown[i] = table[(i + steps - 1) % n];
    return shown;
}

void expectTables(const std::vector<std::vector<PALETTEENTRY>>& got,
                  const std::vector<std::vector<PALETTEENTRY>>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t t = 0; t < got.size(); ++t) {
        ASSERT_EQ(got[t].size(), want[t].size()) << "tick " << t;
        for (std::size_t i = 0; i < got[t].size(); ++i)
            EXPECT_TRUE(sameColours(got[t][i], want[t][i])) << "tick " << t << " entry " << i;
    }
}

struct SpeedCase {
    int speed;
    int interval;
    int extraSteps;
    int periodMs;  // whole 55 ms clock ticks, at least one
};

TEST(PaletteRotation, SpeedGivesIntervalStepsAndPeriod) {
    const SpeedCase cases[] = {
        {0, 0, 100, 55},   {50, 0, 50, 55},    {99, 0, 1, 55},
        {100, 0, 0, 55},   {150, 50, 0, 55},   {155, 55, 0, 55},
        {156, 56, 0, 110}, {210, 110, 0, 110}, {300, 200, 0, 220},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.speed);
        EXPECT_EQ(rotationIntervalFor(c.speed), c.interval);
        EXPECT_EQ(extraStepsFor(c.speed), c.extraSteps);
        EXPECT_EQ(tickPeriodMs(c.speed), c.periodMs);
    }
}

struct TicksCase {
    int speed;
    int colorCount;
    int tableEntries;
    int fullTurn;
    const char* why;
};

TEST(PaletteRotation, TicksShowTheLastStepOfEachAndAFullTurnComesBack) {
    const TicksCase cases[] = {
        {100, 16, 16, 16, "one step a tick: n ticks"},
        {99, 16, 16, 8, "two steps a tick over 16 entries: 8 ticks"},
        {98, 16, 16, 16, "three steps a tick, prime to 16: 16 ticks"},
        {0, 12, 12, 12, "101 steps a tick, prime to 12"},
        {97, 12, 12, 3, "four steps a tick over 12 entries: 3 ticks"},
        {100, 5, 16, 5, "colorCount below the table: entries 5 to 15 stay"},
        {100, 40, 16, 16, "colorCount above the table: only the table rotates"},
        {200, 256, 256, 256, "the most a step handles"},
    };
    for (const TicksCase& c : cases) {
        SCOPED_TRACE(c.why);
        const std::vector<PALETTEENTRY> table = numberedTable(c.tableEntries);
        const PaletteAnimation animation{c.speed, c.colorCount, 0};
        EXPECT_EQ(fullTurnTicks(animation, table.size()), c.fullTurn);
        const int n = std::min(c.colorCount, c.tableEntries);
        const int steps = 1 + extraStepsFor(c.speed);
        std::vector<std::vector<PALETTEENTRY>> want;
        for (int tick = 1; tick <= c.fullTurn + 1; ++tick)
            want.push_back(shownAfter(table, n, tick * steps));
        expectTables(animationTicks(table, animation, c.fullTurn + 1), want);
        // The tick after a full turn shows what the first showed.
        expectTables({want.back()}, {want.front()});
    }
}

// The counter goes on from where the animation stood; one that has run past
// the entries (a table with fewer colours than before) starts again at 0.
TEST(PaletteRotation, TicksStartFromThePhaseGiven) {
    const std::vector<PALETTEENTRY> table = numberedTable(16);
    expectTables(animationTicks(table, {100, 16, 5}, 2),
                 {shownAfter(table, 16, 6), shownAfter(table, 16, 7)});
    expectTables(animationTicks(table, {100, 16, 16}, 2),
                 {shownAfter(table, 16, 17), shownAfter(table, 16, 18)});
    expectTables(animationTicks(table, {100, 16, 40}, 1), {shownAfter(table, 16, 1)});
}

TEST(PaletteRotation, NothingRotatesWithoutColours) {
    const PaletteAnimation none{100, 0, 0};
    EXPECT_TRUE(animationTicks(numberedTable(16), none, 3).empty());
    EXPECT_TRUE(animationTicks({}, {100, 16, 0}, 3).empty());
    EXPECT_EQ(fullTurnTicks(none, 16), 1);
}

}  // namespace
