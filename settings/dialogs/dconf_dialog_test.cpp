// The settings file editor in the running program: the total colours, the
// palette and filter records added, overwritten and deleted on file, the
// colour chooser, the refused records and the two ways of closing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/tests/program_fixture.h"
#include "resources/dialog_ids.h"
#include "settings/test_support.h"

namespace {

namespace pt = platform_testing;

// Box of component c (0 red, 1 green, 2 blue) of colour k (1 to 16).
constexpr int colorBox(int k, int c) {
    // colorBox(2, 2) is 3 + 2 = 5 boxes after the first, and colorBox(16, 2) is 47 after it, the
    // last one.
    return dconf::FirstColorBox + 3 * (k - 1) + c;
}

// Field 17, counted from zero, is the palette's list position, here 1. The line stands twice in
// the test file so that a save can be seen to replace the first and leave the second.
const std::string kParameterLine = "0,1,1,0,0,100,0,0,0,0,0,0,0,1,0,150,0,1,640,480,          \r\n";
// The leading 3 marks a filter and 4 a palette. A filter ends with its palette number counted from
// 1, so "fine" uses "grey" and "coarse" uses "third".
const std::string kRecords =
    "2,small,320,240,\r\n"
    "3,fine,0,0,0,0,0,0,0,1,0,150,0,2,\r\n"
    "3,coarse,5,0,1,2,4,2,1,10,-1,30,50,3,\r\n"
    "4,red,2,3,255,0,0,0,0,255,\r\n"
    "4,grey,2,14,0,0,0,255,255,255,\r\n"
    "4,third,3,1,10,20,30,40,50,60,70,80,90,\r\n";

// Gives each test its own folder and settings file, and answers every message box with the same
// button.
class DconfTest : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        writeSettings(kParameterLine + kParameterLine + kRecords);
        // The answer is looked up when a box appears, so a test can change it after SetUp.
        pt::setMessageBoxResponder([this](const pt::MessageBoxCall&) { return answer; });
    }
    // The responder refers to local variables of runEditor, which are gone by now, so it is
    // removed before the program is torn down.
    void TearDown() override {
        pt::setDialogResponder({});
        ProgramTest::TearDown();
    }

    void writeSettings(const std::string& bytes) const { writeFileBytes(path, bytes); }
    std::string fileBytes() const { return readFileBytes(path); }
    // Shows whether an operation left a second file beside the settings file.
    std::size_t filesInFolder() const {
        auto files = std::filesystem::directory_iterator(folder);
        return static_cast<std::size_t>(
            std::distance(files, std::filesystem::directory_iterator()));
    }

    // The settings-file command with `act` working the dialog; Escape if it stays open.
    void runEditor(std::function<void(HWND)> act) {
        // Called once the dialog is open. A dialog that ends during its initialisation never gets
        // here, so boxes it showed stay recorded.
        pt::setDialogResponder([&](HWND dialog, const std::string& name) {
            ASSERT_EQ(name, "Dconf");
            // Lets boxes()[0] in a test mean the first box caused by its own actions.
            pt::clearRecordedMessageBoxes();
            act(dialog);
        });
        run({[&] {
            // Set in the same step as the command, so the dialog opens on the test's file.
            app.settingsPath = path;
            command(CmdEditSettingsFile);
        }});
    }

    static std::string shown(HWND dialog, int id) { return pt::shownText(GetDlgItem(dialog, id)); }
    // Setting the text notifies the dialog as typing does; settling lets the handler finish before
    // the test looks at the result.
    static void setBox(HWND dialog, int id, const std::string& text) {
        SetDlgItemText(dialog, id, text.c_str());
        pt::settle();
    }
    static void press(HWND dialog, int id) {
        pt::clickControl(GetDlgItem(dialog, id));
        pt::settle();
    }
    // Goes through the platform's user input, because CB_SETCURSEL alone sends no CBN_SELCHANGE
    // and the dialog would not load the record.
    static void choose(HWND dialog, int list, int index) {
        pt::chooseComboItem(GetDlgItem(dialog, list), index);
        pt::settle();
    }
    static int selection(HWND dialog, int list) {
        return int(SendDlgItemMessage(dialog, list, CB_GETCURSEL, 0, 0));
    }
    static std::vector<std::string> entries(HWND dialog, int list) {
        std::vector<std::string> names;
        int count = int(SendDlgItemMessage(dialog, list, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // Record names have at most 99 bytes, so 200 is enough for any entry.
            char text[200];
            SendDlgItemMessage(dialog, list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            names.push_back(text);
        }
        return names;
    }
    static std::vector<std::string> boxTexts() {
        std::vector<std::string> texts;
        for (const pt::MessageBoxCall& box : boxes()) texts.push_back(box.text);
        return texts;
    }

    // Members are initialised in this order: the path is built from the folder, and the folder
    // from temp.
    TempFolder temp;
    const std::string folder = temp.path().string();
    const std::string path = folder + "/vexolw.cfg";
    int answer = IDOK;
};

// Replaces the first match only. If the text is not there, find gives npos and replace throws, so
// a wrong expectation fails instead of passing unnoticed.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

TEST_F(DconfTest, OpensOnTheFirstPaletteAndTheParameterLinesFilterValues) {
    runEditor([](HWND d) {
        EXPECT_EQ(entries(d, dconf::PaletteList),
                  (std::vector<std::string>{"red", "grey", "third"}));
        EXPECT_EQ(entries(d, dconf::FilterPaletteList), entries(d, dconf::PaletteList));
        EXPECT_EQ(entries(d, dconf::FilterList), (std::vector<std::string>{"fine", "coarse"}));
        EXPECT_EQ(selection(d, dconf::PaletteList), 0);
        // The parameter line's own palette, position 1, while the palette half starts on 0.
        EXPECT_EQ(selection(d, dconf::FilterPaletteList), 1);
        EXPECT_EQ(selection(d, dconf::FilterList), 0);
        EXPECT_EQ(shown(d, dconf::SpecifiedBox), "2");
        EXPECT_EQ(shown(d, dconf::InterpolationBox), "3");
        EXPECT_EQ(shown(d, dconf::TotalBox), "5");
        EXPECT_EQ(shown(d, colorBox(1, 0)), "255");
        EXPECT_EQ(shown(d, colorBox(2, 2)), "255");
        // "red" has 2 colours, so the third is the first to be blank. A blank box holds one space,
        // not an empty text.
        EXPECT_EQ(shown(d, colorBox(3, 0)), " ");
        EXPECT_EQ(shown(d, colorBox(16, 2)), " ");
        EXPECT_EQ(shown(d, dconf::RandomnessBox), "150");  // randomness from the parameter line
        EXPECT_EQ(shown(d, dconf::DivisorBox), "1");
    });
}

// The counts are text because they are typed as keys and also copied into the expected record.
struct TotalCase {
    const char* n;
    const char* m;
    const char* total;
    bool accepted;
};

class DconfTotalTest : public DconfTest, public ::testing::WithParamInterface<TotalCase> {};

// The boxes are typed into; 追加 takes the palette only up to 255 colours.
TEST_P(DconfTotalTest, TotalFollowsTheTypedCountsAndLimitsAdd) {
    const TotalCase c = GetParam();
    runEditor([&](HWND d) {
        for (auto [id, text] :
             {std::pair{dconf::SpecifiedBox, c.n}, std::pair{dconf::InterpolationBox, c.m}}) {
            // Emptied first, or the keys would be added to the count already shown.
            setBox(d, id, "");
            pt::focusControl(GetDlgItem(d, id));
            pt::typeText(text);
            pt::settle();
        }
        EXPECT_EQ(shown(d, dconf::TotalBox), c.total);
        std::string before = fileBytes();
        press(d, dconf::AddPaletteButton);
        if (c.accepted) {
            // One box in all: the question, with no error after it.
            EXPECT_EQ(boxTexts(), std::vector<std::string>{"新しいパレットを追加しますか？"});
            std::string record = std::string("4,red,") + c.n + "," + c.m + ",255,0,0,0,0,255,";
            // "red" fills the first 6 components and the boxes after them are blank, which are
            // written as 0. With 3 colours that adds 3 zeros, with 16 it adds 42.
            for (int i = 6; i < 3 * std::atoi(c.n); ++i) record += "0,";
            EXPECT_EQ(fileBytes(), before + record + "\r\n");
            EXPECT_EQ(selection(d, dconf::PaletteList), 3);
        } else {
            // The question comes before the check, so the refusal is the second box.
            ASSERT_EQ(boxes().size(), 2u);
            EXPECT_EQ(boxes()[1].text, "総色数を２５５以下にしてください！");
            EXPECT_EQ(boxes()[1].caption, "エラー");
            EXPECT_EQ(boxes()[1].flags, MB_OK);
            EXPECT_EQ(fileBytes(), before);
        }
    });
}

// 3 + 2 * 2 = 7; 16 + 15 * 16 = 256, one above the limit; 16 + 15 * 15 = 241, the largest total
// that 16 colours can reach within it.
INSTANTIATE_TEST_SUITE_P(Totals, DconfTotalTest,
                         ::testing::Values(TotalCase{"3", "2", "7", true},
                                           TotalCase{"16", "16", "256", false},
                                           TotalCase{"16", "15", "241", true}));

TEST_F(DconfTest, AddWithTheShownNameAppendsASecondRecordShownInBothLists) {
    runEditor([&](HWND d) {
        press(d, dconf::AddPaletteButton);
        // Two palettes of the same name are allowed, as records are told apart by number. The
        // caption shows the name the question is about.
        EXPECT_EQ(boxes()[0].caption, "red");
        EXPECT_EQ(boxes()[0].flags, MB_OKCANCEL);
        EXPECT_EQ(fileBytes(),
                  kParameterLine + kParameterLine + kRecords + "4,red,2,3,255,0,0,0,0,255,\r\n");
        std::vector<std::string> names = {"red", "grey", "third", "red"};
        EXPECT_EQ(entries(d, dconf::PaletteList), names);
        EXPECT_EQ(entries(d, dconf::FilterPaletteList), names);
        // The appended palette is selected, not the first one named "red".
        EXPECT_EQ(selection(d, dconf::PaletteList), 3);
    });
}

TEST_F(DconfTest, OverwriteWithANewNameRenamesInBothLists) {
    runEditor([&](HWND d) {
        choose(d, dconf::PaletteList, 1);
        EXPECT_EQ(shown(d, dconf::InterpolationBox), "14");
        // The typed name must not load another record: the palette chosen above remains the one
        // overwritten.
        setBox(d, dconf::PaletteList, "silver");
        setBox(d, colorBox(1, 0), "9");
        press(d, dconf::OverwritePaletteButton);
        EXPECT_EQ(boxes()[0].text, "このパレットを変更しますか？");
        EXPECT_EQ(boxes()[0].caption, "silver");
        // The record changes in place, with its neighbours and both parameter lines byte for byte
        // the same.
        EXPECT_EQ(fileBytes(), kParameterLine + kParameterLine +
                                   replaced(kRecords, "4,grey,2,14,0,", "4,silver,2,14,9,"));
        EXPECT_EQ(entries(d, dconf::PaletteList),
                  (std::vector<std::string>{"red", "silver", "third"}));
        EXPECT_EQ(entries(d, dconf::FilterPaletteList), entries(d, dconf::PaletteList));
        EXPECT_EQ(shown(d, colorBox(1, 0)), "9");
    });
}

// Filters name palettes by number: after the first palette goes, filter
// "coarse" (palette 3) finds none and "fine" (palette 2) finds the former third.
TEST_F(DconfTest, DeleteShiftsTheLaterPalettesAndLeavesTheFilterRecords) {
    runEditor([&](HWND d) {
        press(d, dconf::DeletePaletteButton);
        EXPECT_EQ(
            boxes()[0].text,
            "自分で追加したパレット以外は、削除しないで下さい。\n順番が変わりフィルターから正常"
            "に呼び出せなくなります。\n削除しますか？");
        EXPECT_EQ(fileBytes(), kParameterLine + kParameterLine +
                                   replaced(kRecords, "4,red,2,3,255,0,0,0,0,255,\r\n", ""));
        EXPECT_EQ(entries(d, dconf::PaletteList), (std::vector<std::string>{"grey", "third"}));
        EXPECT_EQ(entries(d, dconf::FilterPaletteList), entries(d, dconf::PaletteList));
        // The number stays 0 and now belongs to "grey", whose 14 confirms that the boxes were
        // loaded again.
        EXPECT_EQ(selection(d, dconf::PaletteList), 0);
        EXPECT_EQ(shown(d, dconf::InterpolationBox), "14");
        choose(d, dconf::FilterList, 0);
        // "fine" still stores 2, which is position 1 in the shortened list.
        EXPECT_EQ(selection(d, dconf::FilterPaletteList), 1);
        EXPECT_EQ(entries(d, dconf::FilterPaletteList)[1], "third");
    });
}

TEST_F(DconfTest, DeletingTheLastPaletteShowsNoneAndBlankColours) {
    runEditor([&](HWND d) {
        choose(d, dconf::PaletteList, 2);
        // The third colour is filled before the deletion, so the blanks below show that it was
        // cleared.
        EXPECT_EQ(shown(d, colorBox(3, 2)), "90");
        press(d, dconf::DeletePaletteButton);
        EXPECT_EQ(entries(d, dconf::PaletteList), (std::vector<std::string>{"red", "grey"}));
        // Number 2 is kept but just two palettes are left, so nothing is selected.
        EXPECT_EQ(selection(d, dconf::PaletteList), -1);
        for (int k = 1; k <= 16; ++k)
            for (int c = 0; c < 3; ++c) EXPECT_EQ(shown(d, colorBox(k, c)), " ") << k << c;
    });
}

struct CancelCase {
    int button;
    const char* question;
};

class DconfCancelTest : public DconfTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(DconfCancelTest, CancelledQuestionLeavesTheFileAsItWas) {
    // Set before the editor runs, so it is the answer to the question.
    answer = IDCANCEL;
    runEditor([&](HWND d) {
        press(d, GetParam().button);
        // The exact list also proves that no error box followed the cancelled question.
        EXPECT_EQ(boxTexts(), std::vector<std::string>{GetParam().question});
        EXPECT_EQ(fileBytes(), kParameterLine + kParameterLine + kRecords);
        EXPECT_EQ(entries(d, dconf::PaletteList).size(), 3u);
        EXPECT_EQ(entries(d, dconf::FilterList).size(), 2u);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, DconfCancelTest,
    ::testing::Values(
        CancelCase{dconf::AddPaletteButton, "新しいパレットを追加しますか？"},
        CancelCase{dconf::OverwritePaletteButton, "このパレットを変更しますか？"},
        CancelCase{dconf::DeletePaletteButton,
                   "自分で追加したパレット以外は、削除しないで下さい。\n順番が変わりフィルターから"
                   "正常に呼び出せなくなります。\n削除しますか？"},
        CancelCase{dconf::AddFilterButton, "新しいフィルターを追加しますか？"},
        CancelCase{dconf::OverwriteFilterButton, "このフィルターを変更しますか？"},
        CancelCase{dconf::DeleteFilterButton, "本当に、このフィルターを削除しますか？"}));

// One edit that breaks a single rule, the button that would store it, and the message expected.
// The name becomes part of the test's name.
struct RefusalCase {
    const char* name;
    int button;
    int box;
    const char* text;
    const char* message;
};

class DconfRefusalTest : public DconfTest, public ::testing::WithParamInterface<RefusalCase> {};

// Records the readers would refuse are never written.
TEST_P(DconfRefusalTest, RefusesARecordTheReadersCannotUse) {
    const RefusalCase c = GetParam();
    runEditor([&](HWND d) {
        setBox(d, c.box, c.text);
        press(d, c.button);
        // The question is accepted first; the second box is the refusal.
        ASSERT_EQ(boxes().size(), 2u);
        EXPECT_EQ(boxes()[1].text, c.message);
        EXPECT_EQ(boxes()[1].caption, "エラー");
        EXPECT_EQ(boxes()[1].flags, MB_OK);
        EXPECT_EQ(fileBytes(), kParameterLine + kParameterLine + kRecords);
        // The settings file is still the only one in the folder, so the refusal left no other file
        // behind.
        EXPECT_EQ(filesInFolder(), 1u);
    });
}

const char* const kNameMessage =
    "名前は１～９９バイトで、コンマ「,」を含まないものにしてください！";

// The shown palette "red" is valid, so each case fails on its own edit alone. 17 colours with its
// interpolation of 3 total 17 + 16 * 3 = 65, below the limit of 255, and so reach the message
// about the count.
INSTANTIATE_TEST_SUITE_P(
    Records, DconfRefusalTest,
    ::testing::Values(
        RefusalCase{"EmptyPaletteName", dconf::AddPaletteButton, dconf::PaletteList, "",
                    kNameMessage},
        RefusalCase{"CommaInPaletteName", dconf::OverwritePaletteButton, dconf::PaletteList, "a,b",
                    kNameMessage},
        RefusalCase{"NoSpecifiedColours", dconf::AddPaletteButton, dconf::SpecifiedBox, "0",
                    "指定色数を１から１６にしてください！"},
        RefusalCase{"SeventeenColours", dconf::AddPaletteButton, dconf::SpecifiedBox, "17",
                    "指定色数を１から１６にしてください！"},
        RefusalCase{"NegativeInterpolation", dconf::OverwritePaletteButton, dconf::InterpolationBox,
                    "-1", "補間色数を０以上にしてください！"},
        RefusalCase{"ComponentAbove255", dconf::AddPaletteButton, colorBox(2, 1), "256",
                    "赤・緑・青の値を０から２５５にしてください！"},
        RefusalCase{"NegativeComponent", dconf::OverwritePaletteButton, colorBox(1, 0), "-1",
                    "赤・緑・青の値を０から２５５にしてください！"},
        RefusalCase{"EmptyFilterName", dconf::AddFilterButton, dconf::FilterList, "", kNameMessage},
        RefusalCase{"CommaInFilterName", dconf::OverwriteFilterButton, dconf::FilterList, "x,y",
                    kNameMessage}),
    [](const auto& info) { return std::string(info.param.name); });

// The custom colours carry the palette as loaded into the chooser and what
// it leaves there back into colours 1 to n; colour n + 1 stays as typed.
TEST_F(DconfTest, ColourChooserFillsColoursOneToNFromTheCustomColours) {
    // Declared outside the run because it is compared after the dialog has closed.
    std::vector<COLORREF> offered;
    pt::setColorChooserResponder([&](COLORREF, COLORREF custom[16]) -> std::optional<COLORREF> {
        offered.assign(custom, custom + 4);
        // Colour k, from zero, becomes 100 + k, 110 + k, 120 + k. The chooser is then cancelled,
        // and the boxes must take these colours all the same.
        for (int k = 0; k < 4; ++k) custom[k] = RGB(BYTE(100 + k), BYTE(110 + k), BYTE(120 + k));
        return std::nullopt;
    });
    runEditor([&](HWND d) {
        choose(d, dconf::PaletteList, 2);
        // Typed after loading, so the chooser must still be offered the 10 from the file.
        setBox(d, colorBox(1, 0), "5");
        setBox(d, colorBox(4, 0), "77");
        press(d, dconf::ChooseColorsButton);
        // For colour 2 and green this expects 100 + 10 + 1 = 111, the second custom colour's
        // green.
        for (int k = 1; k <= 3; ++k)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(shown(d, colorBox(k, c)), std::to_string(100 + 10 * c + k - 1));
        // The palette has 3 colours, so the fourth custom colour, though changed, is not copied to
        // the boxes.
        EXPECT_EQ(shown(d, colorBox(4, 0)), "77");
        EXPECT_EQ(shown(d, colorBox(4, 1)), " ");
    });
    // The responder refers to the local vector above and must not outlive this test.
    pt::setColorChooserResponder({});
    // Stops here if the chooser was never called, before the vector is indexed.
    ASSERT_EQ(offered.size(), 4u);
    EXPECT_EQ(offered[0], RGB(10, 20, 30));
    EXPECT_EQ(offered[2], RGB(70, 80, 90));
}

TEST_F(DconfTest, ChoosingAFilterLoadsItsValuesAndPalette) {
    runEditor([&](HWND d) {
        choose(d, dconf::FilterList, 1);
        EXPECT_EQ(app.generation.filterIndex, 1);
        EXPECT_EQ(shown(d, dconf::BaseColorBox), "5");
        EXPECT_EQ(shown(d, dconf::FirstWeightBox + 2), "4");
        EXPECT_EQ(shown(d, dconf::LeadInRowsBox), "50");
        EXPECT_EQ(app.generation.leadInRows, 50);
        // "coarse" stores palette 3, which is list position 2.
        EXPECT_EQ(app.generation.paletteIndex, 2);
        EXPECT_EQ(selection(d, dconf::FilterPaletteList), 2);
        // A palette picked by hand replaces the one that came with the filter, so the record added
        // below ends in 1 and not 3.
        choose(d, dconf::FilterPaletteList, 0);
        EXPECT_EQ(app.generation.paletteIndex, 0);
        setBox(d, dconf::FilterList, "mine");
        press(d, dconf::AddFilterButton);
        EXPECT_EQ(fileBytes(), kParameterLine + kParameterLine + kRecords +
                                   "3,mine,5,0,1,2,4,2,1,10,-1,30,50,1,\r\n");
        // Adding selects the new filter, so the delete that follows removes that one and brings
        // the file back to its first state.
        EXPECT_EQ(selection(d, dconf::FilterList), 2);
        press(d, dconf::DeleteFilterButton);
        EXPECT_EQ(fileBytes(), kParameterLine + kParameterLine + kRecords);
    });
}

// 基準色 300 is corrected at once; 終了 saves it with a 1 in front, Escape
// saves nothing.
TEST_F(DconfTest, CloseSavesTheParameterLineAndEscapeDoesNot) {
    runEditor([&](HWND d) {
        setBox(d, dconf::BaseColorBox, "300");
        EXPECT_EQ(shown(d, dconf::BaseColorBox), "0");
        setBox(d, dconf::BaseColorBox, "77");
        pt::pressKey(VK_ESCAPE);
    });
    // The 77 was accepted by its box but never reached the file.
    EXPECT_EQ(fileBytes(), kParameterLine + kParameterLine + kRecords);
    EXPECT_EQ(app.generation.dialogOutcome, 0);

    // The second run reads the parameter line again, so it starts from the file's values and not
    // from the 77.
    runEditor([&](HWND d) {
        setBox(d, dconf::BaseColorBox, "300");
        setBox(d, dconf::AnimationBox, "12");
        press(d, dconf::CloseButton);
    });
    EXPECT_EQ(app.generation.dialogOutcome, 1);
    // Three fields tell the story: the leading 1 is the saved outcome, field 6 is the 300
    // corrected to 0, and field 7 is the 12.
    std::string expected = "1,1,1,0,0,100,0,12,0,0,0,0,0,1,0,150,0,1,640,480,          \r\n";
    EXPECT_EQ(fileBytes().substr(0, expected.size()), expected);
    // Everything after the first line is untouched, the second parameter line included.
    EXPECT_EQ(fileBytes().substr(expected.size()), kParameterLine + kRecords);
}

TEST_F(DconfTest, MissingFileIsReportedAndTheDialogEnds) {
    std::filesystem::remove(path);
    bool opened = false;
    // The dialog ends while it is being initialised, so the action is never called and the flag
    // stays false.
    runEditor([&](HWND) { opened = true; });
    EXPECT_FALSE(opened);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "ファイルがオープンできません。");
    EXPECT_EQ(boxes()[0].caption, path);
    // The failed opening must not create an empty settings file in place of the missing one.
    EXPECT_EQ(filesInFolder(), 0u);
}

}  // namespace
