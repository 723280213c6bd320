// Palette animation on a window surface: what was drawn through reserved
// entries follows them, lazily.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/surface.h"

namespace {

struct PaletteBlock {
    explicit PaletteBlock(const std::vector<COLORREF>& colors, BYTE flags)
        : bytes(4 + 4 * colors.size()) {
        auto* log = reinterpret_cast<LOGPALETTE*>(bytes.data());
        log->palVersion = 0x300;
        log->palNumEntries = static_cast<WORD>(colors.size());
        for (std::size_t i = 0; i < colors.size(); ++i) {
            log->palPalEntry[i] = {GetRValue(colors[i]), GetGValue(colors[i]), GetBValue(colors[i]),
                                   flags};
        }
    }
    const LOGPALETTE* log() const { return reinterpret_cast<const LOGPALETTE*>(bytes.data()); }
    std::vector<std::uint8_t> bytes;
};

const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);

// A 3 x 1 8-bit DIB showing entries 0, 1, 2 of red, green, blue.
struct ThreeColours {
    ThreeColours() : block(40 + 3 * 4 + 4) {
        BITMAPINFOHEADER h{40, 3, 1, 1, 8, BI_RGB, 0, 0, 0, 3, 0};
        std::memcpy(block.data(), &h, 40);
        COLORREF colors[] = {kRed, kGreen, kBlue};
        for (int i = 0; i < 3; ++i) {
            RGBQUAD q{GetBValue(colors[i]), GetGValue(colors[i]), GetRValue(colors[i]), 0};
            std::memcpy(block.data() + 40 + 4 * i, &q, 4);
        }
        block[52] = 0, block[53] = 1, block[54] = 2;
    }
    const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(block.data()); }
    const std::uint8_t* bits() const { return block.data() + 52; }
    std::vector<std::uint8_t> block;
};

// A window surface of w x h pixels whose DC has a palette of red, green and
// blue, entries of the given flags, selected and realised; draw(x, y) puts
// the three-colour DIB at (x, y) through it.
struct PaletteSurface {
    PaletteSurface(int w, int h, BYTE flags)
        : surface(gdi::createWindowSurface(w, h)),
          dc(gdi::createSurfaceDC(surface)),
          block({kRed, kGreen, kBlue}, flags),
          palette(CreatePalette(block.log())) {
        SelectPalette(dc, palette, FALSE);
        RealizePalette(dc);
    }
    ~PaletteSurface() {
        gdi::releaseSurfaceDC(dc);
        DeleteObject(palette);
    }
    PaletteSurface(const PaletteSurface&) = delete;
    PaletteSurface& operator=(const PaletteSurface&) = delete;

    void draw(int x, int y) const {
        SetDIBitsToDevice(dc, x, y, 3, 1, 0, 0, 0, 1, dib.bits(), dib.info(), DIB_RGB_COLORS);
    }

    std::shared_ptr<gdi::WindowSurface> surface;
    HDC dc;
    PaletteBlock block;
    HPALETTE palette;
    ThreeColours dib;
};

std::uint32_t shown(COLORREF c) {
    return std::uint32_t{GetRValue(c)} << 16 | std::uint32_t{GetGValue(c)} << 8 | GetBValue(c);
}

// Draws the DIB through a palette of the given flags, then rotates the
// palette by one entry 50 times and reports the shown pixels.
std::vector<std::uint32_t> drawAndRotate(BYTE flags, bool overdrawMiddle) {
    const PaletteSurface drawn(3, 1, flags);
    const auto& surface = drawn.surface;
    HDC dc = drawn.dc;
    HPALETTE palette = drawn.palette;
    drawn.draw(0, 0);
    if (overdrawMiddle) SetPixel(dc, 1, 0, kRed);
    gdi::takeSurfaceChanged(*surface);
    std::vector<COLORREF> order{kRed, kGreen, kBlue};
    for (int step = 1; step <= 50; ++step) {
        std::vector<PALETTEENTRY> entries;
        for (int i = 0; i < 3; ++i) {
            COLORREF c = order[(i + step) % 3];
            entries.push_back({GetRValue(c), GetGValue(c), GetBValue(c), PC_RESERVED});
        }
        AnimatePalette(palette, 0, 3, entries.data());
    }
    bool changed = gdi::takeSurfaceChanged(*surface);
    const std::uint32_t* p = gdi::surfacePixels(*surface);
    std::vector<std::uint32_t> out(p, p + 3);
    out.push_back(changed);
    return out;
}

