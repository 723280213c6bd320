// Picture files in the running program: the file choosers, the WMF round
// trip, which files open, BMP saves in both views, the overwrite question and
// the failure messages.
#include "picture/picture_files.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "animation/palette_animation.h"
#include "app/tests/program_fixture.h"
#include "engine/bmp_file.h"
#include "engine/depth_rendering.h"
#include "engine/pixel_rows.h"
#include "engine/png_file.h"
#include "images/image_file.h"
#include "images/image_fixtures.h"
#include "picture/depth_picture.h"
#include "picture/drawing_test_fixture.h"
#include "picture/picture_test_support.h"
#include "tests/support/decoded_gif.h"
#include "tests/support/temp_folder.h"

namespace {

namespace pt = platform_testing;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr char kWrongFormat[] = "ファイル形式が違います。";
constexpr char kCannotOpen[] = "ファイルがオープンできません。";

Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The picture as the create commands see it: both recordings in a 4-bit
// bitmap of 320 x 240.
Bytes renderedPicture() {
    DibPtr dib = renderDepthBitmap(320, 240, [](HDC dc) {
        replayPicture(dc);
        return true;
    });
    if (!dib) return {};
    return Bytes(dib->data(), dib->data() + dib->size());
}

// Three levels, one of them the most recent shape, with no symmetry that
// could hide a mirrored or shifted replay.
void drawSamplePicture() {
    drawBlock(app.basePicture, 40, 30, 300, 200, levelColor(3));
    drawBlock(app.basePicture, 100, 120, 620, 460, levelColor(9));
    drawBlock(app.lastShapePicture, 500, 10, 630, 90, levelColor(15));
}

// The level a pixel of a 4-bit depth bitmap carries, (x, y) from the top.
int levelAt(const PackedDib& dib, int x, int y) {
    const int row = dibHeight(dib) - 1 - y;
    const std::uint8_t byte = dibBits(dib)[row * dibRowBytes(dibWidth(dib), 4) + x / 2];
    return 15 - (x % 2 == 0 ? byte >> 4 : byte & 0x0F);
}

// A BMP file with an info header, a grey-scale colour table of 2^bits
// entries (none at 24 bits) and every pixel 0.
Bytes bmpFile(int width, int height, int bits) {
    const int colors = bits == 24 ? 0 : 1 << bits;
    const int rowBytes = (width * bits + 31) / 32 * 4;
    const std::uint32_t offset = 14 + 40 + 4 * colors;
    const std::uint32_t size = offset + rowBytes * height;
    Bytes b;
    auto put = [&b](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    put(0x4D42, 2), put(size, 4), put(0, 4), put(offset, 4);             // file header
    put(40, 4), put(width, 4), put(height, 4), put(1, 2), put(bits, 2);  // bitmap header
    put(0, 4), put(0, 4), put(0, 4), put(0, 4), put(0, 4), put(0, 4);
    for (int i = 0; i < colors; ++i) {
        const std::uint8_t grey = static_cast<std::uint8_t>(255 * i / (colors - 1));
        put(grey | grey << 8 | grey << 16, 4);
    }
    b.resize(size, 0);
    return b;
}

class PictureFilesTest : public ProgramTest {
  protected:
    void TearDown() override {
        pt::setFileChooserResponder(nullptr);
        ProgramTest::TearDown();
    }

    // The next file chooser is answered with `typed` (nothing: Cancel); the
    // call is kept for a look at its fields.
    void answerChooser(std::optional<pt::FileChooserAnswer> typed) {
        pt::setFileChooserResponder([this, typed](const pt::FileChooserCall& call) {
            chooserCalls.push_back(call);
            return typed;
        });
    }
    // A file command of the menu with the chooser answered by path.
    void fileCommand(WPARAM command, const fs::path& path) {
        answerChooser(path.string());
        SendMessage(app.mainWindow, WM_COMMAND, command, 0);
        pt::settle();
    }
    void answerBoxes(int button) {
        pt::setMessageBoxResponder([button](const pt::MessageBoxCall&) { return button; });
    }
    void expectOneBox(const std::string& text, const fs::path& caption) {
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text, text);
        EXPECT_EQ(boxes()[0].caption, caption.string());
        EXPECT_EQ(boxes()[0].flags, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_EQ(boxes()[0].owner, app.pictureWindow);
    }

    TempFolder folder;
    const fs::path& dir = folder.path();
    std::vector<pt::FileChooserCall> chooserCalls;
};

const Bytes kPlaceableHeader = {
    0xD7, 0xCD, 0xC6, 0x9A,  // key
    0x00, 0x00,              // handle
    0x00, 0x00, 0x00, 0x00,  // bounding box left, top
    0x80, 0x02, 0xE0, 0x01,  // right 640, bottom 480
    0x60, 0x00,              // 96 units per inch
    0x00, 0x00, 0x00, 0x00,  // reserved
    0x11, 0x54,              // checksum
};

TEST_F(PictureFilesTest, WmfSavedAndOpenedAgainGivesTheSamePictureWithTheLastShapeMerged) {
    run({[&] {
        drawSamplePicture();
        const Bytes before = renderedPicture();
        ASSERT_FALSE(before.empty());

        fileCommand(CmdSaveWmf, dir / "picture");  // the default extension is added
        ASSERT_EQ(chooserCalls.size(), 1u);
        EXPECT_TRUE(chooserCalls[0].save);
        EXPECT_EQ(chooserCalls[0].title, "ＷＭＦ形式でファイルを保存");
        EXPECT_EQ(chooserCalls[0].filters,
                  (std::vector<std::pair<std::string, std::string>>{{"Meta Files (*.WMF)", "*.wmf"},
                                                                    {"All Files (*.*)", "*.*"}}));
        EXPECT_EQ(chooserCalls[0].filterIndex, 0);
        EXPECT_EQ(chooserCalls[0].fileName, "");
        const Bytes saved = readFile(dir / "picture.wmf");
        ASSERT_GT(saved.size(), 40u);
        EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 22), kPlaceableHeader);
        EXPECT_EQ(saved[22], 1);  // the metafile's type
        EXPECT_EQ(saved[23], 0);
        EXPECT_EQ(renderedPicture(), before) << "saving changed the picture";

        SendMessage(app.mainWindow, WM_COMMAND, CmdNewPicture, 0);  // a new, empty picture
        app.lastVertexCount = 3;
        fileCommand(CmdOpenPicture, dir / "picture.wmf");
        ASSERT_EQ(chooserCalls.size(), 2u);
        EXPECT_FALSE(chooserCalls[1].save);
        EXPECT_EQ(chooserCalls[1].title, "ＷＭＦ／ＢＭＰ形式のファイルを開く");
        EXPECT_EQ(chooserCalls[1].filters.size(), 4u);
        EXPECT_EQ(renderedPicture(), before);
        EXPECT_EQ(app.lastVertexCount, 0);
        SendMessage(app.pictureWindow, WM_COMMAND, PicUndo, 0);  // nothing left to undo
        EXPECT_EQ(renderedPicture(), before) << "the last shape was not merged";
        EXPECT_TRUE(boxes().empty());
        EXPECT_EQ(app.viewMode, ViewDepthPicture);
    }});
}

