// The choosers' records in and out, answered by the test driver's responders.
#include "platform/commdlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/testing.h"
#include "tests/support/temp_folder.h"

namespace pt = platform_testing;
namespace fs = std::filesystem;

namespace {

// Holds a ready save or open record whose pointers lead into the fixture's own buffers. A test
// adjusts the record, sets the user's reply with answer(), calls the chooser, then checks the
// buffers and what the responder saw.
class CommdlgTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Kept because a chooser may change the working directory of the whole process, which
        // later tests share.
        start = fs::current_path();
        std::memset(file, 0, sizeof file);
        std::memset(title, 0, sizeof title);
        record = OPENFILENAME{};
        record.lStructSize = 72;
        // Label and pattern alternate, each ended by a zero byte, and an empty string ends the
        // list.
        record.lpstrFilter = "Meta Files (*.WMF)\0*.wmf\0Bitmap Files (*.BMP)\0*.bmp\0\0";
        // Counted from 1, so 2 is the bitmap filter; the responder's call and answer count from 0.
        record.nFilterIndex = 2;
        record.lpstrFile = file;
        record.nMaxFile = sizeof file;
        record.lpstrFileTitle = title;
        record.nMaxFileTitle = sizeof title;
        record.lpstrTitle = "ＢＭＰ形式でファイルを保存";
        record.lpstrDefExt = "bmp";
        // With OFN_NOCHANGEDIR as the default, only a test that replaces the flags lets the
        // working directory move.
        record.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    }
    void TearDown() override {
        fs::current_path(start);
        pt::resetWindowSystem();
    }
    // An empty optional plays the part of Cancel. The responder keeps a pointer to this fixture,
    // so it must not be called once the test object is gone.
    void answer(std::optional<pt::FileChooserAnswer> path) {
        pt::setFileChooserResponder([this, path](const pt::FileChooserCall& call) {
            seen = call;
            return path;
        });
    }

    fs::path start;
    char file[260];
    char title[512];
    OPENFILENAME record;
    pt::FileChooserCall seen{};
};

TEST_F(CommdlgTest, TheChooserSeesTheRecord) {
    std::strcpy(file, "last.wmf");
    record.lpstrInitialDir = "texture";
    answer(std::nullopt);
    EXPECT_FALSE(GetSaveFileName(&record));
    EXPECT_TRUE(seen.save);
    EXPECT_EQ(seen.title, "ＢＭＰ形式でファイルを保存");
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(seen.filters,
              (Pairs{{"Meta Files (*.WMF)", "*.wmf"}, {"Bitmap Files (*.BMP)", "*.bmp"}}));
    // The record's 2, counted from 0.
    EXPECT_EQ(seen.filterIndex, 1);
    EXPECT_EQ(seen.directory, "texture");
    EXPECT_EQ(seen.fileName, "last.wmf");
    EXPECT_STREQ(file, "last.wmf");  // Cancel leaves the buffer alone
}

TEST_F(CommdlgTest, DefaultExtensionOnlyWhenNoneWasTyped) {
    struct Case {
        const char* typed;
        const char* expected;
    };
    // The third case has a dot in a folder name only, which must not pass for an extension.
    const Case cases[] = {{"/tmp/picture", "/tmp/picture.bmp"},
                          {"/tmp/picture.wmf", "/tmp/picture.wmf"},
                          {"/tmp/a.b/picture", "/tmp/a.b/picture.bmp"}};
    for (const Case& c : cases) {
        answer(std::string(c.typed));
        ASSERT_TRUE(GetOpenFileName(&record)) << c.typed;
        EXPECT_STREQ(file, c.expected);
        // The title buffer gets the name with the added extension, not the name as typed.
        EXPECT_STREQ(title, fs::path(c.expected).filename().c_str());
        // The offset must point at that same name inside the full path.
        EXPECT_STREQ(file + record.nFileOffset, title);
    }
}