TEST(PaletteAnimation, ReservedEntriesRecolourWhatWasDrawnThroughThem) {
    // 50 steps of one: entry i shows colour (i + 2) mod 3.
    EXPECT_EQ(drawAndRotate(PC_RESERVED, false),
              (std::vector<std::uint32_t>{shown(kBlue), shown(kRed), shown(kGreen), 1}));
}

TEST(PaletteAnimation, UnreservedPaletteAndOverdrawnPixelsKeepTheirColours) {
    EXPECT_EQ(drawAndRotate(0, false),
              (std::vector<std::uint32_t>{shown(kRed), shown(kGreen), shown(kBlue), 0}));
    // The middle pixel was painted over with a plain colour after the DIB.
    EXPECT_EQ(drawAndRotate(PC_RESERVED, true),
              (std::vector<std::uint32_t>{shown(kBlue), shown(kRed), shown(kGreen), 1}));
}

TEST(PaletteAnimation, OnlyReservedEntriesChange) {
    std::vector<PALETTEENTRY> fresh{{1, 2, 3, 0}, {4, 5, 6, 0}};
    PaletteBlock mixed({kRed, kGreen}, 0);
    reinterpret_cast<LOGPALETTE*>(mixed.bytes.data())->palPalEntry[1].peFlags = PC_RESERVED;
    HPALETTE palette = CreatePalette(mixed.log());
    EXPECT_TRUE(AnimatePalette(palette, 0, 2, fresh.data()));
    PALETTEENTRY now[2];
    ASSERT_EQ(GetPaletteEntries(palette, 0, 2, now), 2u);
    EXPECT_EQ(now[0].peRed, 255);
    EXPECT_EQ(now[1].peRed, 4);
    EXPECT_FALSE(AnimatePalette(palette, 5, 1, fresh.data()));
    DeleteObject(palette);
}

// The 3 x 1 picture drawn through a reserved palette and rotated by one step,
// as a window shows it: entry i then shows colour i + 1.
struct RotatedPicture {
    RotatedPicture() : surface(gdi::createWindowSurface(3, 1)), dc(gdi::createSurfaceDC(surface)) {
        draw(0, 3);
        gdi::takeSurfaceChanged(*surface);
        std::vector<PALETTEENTRY> entries;
        for (COLORREF c : {kGreen, kBlue, kRed})
            entries.push_back({GetRValue(c), GetGValue(c), GetBValue(c), PC_RESERVED});
        AnimatePalette(palette, 0, 3, entries.data());
        gdi::takeSurfaceChanged(*surface);
    }
    ~RotatedPicture() {
        gdi::releaseSurfaceDC(dc);
        DeleteObject(palette);
    }
    // Columns [x0, x1) of the DIB, drawn through palette.
    void draw(int x0, int x1) {
        SelectPalette(dc, palette, FALSE);
        RealizePalette(dc);
        SetDIBitsToDevice(dc, x0, 0, x1 - x0, 1, x0, 0, 0, 1, dib.bits(), dib.info(),
                          DIB_RGB_COLORS);
    }
    // What the window shows, and what the surface holds once read: the same.
    std::vector<std::uint32_t> shownRow() const {
        std::vector<std::uint32_t> row(3);
        gdi::writeShownRows(*surface, 0, 1, 0, 3, row.data(), 3);
        for (std::uint32_t& pixel : row) pixel &= 0xFFFFFF;
        const std::uint32_t* held = gdi::surfacePixels(*surface);
        EXPECT_EQ(row, std::vector<std::uint32_t>(held, held + 3));
        return row;
    }
    std::shared_ptr<gdi::WindowSurface> surface;
    HDC dc;
    PaletteBlock block{{kRed, kGreen, kBlue}, PC_RESERVED};
    HPALETTE palette = CreatePalette(block.log());
    ThreeColours dib;
};