// The open chooser starts with the last path chosen; a save chooser empties it.
TEST_F(PictureFilesTest, OpenChooserStartsWithTheLastPath) {
    run({[&] {
        fileCommand(CmdSaveBmp, dir / "a.bmp");
        answerChooser(std::nullopt);
        SendMessage(app.mainWindow, WM_COMMAND, CmdOpenPicture, 0);
        pt::settle();
        ASSERT_EQ(chooserCalls.size(), 2u);
        EXPECT_EQ(fs::path(chooserCalls[1].directory) / chooserCalls[1].fileName, dir / "a.bmp");
        EXPECT_EQ(chooserCalls[0].title, "ＢＭＰ形式でファイルを保存");
        EXPECT_EQ(chooserCalls[0].filters,
                  (std::vector<std::pair<std::string, std::string>>{
                      {"Bitmap Files (*.BMP)", "*.bmp"}, {"All Files (*.*)", "*.*"}}));
    }});
}

struct WmfCase {
    const char* why;
    Bytes (*make)(const Bytes& placeable);
    bool opens;
};

Bytes withoutPlaceableHeader(const Bytes& wmf) {
    return Bytes(wmf.begin() + 22, wmf.end());
}
Bytes withType(Bytes wmf, std::size_t at, std::uint8_t type) {
    wmf[at] = type;
    return wmf;
}

