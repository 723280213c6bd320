// The create commands in the running program: a shape on the depth picture,
// F or T, the choices made in Dmake or Dmat, and the stereogram checked for
// its size, depth, colours and repeats, the view, the title and the file.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/bmp_file.h"
#include "engine/depth_row.h"
#include "engine/pixel_rows.h"
#include "picture/depth_picture.h"
#include "picture/picture_test_support.h"
#include "platform/qt/testing/test_input.h"
#include "platform/testing_memory.h"
#include "resources/dialog_ids.h"
#include "settings/dialogs/stereogram_dialog_fixture.h"

namespace {

using platform_testing::kUnderAddressSanitizer;
using platform_testing::MemoryLimit;
using platform_testing::settle;

constexpr int kSmall = 0, kFull = 2, kTiny = 3, kHuge = 4;
constexpr int kRgb = 0, kMany = 2;
constexpr int kMovingFilter = 2;

int indexAt(const PackedDib& dib, int x, int y) {
    const int bits = dibBitCount(dib);
    const std::uint8_t* row =
        dibBits(dib) + static_cast<std::size_t>(y) * dibRowBytes(dibWidth(dib), bits);
    if (bits == 8) return row[x];
    return x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4;
}

std::vector<int> allIndexes(const PackedDib& dib) {
    std::vector<int> indexes;
    for (int y = 0; y < dibHeight(dib); ++y)
        for (int x = 0; x < dibWidth(dib); ++x) indexes.push_back(indexAt(dib, x, y));
    return indexes;
}

PaletteColor entryAt(const PackedDib& dib, int i) {
    const std::uint8_t* e = dibColorTable(dib) + 4 * i;
    return {e[2], e[1], e[0]};
}

// Every pixel whose partner lies to its left has the partner's index, and
// the near square of the picture gives the shorter repeat of level 15.
void expectRepeatsOfTheDepthPicture(const PackedDib& stereogram, int stereoBase, int viewing) {
    const PackedDib& depth = *app.depthDib;
    const DepthSource source{&depth, dibWidth(depth), dibHeight(depth), 1, viewing, stereoBase};
    const int w = dibWidth(stereogram), h = dibHeight(stereogram);
    int linked = 0, wrong = 0, nearRepeats = 0;
    const int nearDistance = stereoBase / 2 * 2 + (viewing ? 15 : -15);
    for (int y = 0; y < h; ++y) {
        const std::vector<int> partners = columnPartners(source, sourceRowOf(y, h, source.hs), w);
        for (int x = 0; x < w; ++x) {
            const int p = partners[x];
            if (p <= 0 || p >= x) continue;
            ++linked;
            wrong += indexAt(stereogram, x, y) != indexAt(stereogram, p, y);
            nearRepeats += x - p == nearDistance;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(linked, w * h / 3);
    EXPECT_GT(nearRepeats, w * h / 20);
}

class CreateCommandsTest : public StereogramDialogTest {
  protected:
    // A square of level 15 over the middle of the picture, as the last shape.
    static void drawNearSquare() {
        drawBlock(app.lastShapePicture, 160, 120, 480, 360, levelColor(15));
    }

    // F, then in Dmake the screen size, palette and filter, and a button.
    void filterCommand(std::optional<int> screen, std::optional<int> palette,
                       std::optional<int> filter, int button = dmake::ExecuteButton) {
        inDialog(CmdFilterStereogram, "Dmake", [&](HWND dialog) {
            if (screen) choose(dialog, dmake::ScreenSizeList, *screen);
            if (filter) choose(dialog, dmake::FilterList, *filter);
            if (palette) choose(dialog, dmake::PaletteList, *palette);
            press(dialog, button);
        });
    }

    void textureCommand(const std::string& texture) {
        platform_testing::setFileChooserResponder(
            [&](const platform_testing::FileChooserCall&) -> std::optional<std::string> {
                return std::string(VEXOLT_SOURCE_DIR "/data/texture/") + texture;
            });
        inDialog(CmdTextureStereogram, "Dmat", [&](HWND dialog) {
            press(dialog, dmat::ChooseButton);
            press(dialog, dmat::ExecuteButton);
        });
    }
};

TEST_F(CreateCommandsTest, FilterStereogramFromADrawnSquare) {
    run({[&] {
        useTestSettings();
        drawNearSquare();
        filterCommand(kSmall, kRgb, std::nullopt);
        ASSERT_NE(app.stereogramDib, nullptr);
        const PackedDib& s = *app.stereogramDib;
        EXPECT_EQ(dibWidth(s), 200);
        EXPECT_EQ(dibHeight(s), 150);
        EXPECT_EQ(dibBitCount(s), 4);
        // Palette "rgb" rotated by the base colour 2 of the parameter line.
        for (int i = 0; i < 7; ++i) EXPECT_EQ(entryAt(s, i), kRgbSequence[(2 + i) % 7]) << i;

        // The depth bitmap has the client size: level 15 in the middle, 0 at
        // the corner.
        ASSERT_NE(app.depthDib, nullptr);
        EXPECT_EQ(dibWidth(*app.depthDib), app.pictureClientWidth);
        EXPECT_EQ(dibHeight(*app.depthDib), app.pictureClientHeight);
        EXPECT_EQ(indexAt(*app.depthDib, app.pictureClientWidth / 2, app.pictureClientHeight / 2),
                  0);
        EXPECT_EQ(indexAt(*app.depthDib, 0, 0), 15);
        expectRepeatsOfTheDepthPicture(s, 100, 0);

        EXPECT_EQ(app.viewMode, ViewStereogram);
        EXPECT_EQ(title(), "Vexolt for Windows(３Ｄ画面)");
        EXPECT_EQ(firstLine().substr(0, 2), "1,");
        EXPECT_EQ(app.animationRunning, 0);
        EXPECT_EQ(app.fullScreenWindow, nullptr);
        EXPECT_TRUE(messages.empty());

        // The window shows it at its own size, top row first.
        int width = 0;
        const std::vector<std::uint32_t> shown =
            platform_testing::windowPixels(app.pictureWindow, &width);
        ASSERT_GE(width, 200);
        for (int y : {0, 75, 149})
            for (int x : {0, 57, 199}) {
                const PaletteColor c = entryAt(s, indexAt(s, x, 149 - y));
                EXPECT_EQ(shown[y * width + x], std::uint32_t(c.red << 16 | c.green << 8 | c.blue))
                    << x << "," << y;
            }
    }});
}

TEST_F(CreateCommandsTest, CancellingStillCommitsTheShapeAndKeepsTheView) {
    run({[&] {
        useTestSettings();
        drawNearSquare();
        filterCommand(std::nullopt, std::nullopt, std::nullopt, dmake::CancelButton);
        EXPECT_EQ(app.stereogramDib, nullptr);
        EXPECT_EQ(app.viewMode, ViewDepthPicture);
        EXPECT_EQ(fileBytes(), kDialogTestSettings);
        command(CmdUndo);
        discardLastShape();  // whatever undo does, nothing of the square is left to take
        PictureBitmap picture(64, 48);
        replayPicture(picture.dc());
        EXPECT_EQ(picture.at(320, 240), RGB(0, 0, 0));
    }});
}

TEST_F(CreateCommandsTest, TextureStereogramTakesTheTexturesDepthAndColours) {
    run({[&] {
        useTestSettings();
        drawNearSquare();
        textureCommand("stone.bmp");
        ASSERT_NE(app.textureDib, nullptr);
        ASSERT_NE(app.stereogramDib, nullptr);
        const PackedDib& s = *app.stereogramDib;
        const PackedDib& t = *app.textureDib;
        EXPECT_EQ(dibWidth(s), 200);
        EXPECT_EQ(dibHeight(s), 150);
        EXPECT_EQ(dibBitCount(s), dibBitCount(t));
        ASSERT_EQ(dibColorEntries(s), dibColorEntries(t));
        for (std::uint32_t i = 0; i < dibColorEntries(t); ++i)
            EXPECT_EQ(entryAt(s, int(i)), entryAt(t, int(i))) << i;
        EXPECT_EQ(app.generation.textureStereoBase, 80);  // proposed for 128 columns
        expectRepeatsOfTheDepthPicture(s, 80, 0);
        EXPECT_EQ(app.viewMode, ViewStereogram);
        EXPECT_EQ(title(), "Vexolt for Windows(３Ｄ画面)");
        EXPECT_EQ(firstLine().substr(0, 2), "1,");
    }});
}

// 色変更 keeps every pixel's index; the table takes the new palette at the
// stereogram's own depth (4 bits become 8 above 16 colours), and entries past
// the palette's colours repeat its sequence instead of keeping old colours.
TEST_F(CreateCommandsTest, ColourChangeReplacesOnlyTheColourTable) {
    run({[&] {
        useTestSettings();
        drawNearSquare();
        filterCommand(kSmall, kRgb, std::nullopt);
        ASSERT_NE(app.stereogramDib, nullptr);
        const std::vector<int> pixels = allIndexes(*app.stereogramDib);
        const PackedDib* before = app.stereogramDib.get();

        // Palette "many": colour i of its sequence is (i, 0, 0), 241 of them.
        filterCommand(std::nullopt, kMany, std::nullopt, dmake::ColorChangeButton);
        EXPECT_EQ(firstLine().substr(0, 2), "2,");
        ASSERT_EQ(app.stereogramDib.get(), before);
        const PackedDib& s = *app.stereogramDib;
        EXPECT_EQ(dibBitCount(s), 8);
        EXPECT_EQ(dibWidth(s), 200);
        EXPECT_EQ(allIndexes(s), pixels);
        ASSERT_EQ(dibColorEntries(s), 241u);
        for (int i = 0; i < 241; ++i)
            EXPECT_EQ(entryAt(s, i), (PaletteColor{std::uint8_t((2 + i) % 241), 0, 0})) << i;

        // Back to 7 colours: still 8 bits, every entry from the new sequence.
        filterCommand(std::nullopt, kRgb, std::nullopt, dmake::ColorChangeButton);
        EXPECT_EQ(dibBitCount(s), 8);
        EXPECT_EQ(allIndexes(s), pixels);
        for (int i = 0; i < 241; ++i) EXPECT_EQ(entryAt(s, i), kRgbSequence[(2 + i) % 7]) << i;
        EXPECT_EQ(app.viewMode, ViewStereogram);
        EXPECT_TRUE(messages.empty());
    }});
}

// Palette "sixty-one": colour i of its sequence is (0, 0, 4 i), 61 of them.
constexpr int kSixtyOne = 3;
const char kSixtyOneRecord[] = "4,sixty-one,5,14,0,0,0,0,0,60,0,0,120,0,0,180,0,0,240,\r\n";

PaletteColor manyColor(int i) {
    return {std::uint8_t(i), 0, 0};
}
PaletteColor sixtyOneColor(int i) {
    return {0, 0, std::uint8_t(4 * i)};
}

// Between palettes of more than 16 colours, and from a texture's 256, every
// pixel keeps its index and that index names an entry holding the colour
// the new sequence gives it. A banded filter over 241 colours uses indexes
// far above 61, as the texture's 256 do.
TEST_F(CreateCommandsTest, ColourChangeLeavesNoPixelWithoutAColour) {
    struct Case {
        const char* why;
        std::optional<int> firstPalette;  // none: a texture stereogram
        int newPalette, newTotal;
        PaletteColor (*sequence)(int);
        std::uint32_t entries;  // of the table afterwards
        bool shrinks;           // the pixels use indexes from newTotal up
    } cases[] = {
        {"241 to 61", kMany, kSixtyOne, 61, sixtyOneColor, 241, true},
        {"a 256-colour texture to 61", std::nullopt, kSixtyOne, 61, sixtyOneColor, 256, true},
        {"61 to 241", kSixtyOne, kMany, 241, manyColor, 241, false},
    };
    writeFileBytes(settings, std::string(kDialogTestSettings) + kSixtyOneRecord);
    run({[&] {
        useTestSettings();
        drawNearSquare();
        for (const Case& c : cases) {
            if (c.firstPalette)
                filterCommand(kSmall, *c.firstPalette, std::nullopt);
            else
                textureCommand("stone.bmp");
            ASSERT_NE(app.stereogramDib, nullptr) << c.why;
            const std::vector<int> pixels = allIndexes(*app.stereogramDib);
            if (c.shrinks) {
                ASSERT_GE(*std::max_element(pixels.begin(), pixels.end()), c.newTotal) << c.why;
            }

            filterCommand(std::nullopt, c.newPalette, std::nullopt, dmake::ColorChangeButton);
            const PackedDib& s = *app.stereogramDib;
            EXPECT_EQ(dibBitCount(s), 8) << c.why;
            EXPECT_EQ(allIndexes(s), pixels) << c.why;
            EXPECT_EQ(dibColorEntries(s), c.entries) << c.why;
            const int base = app.generation.baseColor;
            int outsideTable = 0, wrong = 0;
            for (const int index : pixels) {
                if (index >= int(dibColorEntries(s)))
                    ++outsideTable;
                else
                    wrong += entryAt(s, index) != c.sequence((base + index) % c.newTotal);
            }
            EXPECT_EQ(outsideTable, 0) << c.why;
            EXPECT_EQ(wrong, 0) << c.why;
        }
        EXPECT_TRUE(messages.empty());
    }});
}

// Palette "seventeen" asks for more than 16 specified colours.
constexpr int kSeventeen = 3;
const char kSeventeenRecord[] = "4,seventeen,17,0,\r\n";

// The file opened, so the message names the palette record: both when a
// stereogram is made with it and when the colours of one are changed to it.
TEST_F(CreateCommandsTest, AnUnusablePaletteRecordIsReportedOverThePictureWindow) {
    writeFileBytes(settings, std::string(kDialogTestSettings) + kSeventeenRecord);
    run({[&] {
        useTestSettings();
        drawNearSquare();
        filterCommand(kSmall, kRgb, std::nullopt);
        ASSERT_NE(app.stereogramDib, nullptr);
        for (const int button : {dmake::ExecuteButton, dmake::ColorChangeButton}) {
            SCOPED_TRACE(button);
            messages.clear();
            filterCommand(std::nullopt, kSeventeen, std::nullopt, button);
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, "パレットの設定が正しくありません。");
            EXPECT_EQ(messages[0].caption, settings);
            EXPECT_EQ(messages[0].flags, MB_ICONEXCLAMATION);
            EXPECT_EQ(messages[0].owner, app.pictureWindow);
        }
    }});
}

TEST_F(CreateCommandsTest, ColourChangeWithoutAStereogramOnlyWritesTheFile) {
    run({[&] {
        useTestSettings();
        filterCommand(std::nullopt, kMany, std::nullopt, dmake::ColorChangeButton);
        EXPECT_EQ(firstLine().substr(0, 6), "2,0,2,");
        EXPECT_EQ(app.stereogramDib, nullptr);
        EXPECT_EQ(app.viewMode, ViewDepthPicture);
    }});
}

TEST_F(CreateCommandsTest, ANegativeWidthMakesAScreenSizedStereogramShownFullScreen) {
    run({[&] {
        useTestSettings();
        drawNearSquare();
        filterCommand(kFull, std::nullopt, std::nullopt);
        ASSERT_NE(app.stereogramDib, nullptr);
        HDC dc = GetDC(app.pictureWindow);
        const int screenWidth = GetDeviceCaps(dc, HORZRES),
                  screenHeight = GetDeviceCaps(dc, VERTRES);
        ReleaseDC(app.pictureWindow, dc);
        EXPECT_EQ(dibWidth(*app.stereogramDib), screenWidth);
        EXPECT_EQ(dibHeight(*app.stereogramDib), screenHeight);
        EXPECT_NE(app.fullScreenWindow, nullptr);
        EXPECT_EQ(app.viewMode, ViewStereogram);
    }});
}

// The screen shows the whole stereogram at its place: the first and last
// rows and columns are where a frame or a one-pixel shift would show.
TEST_F(CreateCommandsTest, TheFullScreenViewShowsTheStereogramToItsEdges) {
    run({[&] {
        useTestSettings();
        drawNearSquare();
        filterCommand(kFull, std::nullopt, std::nullopt);
        settle();
        ASSERT_NE(app.stereogramDib, nullptr);
        ASSERT_NE(app.fullScreenWindow, nullptr);
        const PackedDib& dib = *app.stereogramDib;
        const int w = dibWidth(dib), h = dibHeight(dib);
        RECT client;
        GetClientRect(app.fullScreenWindow, &client);
        EXPECT_EQ(client.right, w);
        EXPECT_EQ(client.bottom, h);
        int shownWidth = 0, shownHeight = 0;
        const std::vector<std::uint32_t> shown =
            platform_testing::shownPixels(app.fullScreenWindow, &shownWidth, &shownHeight);
        ASSERT_EQ(shownWidth, w);
        ASSERT_EQ(shownHeight, h);
        auto wrongAt = [&](int x, int y) {
            const PaletteColor c = entryAt(dib, indexAt(dib, x, h - 1 - y));  // rows bottom-up
            const std::uint32_t expected = std::uint32_t(c.red) << 16 | c.green << 8 | c.blue;
            return shown[std::size_t(y) * w + x] != expected;
        };
        int wrong = 0;
        for (int x = 0; x < w; ++x) wrong += wrongAt(x, 0) + wrongAt(x, h - 1);
        for (int y = 0; y < h; ++y) wrong += wrongAt(0, y) + wrongAt(w - 1, y);
        EXPECT_EQ(wrong, 0);
    }});
}

// 10 x 10: the filter command takes the picture window's size instead, the
// texture command makes exactly that.
TEST_F(CreateCommandsTest, SidesBelow20AreTheWindowsForTheFilterOnly) {
    run({[&] {
        useTestSettings();
        filterCommand(kTiny, std::nullopt, std::nullopt);
        ASSERT_NE(app.stereogramDib, nullptr);
        EXPECT_EQ(dibWidth(*app.stereogramDib), app.pictureClientWidth);
        EXPECT_EQ(dibHeight(*app.stereogramDib), app.pictureClientHeight);
        textureCommand("fabric.bmp");
        ASSERT_NE(app.stereogramDib, nullptr);
        EXPECT_EQ(dibWidth(*app.stereogramDib), 10);
        EXPECT_EQ(dibHeight(*app.stereogramDib), 10);
        EXPECT_EQ(dibBitCount(*app.stereogramDib), 4);
    }});
}

// From the stereogram view the depth bitmap of the last rendering is used
// again, even after the window changed size.
TEST_F(CreateCommandsTest, TheStereogramViewReusesTheLastDepthBitmap) {
    run({[&] {
        useTestSettings();
        drawNearSquare();
        filterCommand(kSmall, std::nullopt, std::nullopt);
        const PackedDib* depth = app.depthDib.get();
        const int renderedWidth = app.pictureClientWidth;
        RECT frame;
        GetWindowRect(app.mainWindow, &frame);
        MoveWindow(app.mainWindow, frame.left, frame.top, 500, 400, TRUE);
        settle();
        ASSERT_NE(app.pictureClientWidth, renderedWidth);
        filterCommand(std::nullopt, std::nullopt, std::nullopt);
        EXPECT_EQ(app.depthDib.get(), depth);
        EXPECT_EQ(dibWidth(*app.depthDib), renderedWidth);
    }});
}

TEST_F(CreateCommandsTest, AFilterWithASpeedStartsTheAnimation) {
    run({[&] {
        useTestSettings();
        drawNearSquare();
        filterCommand(kSmall, std::nullopt, kMovingFilter);
        ASSERT_NE(app.stereogramDib, nullptr);
        EXPECT_EQ(app.generation.animationSpeed, 100);
        EXPECT_EQ(app.animationRunning, 1);
        EXPECT_EQ(app.rotationSpeed, 100);
    }});
}

constexpr rlim_t kRoom = 24 << 20;

// Every pixel's colour index, bottom row first.
std::vector<std::uint8_t> colorIndexes(const PackedDib& dib) {
    const int w = dibWidth(dib), h = dibHeight(dib), bits = dibBitCount(dib);
    std::vector<std::uint8_t> indexes;
    indexes.reserve(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = dibBits(dib) + static_cast<std::size_t>(y) * dibRowBytes(w, bits);
        for (int x = 0; x < w; ++x)
            indexes.push_back(static_cast<std::uint8_t>(pixelAt(row, bits, x)));
    }
    return indexes;
}

// A stereogram of 1600 x 32767 has 26 MB of 4-bit rows in a block of 52 MB,
// which palette "many" (241 colours) turns into 8-bit rows in place: with
// kRoom there is no memory for a copy of them, and none is needed. A new
// stereogram whose block does not fit is reported.
TEST_F(CreateCommandsTest, MemoryRefusedForAStereogramIsReportedAndTheProgramGoesOn) {
    if (kUnderAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer cannot run in a limited address space";
    run({[&] {
        writeFileBytes(settings, std::string(kDialogTestSettings) + "2,huge,1600,32767,\r\n");
        useTestSettings();
        drawNearSquare();
        filterCommand(kHuge, kRgb, std::nullopt);
        ASSERT_NE(app.stereogramDib, nullptr);
        ASSERT_EQ(dibHeight(*app.stereogramDib), 32767);
        const PackedDib* made = app.stereogramDib.get();
        const std::vector<std::uint8_t> indexes = colorIndexes(*made);
        const auto expectMemoryMessage = [&] {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, "３Ｄ用のメモリが確保できません。");
            EXPECT_EQ(messages[0].caption, "VEXOLW for Windows");
            EXPECT_EQ(messages[0].flags, static_cast<UINT>(MB_ICONEXCLAMATION));
            EXPECT_EQ(messages[0].owner, app.pictureWindow);
        };

        // 色変更 widens the rows where they are.
        messages.clear();
        {
            MemoryLimit limit(kRoom);
            filterCommand(std::nullopt, kMany, std::nullopt, dmake::ColorChangeButton);
        }
        EXPECT_TRUE(messages.empty());
        ASSERT_EQ(app.stereogramDib.get(), made);
        EXPECT_EQ(dibBitCount(*made), 8);
        EXPECT_EQ(app.colorCount, 241);
        EXPECT_TRUE(colorIndexes(*made) == indexes);

        // A new stereogram whose block does not fit: none, and the
        // stereogram view. The old one is let go first, so that the limit
        // is below the new block.
        messages.clear();
        app.stereogramDib.reset();
        {
            MemoryLimit limit(kRoom);
            filterCommand(kHuge, kMany, std::nullopt);
        }
        expectMemoryMessage();
        EXPECT_EQ(app.stereogramDib, nullptr);
        EXPECT_EQ(app.viewMode, ViewStereogram);
        EXPECT_EQ(title(), "Vexolt for Windows(３Ｄ画面)");

        messages.clear();
        filterCommand(kHuge, kMany, std::nullopt);
        ASSERT_NE(app.stereogramDib, nullptr);
        EXPECT_EQ(dibBitCount(*app.stereogramDib), 8);
        EXPECT_TRUE(messages.empty());
    }});
}

// Qt hands the parts of a large fill (the stereogram view's scroll bars) to
// the threads of its pool and waits for every part. A thread that has to be
// made while memory is refused never runs its part, and the program would
// wait for ever: every thread the painting may share with is there already.
TEST_F(CreateCommandsTest, WhileMemoryIsRefusedPaintingNeedsNoNewThread) {
    if (kUnderAddressSanitizer)
        GTEST_SKIP() << "AddressSanitizer cannot run in a limited address space";
    constexpr rlim_t kLessThanAThreadStack = 1 << 20;
    run({[&] {
        useTestSettings();
        drawNearSquare();
        MoveWindow(app.mainWindow, 0, 0, 300, 260, TRUE);
        filterCommand(kFull, kRgb, std::nullopt);
        ASSERT_TRUE(platform_testing::shownWindowScrollBar(app.pictureWindow, SB_VERT));
        {
            MemoryLimit limit(kLessThanAThreadStack);
            native::testing::occupyEveryPaintingThreadAtOnce();
            platform_testing::scrollWindow(app.pictureWindow, SB_VERT, SB_LINEDOWN);
            settle();
        }
        EXPECT_EQ(GetScrollPos(app.pictureWindow, SB_VERT), 16);
    }});
}

// A stereogram larger than the picture window gets scroll bars, and each
// shown pixel is the stereogram's pixel at the scroll positions' offset; a
// smaller one (or the depth-picture view) gets none.
TEST_F(CreateCommandsTest, AStereogramLargerThanTheWindowScrollsOneToOne) {
    constexpr int kMedium = 1;  // 320 x 240
    using platform_testing::shownWindowScrollBar;
    auto colourAt = [](const PackedDib& s, int x, int y) {
        const PaletteColor c = entryAt(s, indexAt(s, x, dibHeight(s) - 1 - y));
        return std::uint32_t(c.red << 16 | c.green << 8 | c.blue);
    };
    run({[&] {
        useTestSettings();
        drawNearSquare();
        MoveWindow(app.mainWindow, 0, 0, 300, 260, TRUE);
        settle();
        ASSERT_LT(app.pictureClientWidth, 320);
        ASSERT_LT(app.pictureClientHeight, 240);
        ASSERT_GE(app.pictureClientWidth, 200);
        ASSERT_GE(app.pictureClientHeight, 150);

        struct Case {
            int screenSize;
            bool bars;
            const char* why;
        } cases[] = {
            {kMedium, true, "320 x 240 is larger both ways"},
            {kSmall, false, "200 x 150 fits"},
        };
        for (const Case& c : cases) {
            filterCommand(c.screenSize, kRgb, std::nullopt);
            ASSERT_NE(app.stereogramDib, nullptr) << c.why;
            EXPECT_EQ(shownWindowScrollBar(app.pictureWindow, SB_HORZ), c.bars) << c.why;
            EXPECT_EQ(shownWindowScrollBar(app.pictureWindow, SB_VERT), c.bars) << c.why;
        }

        filterCommand(kMedium, kRgb, std::nullopt);
        const PackedDib& s = *app.stereogramDib;
        platform_testing::scrollWindow(app.pictureWindow, SB_HORZ, SB_THUMBPOSITION, 7);
        platform_testing::scrollWindow(app.pictureWindow, SB_VERT, SB_LINEDOWN);
        settle();
        const POINT at{GetScrollPos(app.pictureWindow, SB_HORZ),
                       GetScrollPos(app.pictureWindow, SB_VERT)};
        EXPECT_EQ(at.x, 7);
        EXPECT_EQ(at.y, 16);
        int width = 0, height = 0;
        std::vector<std::uint32_t> shown =
            platform_testing::windowPixels(app.pictureWindow, &width, &height);
        EXPECT_EQ(width, app.pictureClientWidth);
        EXPECT_EQ(height, app.pictureClientHeight);
        for (int y : {0, 50, height - 1})
            for (int x : {0, 101, width - 1})
                EXPECT_EQ(shown[y * width + x], colourAt(s, x + at.x, y + at.y)) << x << "," << y;

        // The far end: the last column and row come into view, no further.
        platform_testing::scrollWindow(app.pictureWindow, SB_HORZ, SB_BOTTOM);
        platform_testing::scrollWindow(app.pictureWindow, SB_VERT, SB_BOTTOM);
        settle();
        EXPECT_EQ(GetScrollPos(app.pictureWindow, SB_HORZ), 320 - width);
        EXPECT_EQ(GetScrollPos(app.pictureWindow, SB_VERT), 240 - height);
        shown = platform_testing::windowPixels(app.pictureWindow, &width, &height);
        EXPECT_EQ(shown[(height - 1) * width + width - 1], colourAt(s, 319, 239));

        command(ViewDepthPicture);
        EXPECT_FALSE(shownWindowScrollBar(app.pictureWindow, SB_HORZ));
        EXPECT_FALSE(shownWindowScrollBar(app.pictureWindow, SB_VERT));
    }});
}

}  // namespace
