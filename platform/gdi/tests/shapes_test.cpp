// Drawing calls on small bitmaps, compared as ASCII art: '.' white, '#'
// black, 'o' grey (the brush of most cases).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/tests/test_bitmap.h"

using gdi_testing::picture;
using gdi_testing::TestBitmap;

namespace {

const COLORREF kGrey = RGB(128, 128, 128);
const std::map<COLORREF, char> kLegend{{kGrey, 'o'}, {RGB(255, 0, 0), 'r'}};

// Selects a black pen of the given width and a grey brush for the scope.
class Tools {
  public:
    Tools(HDC dc, int penWidth, int penStyle = PS_SOLID)
        : dc_(dc),
          pen_(CreatePen(penStyle, penWidth, 0)),
          brush_(CreateSolidBrush(kGrey)),
          oldPen_(SelectObject(dc, pen_)),
          oldBrush_(SelectObject(dc, brush_)) {}
    ~Tools() {
        SelectObject(dc_, oldPen_);
        SelectObject(dc_, oldBrush_);
        DeleteObject(pen_);
        DeleteObject(brush_);
    }

  private:
    HDC dc_;
    HGDIOBJ pen_, brush_, oldPen_, oldBrush_;
};

TEST(Rectangle, PenInsideAndRightBottomExclusive) {
    TestBitmap b(7, 5);
    Tools tools(b.dc(), 1);
    Rectangle(b.dc(), 1, 1, 6, 4);
    EXPECT_EQ(b.art(kLegend), picture({
                                  ".......",
                                  ".#####.",
                                  ".#ooo#.",
                                  ".#####.",
                                  ".......",
                              }));
}

TEST(Rectangle, MirroredCornersGiveTheSameFigure) {
    TestBitmap a(7, 5), b(7, 5);
    Tools ta(a.dc(), 1), tb(b.dc(), 1);
    Rectangle(a.dc(), 1, 1, 6, 4);
    Rectangle(b.dc(), 6, 4, 1, 1);
    EXPECT_EQ(a.art(), b.art());
}

TEST(Rectangle, WidePenStaysInsideTheBox) {
    TestBitmap b(9, 8);
    Tools tools(b.dc(), 2);
    Rectangle(b.dc(), 1, 1, 8, 7);
    EXPECT_EQ(b.art(kLegend), picture({
                                  ".........",
                                  ".#######.",
                                  ".#######.",
                                  ".##ooo##.",
                                  ".##ooo##.",
                                  ".#######.",
                                  ".#######.",
                                  ".........",
                              }));
}

// The clip cuts through the figure's inside: the pixels along the cut are
// inside, not outline, as they would be without the clip.
TEST(Rectangle, ClipDrawsNoOutlineAlongTheCut) {
    TestBitmap b(8, 5);
    Tools tools(b.dc(), 1);
    IntersectClipRect(b.dc(), 3, 2, 8, 5);
    Rectangle(b.dc(), 1, 0, 7, 5);
    EXPECT_EQ(b.art(kLegend), picture({
                                  "........",
                                  "........",
                                  "...ooo#.",
                                  "...ooo#.",
                                  "...####.",
                              }));
}

// An ellipse of odd width and even height: no symmetry comes for free.
TEST(Ellipse, OddSizeIsSymmetricAndInsideItsBox) {
    TestBitmap b(11, 8);
    Tools tools(b.dc(), 1);
    Ellipse(b.dc(), 1, 1, 10, 7);
    EXPECT_EQ(b.art(kLegend), picture({
                                  "...........",
                                  "...#####...",
                                  "..#ooooo#..",
                                  ".#ooooooo#.",
                                  ".#ooooooo#.",
                                  "..#ooooo#..",
                                  "...#####...",
                                  "...........",
                              }));
    TestBitmap mirrored(11, 8);
    Tools more(mirrored.dc(), 1);
    Ellipse(mirrored.dc(), 10, 7, 1, 1);
    EXPECT_EQ(mirrored.art(), b.art());
}

TEST(Ellipse, NullBrushDrawsAClosedOutlineOnly) {
    TestBitmap b(9, 9);
    HGDIOBJ old = SelectObject(b.dc(), GetStockObject(NULL_BRUSH));
    Ellipse(b.dc(), 0, 0, 9, 9);
    SelectObject(b.dc(), old);
    // Every row and column of the figure has exactly two black runs' ends:
    // the outline is closed, with white inside.
    EXPECT_EQ(b.at(4, 4), RGB(255, 255, 255));
    for (int y = 1; y < 8; ++y) {
        int runs = 0;
        for (int x = 0; x < 9; ++x) runs += b.at(x, y) == 0 && (x == 0 || b.at(x - 1, y) != 0);
        EXPECT_EQ(runs, 2) << "row " << y;
    }
}

TEST(Lines, LastPointLeftOutAndWidePenHasRoundEnds) {
    TestBitmap thin(6, 3);
    MoveTo(thin.dc(), 1, 1);
    LineTo(thin.dc(), 5, 1);
    EXPECT_EQ(thin.art(), picture({"......", ".####.", "......"}));

    TestBitmap wide(11, 7);
    Tools tools(wide.dc(), 5);
    MoveTo(wide.dc(), 3, 3);
    LineTo(wide.dc(), 7, 3);
    EXPECT_EQ(wide.art(), picture({
                              "...........",
                              "..#######..",
                              ".#########.",
                              ".#########.",
                              ".#########.",
                              "..#######..",
                              "...........",
                          }));
}

TEST(RasterOperations, NotTwiceRestoresThePicture) {
    TestBitmap b(12, 10);
    HGDIOBJ red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(b.dc(), red);
    Ellipse(b.dc(), 2, 1, 11, 9);
    std::string before = b.art(kLegend);
    SetROP2(b.dc(), R2_NOT);
    SelectObject(b.dc(), GetStockObject(NULL_BRUSH));
    // Overlapping figures and a self-crossing polyline: each pixel must be
    // inverted once per call.
    POINT zigzag[] = {{0, 0}, {11, 9}, {11, 0}, {0, 9}};
    for (int pass = 0; pass < 2; ++pass) {
        Rectangle(b.dc(), 1, 1, 8, 8);
        Polyline(b.dc(), zigzag, 4);
        MoveTo(b.dc(), 0, 5);
        LineTo(b.dc(), 12, 5);
        if (pass == 0) {
            EXPECT_NE(b.art(kLegend), before);
        }
    }
    EXPECT_EQ(b.art(kLegend), before);
    SelectObject(b.dc(), old);
    DeleteObject(red);
}

// A pentagram: its centre is enclosed twice, so the fill modes differ
// there and only there.
TEST(Polygon, AlternateLeavesTheCentreWindingFillsIt) {
    POINT star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
    TestBitmap alternate(21, 20), winding(21, 20);
    for (TestBitmap* b : {&alternate, &winding}) {
        SelectObject(b->dc(), GetStockObject(NULL_PEN));
        SelectObject(b->dc(), GetStockObject(BLACK_BRUSH));
        SetPolyFillMode(b->dc(), b == &winding ? WINDING : ALTERNATE);
        Polygon(b->dc(), star, 5);
    }
    EXPECT_EQ(alternate.at(10, 11), RGB(255, 255, 255));
    EXPECT_EQ(winding.at(10, 11), 0u);
    EXPECT_EQ(alternate.at(10, 3), 0u);  // a point of the star
    EXPECT_EQ(winding.at(10, 3), 0u);
}

TEST(Mapping, AnisotropicAtNonSquareScales) {
    TestBitmap b(64, 24);
    SetMapMode(b.dc(), MM_ANISOTROPIC);
    SetWindowExt(b.dc(), 640, 480);
    SetViewportExt(b.dc(), 64, 24);
    SelectObject(b.dc(), GetStockObject(NULL_PEN));
    SelectObject(b.dc(), GetStockObject(BLACK_BRUSH));
    Rectangle(b.dc(), 100, 100, 200, 200);
    // x / 10, y / 20: device (10, 5) - (20, 10).
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 64; ++x) {
            bool inside = x >= 10 && x < 20 && y >= 5 && y < 10;
            ASSERT_EQ(b.at(x, y) == 0, inside) << x << "," << y;
        }
    }
    POINT p{639, 479};
    LPtoDP(b.dc(), &p, 1);
    EXPECT_EQ(p.x, 64);  // 63.9 rounds to 64
    EXPECT_EQ(p.y, 24);
    // A wide pen follows the horizontal scale: 30 units are 3 pixels.
    HGDIOBJ pen = CreatePen(PS_SOLID, 30, 0);
    SelectObject(b.dc(), pen);
    SelectObject(b.dc(), GetStockObject(NULL_BRUSH));
    Rectangle(b.dc(), 300, 0, 600, 480);
    EXPECT_NE(b.at(29, 12), 0u);
    EXPECT_EQ(b.at(30, 12), 0u);
    EXPECT_EQ(b.at(32, 12), 0u);
    EXPECT_NE(b.at(33, 12), 0u);
    SelectObject(b.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST(DeviceContext, SaveAndRestoreBringBackMappingAndObjects) {
    TestBitmap b(10, 10);
    HDC dc = b.dc();
    HGDIOBJ pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    int level = SaveDC(dc);
    SelectObject(dc, pen);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportExt(dc, 2, 2);
    SaveDC(dc);
    SetROP2(dc, R2_NOT);
    EXPECT_TRUE(RestoreDC(dc, level));
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), GetStockObject(BLACK_PEN));
    EXPECT_FALSE(RestoreDC(dc, -1));  // nothing left to restore
    DeleteObject(pen);
}