const WmfCase kWmfCases[] = {
    {"placeable", [](const Bytes& w) { return w; }, true},
    {"plain, type 1", [](const Bytes& w) { return withoutPlaceableHeader(w); }, true},
    {"plain, type 2", [](const Bytes& w) { return withType(withoutPlaceableHeader(w), 0, 2); },
     false},
    {"placeable, type 2", [](const Bytes& w) { return withType(w, 22, 2); }, false},
    // Only the first two bytes tell a placeable file; the rest of its header
    // is not looked at.
    {"placeable, rest of the header spoilt",
     [](const Bytes& w) {
         Bytes spoilt = w;
         for (int i = 2; i < 22; ++i) spoilt[i] = 0xEE;
         return spoilt;
     },
     true},
    {"D7 CD and then no metafile", [](const Bytes& w) { return Bytes(w.begin(), w.begin() + 24); },
     false},
    {"no bytes", [](const Bytes&) { return Bytes(); }, false},
};

// A refused file leaves the picture that was there.
TEST_F(PictureFilesTest, PlainAndPlaceableMetafilesOfType1OpenOthersAreRefused) {
    run({[&] {
        drawSamplePicture();
        fileCommand(CmdSaveWmf, dir / "sample.wmf");
        const Bytes sample = renderedPicture();
        const Bytes saved = readFile(dir / "sample.wmf");
        for (const WmfCase& c : kWmfCases) {
            SCOPED_TRACE(c.why);
            SendMessage(app.pictureWindow, WM_COMMAND, PicNew, 0);
            drawBlock(app.basePicture, 0, 0, 64, 48, levelColor(6));
            const Bytes previous = renderedPicture();
            writeFile(dir / "case.wmf", c.make(saved));
            pt::clearRecordedMessageBoxes();
            fileCommand(CmdOpenPicture, dir / "case.wmf");
            if (c.opens) {
                EXPECT_TRUE(boxes().empty());
                EXPECT_EQ(renderedPicture(), sample);
            } else {
                expectOneBox(kWrongFormat, dir / "case.wmf");
                EXPECT_EQ(renderedPicture(), previous);
            }
        }
    }});
}

// Refused once, BMP files of other depths now open through the image
// readers: black pixels are far, level 0, wherever the picture had levels.
TEST_F(PictureFilesTest, BmpsOfOtherDepthsThan4And8OpenByTheirBrightness) {
    run({[&] {
        for (int bits : {1, 24}) {
            SCOPED_TRACE(bits);
            drawSamplePicture();
            writeFile(dir / "deep.bmp", bmpFile(20, 10, bits));
            pt::clearRecordedMessageBoxes();
            fileCommand(CmdOpenPicture, dir / "deep.bmp");
            EXPECT_TRUE(boxes().empty());
            RECT client;
            GetClientRect(app.pictureWindow, &client);
            EXPECT_EQ(client.right, 20);
            EXPECT_EQ(client.bottom, 10);
            const DibPtr depth = renderDepthBitmap(20, 10, [](HDC dc) {
                replayPicture(dc);
                return true;
            });
            ASSERT_TRUE(depth);
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 20; ++x) ASSERT_EQ(levelAt(*depth, x, y), 0) << x << "," << y;
        }
    }});
}

// A grey PNG of 16 bands, band k in the grey in the middle of level k: the
// opened picture has the band's level in each, bright near, in the 16
// colours, at the file's size, with no message.
TEST_F(PictureFilesTest, AGreyPngOpensAsTheDepthPictureOfItsBrightness) {
    using namespace image_fixtures;
    const Samples bands = makeSamples(160, 20, 1, [](int x, int, int) { return x / 10 * 16 + 8; });
    writeFile(dir / "depth.png", pngFile(bands, PNG_COLOR_TYPE_GRAY, 8));
    run({[&] {
        drawSamplePicture();
        pt::clearRecordedMessageBoxes();
        fileCommand(CmdOpenPicture, dir / "depth.png");
        EXPECT_TRUE(boxes().empty());
        ASSERT_FALSE(chooserCalls.empty());
        const auto& filters = chooserCalls.back().filters;
        EXPECT_NE(std::find(filters.begin(), filters.end(),
                            std::pair<std::string, std::string>{
                                "画像ファイル (*.png;*.jpg;*.pgm;…)", IMAGE_FILE_PATTERNS}),
                  filters.end());
        RECT client;
        GetClientRect(app.pictureWindow, &client);
        EXPECT_EQ(client.right, 160);
        EXPECT_EQ(client.bottom, 20);
        EXPECT_EQ(app.colorCount, 16);
        EXPECT_EQ(app.depthDib, nullptr);
        const DibPtr depth = renderDepthBitmap(160, 20, [](HDC dc) {
            replayPicture(dc);
            return true;
        });
        ASSERT_TRUE(depth);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 160; ++x) ASSERT_EQ(levelAt(*depth, x, y), x / 10) << x << "," << y;
    }});
}

