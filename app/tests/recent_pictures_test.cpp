// The File menu's recent pictures as the user meets them: files opened and
// saved come first, a restarted program shows them again, and a file that
// has gone says so when chosen and leaves the list.
#include <filesystem>
#include <optional>

#include "app/tests/program_fixture.h"
#include "settings/recent_files.h"
#include "settings/test_support.h"

namespace {

namespace fs = std::filesystem;
namespace pt = platform_testing;
using Items = std::vector<std::string>;

// The File menu without a list, as the menu template gives it.
const Items kFileMenu{"新規作成(&N)         ", "ファイルを開く(&O)...", "BMP保存(&B)...       ",
                      "WMF保存(&W)...       "};
const std::string kExit = "終了(&X)　　　　   　";

class RecentPicturesTest : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        startedIn = fs::current_path();
        fs::copy_file(VEXOLT_SOURCE_DIR "/data/samples/face.wmf", face);
        fs::copy_file(VEXOLT_SOURCE_DIR "/data/samples/domes.bmp", domes);
    }
    void TearDown() override {
        pt::setFileChooserResponder(nullptr);
        fs::current_path(startedIn);  // the choosers moved it
        ProgramTest::TearDown();
    }

    // A file chosen in the chooser that the menu item opens.
    static void chooseInChooser(UINT item, const std::string& path) {
        pt::setFileChooserResponder([path](const auto&) { return std::optional(path); });
        EXPECT_TRUE(pt::chooseMenuItem(app.mainWindow, item));
        pt::settle();
        pt::setFileChooserResponder(nullptr);
    }
    // The File menu as shown with these recent pictures.
    static Items fileMenuWith(const Items& pictures) {
        Items items = kFileMenu;
        if (!pictures.empty()) items.push_back("");
        for (std::size_t i = 0; i < pictures.size(); ++i)
            items.push_back("&" + std::to_string(i + 1) + " " + pictures[i]);
        if (!pictures.empty()) items.push_back("");
        items.push_back(kExit);
        return items;
    }
    static Items shownFileMenu() { return pt::shownMenuItems(app.mainWindow, 0); }
    // As the fixture starts a program, the user's folder kept.
    static void restart() {
        app = AppState();
        pt::resetWindowSystem();
        pt::setMessageBoxResponder([](const auto&) { return IDOK; });
    }
    std::string listFile() const { return userConfig.file("config/vexolw/recent-files"); }

    fs::path startedIn;
    TempFolder pictures;
    const std::string face = pictures.file("face & co.wmf"), domes = pictures.file("domes.bmp");
};

// A restarted program finds the list in the user's folder; choosing an
// entry opens it, and it comes first again. (The & of a name is doubled, or
// the menu would take it for the mnemonic's mark.)
TEST_F(RecentPicturesTest, OpenedPicturesAreListedLatestFirstAfterARestart) {
    const std::string faceShown = pictures.file("face && co.wmf");
    run({[&] {
        EXPECT_EQ(shownFileMenu(), fileMenuWith({})) << "no list, no lines";
        chooseInChooser(CmdOpenPicture, face);
        chooseInChooser(CmdOpenPicture, domes);
        EXPECT_TRUE(boxes().empty());
    }});
    EXPECT_EQ(readFileBytes(listFile()), domes + "\n" + face + "\n");
    restart();
    run({[&] {
        EXPECT_EQ(shownFileMenu(), fileMenuWith({domes, faceShown}));
        EXPECT_TRUE(pt::chooseMenuItem(app.mainWindow, CmdRecentPicture + 1));
        pt::settle();
        EXPECT_STREQ(app.fileName.data(), face.c_str());
        EXPECT_STREQ(app.fileTitle.data(), "face & co.wmf");
        EXPECT_TRUE(boxes().empty());
        EXPECT_EQ(shownFileMenu(), fileMenuWith({faceShown, domes}));
    }});
}

