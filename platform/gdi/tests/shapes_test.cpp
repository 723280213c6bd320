// Drawing calls on small bitmaps, compared as ASCII art: '.' white, '#'
// black, 'o' grey (the brush of most cases).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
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

namespace {

// How a figure is drawn: the objects and modes it is drawn with, the call
// that draws it, and the small window to clip it to.
struct RandomFigure {
    int penStyle, penWidth;
    bool brush;
    int rop2, fillMode, bkMode;
    std::function<void(HDC)> draw;
    std::string name;
    RECT window;
};

// Figures of all kinds that reach up to kReach logical units from the
// origin and pass through or near their window, of odd sizes about the
// origin: lines and arcs cross or miss it, boxes and text overlap its edges.
class FigureMaker {
  public:
    static constexpr int kReach = 1000;
    explicit FigureMaker(unsigned seed) : random_(seed) {}

    RandomFigure next() {
        static const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
        static const int rops[] = {R2_COPYPEN, R2_NOT, R2_XORPEN};
        RandomFigure f;
        f.penStyle = styles[pick(5)];
        // Wide pens up to some ten times the window, which they may cover.
        f.penWidth = pick(3) == 0 ? 2 + pick(pick(2) ? 40 : 200) : pick(2);
        f.brush = pick(4) != 0;
        f.rop2 = rops[pick(3)];
        f.fillMode = pick(2) ? WINDING : ALTERNATE;
        f.bkMode = pick(2) ? OPAQUE : TRANSPARENT;
        int left = pick(50) - 35, top = pick(40) - 25;
        f.window = {left, top, left + 1 + pick(37), top + 1 + pick(23)};
        window_ = f.window;
        POINT a = far(), b = throughWindow(a), c = far(), d = near();
        switch (pick(8)) {
            case 0:
                f.name = "polyline";
                f.draw = [=](HDC dc) {
                    POINT points[] = {a, b, c, d};
                    Polyline(dc, points, 4);
                };
                break;
            case 1:
                f.name = "polygon";
                f.draw = [=](HDC dc) {
                    POINT points[] = {a, b, c, d};
                    Polygon(dc, points, 4);
                };
                break;
            case 2:
            case 3:
            case 4: {
                RECT box = boxThrough(near());
                POINT start = far(), end = far();
                static const char* const names[] = {"arc", "chord", "pie"};
                static BOOL (*const calls[])(HDC, int, int, int, int, int, int, int, int) = {
                    Arc, Chord, Pie};
                int kind = pick(3);
                f.name = names[kind];
                f.draw = [=](HDC dc) {
                    calls[kind](dc, box.left, box.top, box.right, box.bottom, start.x, start.y,
                                end.x, end.y);
                };
                break;
            }
            case 5: {
                RECT box = boxThrough(near());
                f.name = "ellipse";
                f.draw = [=](HDC dc) { Ellipse(dc, box.left, box.top, box.right, box.bottom); };
                break;
            }
            case 6: {
                // One side through the window, the others far out.
                RECT box{d.x, -40 - pick(kReach), a.x, 40 + pick(kReach)};
                if (pick(2)) box = {box.top, d.y, box.bottom, a.y};
                POINT corner{pick(300), pick(300)};
                f.name = "round rect";
                f.draw = [=](HDC dc) {
                    RoundRect(dc, box.left, box.top, box.right, box.bottom, corner.x, corner.y);
                };
                break;
            }
            case 7: {
                int height = (pick(2) ? -1 : 1) * (8 + pick(400));
                int width = pick(2) ? 0 : std::abs(height) / 2;
                bool bold = pick(2);
                f.name = "text";
                f.draw = [=](HDC dc) {
                    LOGFONT log{};
                    GetObject(GetStockObject(SYSTEM_FONT), sizeof log, &log);
                    log.lfHeight = static_cast<std::int16_t>(height);
                    log.lfWidth = static_cast<std::int16_t>(width);
                    log.lfWeight = bold ? FW_BOLD : FW_NORMAL;
                    HGDIOBJ font = CreateFontIndirect(&log);
                    HGDIOBJ old = SelectObject(dc, font);
                    TextOut(dc, d.x - std::abs(height), d.y - std::abs(height) / 2,
                            "W\x8E\x9A"
                            "A",
                            4);
                    SelectObject(dc, old);
                    DeleteObject(font);
                };
                break;
            }
        }
        return f;
    }