// A step recolours no pixel of the surface; whatever reads or draws over
// them sees the colours the window shows.
TEST(PaletteAnimation, WhatIsShownIsWhatIsReadAndDrawnOver) {
    const std::vector<std::uint32_t> rotated{shown(kGreen), shown(kBlue), shown(kRed)};
    {
        RotatedPicture picture;
        EXPECT_EQ(picture.shownRow(), rotated);
    }
    {
        // The palette is made anew for each paint: a new one for the first
        // column leaves the others as the last step left them.
        RotatedPicture picture;
        DeleteObject(picture.palette);
        picture.palette = CreatePalette(picture.block.log());
        picture.draw(0, 1);
        EXPECT_EQ(picture.shownRow(),
                  (std::vector<std::uint32_t>{shown(kRed), shown(kBlue), shown(kRed)}));
    }
    {
        // An inverting pen combines with the colour shown.
        RotatedPicture picture;
        SetROP2(picture.dc, R2_NOT);
        SelectObject(picture.dc, GetStockObject(NULL_BRUSH));
        MoveTo(picture.dc, 1, 0);
        LineTo(picture.dc, 2, 0);
        EXPECT_EQ(picture.shownRow(), (std::vector<std::uint32_t>{
                                          shown(kGreen), ~shown(kBlue) & 0xFFFFFF, shown(kRed)}));
    }
}

// A surface with the 3 x 1 picture drawn at (2, 1) through a reserved palette,
// the rest white: what takeSurfaceChanged asks to show again after each event.
TEST(PaletteAnimation, AStepShowsAgainOnlyThePartDrawnThroughThePalette) {
    const PaletteSurface drawn(6, 4, PC_RESERVED);
    const auto& surface = drawn.surface;
    HDC dc = drawn.dc;
    HPALETTE palette = drawn.palette;
    drawn.draw(2, 1);
    std::vector<PALETTEENTRY> entries;
    for (COLORREF c : {kGreen, kBlue, kRed})
        entries.push_back({GetRValue(c), GetGValue(c), GetBValue(c), PC_RESERVED});
    const auto step = [&] {
        std::rotate(entries.begin(), entries.begin() + 1, entries.end());
        AnimatePalette(palette, 0, 3, entries.data());
    };
    const auto paint = [&] {
        // What a paint between two looks does: it takes the colours itself.
        gdi::takeShownColours(*surface);
        std::vector<std::uint32_t> row(6);
        gdi::writeShownRows(*surface, 1, 2, 0, 6, row.data(), 6);
    };
    const auto plainDot = [&] { SetPixel(dc, 0, 3, kRed); };
    const RECT whole{0, 0, 6, 4}, picture{2, 1, 5, 2}, none{0, 0, 0, 0};
    struct Case {
        const char* what;
        std::function<void()> before;
        bool changed;
        RECT part;
    };
    const Case cases[] = {
        {"the first look after the drawing", [] {}, true, whole},
        {"nothing happened", [] {}, false, none},
        {"an animation step", step, true, picture},
        {"a step that a paint already showed", [&] { step(), paint(); }, true, picture},
        {"a plain dot drawn", plainDot, true, whole},
        {"a step after the dot", step, true, picture},
    };
    for (const Case& c : cases) {
        c.before();
        RECT part{-1, -1, -1, -1};
        EXPECT_EQ(gdi::takeSurfaceChanged(*surface, &part), c.changed) << c.what;
        EXPECT_EQ(std::vector<LONG>({part.left, part.top, part.right, part.bottom}),
                  std::vector<LONG>({c.part.left, c.part.top, c.part.right, c.part.bottom}))
            << c.what;
    }
}