// A damaged picture is refused as a file of the wrong format, and the
// picture that was there stays.
TEST_F(PictureFilesTest, ADamagedPngIsRefusedAndThePictureStays) {
    run({[&] {
        drawSamplePicture();
        const Bytes before = renderedPicture();
        const fs::path bad = fs::path(VEXOLT_SOURCE_DIR) / "tests/bad/image-png-cut-in-data.png";
        pt::clearRecordedMessageBoxes();
        fileCommand(CmdOpenPicture, bad);
        expectOneBox(kWrongFormat, bad);
        EXPECT_EQ(renderedPicture(), before);
    }});
}

// The bitmap fills the logical space and the window takes its size; an
// 8-bit one is shown but warned about.
TEST_F(PictureFilesTest, BmpOpensAtItsOwnSizeAnEightBitOneWithTheWarning) {
    run({[&] {
        for (int bits : {4, 8}) {
            SCOPED_TRACE(bits);
            writeFile(dir / "depth.bmp", bmpFile(200, 150, bits));
            pt::clearRecordedMessageBoxes();
            fileCommand(CmdOpenPicture, dir / "depth.bmp");
            if (bits == 8) {
                expectOneBox("１６色画像ファイルではありません。\n３Ｄを作成できません。",
                             dir / "depth.bmp");
            } else {
                EXPECT_TRUE(boxes().empty());
            }
            RECT client;
            GetClientRect(app.pictureWindow, &client);
            EXPECT_EQ(client.right, 200);
            EXPECT_EQ(client.bottom, 150);
            EXPECT_EQ(app.colorCount, 1 << bits);
            EXPECT_NE(app.depthPalette, nullptr);
            EXPECT_EQ(app.depthDib, nullptr);
            // Every pixel is entry 0 of the table, black: the bitmap covers
            // the whole logical space.
            PictureBitmap shown(64, 48);
            replayPicture(shown.dc());
            EXPECT_EQ(shown.at(0, 0), RGB(0, 0, 0));
            EXPECT_EQ(shown.at(630, 470), RGB(0, 0, 0));
        }
    }});
}

TEST_F(PictureFilesTest, BmpSavedInTheDepthViewHasTheClientSizeAndTheLastShape) {
    run({[&] {
        MoveWindow(app.mainWindow, 0, 0, 500, 420, TRUE);
        pt::settle();
        drawSamplePicture();
        fileCommand(CmdSaveBmp, dir / "depth");  // the default extension is added
        DibPtr dib = readBmpFile((dir / "depth.bmp").string());
        ASSERT_NE(dib, nullptr);
        EXPECT_EQ(dibWidth(*dib), app.pictureClientWidth);
        EXPECT_EQ(dibHeight(*dib), app.pictureClientHeight);
        EXPECT_NE(app.pictureClientWidth, 640);
        EXPECT_EQ(dibBitCount(*dib), 4);
        const auto at = [&](int x, int y) {
            return levelAt(*dib, x * app.pictureClientWidth / 640,
                           y * app.pictureClientHeight / 480);
        };
        EXPECT_EQ(at(50, 40), 3);
        EXPECT_EQ(at(600, 400), 9);
        EXPECT_EQ(at(600, 50), 15);  // the most recent shape
        EXPECT_EQ(at(20, 400), 0);
        // Saving does not commit: the most recent shape can still be undone.
        SendMessage(app.pictureWindow, WM_COMMAND, PicUndo, 0);
        PictureBitmap shown(640, 480);
        replayPicture(shown.dc());
        EXPECT_EQ(shown.at(600, 50), RGB(255, 255, 255));
    }});
}

