// Wide pens whose style words carry end caps and joins, as vector editors
// write them: which pixels their ends and corners cover.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/tests/test_bitmap.h"
#include "platform/gdi/tests/test_metafile.h"

using gdi_testing::picture;
using gdi_testing::TestBitmap;
using gdi_testing::Words;

namespace {

bool painted(const TestBitmap& b, int x, int y) {
    return b.at(x, y) == 0;
}

// The pixel columns of a row that are painted, as a string of '#' and '.'.
std::string rowArt(const TestBitmap& b, int y, int x0, int x1) {
    std::string out;
    for (int x = x0; x < x1; ++x) out += painted(b, x, y) ? '#' : '.';
    return out;
}

// Draws points with a black pen of style and width, closed as a polygon
// with no brush, or open as a polyline.
void stroke(const TestBitmap& b, int style, int width, const std::vector<POINT>& points,
            bool closed = false) {
    HGDIOBJ pen = CreatePen(style, width, 0);
    ASSERT_NE(pen, nullptr) << std::hex << style;
    HGDIOBJ oldPen = SelectObject(b.dc(), pen);
    HGDIOBJ oldBrush = SelectObject(b.dc(), GetStockObject(NULL_BRUSH));
    int count = static_cast<int>(points.size());
    closed ? Polygon(b.dc(), points.data(), count) : Polyline(b.dc(), points.data(), count);
    SelectObject(b.dc(), oldPen);
    SelectObject(b.dc(), oldBrush);
    DeleteObject(pen);
}

// A metafile as another program writes it: a black pen of the style word,
// 8 pixels wide, strokes the open corner (8,8) (28,8) (28,28), right and
// then down.
TEST(WidePens, MetafilePensEndAndTurnAsTheirStyleWordsSay) {
    const std::uint16_t styles[] = {
        0x0000,  // round ends, round join
        0x0200,  // flat ends, round join
        0x2200,  // flat ends, miter join
        0x1100,  // square ends, bevel join
    };
    struct Probe {
        int x, y;
        const char* painted;  // for each style above: 'x' painted, '.' not
        const char* why;
    } probes[] = {
        {8, 8, "xxxx", "the first point"},
        {7, 8, "x..x", "flat ends start at the first point"},
        {4, 8, "x..x", "round and square ends reach half the width back"},
        {4, 4, "...x", "the corner of a square end, which a round end misses"},
        {28, 27, "xxxx", "the row before the last point"},
        {28, 28, "x..x", "flat ends leave the last point out, as thin lines do"},
        {28, 31, "x..x", "half the width past where a flat end stops"},
        {31, 31, "...x", "the corner of a square end"},
        {28, 32, "x...", "a square end goes no farther than half the width"},
        {29, 6, "xxxx", "inside every join at the corner"},
        {30, 6, "xxx.", "round and miter joins fill it, a bevel cuts it off"},
        {31, 4, "..x.", "the point of the miter, which the round join misses"},
        {32, 8, "xx..", "a round join bulges past the band, the others do not"},
    };
    for (std::size_t i = 0; i < std::size(styles); ++i) {
        Words m;
        m.record(0x02FA, {styles[i], 8, 0, 0, 0});   // CreatePenIndirect, black
        m.record(0x012D, {0});                       // SelectObject
        m.record(0x0325, {3, 8, 8, 28, 8, 28, 28});  // Polyline
        HMETAFILE mf = m.eof().make();
        TestBitmap b(40, 40);
        EXPECT_TRUE(PlayMetaFile(b.dc(), mf)) << std::hex << styles[i];
        DeleteMetaFile(mf);
        for (const Probe& p : probes) {
            EXPECT_EQ(painted(b, p.x, p.y), p.painted[i] == 'x')
                << "style " << std::hex << styles[i] << std::dec << " at " << p.x << "," << p.y
                << ": " << p.why;
        }
    }
}

// A miter's length is 1 / sin(angle / 2) widths for the angle between the
// lines: 2 at 60 degrees, 3.7 at 31 degrees, 9.0 at 12.7 degrees, and over
// the limit of 10 at 9.5 degrees, where it is 12.
TEST(WidePens, MiterLongerThanTheLimitIsCutToABevel) {
    const std::vector<POINT> sixty{{4, 5}, {30, 20}, {4, 35}};
    TestBitmap round(120, 40), bevel(120, 40), miter(120, 40);
    stroke(round, PS_JOIN_ROUND, 8, sixty);
    stroke(bevel, PS_JOIN_BEVEL, 8, sixty);
    stroke(miter, PS_JOIN_MITER, 8, sixty);
    // Along the bisector, the miter reaches twice half the width past the
    // corner at (30, 20), the round join half the width, the bevel less.
    EXPECT_EQ(rowArt(round, 20, 32, 38), "###...");
    EXPECT_EQ(rowArt(bevel, 20, 32, 38), "......");
    EXPECT_EQ(rowArt(miter, 20, 32, 38), "######");

    // The corners below are at (40, 20). At 31 degrees the point lies 15
    // pixels past it, farther than a pen's width from any point of the line;
    // at 12.7 degrees 36 pixels.
    TestBitmap narrow(120, 40), nine(120, 40);
    stroke(narrow, PS_JOIN_MITER, 8, {{4, 10}, {40, 20}, {4, 30}});
    EXPECT_TRUE(painted(narrow, 54, 20));
    EXPECT_FALSE(painted(narrow, 56, 20));
    stroke(nine, PS_JOIN_MITER, 8, {{4, 16}, {40, 20}, {4, 24}});
    EXPECT_TRUE(painted(nine, 75, 20));
    EXPECT_FALSE(painted(nine, 78, 20));

    TestBitmap overBevel(120, 40), overMiter(120, 40);
    const std::vector<POINT> over{{4, 17}, {40, 20}, {4, 23}};
    stroke(overBevel, PS_JOIN_BEVEL, 8, over);
    stroke(overMiter, PS_JOIN_MITER, 8, over);
    EXPECT_EQ(overMiter.art(), overBevel.art());
    EXPECT_EQ(rowArt(overMiter, 20, 38, 120), "###" + std::string(79, '.'));
}

// A closed figure is joined where it closes too, and its pen has no ends.
TEST(WidePens, ClosedFiguresJoinAtEveryCornerAndHaveNoEnds) {
    const std::vector<POINT> square{{8, 8}, {28, 8}, {28, 28}, {8, 28}};
    TestBitmap round(40, 40), miter(40, 40), miterSquareEnds(40, 40);
    stroke(round, PS_ENDCAP_FLAT | PS_JOIN_ROUND, 8, square, true);
    stroke(miter, PS_ENDCAP_FLAT | PS_JOIN_MITER, 8, square, true);
    stroke(miterSquareEnds, PS_ENDCAP_SQUARE | PS_JOIN_MITER, 8, square, true);
    for (POINT corner : {POINT{4, 4}, POINT{31, 4}, POINT{31, 31}, POINT{4, 31}}) {
        EXPECT_TRUE(painted(miter, corner.x, corner.y)) << corner.x << "," << corner.y;
        EXPECT_FALSE(painted(round, corner.x, corner.y)) << corner.x << "," << corner.y;
    }
    EXPECT_EQ(miterSquareEnds.art(), miter.art());
}

// A line that stays on its point shows the end alone, as if seen along a
// line across the page: the 6-pixel dot, the 6 x 6 square, or nothing.
TEST(WidePens, ALineOfOnePointIsItsEndAlone) {
    struct Case {
        int style;
        std::string art;
    } cases[] = {
        {PS_ENDCAP_ROUND,
         picture({"..........", "..........", ".....#....", "...#####..", "...#####..",
                  "..#######.", "...#####..", "...#####..", ".....#....", ".........."})},
        {PS_ENDCAP_SQUARE,
         picture({"..........", "..........", "..######..", "..######..", "..######..",
                  "..######..", "..######..", "..######..", "..........", ".........."})},
        {PS_ENDCAP_FLAT, TestBitmap(10, 10).art()},
    };
    for (const Case& c : cases) {
        TestBitmap b(10, 10);
        stroke(b, c.style, 6, {{5, 5}, {5, 5}});
        EXPECT_EQ(b.art(), c.art) << std::hex << c.style;
    }
}

TEST(Pens, StyleWordsWithBitsNoPenHasMakeNoPen) {
    struct Case {
        UINT style;
        bool makesPen;
        const char* why;
    } cases[] = {
        {0x0000, true, "solid, round ends and join"},
        {0x0006, true, "inside frame"},
        {0x2200, true, "flat ends and miter join"},
        {0x1105, true, "a null pen may carry them too"},
        {0x0007, false, "PS_USERSTYLE needs the dashes ExtCreatePen is given"},
        {0x0008, false, "PS_ALTERNATE is for ExtCreatePen only"},
        {0x0300, false, "no end cap has the value 3"},
        {0x3000, false, "no join has the value 3"},
        {0x0010, false, "a bit between the line style and the end cap"},
        {0x10000, false, "PS_GEOMETRIC: ExtCreatePen's pen type"},
    };
    for (const Case& c : cases) {
        LOGPEN log{c.style, {4, 0}, 0};
        HGDIOBJ pen = CreatePenIndirect(&log);
        EXPECT_EQ(pen != nullptr, c.makesPen) << c.why;
        if (pen) DeleteObject(pen);
    }
}

// The cap and join bits leave the line style as it is: a null pen still
// draws nothing, a dotted one still dots.
TEST(Pens, CapAndJoinBitsLeaveTheLineStyle) {
    TestBitmap nothing(20, 20);
    stroke(nothing, PS_NULL | PS_ENDCAP_FLAT | PS_JOIN_MITER, 8, {{2, 2}, {16, 2}, {16, 16}});
    EXPECT_EQ(nothing.art(), TestBitmap(20, 20).art());

    TestBitmap dots(8, 1);
    SetBkMode(dots.dc(), TRANSPARENT);
    stroke(dots, PS_DOT | PS_ENDCAP_SQUARE | PS_JOIN_BEVEL, 1, {{0, 0}, {8, 0}});
    EXPECT_EQ(dots.art(), "#.#.#.#.\n");
}

}  // namespace
