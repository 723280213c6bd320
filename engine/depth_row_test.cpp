#include "engine/depth_row.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/generation_parameters.h"
#include "engine/stereogram_fixtures.h"

namespace {

std::vector<int> partnersOf(const std::vector<int>& depth, int viewingMethod, int stereoBase) {
    const int width = static_cast<int>(depth.size());
    PartnerRow row(width, width);
    row.depth = depth;
    findPartners(row, viewingMethod, stereoBase);
    return partnersOfRuns(row.runs, width);
}

// Partners x - distance from the first column whose partner is not column 0.
std::vector<int> repeatingEvery(int distance, int width) {
    std::vector<int> partner(width, 0);
    for (int x = distance + 1; x < width; ++x) partner[x] = x - distance;
    return partner;
}

TEST(DepthRow, SpreadsEachSourcePixelOverItsShareOfColumns) {
    // Levels 1, 10, 15 over 7 columns: shares 0..1, 2..3, 4..6.
    const DibPtr depth = depthFromArt({"1AF"});
    PartnerRow row(7, 3);
    spreadDepthRow(row, dibBits(*depth), 2);
    EXPECT_EQ(row.depth, (std::vector<int>{2, 2, 20, 20, 30, 30, 30}));
}

TEST(DepthRow, RepeatDistanceFollowsBaseLevelAndMethod) {
    struct Case {
        int viewingMethod, stereoBase, shift, distance;
    };
    const Case cases[] = {
        {kViewParallel, 100, 0, 100}, {kViewCross, 100, 0, 100},   // background
        {kViewParallel, 101, 0, 100}, {kViewCross, 101, 0, 100},   // h = 50 as for 100
        {kViewParallel, 100, 15, 85}, {kViewCross, 100, 15, 115},  // level 15, shallow
        {kViewParallel, 100, 45, 55}, {kViewCross, 100, 45, 145},  // level 15, deep
    };
    for (const Case& c : cases) {
        EXPECT_EQ(partnersOf(std::vector<int>(400, c.shift), c.viewingMethod, c.stereoBase),
                  repeatingEvery(c.distance, 400))
            << "method " << c.viewingMethod << " base " << c.stereoBase << " shift " << c.shift;
    }
}

// A near block (shift 8, columns 15..24) on the background, base 20. The
// columns the block and the background both claim go to the block; behind
// its right edge the background leaves columns without partner.
const std::vector<int> kBlockDepth = [] {
    std::vector<int> depth(40, 0);
    std::fill(depth.begin() + 15, depth.begin() + 25, 8);
    return depth;
}();

TEST(DepthRow, ParallelNearerSurfaceKeepsContestedColumns) {
    // The background would give 21..24 the partners 1..4; the block takes
    // them over. Left of 20 the background's sources lie before column 0.
    std::vector<int> expected(40, 0);
    for (int t = 21; t <= 30; ++t) expected[t] = t - 12;
    expected[39] = 19;
    EXPECT_EQ(partnersOf(kBlockDepth, kViewParallel, 20), expected);
}

TEST(DepthRow, CrossLinkIsKeptAtItsSourceAndANearerOneReplacesIt) {
    // The background links sources 0..4 to 20..24; the block then takes
    // sources 1..4 for 29..32, so 21..24 lose their partners.
    std::vector<int> expected(40, 0);
    for (int t = 29; t <= 38; ++t) expected[t] = t - 28;
    expected[39] = 19;
    EXPECT_EQ(partnersOf(kBlockDepth, kViewCross, 20), expected);
}

TEST(DepthRow, ShiftsBeyondTheEdgesLinkNothingOutsideTheRow) {
    // A stereo base wider than the row, or negative, puts every target or
    // source outside it.
    for (int base : {500, -500}) {
        for (int method : {kViewParallel, kViewCross}) {
            EXPECT_EQ(partnersOf(std::vector<int>(30, 45), method, base), std::vector<int>(30, 0))
                << "base " << base << " method " << method;
        }
    }
}

// The rule column by column, as the run-by-run search must give it: each
// column claims its target for its source, a nearer claim winning, in
// parallel viewing stored at the target, in cross viewing at the source.
std::vector<int> referencePartners(const std::vector<int>& depth, int viewingMethod,
                                   int stereoBase) {
    const int w = static_cast<int>(depth.size()), h = stereoBase / 2;
    const bool cross = viewingMethod == kViewCross;
    std::vector<int> partner(w, 0), targetDepth(w, -1), sourceDepth(w, -1), link(w, 0);
    for (int x = 0; x < w; ++x) {
        const int d = depth[x];
        const int t = cross ? x + (d - d / 2) + h : x - (d - d / 2) + h;
        const int f = cross ? x - d / 2 - h : x + d / 2 - h;
        if (t < 0 || t >= w) continue;
        if (f < 0) {
            if (!cross) partner[t] = 0;
            targetDepth[t] = d;
        } else if (f < w && sourceDepth[f] < d && targetDepth[t] < d) {
            (cross ? link[f] : partner[t]) = cross ? t : f;
            sourceDepth[f] = d;
            targetDepth[t] = d;
        }
    }
    for (int c = 0; cross && c < w; ++c)
        if (link[c] > 0) partner[link[c]] = c;
    return partner;
}

// The runs of a row's partners, column by column: a column without a
// partner after another extends its run, and so does a partner that
// follows on from the one before.
std::vector<PartnerRun> referenceRuns(const std::vector<int>& partner) {
    std::vector<PartnerRun> runs;
    for (int x = 0; x < static_cast<int>(partner.size()); ++x) {
        const bool bothUnlinked = x > 0 && partner[x] == 0 && partner[x - 1] == 0;
        const bool followsOn =
            x > 0 && partner[x] != 0 && partner[x - 1] != 0 && partner[x] == partner[x - 1] + 1;
        if (bothUnlinked || followsOn) {
            ++runs.back().n;
        } else {
            runs.push_back(PartnerRun{x, 1, partner[x]});
        }
    }
    return runs;
}

TEST(DepthRow, RunByRunSearchGivesTheColumnByColumnPartners) {
    // Seeded rows of runs 1 to 40 columns long at random levels, some rows
    // narrower than the base or than a few words of columns, every depth
    // multiplier a parameter set can give (negative ones included). The
    // runs found with the partners are those of the partners.
    std::uint32_t seed = 2024;
    const auto next = [&](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    for (int trial = 0; trial < 600; ++trial) {
        const int width = 1 + next(trial % 3 ? 700 : 20), m = next(19) - 8, base = next(260) - 10;
        std::vector<int> depth;
        while (static_cast<int>(depth.size()) < width)
            depth.insert(depth.end(), 1 + next(40), m * next(16));
        depth.resize(width);
        for (int method : {kViewParallel, kViewCross}) {
            PartnerRow row(width, width);
            row.depth = depth;
            findPartners(row, method, base);
            const std::vector<int> expected = referencePartners(depth, method, base);
            ASSERT_EQ(partnersOfRuns(row.runs, width), expected)
                << "trial " << trial << " method " << method;
            ASSERT_EQ(std::vector<PartnerRun>(row.runs.begin(), row.runs.end()),
                      referenceRuns(expected))
                << "trial " << trial << " method " << method;
        }
    }
}

// Source rows of runs 1 to 9 pixels long, or in every other row up to 60
// (longer than the bytes passed at a time), starting at either nibble of a
// byte, spread over fewer and more columns than pixels: each column shows
// the pixel whose share holds it, and the partners found from the source
// row are those of that spread.
TEST(DepthRow, SpreadingRunsOfPixelsGivesEveryColumnItsPixel) {
    std::uint32_t seed = 77;
    const auto next = [&](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    for (int trial = 0; trial < 400; ++trial) {
        const int ws = 1 + next(trial % 2 ? 90 : 250), width = 1 + next(300), m = 1 + next(3);
        std::vector<int> values;
        while (static_cast<int>(values.size()) < ws)
            values.insert(values.end(), 1 + next(trial % 2 ? 9 : 60), next(16));
        const DibPtr source = allocDib4(static_cast<std::int16_t>(ws), 1);
        std::vector<int> expected(width);
        for (int p = 0; p < ws; ++p) {
            setPixel(dibBits(*source), 4, p, values[p]);
            for (int x = p * width / ws; x < (p + 1) * width / ws; ++x)
                expected[x] = m * (15 - values[p]);
        }
        PartnerRow row(width, ws);
        spreadDepthRow(row, dibBits(*source), m);
        ASSERT_EQ(row.depth, expected) << "trial " << trial;
        const DepthSource depthSource{source.get(), ws, 1, m, kViewParallel, 2 * next(60)};
        ASSERT_EQ(columnPartners(depthSource, 0, width),
                  partnersOf(expected, kViewParallel, depthSource.stereoBase))
            << "trial " << trial;
    }
}

TEST(DepthRow, EveryOutputRowFindsTheSourceRowThatMadeIt) {
    struct Case {
        int h, hs;
    };
    for (const Case& c : {Case{480, 480}, Case{1200, 480}, Case{100, 300}, Case{7, 3}}) {
        for (int y = 0; y < c.h; ++y) {
            const int s = sourceRowOf(y, c.h, c.hs);
            ASSERT_LE(firstOutputRow(s, c.h, c.hs), y) << c.h << "/" << c.hs << " row " << y;
            ASSERT_LT(y, firstOutputRow(s + 1, c.h, c.hs)) << c.h << "/" << c.hs << " row " << y;
        }
    }
}

TEST(DepthRow, PartnersAreRebuiltOnlyWhenTheSourceRowChanges) {
    // Four output rows from six source rows: rows 0 and 3 give none. Row 2
    // repeats row 1 and keeps its partners; row 4 repeats row 3 but not row
    // 1, the one built last, so it must be built.
    const DibPtr depth = depthFromArt({
        "00F00000",  // row 5
        "0000F000",  // row 4
        "0000F000",  // row 3
        "00F00000",  // row 2
        "00F00000",  // row 1
        "0000F000",  // row 0
    });
    const DepthSource source{depth.get(), 8, 6, 1, kViewParallel, 20};
    const int w = 40, h = 4;
    PartnerRow row(w, source.ws);
    int builds = 0;
    forEachOutputRow(
        row, source, h, GenerationProgress{}, [&] { ++builds; },
        [&](int y) {
            EXPECT_EQ(partnersOfRuns(row.runs, w),
                      columnPartners(source, sourceRowOf(y, h, source.hs), w))
                << "output row " << y;
        });
    EXPECT_EQ(builds, 3) << "rows 1, 4 and 5 are built, row 2 is not";
}

TEST(DepthRow, DepthBitmapMustHoldEveryRowAsked) {
    const DibPtr depth = allocDib4(64, 10);
    EXPECT_TRUE(depthBitmapCovers(*depth, 64, 10));
    EXPECT_FALSE(depthBitmapCovers(*depth, 64, 1000));
    EXPECT_FALSE(depthBitmapCovers(*depth, 3000, 10));
    EXPECT_FALSE(depthBitmapCovers(*depth, 0, 10));
    EXPECT_FALSE(depthBitmapCovers(*depth, 64, 0));
}

}  // namespace