TEST_F(PictureFilesTest, BmpSavedInTheStereogramViewIsTheStereogramOrNothing) {
    run({[&] {
        SendMessage(app.mainWindow, WM_COMMAND, ViewStereogram, 0);
        fileCommand(CmdSaveBmp, dir / "none.bmp");
        EXPECT_FALSE(fs::exists(dir / "none.bmp"));

        app.stereogramDib = allocDib4(30, 20);
        dibBits(*app.stereogramDib)[0] = 0x5A;
        fileCommand(CmdSaveBmp, dir / "stereo.bmp");
        DibPtr dib = readBmpFile((dir / "stereo.bmp").string());
        ASSERT_NE(dib, nullptr);
        EXPECT_EQ(dibWidth(*dib), 30);
        EXPECT_EQ(dibHeight(*dib), 20);
        EXPECT_EQ(dibBitCount(*dib), 4);
        EXPECT_EQ(dibBits(*dib)[0], 0x5A);
        EXPECT_TRUE(boxes().empty());
    }});
}

using Filters = std::vector<std::pair<std::string, std::string>>;
const std::pair<std::string, std::string> kBmpFilter{"Bitmap Files (*.BMP)", "*.bmp"};
const std::pair<std::string, std::string> kPngFilter{"PNGファイル (*.png)", "*.png"};
const std::pair<std::string, std::string> kGifFilter{"アニメーションGIF (*.gif)", "*.gif"};
const std::pair<std::string, std::string> kAllFilter{"All Files (*.*)", "*.*"};

// Colour-table entry k of the test stereogram.
std::array<std::uint8_t, 3> stereogramColour(int k) {
    return {std::uint8_t(k * 15), std::uint8_t(255 - k * 7), std::uint8_t(k * 37 & 0xFF)};
}

// A 16-colour stereogram of 9 x 4 whose pixels x + y (mod 16) all differ
// along a row.
DibPtr sixteenColourStereogram() {
    DibPtr dib = allocDib4(9, 4);
    for (int k = 0; k < 16; ++k) {
        const auto c = stereogramColour(k);
        std::uint8_t* e = dibColorTable(*dib) + 4 * k;
        e[0] = c[2], e[1] = c[1], e[2] = c[0];
    }
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 9; ++x)
            setPixel(dibBits(*dib) + (3 - y) * dibRowBytes(9, 4), 4, x, (x + y) % 16);
    return dib;
}

TEST_F(PictureFilesTest, SaveChooserOffersPngInTheStereogramViewAndGifWhileItAnimates) {
    run({[&] {
        answerChooser(std::nullopt);
        command(CmdSaveBmp);
        SendMessage(app.mainWindow, WM_COMMAND, ViewStereogram, 0);
        pt::settle();
        command(CmdSaveBmp);
        app.stereogramDib = sixteenColourStereogram();
        InvalidateRect(app.pictureWindow, nullptr, TRUE);
        pt::settle();
        ASSERT_TRUE(startAnimationAfterCreation(app.pictureWindow, 100));
        pt::settle();
        command(CmdSaveBmp);
        ASSERT_EQ(chooserCalls.size(), 3u);
        EXPECT_EQ(chooserCalls[0].filters, (Filters{kBmpFilter, kAllFilter})) << "depth view";
        EXPECT_EQ(chooserCalls[1].filters, (Filters{kBmpFilter, kPngFilter, kAllFilter}));
        EXPECT_EQ(chooserCalls[2].filters,
                  (Filters{kBmpFilter, kPngFilter, kGifFilter, kAllFilter}));
        for (const pt::FileChooserCall& call : chooserCalls) {
            EXPECT_EQ(call.title, "ＢＭＰ形式でファイルを保存");
            EXPECT_EQ(call.filterIndex, 0);
        }
        EXPECT_EQ(app.animationRunning, 0) << "the save command stops the animation";
    }});
}

