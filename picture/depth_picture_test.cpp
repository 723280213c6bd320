// The depth-picture model: colours of the levels, the logical space's
// arithmetic and the two recordings.
#include "picture/depth_picture.h"

#include <gtest/gtest.h>

#include "picture/picture_test_support.h"

namespace {

// The conversion and colour functions take their inputs from the shared app object, so their tests
// write the colour table or the window size there before calling them. The recording tests use a
// fixture that opens both recordings before the test and deletes them afterwards. They judge a
// picture by playing it into a bitmap and reading pixels back, not by inspecting the records.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// The standard order of 4-bit bitmaps (index 0 black ... 15 white).
constexpr COLORREF kStandard16[16] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};

TEST(DepthColors, AreTheStandardOrderBackwardsWithGreysExchangedOnlyAtFourBits) {
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        std::array<COLORREF, 16> colors = depthColorsForDisplay(bits);
        for (int k = 0; k < 16; ++k) {
            // At 4 bits level 7 is looked up in entry 8, which must then hold kStandard16[8], the
            // 128 grey; level 8 finds the 192 grey in entry 7.
            int swapped = (bits == 4 && (k == 7 || k == 8)) ? 15 - k : k;
            EXPECT_EQ(colors[swapped], kStandard16[15 - k]) << bits << " bits, level " << k;
        }
    }
}

TEST(DepthColors, LevelColorReadsTheTableAndKeepsToItsEnds) {
    app.depthColors = depthColorsForDisplay(8);
    // This colour is not in the built-in table, so the next check passes only if levelColor reads
    // app.depthColors.
    app.depthColors[6] = RGB(1, 2, 3);
    EXPECT_EQ(levelColor(6), RGB(1, 2, 3));
    EXPECT_EQ(levelColor(0), kWhite);
    EXPECT_EQ(levelColor(15), RGB(0, 0, 0));
    EXPECT_EQ(levelColor(-1), kWhite);
    EXPECT_EQ(levelColor(16), RGB(0, 0, 0));
}

TEST(LogicalSpace, ToLogicalTruncatesTowardZeroAndKeeps16Bits) {
    struct Case {
        std::int16_t width, height, x, y, logicalX, logicalY;
        const char* why;
    } cases[] = {
        {640, 480, 100, 200, 100, 200, "one to one"},
        {320, 240, 160, 120, 320, 240, "the centre of a half-size window"},
        {300, 200, 1, 1, 2, 2, "640/300 = 2.13 and 480/200 = 2.4 truncate down"},
        {300, 200, -1, -1, -2, -2, "and truncate toward zero, not to -3"},
        {300, 200, -299, 450, -637, 1080, "outside the window while captured"},
        {1, 1, 100, 100, -1536, -17536, "64000 and 48000 wrap to 16 bits"},
        {0, 0, 50, 60, 0, 0, "no size yet: no division by zero"},
    };
    for (const Case& c : cases) {
        app.pictureClientWidth = c.width;
        app.pictureClientHeight = c.height;
        // In the 1 x 1 case 100 * 640 = 64000, and 64000 - 65536 = -1536; likewise 48000 - 65536 =
        // -17536.
        LogicalPoint p = toLogical(c.x, c.y);
        EXPECT_EQ(p.x, c.logicalX) << c.why;
        EXPECT_EQ(p.y, c.logicalY) << c.why;
    }
}

TEST(LogicalSpace, ToClientIsTheInverseWithTheSameArithmetic) {
    app.pictureClientWidth = 300;
    app.pictureClientHeight = 200;
    POINT p = toClient({640, 480});
    EXPECT_EQ(p.x, 300);
    EXPECT_EQ(p.y, 200);
    // Truncation makes the inverse inexact: (-1, 2) converted back gives (-2, 4), not (-3, 5).
    p = toClient({-3, 5});  // -900 / 640 and 1000 / 480
    EXPECT_EQ(p.x, -1);
    EXPECT_EQ(p.y, 2);
}

// Two shapes: a red block committed on the left, a blue one as the most
// recent shape on the right.
class Recordings : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set by hand because resetPicture leaves lastKind as it is.
        app.lastKind = ToolRectangle;
        resetPicture();
        drawBlock(app.lastShapePicture, 0, 0, 320, 480, kRed);
        // Must come before the blue block is drawn, or both blocks would be committed and undo
        // would find nothing to remove.
        commitLastShape();
        drawBlock(app.lastShapePicture, 320, 0, 640, 480, kBlue);
    }
    void TearDown() override { closePicture(); }

    // The colours of the left and right halves as the picture shows them.
    std::pair<COLORREF, COLORREF> shown() {
        PictureBitmap bitmap(64, 48);
        replayPicture(bitmap.dc());
        // Logical points, the centres of the two 320 x 480 halves.
        return {bitmap.at(160, 240), bitmap.at(480, 240)};
    }
};

TEST_F(Recordings, ReplayShowsBothAndKeepsTheLastShapeUndoable) {
    // Each replay closes and rebuilds both recordings, so a loss while rebuilding would show from
    // the second pass on.
    for (int paint = 0; paint < 3; ++paint) EXPECT_EQ(shown(), std::pair(kRed, kBlue));
    discardLastShape();
    EXPECT_EQ(shown(), std::pair(kRed, kWhite));
    discardLastShape();  // a second undo finds nothing left to remove
    EXPECT_EQ(shown(), std::pair(kRed, kWhite));
}

TEST_F(Recordings, CommittedShapesSurviveAnUndo) {
    commitLastShape();
    // The commit left lastShapePicture empty, so this drops nothing visible.
    discardLastShape();
    EXPECT_EQ(shown(), std::pair(kRed, kBlue));
}

TEST_F(Recordings, ThePictureIsStretchedOverAnyTarget) {
    PictureBitmap wide(200, 30);
    replayPicture(wide.dc());
    // 640 units on 200 pixels put the colour boundary at pixel 100; 310 and 330 land near 97 and
    // 103, on either side.
    EXPECT_EQ(GetPixel(wide.dc(), 310, 470), kRed);
    EXPECT_EQ(GetPixel(wide.dc(), 330, 10), kBlue);
}

TEST_F(Recordings, ResetEmptiesThePictureAndClearsTheLastShapeButItsKind) {
    // Entry 99 lies beyond the count of 5, so the reset must clear the whole array, not just the
    // vertices in use.
    app.lastVertices[99] = {7, 8};
    app.lastVertexCount = 5;
    app.lastBounds = {1, 2, 3, 4};
    resetPicture();
    EXPECT_EQ(shown(), std::pair(kWhite, kWhite));
    EXPECT_EQ(app.lastVertices[99].x, 0);
    EXPECT_EQ(app.lastVertices[99].y, 0);
    EXPECT_EQ(app.lastVertexCount, 0);
    EXPECT_EQ(app.lastBounds.right, 0);
    EXPECT_EQ(app.lastKind, ToolRectangle);
}

}  // namespace
