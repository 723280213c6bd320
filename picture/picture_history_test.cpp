// The undo history and the question before a changed picture is put aside,
// in the running program with the keys, menu items and choosers a user would
// use.
#include "picture/picture_history.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/bmp_file.h"
#include "picture/drawing_test_fixture.h"
#include "platform/gdi/wmf_file.h"
#include "tests/support/temp_folder.h"

namespace {

namespace pt = platform_testing;
using Bytes = std::vector<std::uint8_t>;

// Compared as a whole string in changeQuestions, so message boxes with other text are not counted.
constexpr char kChangedQuestion[] = "原画が変更されています。保存しますか？";

// Keys go last in a step, so that the program's own loop, with its
// accelerators, handles them.
pt::Step key(WORD virtualKey, WPARAM modifiers = 0) {
    // The captures are by value because the step runs long after key has returned. The focus is
    // set first, since keyboard input belongs to the window that has it.
    return [virtualKey, modifiers] {
        SetFocus(app.mainWindow);
        pt::pressKey(virtualKey, modifiers);
    };
}
// These three are shared by the tests below. Ctrl+Y and Ctrl+Shift+Z are two ways to the same
// redo, and the first test uses both.
const pt::Step undoKey = key('Z', MK_CONTROL);
const pt::Step redoKey = key('Y', MK_CONTROL);
const pt::Step otherRedoKey = key('Z', MK_CONTROL | MK_SHIFT);

// Copies the header and colour table along with the pixels, so two results are equal only if those
// agree too. levels.dib must not be null, which is why the tests that render a file assert it
// first.
Bytes levelBytes(const DepthLevels& levels) {
    return Bytes(levels.dib->data(), levels.dib->data() + levels.dib->size());
}
// The whole depth bitmap as the create commands would see it.
Bytes depthBitmap() {
    // The bytes are a copy, so what one step took stays as it was while later steps change the
    // picture.
    return levelBytes(renderedLevels());
}

// A flat rectangle of `level`: its press commits the one before, so that
// each shape is its own change.
Steps rectangle(int level, POINT from, POINT to) {
    // The tool is chosen inside a step, when the steps run and not while the list is put together;
    // otherwise the last rectangle of a test would set the tool for those before it.
    return then({[level] { useFlatTool(ToolRectangle, level); }}, drag(from, to));
}

// Runs the program with its questions and file choosers answered from the members below. The steps
// of a test set these members just before the command that needs them, and the responders read
// them at the moment a box or chooser comes up.
class PictureHistoryTest : public DrawingTest {
  protected:
    void SetUp() override {
        DrawingTest::SetUp();
        // The questions are answered from `answers` as long as it has any,
        // then with いいえ, so that the program ends when the test is over.
        pt::setMessageBoxResponder([this](const pt::MessageBoxCall& box) {
            // With no answers left, a Yes/No/Cancel box gets IDNO and other boxes get IDOK. A
            // waiting answer goes to whichever box comes next, not just to the question about
            // changes, so an unexpected box would use up the answer meant for a later one.
            if (answers.empty()) return box.flags == MB_YESNOCANCEL ? IDNO : IDOK;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
        // The same file is given to open and save choosers alike, so a test can save to a file and
        // then open it without setting chosenFile again.
        pt::setFileChooserResponder([this](const pt::FileChooserCall&) { return chosenFile; });
    }
    // The chooser responder holds a pointer to this fixture and so has to be gone before the
    // fixture is.
    void TearDown() override {
        pt::setFileChooserResponder(nullptr);
        DrawingTest::TearDown();
    }

    // The count runs over the whole test and is not reset by reading it: a test with one question
    // early and one later expects 1 and then 2.
    int changeQuestions() const {
        int count = 0;
        for (const pt::MessageBoxCall& box : boxes()) {
            if (box.text != kChangedQuestion) continue;
            // Checked here so that each test that counts the questions also checks their buttons
            // and owner. EXPECT does not leave the function, so the count is complete even when a
            // check fails.
            EXPECT_EQ(box.flags, MB_YESNOCANCEL);
            EXPECT_EQ(box.owner, app.mainWindow);
            ++count;
        }
        return count;
    }

    // Taken from the front: {IDCANCEL, IDNO} cancels the first box and says no to the second.
    std::deque<int> answers;
    // Holding no value stands for a chooser that the user cancelled.
    std::optional<std::string> chosenFile;
    TempFolder folder;
};

// Three changes are undone, which moves them to the redo list, and two are redone, which leaves
// one there. The fourth shape goes through note, which clears that list, so the third shape cannot
// come back.
TEST_F(PictureHistoryTest, ThreeShapesUndoneAndTwoRedoneAFourthEndsTheRedos) {
    // Filled while the steps run, so they may be read only inside later steps or after runDrawing.
    // The steps capture them by reference, and they must outlive that call.
    Bytes empty, afterOne, afterTwo, afterThree;
    Steps steps{[&] {
        empty = depthBitmap();
        EXPECT_TRUE(greyed(CmdUndoChange));
        EXPECT_TRUE(greyed(CmdRedoChange));
    }};
    steps = then(steps, rectangle(5, {100, 100}, {200, 200}));
    steps.push_back([&] { afterOne = depthBitmap(); });
    steps = then(steps, rectangle(9, {150, 150}, {300, 260}));
    steps.push_back([&] { afterTwo = depthBitmap(); });
    steps = then(steps, rectangle(12, {250, 50}, {500, 180}));
    steps.push_back([&] {
        afterThree = depthBitmap();
        EXPECT_FALSE(greyed(CmdUndoChange));
        EXPECT_TRUE(greyed(CmdRedoChange));
        EXPECT_NE(afterOne, empty);
        EXPECT_NE(afterTwo, afterOne);
        EXPECT_NE(afterThree, afterTwo);
    });
    // Each check is a step of its own after the key, because the key is handled only once its step
    // has returned to the program's loop.
    steps = then(steps, {undoKey, [&] { EXPECT_EQ(depthBitmap(), afterTwo); }, undoKey,
                         [&] { EXPECT_EQ(depthBitmap(), afterOne); }, undoKey,
                         [&] {
                             EXPECT_EQ(depthBitmap(), empty);
                             EXPECT_TRUE(greyed(CmdUndoChange));
                             EXPECT_FALSE(greyed(CmdRedoChange));
                         },
                         undoKey, [&] { EXPECT_EQ(depthBitmap(), empty) << "nothing to undo"; },
                         redoKey, [&] { EXPECT_EQ(depthBitmap(), afterOne); }, otherRedoKey,
                         [&] {
                             EXPECT_EQ(depthBitmap(), afterTwo);
                             EXPECT_FALSE(greyed(CmdRedoChange));
                         }});
    // Drawn while one redo is still waiting. The redo key after it must do nothing, so the undo
    // that follows takes off this rectangle and leaves the first two.
    steps = then(steps, rectangle(3, {400, 300}, {600, 450}));
    steps = then(steps, {[&] {
                             EXPECT_TRUE(greyed(CmdRedoChange));
                             EXPECT_NE(depthBitmap(), afterThree);
                         },
                         redoKey, undoKey,
                         [&] { EXPECT_EQ(depthBitmap(), afterTwo) << "the fourth undone"; }});
    runDrawing(steps);
}

// Painting plays the committed recording into a new one; the places where
// the changes begin must survive that, as must a picture opened from a file.
TEST_F(PictureHistoryTest, UndoAfterOpeningAWmfBringsThePreviousPictureBack) {
    // The file is saved from the first picture and opened over the second. Undoing the open cuts
    // the recording at place 0 and plays the second picture back; the next undo then cuts that
    // played-back recording at a place noted before the open, so the places must still fit it.
    const std::string file = folder.file("opened.wmf");
    Bytes saved, drawn;
    Steps steps = rectangle(7, {50, 60}, {400, 300});
    steps.push_back([&] {
        chosenFile = file;
        command(CmdSaveWmf);
        saved = depthBitmap();
        command(CmdNewPicture);
        // Saving made the current change's id the saved one, so New finds no difference to ask
        // about.
        EXPECT_EQ(changeQuestions(), 0) << "the picture was saved";
    });
    steps = then(steps, rectangle(11, {300, 200}, {600, 420}));
    steps = then(steps, rectangle(2, {10, 10}, {90, 470}));
    steps.push_back([&] {
        drawn = depthBitmap();
        command(CmdOpenPicture);
        // This question is the first of the test. No answers are set, so it gets IDNO and the open
        // goes ahead.
        EXPECT_EQ(changeQuestions(), 1);
        EXPECT_EQ(depthBitmap(), saved);
        InvalidateRect(app.pictureWindow, nullptr, TRUE);
        UpdateWindow(app.pictureWindow);
    });
    steps = then(steps, {undoKey, [&] { EXPECT_EQ(depthBitmap(), drawn); }, undoKey,
                         [&] {
                             // No copy was taken with just the first of the two rectangles, so the
                             // picture is only known to differ from both others. The two redos
                             // then bring back the rectangle and the open, in that order.
                             EXPECT_NE(depthBitmap(), drawn) << "the last shape went";
                             EXPECT_NE(depthBitmap(), saved);
                         },
                         redoKey, redoKey, [&] { EXPECT_EQ(depthBitmap(), saved); }});
    runDrawing(steps);
}

// A bitmap opened is one record of its pixels; shapes after it are cut off
// at their own places however often the window was painted meanwhile.
TEST_F(PictureHistoryTest, ShapesOverAnOpenedBitmapAreUndoneOneByOne) {
    const std::string file = folder.file("opened.bmp");
    DibPtr dib = allocDib4(640, 480);
    // ASSERT leaves the test here on failure, before the bitmap is dereferenced below.
    ASSERT_TRUE(dib);
    for (int k = 0; k < 16; ++k) {  // the 16-colour table, in the order of the levels
        // The table runs opposite to the display colours: entry 0 takes colour 15 and entry 15
        // takes colour 0.
        const COLORREF c = depthColorsForDisplay(8)[15 - k];
        std::uint8_t* entry = dib->data() + dibHeaderSize(*dib) + 4 * k;
        // A colour table entry is stored as blue, green, red and a reserved byte, four bytes in
        // all, whereas a COLORREF has red lowest.
        entry[0] = GetBValue(c), entry[1] = GetGValue(c), entry[2] = GetRValue(c);
    }
    // Two pixels share a byte, so 0x66 sets both to index 6. A row of 640 pixels takes 320 bytes:
    // the fill starts 64000 bytes in and covers 32000, which is stored rows 200 to 299.
    std::fill_n(dibBits(*dib) + 200 * dibRowBytes(640, 4), 100 * dibRowBytes(640, 4), 0x66);
    ASSERT_TRUE(writeBmpFile(file, *dib));
    Bytes opened, afterOne;
    Steps steps{[&] {
        chosenFile = file;
        command(CmdOpenPicture);
        opened = depthBitmap();
    }};
    steps = then(steps, rectangle(5, {100, 100}, {200, 300}));
    steps.push_back([&] { afterOne = depthBitmap(); });
    steps = then(steps, rectangle(12, {150, 250}, {500, 400}));
    steps = then(steps, {[] {
                             for (int k = 0; k < 3; ++k) {
                                 InvalidateRect(app.pictureWindow, nullptr, TRUE);
                                 // Paints at once. Without it the three invalidations would merge
                                 // into a single paint.
                                 UpdateWindow(app.pictureWindow);
                             }
                         },
                         undoKey, [&] { EXPECT_EQ(depthBitmap(), afterOne); }, undoKey,
                         [&] {
                             // Two undos take off the two rectangles and stop at the bitmap;
                             // opening it is a change of its own, still to be undone.
                             EXPECT_EQ(depthBitmap(), opened);
                             EXPECT_NE(opened, afterOne);
                         }});
    runDrawing(steps);
}

// Del, and a move, are changes like the others.
TEST_F(PictureHistoryTest, DelAndAMoveAreUndoneInOneStepEach) {
    Bytes before, drawn, moved;
    Steps steps{[&] { before = depthBitmap(); }};
    steps = then(steps, rectangle(6, {100, 100}, {200, 200}));
    steps.push_back([&] { drawn = depthBitmap(); });
    // Del keeps a copy of the shape as what was replaced, and undo plays it back. The redo cuts it
    // off again at the same place.
    steps = then(steps, {key(VK_DELETE), [&] { EXPECT_EQ(depthBitmap(), before); }, undoKey,
                         [&] { EXPECT_EQ(depthBitmap(), drawn) << "Del undone"; }, redoKey,
                         [&] { EXPECT_EQ(depthBitmap(), before) << "Del done again"; }, undoKey});
    // After the undo the shape is committed: the move draws it once more.
    steps = then(steps, rectangle(8, {300, 300}, {400, 400}));
    steps.push_back([&] { drawn = depthBitmap(); });
    steps.push_back(key('M'));
    // Starts inside the second rectangle, the most recent shape, which is the one a move takes.
    // Its removal is noted and its new drawing is not, so one undo cuts off the new drawing and
    // plays back the old.
    steps = then(steps, drag({350, 350}, {450, 380}));
    steps = then(steps, {[&] {
                             moved = depthBitmap();
                             EXPECT_NE(moved, drawn);
                         },
                         undoKey, [&] { EXPECT_EQ(depthBitmap(), drawn) << "the move undone"; },
                         redoKey, [&] { EXPECT_EQ(depthBitmap(), moved); }});
    runDrawing(steps);
}

TEST_F(PictureHistoryTest, AWmfSavedAfterUndosHoldsWhatIsShown) {
    const std::string file = folder.file("undone.wmf");
    Bytes afterOne;
    Steps steps = rectangle(5, {100, 100}, {200, 200});
    steps.push_back([&] { afterOne = depthBitmap(); });
    steps = then(steps, rectangle(9, {150, 150}, {300, 260}));
    // The second rectangle now exists only in the redo list, and the file must not contain it.
    steps = then(steps, {undoKey, [&] {
                             chosenFile = file;
                             command(CmdSaveWmf);
                         }});
    runDrawing(steps);
    // The file is played into a fresh bitmap after the program has run, so the comparison rests on
    // what was written and not on the picture in memory.
    const DepthLevels saved{
        renderDepthBitmap(640, 480, [&](HDC dc) { return gdi::playWmfFile(dc, file) == TRUE; })};
    ASSERT_TRUE(saved.dib);
    EXPECT_EQ(levelBytes(saved), afterOne);
}

// The history keeps kMaxChanges changes; the oldest go first, and the
// picture before them is not taken for the one last saved.
TEST_F(PictureHistoryTest, KeepsTheLatestChangesUpToItsBound) {
    Steps steps = rectangle(5, {100, 100}, {200, 200});
    steps.push_back([] {
        // Without this the noted places would lie before the rectangle, and the first undo would
        // commit it and cut it off with the rest.
        commitLastShape();  // as each press that draws does
        // These changes replace nothing, so it is the count that reaches its bound. With the
        // rectangle's own there are 1006, and the oldest 6 are forgotten, the rectangle's among
        // them.
        for (std::size_t k = 0; k < kMaxChanges + 5; ++k) noteShapeDrawn();
        std::size_t undone = 0;
        while (undoChange()) ++undone;
        EXPECT_EQ(undone, kMaxChanges);
        // If the rectangle's change had id 1, the last one forgotten has id 6. That becomes
        // floorId, which is the current id once everything is undone, and it differs from the
        // saved id.
        EXPECT_TRUE(pictureChangedSinceSaved());
        // The point lies inside the rectangle, which no remaining change can take away.
        EXPECT_EQ(renderedLevels().at(150, 150), 5) << "the shape's own change was forgotten";
    });
    runDrawing(steps);
}

struct PutAsideCase {
    const char* why;
    WPARAM command;
    int answer;
    // Whether the drawn picture must still be there after the command.
    bool pictureKept;
};

class PutAsideTest : public PictureHistoryTest,
                     public ::testing::WithParamInterface<PutAsideCase> {};

// 新規 and ファイルを開く ask before a changed picture goes; キャンセル keeps
// it, いいえ lets it go.
TEST_P(PutAsideTest, NewAndOpenAskFirst) {
    const PutAsideCase c = GetParam();
    const std::string file = folder.file("empty.wmf");
    Bytes drawn;
    Steps steps{[&] {
        chosenFile = file;
        // Being empty, the file differs from the drawn picture, so an open that goes ahead can be
        // told from one that was cancelled.
        command(CmdSaveWmf);  // an empty picture, to be opened
    }};
    steps = then(steps, rectangle(4, {100, 100}, {300, 300}));
    steps.push_back([&] {
        drawn = depthBitmap();
        answers = {c.answer};
        command(c.command);
        EXPECT_EQ(changeQuestions(), 1);
        // Compares two truth values, so a picture that stays when it should go fails as well as
        // the reverse.
        EXPECT_EQ(depthBitmap() == drawn, c.pictureKept);
    });
    runDrawing(steps);
}

INSTANTIATE_TEST_SUITE_P(
    Questions, PutAsideTest,
    ::testing::Values(PutAsideCase{"new, cancelled", CmdNewPicture, IDCANCEL, true},
                      PutAsideCase{"new, not saved", CmdNewPicture, IDNO, false},
                      PutAsideCase{"open, cancelled", CmdOpenPicture, IDCANCEL, true},
                      PutAsideCase{"open, not saved", CmdOpenPicture, IDNO, false}),
    [](const auto& info) {
        // Test names must be unique and without spaces, so they are built from the command and
        // answer, as in NewCancelled or OpenNotSaved.
        return std::string(info.param.command == CmdNewPicture ? "New" : "Open") +
               (info.param.answer == IDNO ? "NotSaved" : "Cancelled");
    });

TEST_F(PictureHistoryTest, ExitAfterADrawnShapeNotSavedEnds) {
    Steps steps = rectangle(5, {100, 100}, {200, 200});
    steps.push_back([&] {
        answers = {IDNO};
        command(CmdExit);
    });
    // Reached only if the program's loop is still running after the exit command.
    steps.push_back([] { ADD_FAILURE() << "the program went on after いいえ"; });
    runDrawing(steps);
    EXPECT_EQ(changeQuestions(), 1);
}

TEST_F(PictureHistoryTest, ExitCancelledKeepsTheProgramAndItsPicture) {
    Bytes drawn;
    Steps steps = rectangle(5, {100, 100}, {200, 200});
    steps.push_back([&] {
        drawn = depthBitmap();
        answers = {IDCANCEL};
        command(CmdExit);
    });
    steps.push_back([&] {
        EXPECT_TRUE(IsWindow(app.mainWindow));
        EXPECT_TRUE(IsWindow(app.pictureWindow));
        EXPECT_EQ(depthBitmap(), drawn);
        EXPECT_EQ(changeQuestions(), 1);
        // The close box asks the same.
        answers = {IDCANCEL};
        // Posted, so the program's loop handles it after this step has returned; its effect is
        // checked in the next step.
        PostMessage(app.mainWindow, WM_CLOSE, 0, 0);
    });
    steps.push_back([&] {
        EXPECT_TRUE(IsWindow(app.mainWindow));
        EXPECT_EQ(changeQuestions(), 2);
    });
    runDrawing(steps);
    // By then both cancels are used up, so this third question gets IDNO and the program can end.
    EXPECT_EQ(changeQuestions(), 3) << "the driver's close at the end asks too";
}

TEST_F(PictureHistoryTest, ExitSavedWritesAWmfThatOpensToTheSamePicture) {
    const std::string file = folder.file("saved.wmf");
    Bytes drawn;
    Steps steps = rectangle(5, {100, 100}, {200, 200});
    steps = then(steps, rectangle(13, {150, 120}, {420, 330}));
    steps.push_back([&] {
        drawn = depthBitmap();
        answers = {IDYES};
        chosenFile = file;
        command(CmdExit);
    });
    steps.push_back([] { ADD_FAILURE() << "the program went on after the save"; });
    runDrawing(steps);
    EXPECT_EQ(changeQuestions(), 1);
    // Asserted before the file is played, so a save that wrote nothing is reported as such.
    ASSERT_TRUE(std::filesystem::exists(file));
    const DepthLevels opened{
        renderDepthBitmap(640, 480, [&](HDC dc) { return gdi::playWmfFile(dc, file) == TRUE; })};
    ASSERT_TRUE(opened.dib);
    EXPECT_EQ(levelBytes(opened), drawn);
}

TEST_F(PictureHistoryTest, ExitSavedButTheSaveCancelledKeepsTheProgram) {
    Steps steps = rectangle(5, {100, 100}, {200, 200});
    steps.push_back([&] {
        // Used up by this one question. The close at the end of the run is answered with IDNO, so
        // the program does not stay open for ever.
        answers = {IDYES};
        chosenFile = std::nullopt;  // the chooser cancelled
        command(CmdExit);
    });
    steps.push_back([] { EXPECT_TRUE(IsWindow(app.mainWindow)); });
    runDrawing(steps);
}

// A logout asks as the close box does; キャンセル keeps the session going.
TEST_F(PictureHistoryTest, ALogoutAsksOnlyAfterAChange) {
    Steps steps{[&] {
        // Nothing has been drawn yet, so the session may end without a question.
        EXPECT_TRUE(pt::endSession());
        EXPECT_EQ(changeQuestions(), 0);
    }};
    steps = then(steps, rectangle(5, {100, 100}, {200, 200}));
    steps.push_back([&] {
        // One answer for each of the two logouts below: the first is refused, the second allowed.
        answers = {IDCANCEL, IDNO};
        EXPECT_FALSE(pt::endSession());
        EXPECT_TRUE(pt::endSession());
        EXPECT_EQ(changeQuestions(), 2);
    });
    runDrawing(steps);
}

struct NoQuestionCase {
    const char* why;
    bool draw;
    bool save;
};

class NoQuestionTest : public PictureHistoryTest,
                       public ::testing::WithParamInterface<NoQuestionCase> {};

TEST_P(NoQuestionTest, ExitAsksNothing) {
    const NoQuestionCase c = GetParam();
    Steps steps;
    if (c.draw) steps = rectangle(5, {100, 100}, {200, 200});
    steps.push_back([&] {
        chosenFile = folder.file("saved.wmf");
        // Makes the drawn picture the saved one, so the exit on the next line has nothing to ask.
        if (c.save) command(CmdSaveWmf);
        command(CmdExit);
    });
    runDrawing(steps);
    EXPECT_EQ(changeQuestions(), 0) << c.why;
}

INSTANTIATE_TEST_SUITE_P(Exits, NoQuestionTest,
                         ::testing::Values(NoQuestionCase{"right after start", false, false},
                                           NoQuestionCase{"after a save", true, true}),
                         [](const auto& info) {
                             // Named by draw alone, which is enough while the cases differ in it;
                             // another case with the same value would need a different name.
                             return std::string(info.param.draw ? "AfterASave" : "AfterStart");
                         });

// Undoing back to the saved picture is no change; a change after that is.
TEST_F(PictureHistoryTest, UndoingBackToTheSavedPictureIsNoChange) {
    Steps steps = rectangle(5, {100, 100}, {200, 200});
    steps.push_back([&] {
        chosenFile = folder.file("saved.wmf");
        command(CmdSaveWmf);
        EXPECT_FALSE(pictureChangedSinceSaved());
    });
    steps = then(steps, rectangle(9, {300, 300}, {400, 400}));
    // With ids 1 and 2 for the rectangles, the save notes 1. The current id is then 2, 1 after an
    // undo, floorId after another, and 1 again after the redo, because a change keeps its id when
    // it moves between the lists.
    steps = then(steps, {[] { EXPECT_TRUE(pictureChangedSinceSaved()); }, undoKey,
                         [] { EXPECT_FALSE(pictureChangedSinceSaved()); }, undoKey,
                         [] { EXPECT_TRUE(pictureChangedSinceSaved()); }, redoKey,
                         [] { EXPECT_FALSE(pictureChangedSinceSaved()); }});
    runDrawing(steps);
}

}  // namespace