TEST(Handles, BadAndStaleHandlesAreRefused) {
    TestBitmap b(4, 4);
    HGDIOBJ pen = CreatePen(PS_SOLID, 1, 0);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_EQ(SelectObject(b.dc(), pen), nullptr);
    HDC bogus = reinterpret_cast<HDC>(pen);
    EXPECT_FALSE(Rectangle(bogus, 0, 0, 2, 2));
    EXPECT_FALSE(Rectangle(nullptr, 0, 0, 2, 2));
    // A DC handle is no pen, and a pen is no DC.
    EXPECT_EQ(SelectObject(b.dc(), reinterpret_cast<HGDIOBJ>(b.dc())), nullptr);
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));  // stock: a no-op
    EXPECT_NE(GetStockObject(WHITE_BRUSH), nullptr);
}

TEST(Objects, FontDescriptionComesBackFromGetObject) {
    LOGFONT system{};
    ASSERT_EQ(GetObject(GetStockObject(SYSTEM_FONT), sizeof system, &system), 50);
    EXPECT_EQ(system.lfCharSet, SHIFTJIS_CHARSET);
    LOGFONT f = system;
    std::strcpy(f.lfFaceName, "ＭＳ ゴシック");
    f.lfWeight = FW_BOLD;
    HGDIOBJ font = CreateFontIndirect(&f);
    LOGFONT back{};
    ASSERT_EQ(GetObject(font, sizeof back, &back), 50);
    EXPECT_STREQ(back.lfFaceName, "ＭＳ ゴシック");
    EXPECT_EQ(back.lfWeight, FW_BOLD);
    DeleteObject(font);
}

}  // namespace

