// Dmat in the running program, opened with the texture command (T): the
// texture chooser, what is shown of the texture, the stereo-base proposal,
// the refusals and what executing leaves in the settings file.
#include "settings/dialogs/dmat_dialog.h"

#include "images/image_file.h"
#include "images/image_fixtures.h"
#include "resources/dialog_ids.h"
#include "settings/dialogs/stereogram_dialog_fixture.h"

namespace {

using platform_testing::FileChooserCall;

class DmatTest : public StereogramDialogTest {
  protected:
    void inDmat(const std::function<void(HWND)>& act) {
        inDialog(CmdTextureStereogram, "Dmat", act);
    }
    // The chooser answers with `path` (or Cancel) and records how it was asked.
    void answerChooserWith(std::optional<std::string> path) {
        platform_testing::setFileChooserResponder([this, path](const FileChooserCall& call) {
            calls.push_back(call);
            return path;
        });
    }
    static std::string texturePath(const char* name) {
        return std::string(VEXOLT_SOURCE_DIR "/data/texture/") + name;
    }
    std::vector<FileChooserCall> calls;
};

TEST_F(DmatTest, AChosenTextureIsShownWithItsSizeColoursAndProposedBase) {
    run({[&] {
        useTestSettings();
        answerChooserWith(texturePath("fabric.bmp"));
        inDmat([&](HWND dialog) {
            EXPECT_EQ(text(dialog, dmat::WidthText), "0");
            EXPECT_EQ(text(dialog, dmat::AdjustBox), "1");  // textureAdjust starts at 1
            press(dialog, dmat::ChooseButton);
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_FALSE(calls[0].save);
            EXPECT_EQ(calls[0].title, "テクスチャーファイルを開く");
            EXPECT_EQ(calls[0].directory, "texture");
            ASSERT_EQ(calls[0].filters.size(), 3u);
            EXPECT_EQ(calls[0].filters[0].first, "Bitmap Files (*.BMP)");
            EXPECT_EQ(calls[0].filters[0].second, "*.bmp");
            EXPECT_EQ(calls[0].filters[1].first, "画像ファイル (*.png;*.jpg;*.pgm;…)");
            EXPECT_EQ(calls[0].filters[1].second, IMAGE_FILE_PATTERNS);
            EXPECT_EQ(calls[0].filterIndex, 0);
            EXPECT_EQ(text(dialog, dmat::FileNameText), texturePath("fabric.bmp"));
            EXPECT_EQ(text(dialog, dmat::WidthText), "64");
            EXPECT_EQ(text(dialog, dmat::HeightText), "64");
            EXPECT_EQ(text(dialog, dmat::ColorsText), "16");
            EXPECT_EQ(text(dialog, dmat::StereoBaseBox), "64");  // 80 - 64 is nearer than 128 - 80
            EXPECT_EQ(app.generation.textureStereoBase, 64);

            // The preview shows the tile at its own size: its top-left pixel.
            platform_testing::settle();
            int width = 0;
            const auto shown = platform_testing::windowPixels(item(dialog, dmat::Preview), &width);
            ASSERT_GE(width, 64);
            const PackedDib& t = *app.textureDib;
            const std::uint8_t* top = dibBits(t) + 63 * dibRowBytes(64, 4);
            const std::uint8_t* entry = dibColorTable(t) + 4 * (top[0] >> 4);
            EXPECT_EQ(shown[0], std::uint32_t(entry[2] << 16 | entry[1] << 8 | entry[0]));

            SetDlgItemText(dialog, dmat::StereoBaseBox, "90");
            SetDlgItemText(dialog, dmat::AdjustBox, "-3");
            press(dialog, dmat::CrossButton);  // 交差法
            press(dialog, dmat::ExecuteButton);
        });
        EXPECT_EQ(app.generation.dialogOutcome, 1);
        EXPECT_EQ(app.generation.textureStereoBase, 90);
        EXPECT_EQ(app.generation.textureAdjust, -3);
        // Shared positions written; the texture's own values are not.
        EXPECT_EQ(firstLine().substr(0, 10), "1,0,0,0,1,");
        EXPECT_EQ(firstLine().find("90,"), std::string::npos);

        // Opening again shows the same texture and the base as left.
        answerChooserWith(std::nullopt);
        inDmat([&](HWND dialog) {
            platform_testing::settle();
            EXPECT_EQ(text(dialog, dmat::WidthText), "64");
            EXPECT_EQ(text(dialog, dmat::FileNameText), texturePath("fabric.bmp"));
            EXPECT_EQ(text(dialog, dmat::StereoBaseBox), "90");
            EXPECT_TRUE(IsDlgButtonChecked(dialog, dmat::CrossButton));
            press(dialog, dmat::ChooseButton);  // cancelled: the texture stays
            EXPECT_NE(app.textureDib, nullptr);
            EXPECT_EQ(text(dialog, dmat::WidthText), "64");
            press(dialog, dmat::CancelButton);
        });
        EXPECT_EQ(app.generation.dialogOutcome, 0);
    }});
}

// A 2 x 2 BMP with a 12-byte core header and a 4-bit table.
std::string coreHeaderBmp() {
    std::string b = "BM";
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b += char((v >> (8 * i)) & 0xFF);
    };
    put(14 + 12 + 48 + 8, 4);
    put(0, 4);
    put(14 + 12 + 48, 4);
    put(12, 4);
    put(2, 2);
    put(2, 2);
    put(1, 2);
    put(4, 2);
    b += std::string(48 + 8, '\x11');
    return b;
}