// A save chooser gives a bare name the extension of the filter chosen when
// that filter names one; the open chooser keeps the default. Both report
// the filter chosen.
TEST_F(CommdlgTest, ASavedBareNameTakesTheChosenFiltersExtension) {
    // Counted from 0: one bitmap pattern, one PNG pattern, a pair of patterns, and a wildcard.
    record.lpstrFilter =
        "Bitmap Files (*.BMP)\0*.bmp\0PNG (*.png)\0*.png\0"
        "Pictures\0*.png;*.jpg\0All Files (*.*)\0*.*\0\0";
    struct Case {
        bool save;
        int chosen;
        const char* typed;
        const char* expected;
    };
    // Filters 2 and 3 name no single extension, so the default bmp stands. A typed .bmp survives
    // the PNG filter. With -1 the answer names no filter, so the record's own index 2, PNG,
    // decides. The last case is the open chooser, which ignores the PNG filter.
    const Case cases[] = {
        {true, 1, "/tmp/p", "/tmp/p.png"},     {true, 0, "/tmp/p", "/tmp/p.bmp"},
        {true, 2, "/tmp/p", "/tmp/p.bmp"},     {true, 3, "/tmp/p", "/tmp/p.bmp"},
        {true, 1, "/tmp/p.bmp", "/tmp/p.bmp"}, {true, -1, "/tmp/p", "/tmp/p.png"},
        {false, 1, "/tmp/p", "/tmp/p.bmp"},
    };
    for (const Case& c : cases) {
        // Set afresh for each case because the call writes the chosen filter back, and the -1 case
        // depends on finding 2 here.
        record.nFilterIndex = 2;
        answer(pt::FileChooserAnswer(c.typed, c.chosen));
        ASSERT_TRUE(c.save ? GetSaveFileName(&record) : GetOpenFileName(&record)) << c.typed;
        EXPECT_STREQ(file, c.expected) << c.save << " " << c.chosen;
        // Back to counting from 1: an answer of 0 is reported as 1 and 3 as 4, while -1 leaves the
        // 2 in place.
        EXPECT_EQ(record.nFilterIndex, DWORD(c.chosen < 0 ? 2 : c.chosen + 1));
    }
}

TEST_F(CommdlgTest, RelativeNamesBecomeFullPaths) {
    answer(std::string("picture.bmp"));
    ASSERT_TRUE(GetOpenFileName(&record));
    // The working directory can serve as the expected base after the call because OFN_NOCHANGEDIR
    // keeps it where it was.
    EXPECT_EQ(fs::path(file), fs::current_path() / "picture.bmp");
}

// The buffer holds 7 characters and the ending zero, while the path has 22. The call must fail and
// leave the old text whole rather than write a shortened path.
TEST_F(CommdlgTest, APathThatDoesNotFitIsRefused) {
    char small[8] = "old";
    record.lpstrFile = small;
    record.nMaxFile = sizeof small;
    answer(std::string("/tmp/much-too-long.bmp"));
    EXPECT_FALSE(GetOpenFileName(&record));
    EXPECT_STREQ(small, "old");
}

TEST_F(CommdlgTest, WorkingDirectoryFollowsTheChoiceUnlessAskedNotTo) {
    const TempFolder folder;
    const fs::path& target = folder.path();
    answer((target / "x.bmp").string());
    ASSERT_TRUE(GetOpenFileName(&record));
    EXPECT_EQ(fs::current_path(), start);
    // Drops OFN_NOCHANGEDIR; the responder set above answers a second time with the same path, so
    // the flag is the only difference.
    record.Flags = OFN_HIDEREADONLY;
    ASSERT_TRUE(GetOpenFileName(&record));
    EXPECT_EQ(fs::current_path(), target);
}

