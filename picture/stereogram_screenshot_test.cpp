// On a real X display (run by stereogram_screenshot_test.sh under Xvfb): the
// sample depth picture made into a filter stereogram through Dmake, with a
// screenshot of the dialog and one of the result, and the stereogram found
// pixel for pixel in the screenshot of the screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/bmp_file.h"
#include "engine/depth_rendering.h"
#include "resources/dialog_ids.h"
#include "settings/dialogs/stereogram_dialog_fixture.h"

namespace {

struct Screenshot {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, rows from the top
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// The whole screen as a PNG to keep and as a binary PPM to read.
Screenshot takeScreenshot(const std::string& png) {
    const std::string ppm = png + ".ppm";
    EXPECT_EQ(std::system(("/usr/bin/import -window root " + png).c_str()), 0);
    EXPECT_EQ(std::system(("/usr/bin/convert " + png + " " + ppm).c_str()), 0);
    std::ifstream in(ppm, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    Screenshot shot;
    in >> magic >> shot.width >> shot.height >> maxValue;
    in.get();
    EXPECT_EQ(magic, "P6");
    EXPECT_EQ(maxValue, 255);
    std::vector<unsigned char> bytes(std::size_t(shot.width) * shot.height * 3);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 3)
        shot.pixels.push_back(std::uint32_t(bytes[i]) << 16 | bytes[i + 1] << 8 | bytes[i + 2]);
    std::remove(ppm.c_str());
    return shot;
}

std::uint32_t stereogramPixel(const PackedDib& dib, int x, int yFromTop) {
    const int bits = dibBitCount(dib), y = dibHeight(dib) - 1 - yFromTop;
    const std::uint8_t* row = dibBits(dib) + std::size_t(y) * dibRowBytes(dibWidth(dib), bits);
    const int index = bits == 8 ? row[x] : (x % 2 ? row[x / 2] & 0x0F : row[x / 2] >> 4);
    const std::uint8_t* e = dibColorTable(dib) + 4 * index;
    return std::uint32_t(e[2]) << 16 | e[1] << 8 | e[0];
}

bool shownAt(const Screenshot& shot, const PackedDib& dib, int left, int top) {
    const int w = dibWidth(dib), h = dibHeight(dib);
    if (left + w > shot.width || top + h > shot.height) return false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (shot.at(left + x, top + y) != stereogramPixel(dib, x, y)) return false;
    return true;
}

// Whether the stereogram appears whole, at its own size, anywhere on screen.
bool screenShowsStereogram(const Screenshot& shot, const PackedDib& dib) {
    for (int top = 0; top < shot.height; ++top)
        for (int left = 0; left < shot.width; ++left)
            if (shot.at(left, top) == stereogramPixel(dib, 0, 0) && shownAt(shot, dib, left, top))
                return true;
    return false;
}

// Where the dialog stands the screen shows a dialog, not the white picture
// window under it: mostly its grey face, with dark text.
void expectDialogShown(const Screenshot& shot, HWND dialog) {
    RECT frame;
    GetWindowRect(dialog, &frame);
    ASSERT_GE(frame.left, 0);
    ASSERT_GE(frame.top, 0);
    ASSERT_LE(frame.right, shot.width);
    ASSERT_LE(frame.bottom, shot.height);
    int white = 0, dark = 0, all = 0;
    for (int y = frame.top; y < frame.bottom; ++y)
        for (int x = frame.left; x < frame.right; ++x, ++all) {
            const std::uint32_t c = shot.at(x, y);
            white += c == 0xFFFFFF;
            dark += (c >> 16 & 0xFF) < 64 && (c >> 8 & 0xFF) < 64 && (c & 0xFF) < 64;
        }
    EXPECT_GT(all, 100 * 100);
    EXPECT_LT(white, all / 3);
    EXPECT_GT(dark, all / 200);
}

class StereogramScreenshotTest : public StereogramDialogTest {};

TEST_F(StereogramScreenshotTest, FilterStereogramOfTheSamplePictureAndDmakeOnScreen) {
    const char* out = std::getenv("VEXOLT_SCREENSHOT_DIR");
    ASSERT_NE(out, nullptr) << "run by stereogram_screenshot_test.sh";
    const std::string dir = out;
    run({[&] {
        useTestSettings();
        DibPtr sample = readBmpFile(VEXOLT_SOURCE_DIR "/data/samples/domes.bmp");
        ASSERT_NE(sample, nullptr);
        ASSERT_TRUE(drawDibOverLogicalSpace(app.basePicture, *sample));

        inDialog(CmdFilterStereogram, "Dmake", [&](HWND dialog) {
            choose(dialog, dmake::ScreenSizeList, 1);  // 320 x 240
            choose(dialog, dmake::FilterList, 1);  // a filter with a random term, palette "grey"
            // No palette animation: the screen must show the stereogram's
            // own colours.
            SetDlgItemText(dialog, dmake::AnimationBox, "0");
            platform_testing::waitForDisplay();
            const Screenshot shot = takeScreenshot(dir + "/dmake.png");
            expectDialogShown(shot, dialog);
            press(dialog, dmake::ExecuteButton);
        });
        ASSERT_NE(app.stereogramDib, nullptr);
        EXPECT_EQ(dibWidth(*app.stereogramDib), 320);
        platform_testing::waitForDisplay();
        const Screenshot shot = takeScreenshot(dir + "/filter_stereogram.png");
        EXPECT_TRUE(screenShowsStereogram(shot, *app.stereogramDib));
    }});
}

}  // namespace
