// Text: face matching through our aliases, the cell a LOGFONT asks for, and
// monochrome glyphs placed at the cell's top-left.
#include "platform/gdi/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/gdi.h"
#include "platform/gdi/tests/test_bitmap.h"

using gdi_testing::TestBitmap;

namespace {

// Starts from the stock system font's LOGFONT, so fields not set here keep its values. A positive
// height asks for a cell of that height, and width 0 for the face's own width. The charset
// matters: the Shift-JIS default makes fontFileFor insist on Japanese glyphs and lets a lead byte
// take the next byte with it. The face name must fit lfFaceName with its terminator.
LOGFONT font(const char* face, int height, int width, BYTE charSet = SHIFTJIS_CHARSET) {
    LOGFONT f{};
    GetObject(GetStockObject(SYSTEM_FONT), sizeof f, &f);
    std::strcpy(f.lfFaceName, face);
    f.lfHeight = static_cast<std::int16_t>(height);
    f.lfWidth = static_cast<std::int16_t>(width);
    f.lfCharSet = charSet;
    return f;
}

TEST(FaceMatching, OldJapaneseNamesResolveToAnInstalledJapaneseFace) {
    // NoSuchFace has no alias, so it tests what fontconfig answers and the fallback for a face
    // without 字.
    for (const char* name : {"ＭＳ ゴシック", "MS Gothic", "ＭＳ 明朝", "ＭＳ Ｐゴシック", "System",
                             "Fixedsys", "NoSuchFace"}) {
        // canonical follows symbolic links to the real file and throws on an empty or missing
        // path, so a failed match cannot pass.
        std::string file = std::filesystem::canonical(gdi::fontFileFor(font(name, 16, 0)));
        EXPECT_NE(file.find("/ipa"), std::string::npos) << name << " -> " << file;
    }
    // A Latin face asked for in the Latin set is fontconfig's own answer.
    std::string latin = gdi::fontFileFor(font("DejaVu Sans", 16, 0, ANSI_CHARSET));
    EXPECT_NE(latin.find("DejaVuSans"), std::string::npos) << latin;
}

// The box of every non-white pixel.
RECT inkBox(const TestBitmap& b, int width, int height) {
    // Starts inside out, so the first ink pixel sets all four sides. Right and bottom are
    // exclusive. A blank 120 x 60 bitmap gives left 120, which fails the upper bounds below.
    RECT box{width, height, -1, -1};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (b.at(x, y) == RGB(255, 255, 255)) continue;
            box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
            box.right = std::max<LONG>(box.right, x + 1),
            box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    }
    return box;
}

struct TextCase {
    const char* text;  // Shift-JIS bytes
    int height, width;
    int cellWidth;  // expected advance of the whole text
};

TEST(TextOut, CellHasTheGivenHeightAndWidthAndStartsAtThePoint) {
    // The literal is split before the A because a hex escape would otherwise take it as another
    // digit. That text is 24 + 12 = 36 wide.
    const TextCase cases[] = {
        {"\x8E\x9A", 40, 20, 40},  // 字: a full-width character is two widths
        {"AB", 40, 10, 20},
        {"AB", 30, 0, 28},  // width 0: the face's own, half an em of 30 * 2048 / 2203
        {"\x8E\x9A"
         "A",
         24, 12, 36},
    };
    for (const TextCase& c : cases) {
        TestBitmap b(120, 60);
        LOGFONT log = font("ＭＳ ゴシック", c.height, c.width);
        HGDIOBJ f = CreateFontIndirect(&log);
        HGDIOBJ old = SelectObject(b.dc(), f);
        // Without this the cell would be filled with the background colour before the glyphs are
        // drawn.
        SetBkMode(b.dc(), TRANSPARENT);
        SetTextColor(b.dc(), RGB(255, 0, 0));
        // Counts bytes, not characters: 字 alone gives 2.
        int n = static_cast<int>(std::strlen(c.text));
        SIZE extent{};
        ASSERT_TRUE(GetTextExtentPoint(b.dc(), c.text, n, &extent));
        EXPECT_NEAR(extent.cx, c.cellWidth, 1) << c.text;
        EXPECT_NEAR(extent.cy, c.height, 1) << c.text;
        TextOut(b.dc(), 7, 5, c.text, n);
        RECT ink = inkBox(b, 120, 60);
        // The glyphs lie inside the cell, close to its top-left corner.
        EXPECT_GE(ink.left, 7) << c.text;
        // Side bearings leave some room: at height 40 the ink may start at x 7 to 15 and y 5 to
        // 15.
        EXPECT_LE(ink.left, 7 + c.height / 5) << c.text;
        EXPECT_GE(ink.top, 5) << c.text;
        EXPECT_LE(ink.top, 5 + c.height / 4) << c.text;
        EXPECT_LE(ink.right, 7 + c.cellWidth + 1) << c.text;
        EXPECT_LE(ink.bottom, 5 + c.height) << c.text;
        // Monochrome: no colour but the text colour and the white.
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 120; ++x) {
                COLORREF p = b.at(x, y);
                // An antialiased edge would show here as a blend of red and white.
                ASSERT_TRUE(p == RGB(255, 255, 255) || p == RGB(255, 0, 0)) << c.text;
            }
        }
        // The font must be out of the context before it is deleted.
        SelectObject(b.dc(), old);
        DeleteObject(f);
    }
}