// The name's extension, in any case, picks the format among those offered;
// any other name is a BMP file, as before.
TEST_F(PictureFilesTest, StereogramIsSavedInTheFormatItsNameEndsIn) {
    run({[&] {
        app.stereogramDib = sixteenColourStereogram();
        SendMessage(app.mainWindow, WM_COMMAND, ViewStereogram, 0);
        pt::settle();
        ASSERT_TRUE(writePngFile((dir / "expected.png").string(), *app.stereogramDib));
        fileCommand(CmdSaveBmp, dir / "s.png");
        EXPECT_EQ(readFile(dir / "s.png"), readFile(dir / "expected.png"));
        fileCommand(CmdSaveBmp, dir / "S.PNG");
        EXPECT_EQ(readFile(dir / "S.PNG"), readFile(dir / "expected.png"));
        fileCommand(CmdSaveBmp, dir / "still.gif");  // not animated: GIF is not offered
        EXPECT_NE(readBmpFile((dir / "still.gif").string()), nullptr);
        answerChooser(pt::FileChooserAnswer((dir / "bare").string(), 1));  // the PNG filter
        SendMessage(app.mainWindow, WM_COMMAND, CmdSaveBmp, 0);
        pt::settle();
        EXPECT_EQ(readFile(dir / "bare.png"), readFile(dir / "expected.png"));
        EXPECT_FALSE(fs::exists(dir / "bare.bmp"));

        MoveWindow(app.mainWindow, 0, 0, 500, 420, TRUE);
        pt::settle();
        SendMessage(app.mainWindow, WM_COMMAND, ViewDepthPicture, 0);
        pt::settle();
        fileCommand(CmdSaveBmp, dir / "depth.png");  // the depth view saves BMP only
        DibPtr depth = readBmpFile((dir / "depth.png").string());
        ASSERT_NE(depth, nullptr);
        EXPECT_EQ(dibWidth(*depth), app.pictureClientWidth);
        EXPECT_TRUE(boxes().empty());
    }});
}

// The GIF goes on from the phase the animation had reached, at its speed,
// for one full turn: entry i of the table tick t shows is entry
// (i + phase + t * steps - 1) mod 16.
TEST_F(PictureFilesTest, AnimatedStereogramIsSavedAsAGifOfOneFullTurn) {
    run({[&] {
        app.stereogramDib = sixteenColourStereogram();
        SendMessage(app.mainWindow, WM_COMMAND, ViewStereogram, 0);
        pt::settle();
        ASSERT_TRUE(startAnimationAfterCreation(app.pictureWindow, 98));  // 3 steps a tick
        pt::settle();
        pt::advanceTimers(2 * 55);
        ASSERT_EQ(app.rotationPhase, 6);
        fileCommand(CmdSaveBmp, dir / "turn.Gif");
        EXPECT_TRUE(boxes().empty());
        EXPECT_EQ(app.rotationPhase, 6) << "saving takes no step";
        const std::optional<DecodedGif> gif = decodeGif((dir / "turn.Gif").string());
        ASSERT_TRUE(gif);
        EXPECT_TRUE(gif->loopsForEver);
        ASSERT_EQ(gif->frames.size(), 16u);  // 3 steps a tick are prime to 16 entries
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 9; ++x) pixels.push_back(std::uint8_t((x + y) % 16));
        for (int t = 1; t <= 16; ++t) {
            SCOPED_TRACE(t);
            const DecodedFrame& frame = gif->frames[t - 1];
            EXPECT_EQ(frame.indices, pixels);
            std::vector<std::array<std::uint8_t, 3>> table;
            for (int i = 0; i < 16; ++i)
                table.push_back(stereogramColour((i + 6 + t * 3 - 1) % 16));
            EXPECT_EQ(frame.colours, table);
            EXPECT_EQ(frame.delay, 6);  // one 55 ms clock tick
        }
    }});
}

// A write that fails, at the start or part-way (a link to a full device),
// is reported as the other saves report it, and leaves no file.
TEST_F(PictureFilesTest, PngAndGifWritesThatFailAreReported) {
    run({[&] {
        app.stereogramDib = sixteenColourStereogram();
        SendMessage(app.mainWindow, WM_COMMAND, ViewStereogram, 0);
        pt::settle();
        fs::create_symlink("/dev/full", dir / "full.png");
        fs::create_symlink("/dev/full", dir / "full.gif");
        for (const char* name : {"none/x.png", "full.png", "none/x.gif", "full.gif"}) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(startAnimationAfterCreation(app.pictureWindow, 100));
            pt::settle();
            pt::clearRecordedMessageBoxes();
            answerBoxes(IDOK);
            fileCommand(CmdSaveBmp, dir / name);
            ASSERT_FALSE(boxes().empty());
            EXPECT_EQ(boxes().back().text, kCannotOpen);
            EXPECT_EQ(boxes().back().caption, (dir / name).string());
            EXPECT_EQ(boxes().back().owner, app.pictureWindow);
        }
        EXPECT_FALSE(fs::exists(dir / "none"));
        EXPECT_TRUE(fs::is_symlink(dir / "full.png"));
    }});
}