TEST_F(DmatTest, FilesThatAreNoWindowsBmpLeaveNoTexture) {
    const std::string textFile = folder + "/notes.bmp", coreFile = folder + "/core.bmp";
    writeFileBytes(textFile, "just some text\r\n");
    writeFileBytes(coreFile, coreHeaderBmp());
    struct Case {
        std::string path;
        const char* message;
    };
    const Case cases[] = {
        {textFile, "ファイル形式が違います。"},
        {coreFile, "ウインドウズのＢＭＰファイルではありません。"},
        {VEXOLT_SOURCE_DIR "/tests/bad/image-png-cut-in-data.png", "ファイル形式が違います。"}};
    run({[&] {
        useTestSettings();
        for (const Case& c : cases) {
            inDmat([&](HWND dialog) {
                answerChooserWith(texturePath("stone.bmp"));
                press(dialog, dmat::ChooseButton);
                ASSERT_NE(app.textureDib, nullptr);
                EXPECT_EQ(text(dialog, dmat::HeightText), "128");
                answerChooserWith(c.path);
                messages.clear();
                press(dialog, dmat::ChooseButton);
                EXPECT_EQ(app.textureDib, nullptr) << c.path;
                ASSERT_EQ(messages.size(), 1u);
                EXPECT_EQ(messages[0].text, c.message);
                EXPECT_EQ(messages[0].caption, c.path);
                EXPECT_EQ(messages[0].flags, MB_ICONEXCLAMATION);
                EXPECT_EQ(text(dialog, dmat::FileNameText), "");
                for (int id : {dmat::WidthText, dmat::HeightText, dmat::ColorsText})
                    EXPECT_EQ(text(dialog, id), "0") << id;
                press(dialog, dmat::ExecuteButton);
            });
            // Executing without a texture writes the line and makes nothing.
            EXPECT_EQ(app.generation.dialogOutcome, 1);
            EXPECT_EQ(app.stereogramDib, nullptr);
            EXPECT_EQ(app.viewMode, ViewDepthPicture);
        }
    }});
}

// A colour PNG tile becomes an 8-bit texture of its own colours: five here,
// in stripes, so the tile keeps them all (the dialog shows an 8-bit tile's
// colours as 256).
TEST_F(DmatTest, APngTileIsATextureOfItsColours) {
    using namespace image_fixtures;
    const std::uint32_t five[] = {0x102030, 0xFF0000, 0x00FF00, 0x0000FE, 0xABCDEF};
    const Bytes png = pngFile(
        makeSamples(100, 30, 3,
                    [&](int x, int, int c) { return (five[x % 5] >> (16 - 8 * c)) & 0xFF; }),
        PNG_COLOR_TYPE_RGB, 8);
    const std::string path = folder + "/tile.png";
    writeFileBytes(path, std::string(png.begin(), png.end()));
    run({[&] {
        useTestSettings();
        answerChooserWith(path);
        inDmat([&](HWND dialog) {
            press(dialog, dmat::ChooseButton);
            ASSERT_NE(app.textureDib, nullptr);
            EXPECT_EQ(dibBitCount(*app.textureDib), 8);
            EXPECT_EQ(text(dialog, dmat::WidthText), "100");
            EXPECT_EQ(text(dialog, dmat::HeightText), "30");
            EXPECT_EQ(text(dialog, dmat::ColorsText), "256");
            EXPECT_EQ(dibColorEntries(*app.textureDib), 5u);
            EXPECT_EQ(text(dialog, dmat::StereoBaseBox), "100");  // 80 to 120 wide: the width
            press(dialog, dmat::CancelButton);
        });
    }});
}

struct FitCase {
    int width, height, areaWidth, areaHeight;
    int shownWidth, shownHeight;
};

TEST(DmatPreview, TexturesFitTheAreaByWholeNumberQuotients) {
    const FitCase cases[] = {
        {64, 64, 100, 90, 64, 64},     // fits: its own size
        {200, 45, 100, 90, 100, 22},   // twice as wide, half as high: full width
        {200, 270, 100, 90, 66, 90},   // quotients 2 and 3: full height
        {250, 180, 100, 90, 125, 90},  // quotients 2 and 2: full height, width overhangs
    };
    for (const FitCase& c : cases) {
        const POINT shown = previewSize(c.width, c.height, c.areaWidth, c.areaHeight);
        EXPECT_EQ(shown.x, c.shownWidth) << c.width << "x" << c.height;
        EXPECT_EQ(shown.y, c.shownHeight) << c.width << "x" << c.height;
    }
}

}  // namespace