TEST(TextOut, HeightAndWidthFollowTheMapping) {
    TestBitmap b(160, 120);
    SetMapMode(b.dc(), MM_ANISOTROPIC);
    SetWindowExt(b.dc(), 640, 480);
    // Both axes scale by a quarter: 160 / 640 and 120 / 480.
    SetViewportExt(b.dc(), 160, 240 / 2);
    LOGFONT log = font("ＭＳ ゴシック", 200, 100);  // 50 x 25 pixels a half-width cell
    HGDIOBJ f = CreateFontIndirect(&log);
    SelectObject(b.dc(), f);
    SIZE extent{};
    GetTextExtentPoint(b.dc(), "AA", 2, &extent);
    // Two cells of 25 pixels are 50 pixels, or 200 units; the tolerance of 4 units is one pixel.
    EXPECT_NEAR(extent.cx, 200, 4);  // logical units again
    EXPECT_NEAR(extent.cy, 200, 4);
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(b.dc(), &tm));
    EXPECT_NEAR(tm.tmHeight, 200, 4);
    EXPECT_NEAR(tm.tmAveCharWidth, 100, 4);
    SelectObject(b.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

TEST(TextOut, OpaqueBackgroundFillsTheCellAndAlignmentMovesIt) {
    TestBitmap b(80, 40);
    LOGFONT log = font("ＭＳ ゴシック", 20, 10);
    HGDIOBJ f = CreateFontIndirect(&log);
    SelectObject(b.dc(), f);
    SetBkColor(b.dc(), RGB(0, 0, 255));
    // The point is now the cell's bottom right corner, so a 20 x 20 cell at (70, 30) spans 50 to
    // 70 and 10 to 30. The background mode is left at its default, which must be opaque.
    SetTextAlign(b.dc(), TA_RIGHT | TA_BOTTOM);
    TextOut(b.dc(), 70, 30, "AB", 2);
    RECT ink = inkBox(b, 80, 40);
    EXPECT_EQ(ink.right, 70);
    EXPECT_EQ(ink.bottom, 30);
    EXPECT_NEAR(ink.left, 50, 1);
    EXPECT_NEAR(ink.top, 10, 1);
    SelectObject(b.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

TEST(TextOut, RecordedTextPlaysBackTheSame) {
    auto draw = [](HDC dc) {
        LOGFONT log = font("ＭＳ ゴシック", 30, 15);
        // Bold is at least 600, so a face that is not bold itself gets emboldened glyphs, and the
        // weight has to survive recording.
        log.lfWeight = FW_BOLD;
        HGDIOBJ f = CreateFontIndirect(&log);
        HGDIOBJ old = SelectObject(dc, f);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 128, 0));
        TextOut(dc, 3, 2,
                "\x8E\x9A"
                "ab",
                4);
        SelectObject(dc, old);
        DeleteObject(f);
    };
    TestBitmap direct(80, 40), played(80, 40);
    draw(direct.dc());
    HDC rec = CreateMetaFile(nullptr);
    // On a recording context TextOut stores a record and paints nothing.
    draw(rec);
    HMETAFILE mf = CloseMetaFile(rec);
    PlayMetaFile(played.dc(), mf);
    EXPECT_EQ(played.art(), direct.art());
    // Two blank bitmaps would also be equal, so this proves that something was drawn.
    EXPECT_NE(direct.art(), TestBitmap(80, 40).art());
    DeleteMetaFile(mf);
}

}  // namespace