TEST_F(PictureFilesTest, AnExistingFileIsReplacedOnlyWhenTheUserAgrees) {
    run({[&] {
        drawSamplePicture();
        for (WPARAM command : {CmdSaveBmp, CmdSaveWmf}) {
            SCOPED_TRACE(command);
            const fs::path path = dir / (command == CmdSaveBmp ? "old.bmp" : "old.wmf");
            const Bytes old = {'o', 'l', 'd'};
            writeFile(path, old);

            answerBoxes(IDCANCEL);
            pt::clearRecordedMessageBoxes();
            fileCommand(command, path);
            ASSERT_EQ(boxes().size(), 1u);
            EXPECT_EQ(boxes()[0].text, "同名のファイルがあります。\n上書きしますか？");
            EXPECT_EQ(boxes()[0].caption, path.string());
            EXPECT_EQ(boxes()[0].flags, MB_OKCANCEL);
            EXPECT_EQ(readFile(path), old);

            answerBoxes(IDOK);
            fileCommand(command, path);
            const Bytes replaced = readFile(path);
            ASSERT_GT(replaced.size(), 22u);
            EXPECT_EQ(replaced[0], command == CmdSaveBmp ? 'B' : 0xD7);
        }
    }});
}

TEST_F(PictureFilesTest, FilesThatCannotBeOpenedAreReported) {
    run({[&] {
        drawSamplePicture();
        const Bytes before = renderedPicture();
        fileCommand(CmdOpenPicture, dir / "missing.wmf");
        expectOneBox(kCannotOpen, dir / "missing.wmf");
        EXPECT_EQ(renderedPicture(), before);

        pt::clearRecordedMessageBoxes();
        fileCommand(CmdSaveWmf, dir / "no such folder" / "x.wmf");
        expectOneBox(kCannotOpen, dir / "no such folder" / "x.wmf");

        pt::clearRecordedMessageBoxes();
        fileCommand(CmdSaveBmp, dir / "no such folder" / "x.bmp");
        expectOneBox(kCannotOpen, dir / "no such folder" / "x.bmp");
        EXPECT_EQ(renderedPicture(), before);
    }});
}

// A metafile whose records end playback early opens with what was drawn
// before that record, and the user is told that the rest is missing.
TEST_F(PictureFilesTest, MetafileReadOnlyInPartKeepsWhatWasDrawnAndSaysSo) {
    run({[&] {
        drawSamplePicture();
        // A black rectangle over the top-left quarter, then a selection of
        // an object the file never made, then a rectangle over everything.
        fs::copy_file(fs::path(VEXOLT_SOURCE_DIR) / "tests/bad/object-index-out-of-range.wmf",
                      dir / "part.wmf");
        fileCommand(11, dir / "part.wmf");
        expectOneBox("図形の一部しか読み込めませんでした。", dir / "part.wmf");
        EXPECT_EQ(app.viewMode, ViewDepthPicture);
        PictureBitmap shown(64, 48);
        replayPicture(shown.dc());
        EXPECT_EQ(shown.at(10, 10), RGB(0, 0, 0)) << "what came before the record is kept";
        EXPECT_EQ(shown.at(600, 400), RGB(255, 255, 255)) << "nothing after it, nor of before";
    }});
}

// What cannot be read whole (a folder, a device that never ends, a file whose
// reading fails) is a file that cannot be opened; a file larger than any
// metafile taken is no metafile. The links give the devices a name with an
// extension, as the chooser adds one.
TEST_F(PictureFilesTest, FilesThatCannotBeReadWholeAreReportedAndThePictureStays) {
    fs::create_directory(dir / "folder.wmf");
    fs::create_symlink("/dev/zero", dir / "zero.wmf");
    fs::create_symlink("/proc/self/mem", dir / "memory.wmf");
    // A metafile header and a hole of zeros, one byte longer than 64 MiB.
    writeFile(dir / "large.wmf", {0x01, 0x00, 0x09, 0x00, 0x00, 0x03});
    fs::resize_file(dir / "large.wmf", (64 << 20) + 1);
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"folder.wmf", kCannotOpen},
        {"zero.wmf", kCannotOpen},
        {"memory.wmf", kCannotOpen},
        {"large.wmf", kWrongFormat},
    };
    run({[&] {
        drawSamplePicture();
        const Bytes before = renderedPicture();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            pt::clearRecordedMessageBoxes();
            fileCommand(11, dir / c.name);
            expectOneBox(c.text, dir / c.name);
            EXPECT_EQ(renderedPicture(), before);
        }
    }});
}

