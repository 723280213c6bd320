// The rasterizer's stages on their own: the scanline polygon filler against
// the pixel-by-pixel reference, lines started where they enter the bounds
// against lines stepped whole, span arithmetic and the raster operations.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <tuple>

#include "platform/gdi/raster/coverage.h"
#include "platform/gdi/raster/figures.h"
#include "platform/gdi/raster/pixels.h"
#include "platform/gdi/raster/polygon.h"

namespace gdi::raster {
namespace {

bool sameCoverage(const Coverage& a, const Coverage& b) {
    for (int y = a.bounds().top; y < a.bounds().bottom; ++y) {
        const auto& ra = a.row(y);
        const auto& rb = b.row(y);
        if (ra.size() != rb.size()) return false;
        for (std::size_t i = 0; i < ra.size(); ++i) {
            if (ra[i].x0 != rb[i].x0 || ra[i].x1 != rb[i].x1) return false;
        }
    }
    return true;
}

TEST(PolygonFill, ScanlineMatchesReferenceOnSeededRandomPolygons) {
    std::mt19937 random(20240611);
    // Odd bounds that cut through the polygons, so clipping is covered too.
    RECT bounds{-3, 2, 45, 37};
    for (int round = 0; round < 300; ++round) {
        std::uniform_int_distribution<int> coordinate(-10, 50), vertices(3, 9), outlines(1, 3);
        std::vector<Outline> shape(outlines(random));
        for (Outline& outline : shape) {
            int n = vertices(random);
            // Every fourth polygon has fractional vertices, as wide lines make.
            for (int i = 0; i < n; ++i) {
                double fraction = round % 4 == 0 ? (random() % 100) / 100.0 : 0;
                outline.push_back({coordinate(random) + fraction, coordinate(random) + fraction});
            }
        }
        for (bool winding : {false, true}) {
            Coverage fast(bounds), slow(bounds);
            fillOutlines(shape, winding, fast);
            fillOutlinesReference(shape, winding, slow);
            ASSERT_TRUE(sameCoverage(fast, slow)) << "round " << round << " winding " << winding;
        }
    }
}

TEST(PolygonFill, RightAndBottomEdgesAreExclusive) {
    Coverage c(RECT{0, 0, 10, 10});
    fillOutlines({{{1, 1}, {4, 1}, {4, 3}, {1, 3}}}, false, c);
    EXPECT_EQ(c.row(0).size(), 0u);
    ASSERT_EQ(c.row(1).size(), 1u);
    EXPECT_EQ(c.row(1)[0].x0, 1);
    EXPECT_EQ(c.row(1)[0].x1, 4);
    EXPECT_EQ(c.row(2).size(), 1u);
    EXPECT_EQ(c.row(3).size(), 0u);
}

// The pixels of a one-pixel line within bounds, with their numbers along the
// line.
using LinePixels = std::vector<std::tuple<std::int64_t, int, int>>;
LinePixels linePixelsWithin(POINT a, POINT b, const RECT& bounds, const RECT& stepped,
                            std::int64_t& length) {
    LinePixels out;
    length = thinLinePixels(a, b, stepped, [&](std::int64_t i, int x, int y) {
        if (x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom) {
            out.emplace_back(i, x, y);
        }
    });
    return out;
}

TEST(ThinLine, StartedAtTheBoundsItHasThePixelsOfTheWholeLine) {
    std::mt19937 random(20240620);
    const RECT everywhere{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    std::uniform_int_distribution<int> far(-3000, 3000), near(-45, 45), side(0, 30);
    for (int round = 0; round < 3000; ++round) {
        RECT bounds{near(random), near(random), 0, 0};
        bounds.right = bounds.left + side(random), bounds.bottom = bounds.top + side(random);
        // Far ends, near ends and one of each: lines crossing the bounds,
        // ending in them, and missing them.
        auto end = [&](bool isFar) {
            return POINT{isFar ? far(random) : near(random), isFar ? far(random) : near(random)};
        };
        POINT a = end(round % 3 != 0), b = end(round % 3 != 1);
        std::int64_t clippedLength = 0, wholeLength = 0;
        LinePixels clipped = linePixelsWithin(a, b, bounds, bounds, clippedLength);
        LinePixels whole = linePixelsWithin(a, b, bounds, everywhere, wholeLength);
        ASSERT_EQ(clipped, whole) << "round " << round;
        ASSERT_EQ(clippedLength, wholeLength) << "round " << round;
    }
}

// A line k times as long in the same direction steps alike for as long as
// the shorter one: so a line a thousand million pixels long must show the
// pixels of its copy k = 5,000,000 times shorter.
TEST(ThinLine, AThousandMillionPixelsLongStartsLikeItsShortCopy) {
    const RECT bounds{0, 0, 40, 30};
    const RECT everywhere{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    constexpr LONG k = 5'000'000;
    for (POINT to : {POINT{300, 200}, POINT{-70, 110}, POINT{120, 7}}) {
        POINT from{3, 5};
        POINT far{from.x + to.x * k, from.y + to.y * k};
        POINT near{from.x + to.x, from.y + to.y};
        std::int64_t farLength = 0, nearLength = 0;
        LinePixels farPixels = linePixelsWithin(from, far, bounds, bounds, farLength);
        LinePixels nearPixels = linePixelsWithin(from, near, bounds, everywhere, nearLength);
        EXPECT_FALSE(nearPixels.empty());
        EXPECT_EQ(farPixels, nearPixels) << to.x << "," << to.y;
        EXPECT_EQ(farLength, nearLength * k);
    }
}

TEST(CoverageTest, SubtractAndIntersectSplitSpans) {
    Coverage a(RECT{0, 0, 20, 1}), b(RECT{0, 0, 20, 1});
    a.add(0, 2, 12);
    b.add(0, 5, 7);
    b.add(0, 10, 15);
    a.normalize();
    b.normalize();
    Coverage both = a;
    both.intersect(b);
    a.subtract(b);
    ASSERT_EQ(a.row(0).size(), 2u);
    EXPECT_EQ(a.row(0)[0].x0, 2);
    EXPECT_EQ(a.row(0)[0].x1, 5);
    EXPECT_EQ(a.row(0)[1].x0, 7);
    EXPECT_EQ(a.row(0)[1].x1, 10);
    ASSERT_EQ(both.row(0).size(), 2u);
    EXPECT_EQ(both.row(0)[1].x0, 10);
    EXPECT_EQ(both.row(0)[1].x1, 12);
}

TEST(Rop2, TruthTablesOfTheModesInUse) {
    const std::uint32_t pen = 0x00FF00, dst = 0x0F0F0F;
    struct Case {
        int mode;
        std::uint32_t expected;
    } cases[] = {
        {R2_COPYPEN, pen},       {R2_NOT, ~dst & 0xFFFFFF},
        {R2_XORPEN, pen ^ dst},  {R2_NOTXORPEN, ~(pen ^ dst) & 0xFFFFFF},
        {R2_BLACK, 0},           {R2_WHITE, 0xFFFFFF},
        {R2_NOP, dst},           {R2_MERGEPEN, pen | dst},
        {R2_MASKPEN, pen & dst},
    };
    for (const Case& c : cases) EXPECT_EQ(applyRop2(c.mode, pen, dst), c.expected) << c.mode;
}

}  // namespace
}  // namespace gdi::raster
