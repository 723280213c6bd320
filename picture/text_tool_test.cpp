// The text tool in the running program: the Dtxt dialog answered by typing,
// the text drawn into its area, and the font command.
#include "picture/text_tool.h"

#include <cstring>
#include <string>

#include "app/tests/program_fixture.h"
#include "picture/depth_picture.h"
#include "picture/drawing_test_fixture.h"
#include "picture/picture_test_support.h"

namespace {

namespace pt = platform_testing;

// Where the non-white pixels of a rendering lie, and whether they all have
// one colour.
struct Ink {
    int left = 640, top = 480, right = -1, bottom = -1;
    bool oneColor = true;
    COLORREF color = 0;
    bool any() const { return right >= 0; }
};

Ink inkOfPicture() {
    PictureBitmap bitmap(kLogicalWidth, kLogicalHeight);
    replayPicture(bitmap.dc());
    Ink ink;
    for (int y = 0; y < kLogicalHeight; ++y) {
        for (int x = 0; x < kLogicalWidth; ++x) {
            const COLORREF c = bitmap.at(x, y);
            if (c == RGB(255, 255, 255)) continue;
            if (ink.any() && c != ink.color) ink.oneColor = false;
            ink.color = c;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

// Draws the text as the drag loop does, on the screen and into the recording.
void drawText(int x0, int y0, int x1, int y1) {
    HDC screen = GetDC(app.pictureWindow);
    setPictureMapping(screen, app.pictureClientWidth, app.pictureClientHeight);
    drawTextShape(screen, x0, y0, x1, y1);
    ReleaseDC(app.pictureWindow, screen);
}

class TextToolTest : public ProgramTest {
  protected:
    // Opens Dtxt, lets `answer` act on it, and returns what the buffer holds
    // after the dialog has ended.
    std::string askWith(std::function<void(HWND)> answer) {
        std::string kept;
        pt::setDialogResponder([&](HWND dialog, const std::string& name) {
            EXPECT_EQ(name, "Dtxt");
            answer(dialog);
        });
        run({[&] {
            app.textBuffer = "前のテキスト";
            askForText(app.pictureWindow);
            kept = app.textBuffer;
        }});
        pt::setDialogResponder(nullptr);
        return kept;
    }
};

TEST_F(TextToolTest, TheTypedTextStaysHoweverTheDialogEnds) {
    const struct {
        const char* why;
        std::function<void(HWND)> end;
    } endings[] = {
        {"Esc", [](HWND) { pt::pressKey(VK_ESCAPE); }},
        {"Return", [](HWND) { pt::pressKey(VK_RETURN); }},
        {"closing", [](HWND dialog) { PostMessage(dialog, WM_CLOSE, 0, 0); }},
    };
    for (const auto& ending : endings) {
        EXPECT_EQ(askWith([&](HWND dialog) {
                      pt::typeText("AB");
                      pt::commitInputMethodText("字");
                      pt::settle();
                      ending.end(dialog);
                  }),
                  "AB字")
            << ending.why;
    }
    // The previous text never survives a new question.
    EXPECT_EQ(askWith([](HWND) { pt::pressKey(VK_ESCAPE); }), "");
}

// 99 bytes at most, and a double-byte character is never cut in half: "A"
// and 49 of "字" make 99 bytes, a 50th would make 101.
TEST_F(TextToolTest, TheBufferKeepsTheFirst99ShiftJisBytes) {
    std::string kanji;
    for (int i = 0; i < 50; ++i) kanji += "字";
    const std::string kept = askWith([&](HWND) {
        pt::typeText("A");
        pt::commitInputMethodText(kanji);
        pt::settle();
        pt::pressKey(VK_RETURN);
    });
    EXPECT_EQ(kept, "A" + kanji.substr(0, 49 * std::strlen("字")));

    const std::string letters(120, 'x');
    EXPECT_EQ(askWith([&](HWND) {
                  pt::typeText(letters);
                  pt::settle();
                  pt::pressKey(VK_RETURN);
              }),
              letters.substr(0, 99));
}

// The letters fill the area: "ABC" in 300 x 100 units gets 100 units per
// byte, so the ink runs from near the left edge to well past two thirds of
// the width, and no higher than the area.
TEST_F(TextToolTest, TextIsStretchedIntoItsAreaInTheEdgeColour) {
    run({[] {
        app.edgeLevel = 5;
        app.textBuffer = "ABC";
        drawText(100, 100, 400, 200);
        const Ink ink = inkOfPicture();
        ASSERT_TRUE(ink.any());
        EXPECT_TRUE(ink.oneColor);
        EXPECT_EQ(ink.color, levelColor(5));
        EXPECT_GE(ink.left, 100);
        EXPECT_LT(ink.left, 120);
        EXPECT_GT(ink.right, 330);
        EXPECT_LT(ink.right, 410);
        EXPECT_GE(ink.top, 100);
        EXPECT_LT(ink.bottom, 200);
        EXPECT_GT(ink.bottom - ink.top, 50);
        EXPECT_EQ(app.textFont.lfHeight, 100);
        EXPECT_EQ(app.textFont.lfWidth, 100);
    }});
}

TEST_F(TextToolTest, DoubleByteCharactersGetTwiceTheWidth) {
    run({[] {
        app.textBuffer = "字A";  // three bytes
        drawText(0, 0, 90, 40);
        EXPECT_EQ(app.textFont.lfWidth, 30);
    }});
}

// 40 bytes in 20 units give width 0: the font keeps its natural width, so
// the line runs far beyond the area instead of being squeezed into it.
TEST_F(TextToolTest, TooNarrowAnAreaLeavesTheNaturalWidth) {
    run({[] {
        app.textBuffer = std::string(40, 'W');
        drawText(100, 100, 120, 130);
        EXPECT_EQ(app.textFont.lfWidth, 0);
        const Ink ink = inkOfPicture();
        ASSERT_TRUE(ink.any());
        EXPECT_GT(ink.right, 300);
    }});
}

TEST_F(TextToolTest, EmptyTextDrawsNothing) {
    run({[] {
        app.textBuffer.clear();
        drawText(100, 100, 400, 200);
        EXPECT_FALSE(inkOfPicture().any());
    }});
}

TEST_F(TextToolTest, FontCommandTakesTheChoiceAndCancelChangesNothing) {
    run({[] {
        const LOGFONT before = app.textFont;
        pt::setFontChooserResponder([](const pt::FontChooserCall& call) {
            EXPECT_EQ(call.face, "ＭＳ ゴシック");
            EXPECT_EQ(call.weight, FW_BOLD);
            return std::optional<pt::FontChoiceAnswer>();
        });
        SendMessage(app.pictureWindow, WM_COMMAND, PicChooseFont, 0);
        EXPECT_EQ(std::memcmp(&before, &app.textFont, sizeof before), 0);

        pt::setFontChooserResponder([](const pt::FontChooserCall&) {
            pt::FontChoiceAnswer answer;
            answer.face = "IPAGothic";
            answer.italic = true;
            answer.japanese = false;
            return std::optional<pt::FontChoiceAnswer>(answer);
        });
        SendMessage(app.pictureWindow, WM_COMMAND, PicChooseFont, 0);
        EXPECT_STREQ(app.textFont.lfFaceName, "IPAGothic");
        EXPECT_EQ(app.textFont.lfWeight, FW_NORMAL);
        EXPECT_TRUE(app.textFont.lfItalic);
        EXPECT_EQ(app.textFont.lfCharSet, ANSI_CHARSET);
        pt::setFontChooserResponder(nullptr);
    }});
}

// The whole tool: a text area dragged with the mouse, "ABC" typed into Dtxt
// and the dialog left with Esc, which still draws the text.
class TextDragTest : public DrawingTest {};

TEST_F(TextDragTest, EscInDtxtStillDrawsTheTypedText) {
    pt::setDialogResponder([](HWND, const std::string& name) {
        EXPECT_EQ(name, "Dtxt");
        pt::typeText("ABC");
        pt::settle();
        pt::pressKey(VK_ESCAPE);
    });
    runDrawing(then({[] {
                        app.currentTool = ToolText;
                        app.edgeLevel = 12;
                    }},
                    then(drag({100, 100}, {400, 200}), {[] {
                             EXPECT_EQ(app.textBuffer, "ABC");
                             EXPECT_EQ(app.lastKind, ToolText);
                             const DepthLevels levels = renderedLevels();
                             int inside = 0, outside = 0;
                             for (int y = 0; y < 480; ++y)
                                 for (int x = 0; x < 640; ++x) {
                                     if (levels.at(x, y) == 0) continue;
                                     EXPECT_EQ(levels.at(x, y), 12);
                                     const bool inArea = x >= 100 && x < 400 && y >= 100 && y < 200;
                                     (inArea ? inside : outside) += 1;
                                 }
                             EXPECT_GT(inside, 1000);
                             EXPECT_EQ(outside, 0);
                         }})));
    pt::setDialogResponder(nullptr);
}

}  // namespace