// libwmf (Debian libwmf-bin) reads a saved picture and finds its shapes in
// their colours.
TEST_F(PictureFilesTest, SavedWmfOpensInLibwmf) {
    if (!fs::exists("/usr/bin/wmf2svg")) GTEST_SKIP() << "wmf2svg (libwmf-bin) is not installed";
    run({[&] {
        drawSamplePicture();
        fileCommand(CmdSaveWmf, dir / "shapes.wmf");
    }});
    const fs::path svg = dir / "shapes.svg";
    const std::string command =
        "/usr/bin/wmf2svg -o '" + svg.string() + "' '" + (dir / "shapes.wmf").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const Bytes text = readFile(svg);
    const std::string content(text.begin(), text.end());
    // The three rectangles, in the order they were drawn, in their levels'
    // colours (libwmf names them).
    std::size_t at = 0;
    for (const char* fill : {"fill:blue", "fill:teal", "fill:black"}) {
        at = content.find("<rect", at);
        ASSERT_NE(at, std::string::npos) << fill;
        const std::size_t end = content.find("/>", at);
        EXPECT_NE(content.substr(at, end - at).find(fill), std::string::npos) << fill;
        at = end;
    }
    EXPECT_EQ(content.find("<rect", at), std::string::npos);
}

// --- The sample pictures of data/samples ------------------------------------
//
// They are drawn with the editor itself by scripts/make_sample_pictures;
// the BMP and PNG files are written by scripts/make_sample_depth.py.

const fs::path kSamples = fs::path(VEXOLT_SOURCE_DIR) / "data" / "samples";

class SamplePictures : public DrawingTest {};

// The committed samples open as depth pictures with the levels they were
// drawn with.
TEST_F(SamplePictures, OpenWithTheirLevels) {
    struct Probe {
        const char* file;
        int x, y, level;
    };
    const Probe probes[] = {
        {"face.wmf", 255, 200, 11},   // the centre of the left eye
        {"face.wmf", 320, 41, 1},     // the top of the head's outline
        {"face.wmf", 30, 240, 0},     // beside the head
        {"text.wmf", 50, 70, 2},      // the flat ground
        {"domes.wmf", 320, 240, 15},  // the top of the innermost dome
        {"domes.wmf", 81, 240, 1},    // the outline of the outermost one
        {"ring.wmf", 320, 240, 0},    // the hole
        {"ring.wmf", 160, 240, 15},   // the crest of the ring
        // Brightness, bright near, at twice its size in the logical space.
        {"hill.png", 192, 240, 15},  // the top of the hill, white
        {"hill.png", 10, 10, 0},     // the black corner
        {"hill.png", 600, 240, 11},  // the plane, grey 191
    };
    runDrawing({[&] {
        for (const Probe& p : probes) {
            SCOPED_TRACE(p.file);
            pt::setFileChooserResponder([&](const pt::FileChooserCall&) {
                return std::optional<std::string>((kSamples / p.file).string());
            });
            SendMessage(app.mainWindow, WM_COMMAND, CmdOpenPicture, 0);
            pt::settle();
            EXPECT_TRUE(boxes().empty());
            EXPECT_EQ(renderedLevels().at(p.x, p.y), p.level) << p.x << ", " << p.y;
        }
        pt::setFileChooserResponder(nullptr);
    }});
}

TEST_F(SamplePictures, TextSampleHoldsItsLetters) {
    runDrawing({[] {
        pt::setFileChooserResponder([](const pt::FileChooserCall&) {
            return std::optional<std::string>((kSamples / "text.wmf").string());
        });
        SendMessage(app.mainWindow, WM_COMMAND, CmdOpenPicture, 0);
        pt::settle();
        pt::setFileChooserResponder(nullptr);
        const DepthLevels levels = renderedLevels();
        int letters = 0;
        for (int y = 140; y < 340; ++y)
            for (int x = 80; x < 560; ++x) letters += levels.at(x, y) == 12;
        EXPECT_GT(letters, 5000);
    }});
}

}  // namespace