namespace {

// The figures foreign metafiles use, on a 21 x 21 box: which pixels each
// covers at a few telling points.
TEST(ForeignFigures, ArcChordPieRoundRectCoverTheirParts) {
    struct Probe {
        int x, y;
        bool black;
    };
    struct Case {
        const char* figure;
        std::function<void(HDC)> draw;
        std::vector<Probe> probes;
    };
    const std::vector<Case> cases = {
        // Counter-clockwise from the right (3 o'clock) to the top (12): the
        // upper right quarter.
        {"pie",
         [](HDC dc) { Pie(dc, 0, 0, 21, 21, 20, 10, 10, 0); },
         {{15, 5, true}, {5, 5, false}, {15, 15, false}, {10, 10, true}}},
        // From the top to the bottom counter-clockwise: the left half.
        {"chord",
         [](HDC dc) { Chord(dc, 0, 0, 21, 21, 10, 0, 10, 20); },
         {{4, 10, true}, {16, 10, false}}},
        {"arc",
         [](HDC dc) { Arc(dc, 0, 0, 21, 21, 10, 0, 10, 20); },
         {{0, 10, true}, {4, 10, false}, {20, 10, false}}},
        {"round rect",
         [](HDC dc) { RoundRect(dc, 0, 0, 21, 21, 10, 10); },
         {{0, 0, false}, {10, 0, true}, {0, 10, true}, {10, 10, true}, {20, 20, false}}},
    };
    for (const Case& c : cases) {
        TestBitmap b(21, 21);
        SelectObject(b.dc(), GetStockObject(BLACK_BRUSH));
        c.draw(b.dc());
        for (const Probe& p : c.probes) {
            EXPECT_EQ(b.at(p.x, p.y) == 0, p.black) << c.figure << " at " << p.x << "," << p.y;
        }
    }
}

TEST(PatBlt, InvertsTwiceBackAndFillRectUsesTheBrushGiven) {
    TestBitmap b(6, 4);
    HGDIOBJ red = CreateSolidBrush(RGB(255, 0, 0));
    RECT r{1, 1, 4, 3};
    FillRect(b.dc(), &r, red);
    std::string filled = b.art(kLegend);
    EXPECT_EQ(filled, picture({"......", ".rrr..", ".rrr..", "......"}));
    PatBlt(b.dc(), 0, 0, 5, 2, DSTINVERT);
    EXPECT_NE(b.art(kLegend), filled);
    PatBlt(b.dc(), 0, 0, 5, 2, DSTINVERT);
    EXPECT_EQ(b.art(kLegend), filled);
    EXPECT_FALSE(PatBlt(b.dc(), 0, 0, 5, 2, SRCCOPY));  // needs a source
    DeleteObject(red);
}

TEST(Lines, DottedPenLeavesGapsInTheBackgroundColour) {
    TestBitmap b(8, 1);
    HGDIOBJ dots = CreatePen(PS_DOT, 0, 0);
    SelectObject(b.dc(), dots);
    SetBkColor(b.dc(), RGB(255, 0, 0));
    MoveTo(b.dc(), 0, 0);
    LineTo(b.dc(), 8, 0);
    EXPECT_EQ(b.art(kLegend), "#r#r#r#r\n");
    SetBkMode(b.dc(), TRANSPARENT);
    RECT all{0, 0, 8, 1};
    FillRect(b.dc(), &all, GetStockObject(WHITE_BRUSH));
    MoveTo(b.dc(), 0, 0);
    LineTo(b.dc(), 8, 0);
    EXPECT_EQ(b.art(kLegend), "#.#.#.#.\n");
    SelectObject(b.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(dots);
}

}  // namespace