// Three answers run in turn on one LOGFONT: a full choice, a face name too long for its field, and
// Cancel. The local record hides the fixture's file record.
TEST_F(CommdlgTest, ChosenFontIsWrittenIntoTheLogFont) {
    LOGFONT font{};
    std::strcpy(font.lfFaceName, "ＭＳ ゴシック");
    font.lfWeight = 700;
    // An unlikely height that the answer never mentions, so a call that overwrote it would show.
    font.lfHeight = 99;
    CHOOSEFONT record{};
    record.lStructSize = 46;
    record.lpLogFont = &font;
    record.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    pt::FontChooserCall seenCall{};
    pt::setFontChooserResponder([&](const pt::FontChooserCall& call) {
        seenCall = call;
        pt::FontChoiceAnswer a;
        a.face = "IPAGothic";
        a.weight = 400;
        a.italic = a.underline = a.strikeOut = true;
        a.japanese = false;
        a.fixedPitch = true;
        return std::optional<pt::FontChoiceAnswer>(a);
    });
    ASSERT_TRUE(ChooseFont(&record));
    EXPECT_EQ(seenCall.face, "ＭＳ ゴシック");
    EXPECT_EQ(seenCall.weight, 700);
    EXPECT_STREQ(font.lfFaceName, "IPAGothic");
    EXPECT_EQ(font.lfWeight, 400);
    EXPECT_TRUE(font.lfItalic && font.lfUnderline && font.lfStrikeOut);
    // The character set follows the answer's japanese flag, and the pitch and family follow
    // fixedPitch.
    EXPECT_EQ(font.lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(font.lfPitchAndFamily, FIXED_PITCH | FF_MODERN);
    EXPECT_EQ(font.lfHeight, 99);  // the size is left as it was

    pt::setFontChooserResponder([](const pt::FontChooserCall&) {
        pt::FontChoiceAnswer a;
        a.face = "とても長い日本語の書体名ですからね";  // 48 bytes: cut at a character
        return std::optional<pt::FontChoiceAnswer>(a);
    });
    ASSERT_TRUE(ChooseFont(&record));
    // The field has 32 bytes, one of them for the ending zero. Ten characters of three UTF-8 bytes
    // take 30; an eleventh would need 33, so the cut falls after the tenth.
    EXPECT_STREQ(font.lfFaceName, "とても長い日本語の書");
    EXPECT_EQ(font.lfCharSet, SHIFTJIS_CHARSET);

    // Compared byte by byte after Cancel, so a change to any field is caught, not just to the face
    // name.
    LOGFONT before = font;
    pt::setFontChooserResponder([](const pt::FontChooserCall&) { return std::nullopt; });
    EXPECT_FALSE(ChooseFont(&record));
    EXPECT_EQ(std::memcmp(&before, &font, sizeof font), 0);
}

// The sixteen custom colours are the caller's array, and changes to it are kept whether or not a
// colour is chosen; rgbResult changes only on a choice.
TEST_F(CommdlgTest, CustomColoursTravelInAndOutEvenOnCancel) {
    COLORREF custom[16] = {};
    custom[2] = RGB(1, 2, 3);
    CHOOSECOLOR record{};
    record.lStructSize = 36;
    record.rgbResult = RGB(128, 128, 128);
    record.lpCustColors = custom;
    record.Flags = CC_RGBINIT | CC_FULLOPEN;
    COLORREF initial = 0;
    // Captures locals by reference, so it may be called only while this test's body runs.
    pt::setColorChooserResponder([&](COLORREF start, COLORREF colours[16]) {
        initial = start;
        EXPECT_EQ(colours[2], RGB(1, 2, 3));
        colours[0] = RGB(9, 9, 9);
        return std::optional<COLORREF>(RGB(255, 0, 0));
    });
    ASSERT_TRUE(ChooseColor(&record));
    EXPECT_EQ(initial, RGB(128, 128, 128));
    EXPECT_EQ(record.rgbResult, RGB(255, 0, 0));
    EXPECT_EQ(custom[0], RGB(9, 9, 9));

    pt::setColorChooserResponder([](COLORREF, COLORREF colours[16]) {
        colours[15] = RGB(7, 7, 7);
        return std::optional<COLORREF>();
    });
    EXPECT_FALSE(ChooseColor(&record));
    // Still the red from the first call, as Cancel must not touch it, though the custom colour set
    // during the same call has arrived.
    EXPECT_EQ(record.rgbResult, RGB(255, 0, 0));
    EXPECT_EQ(custom[15], RGB(7, 7, 7));
}

}  // namespace