// The message is the open command's for a missing file; the picture shown
// stays, and nothing is asked about it.
TEST_F(RecentPicturesTest, AFileThatHasGoneSaysSoAndLeavesTheList) {
    std::vector<pt::MessageBoxCall> fromOpen;
    run({[&] {
        chooseInChooser(CmdOpenPicture, face);
        chooseInChooser(CmdOpenPicture, domes);
        fs::remove(face);
        chooseInChooser(CmdOpenPicture, face);
        fromOpen = boxes();
        pt::clearRecordedMessageBoxes();
        EXPECT_TRUE(pt::chooseMenuItem(app.mainWindow, CmdRecentPicture + 1));
        pt::settle();
        ASSERT_EQ(fromOpen.size(), 1u);
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text, "ファイルがオープンできません。");
        EXPECT_EQ(boxes()[0].caption, face);
        EXPECT_EQ(boxes()[0].text, fromOpen[0].text);
        EXPECT_EQ(boxes()[0].flags, fromOpen[0].flags);
        EXPECT_EQ(boxes()[0].owner, fromOpen[0].owner);
        EXPECT_EQ(shownFileMenu(), fileMenuWith({domes}));
    }});
    EXPECT_EQ(readFileBytes(listFile()), domes + "\n");
}

// A drawing not saved is asked about first, as before the open command;
// キャンセル keeps it and opens nothing.
TEST_F(RecentPicturesTest, AChangedPictureIsAskedAboutFirst) {
    int answer = IDCANCEL;
    pt::setMessageBoxResponder(
        [&](const auto& box) { return box.flags == MB_YESNOCANCEL ? answer : IDOK; });
    run({[&] {
        chooseInChooser(CmdOpenPicture, domes);
        chooseInChooser(CmdOpenPicture, face);
        pt::mouseDown(app.pictureWindow, 50, 50);
        pt::mouseMove(app.pictureWindow, 150, 120, MK_LBUTTON);
        pt::mouseUp(app.pictureWindow, 150, 120);
        pt::settle();
        EXPECT_TRUE(pt::chooseMenuItem(app.mainWindow, CmdRecentPicture + 1));
        pt::settle();
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text, "原画が変更されています。保存しますか？");
        EXPECT_STREQ(app.fileName.data(), face.c_str());
        answer = IDNO;
        EXPECT_TRUE(pt::chooseMenuItem(app.mainWindow, CmdRecentPicture + 1));
        pt::settle();
        EXPECT_EQ(boxes().size(), 2u);
        EXPECT_STREQ(app.fileName.data(), domes.c_str());
    }});
}

// The depth picture saved as a WMF or a BMP comes first; it is the file
// that opens as the picture again.
TEST_F(RecentPicturesTest, SavingAPictureListsTheSavedFile) {
    const std::string wmf = pictures.file("saved.wmf"), bmp = pictures.file("saved.bmp");
    run({[&] {
        chooseInChooser(CmdOpenPicture, domes);
        chooseInChooser(CmdSaveWmf, wmf);
        EXPECT_EQ(shownFileMenu(), fileMenuWith({wmf, domes}));
        chooseInChooser(CmdSaveBmp, bmp);
        EXPECT_EQ(shownFileMenu(), fileMenuWith({bmp, wmf, domes}));
        EXPECT_TRUE(boxes().empty());
    }});
    EXPECT_EQ(readRecentFiles(listFile()), (Items{bmp, wmf, domes}));
}

// Four at most, the oldest dropped first.
TEST_F(RecentPicturesTest, TheListHoldsTheLastFour) {
    Items saved;
    run({[&] {
        for (int i = 0; i < 5; ++i) {
            saved.insert(saved.begin(), pictures.file("picture" + std::to_string(i) + ".wmf"));
            chooseInChooser(CmdSaveWmf, saved.front());
        }
    }});
    saved.pop_back();
    EXPECT_EQ(readRecentFiles(listFile()), saved);
}

// A working folder with its own settings file keeps the list beside it, and
// the user's folder is left alone.
TEST_F(RecentPicturesTest, APortableFolderKeepsItsOwnList) {
    const TempFolder portable;
    writeFileBytes(portable.file("vexolw.cfg"), "0,\r\n");
    fs::current_path(portable.path());
    run({[&] { chooseInChooser(CmdOpenPicture, domes); }});
    EXPECT_EQ(readFileBytes(portable.file("recent-files")), domes + "\n");
    EXPECT_FALSE(fs::exists(listFile()));
}

}  // namespace