  private:
    int pick(int n) { return static_cast<int>(random_() % n); }
    // A point in the window or up to 8 units out of it.
    POINT near() {
        return {window_.left - 8 + pick(window_.right - window_.left + 16),
                window_.top - 8 + pick(window_.bottom - window_.top + 16)};
    }
    POINT far() { return {pick(2 * kReach + 1) - kReach, pick(2 * kReach + 1) - kReach}; }
    // The box of an ellipse whose outline passes through n, or close where
    // the reach cuts it short: its centre out to half the reach.
    RECT boxThrough(POINT n) {
        POINT c{far().x / 2, far().y / 2};
        double t = 0.1 + 1.3 * pick(1000) / 1000.0;
        auto radius = [](double offset, double share, LONG centre) {
            return static_cast<int>(
                std::clamp(std::abs(offset) / share, 1.0, kReach - std::abs(centre) + 0.0));
        };
        int rx = radius(n.x - c.x, std::cos(t), c.x), ry = radius(n.y - c.y, std::sin(t), c.y);
        return {c.x - rx, c.y - ry, c.x + rx, c.y + ry};
    }
    // A point beyond the window from a, so that the line between them
    // crosses it or passes close.
    POINT throughWindow(POINT a) {
        POINT n = near();
        return {std::clamp(2 * n.x - a.x, -kReach, kReach),
                std::clamp(2 * n.y - a.y, -kReach, kReach)};
    }
    std::mt19937 random_;
    RECT window_{};
};

void drawWithTools(HDC dc, const RandomFigure& f) {
    int level = SaveDC(dc);
    HGDIOBJ pen = CreatePen(f.penStyle, f.penWidth, RGB(200, 0, 0));
    HGDIOBJ brush = CreateSolidBrush(kGrey);
    SelectObject(dc, pen);
    SelectObject(dc, f.brush ? brush : GetStockObject(NULL_BRUSH));
    SetROP2(dc, f.rop2);
    SetPolyFillMode(dc, f.fillMode);
    SetBkMode(dc, f.bkMode);
    SetBkColor(dc, RGB(0, 0, 255));
    SetTextColor(dc, RGB(0, 160, 0));
    f.draw(dc);
    RestoreDC(dc, level);
    DeleteObject(pen);
    DeleteObject(brush);
}

// A figure drawn within a small clip must show there the pixels it shows
// when drawn whole, that is stepped everywhere and then cut to the clip. The
// whole figure is drawn on a bitmap large enough to hold all of it, both
// with the origin in the middle so that every device coordinate is the same.
TEST(Clipping, FiguresFarBeyondTheClipShowWithinItWhatTheWholeFigureShows) {
    constexpr int kSide = 2 * FigureMaker::kReach + 240;
    TestBitmap whole(kSide, kSide), clipped(kSide, kSide);
    for (TestBitmap* b : {&whole, &clipped}) SetViewportOrg(b->dc(), kSide / 2, kSide / 2);
    const RECT everything{-kSide / 2, -kSide / 2, kSide / 2, kSide / 2};
    FigureMaker maker(20240620);
    for (int round = 0; round < 400; ++round) {
        RandomFigure figure = maker.next();
        const RECT& window = figure.window;
        FillRect(whole.dc(), &everything, GetStockObject(WHITE_BRUSH));
        drawWithTools(whole.dc(), figure);
        int level = SaveDC(clipped.dc());
        IntersectClipRect(clipped.dc(), window.left, window.top, window.right, window.bottom);
        drawWithTools(clipped.dc(), figure);
        RestoreDC(clipped.dc(), level);
        // The window and a frame of two pixels around it, which must stay
        // white.
        for (int y = window.top - 2; y < window.bottom + 2; ++y) {
            for (int x = window.left - 2; x < window.right + 2; ++x) {
                bool inside =
                    x >= window.left && x < window.right && y >= window.top && y < window.bottom;
                COLORREF expected =
                    inside ? whole.at(x + kSide / 2, y + kSide / 2) : RGB(255, 255, 255);
                ASSERT_EQ(clipped.at(x + kSide / 2, y + kSide / 2), expected)
                    << "round " << round << ", " << figure.name << " at " << x << "," << y;
            }
        }
        RECT frame{window.left - 2, window.top - 2, window.right + 2, window.bottom + 2};
        FillRect(clipped.dc(), &frame, GetStockObject(WHITE_BRUSH));
    }
}

}  // namespace