// The shown rows against the pixels that the surface holds once recoloured,
// for every alignment of the output, short rows and long ones (which go out
// in streaming stores), in blocks and one row at a time, with and without a
// step pending: a 203 x 3 stripe of the three entries, every seventh pixel
// painted over plain, so that references and plain pixels mix.
TEST(PaletteAnimation, ShownRowsAreThePixelsAsRecolouredAtAnyAlignment) {
    constexpr int kWidth = 203, kHeight = 3;
    for (bool stepped : {false, true}) {
        const PaletteSurface drawn(kWidth, kHeight, PC_RESERVED);
        const auto& surface = drawn.surface;
        HDC dc = drawn.dc;
        HPALETTE palette = drawn.palette;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; x += 3) drawn.draw(x + y, y);
        for (int p = 0; p < kWidth * kHeight; p += 7) SetPixel(dc, p % kWidth, p / kWidth, kBlue);
        if (stepped) {
            std::vector<PALETTEENTRY> entries;
            for (COLORREF c : {kBlue, kRed, kGreen})
                entries.push_back({GetRValue(c), GetGValue(c), GetBValue(c), PC_RESERVED});
            AnimatePalette(palette, 0, 3, entries.data());
        }
        gdi::takeShownColours(*surface);
        struct Written {
            int x0, x1, offset;
            std::ptrdiff_t stride;  // 0: one row at a time
            std::vector<std::uint32_t> out;
        };
        std::vector<Written> written;
        constexpr std::uint32_t kUntouched = 0x12345678;
        for (auto [x0, x1] : {std::pair{0, kWidth}, {1, kWidth}, {5, 70}, {3, 66}, {0, 63}, {7, 9}})
            for (int offset = 0; offset < 4; ++offset)
                for (std::ptrdiff_t stride : {std::ptrdiff_t{0}, std::ptrdiff_t{kWidth + 1}}) {
                    Written w{x0, x1, offset, stride,
                              std::vector<std::uint32_t>(offset + (kWidth + 1) * kHeight + 4,
                                                         kUntouched)};
                    for (int y = 0; y < kHeight; ++y) {
                        if (stride) {
                            if (y == 0)
                                gdi::writeShownRows(*surface, 0, kHeight, x0, x1,
                                                    w.out.data() + offset, stride);
                        } else {
                            gdi::writeShownRows(*surface, y, y + 1, x0, x1,
                                                w.out.data() + offset + y * (kWidth + 1), 0);
                        }
                    }
                    written.push_back(std::move(w));
                }
        const std::uint32_t* held = gdi::surfacePixels(*surface);
        for (const Written& w : written)
            for (int y = 0; y < kHeight; ++y)
                for (int x = -1; x <= kWidth; ++x) {
                    const std::size_t at = w.offset + y * (kWidth + 1) + (x - w.x0);
                    if (x < w.x0 - 1 || x > w.x1) continue;
                    const std::uint32_t expected =
                        x >= w.x0 && x < w.x1 ? 0xFF000000 | held[y * kWidth + x] : kUntouched;
                    if (x < w.x0 && at >= w.out.size()) continue;
                    ASSERT_EQ(w.out[at], expected)
                        << "stepped " << stepped << " columns " << w.x0 << "-" << w.x1 << " offset "
                        << w.offset << " stride " << w.stride << " at " << x << ", " << y;
                }
    }
}

TEST(Surface, ResizeKeepsPixelsAndFillsWhite) {
    auto surface = gdi::createWindowSurface(2, 2);
    HDC dc = gdi::createSurfaceDC(surface);
    SetPixel(dc, 1, 1, kRed);
    gdi::releaseSurfaceDC(dc);
    EXPECT_TRUE(gdi::takeSurfaceChanged(*surface));
    EXPECT_FALSE(gdi::takeSurfaceChanged(*surface));
    gdi::resizeWindowSurface(*surface, 3, 2);
    const std::uint32_t* p = gdi::surfacePixels(*surface);
    EXPECT_EQ(p[4], shown(kRed));
    EXPECT_EQ(p[5], 0xFFFFFFu);
    EXPECT_EQ(gdi::surfaceWidth(*surface), 3);
    // A clipped context draws only inside its clip.
    RECT clip{0, 0, 1, 2};
    dc = gdi::createSurfaceDC(surface, &clip);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Rectangle(dc, 0, 0, 3, 2);
    gdi::releaseSurfaceDC(dc);
    p = gdi::surfacePixels(*surface);
    EXPECT_EQ(p[0], 0u);
    EXPECT_EQ(p[1], 0xFFFFFFu);
}

}  // namespace
