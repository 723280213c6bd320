// Faults injected into the files the running program writes and reads: a
// full disk, a read-only file, a settings file that goes away in the middle
// of a command, a missing texture folder. Every case checks the message the
// user gets, that a file the user had is byte for byte what it was, and that
// the program goes on: the same command works once the fault is gone.
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/bmp_file.h"
#include "engine/depth_rendering.h"
#include "picture/depth_picture.h"
#include "picture/picture_test_support.h"
#include "resources/dialog_ids.h"
#include "settings/dialogs/stereogram_dialog_fixture.h"
#include "tests/support/full_disk.h"

namespace {

namespace pt = platform_testing;
namespace fs = std::filesystem;

constexpr char kCannotOpen[] = "ファイルがオープンできません。";
constexpr char kWrongFormat[] = "ファイル形式が違います。";

// The file made read-only, in a folder that anyone may write: replacing the
// file by a rename would then succeed, so only a writer that respects the
// file's own permission refuses. Permissions do not stop root, and chattr or
// a read-only bind mount need a filesystem or a mount namespace the tests
// cannot count on; so under root this thread's filesystem identity becomes
// nobody meanwhile. setfsuid changes only the calling thread, the one the
// program runs on, and setfsuid(0) gives the rights back.
class ReadOnlyFile {
  public:
    explicit ReadOnlyFile(std::string path)
        : path_(std::move(path)), folder_(fs::path(path_).parent_path().string()) {
        ::chmod(path_.c_str(), 0444);
        ::chmod(folder_.c_str(), 0777);
        if (::geteuid() == 0) ::setfsuid(kNobody);
    }
    ~ReadOnlyFile() {
        if (::geteuid() == 0) ::setfsuid(0);
        ::chmod(folder_.c_str(), 0700);
        ::chmod(path_.c_str(), 0644);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // The file can be read but not opened for writing, and its folder
    // takes new files: the fault is really there.
    bool inEffect() const {
        return !opens(path_, O_WRONLY) && opens(path_, O_RDONLY) &&
               ::access(folder_.c_str(), W_OK) == 0;
    }

  private:
    static constexpr uid_t kNobody = 65534;
    static bool opens(const std::string& path, int flags) {
        const int fd = ::open(path.c_str(), flags);
        if (fd >= 0) ::close(fd);
        return fd >= 0;
    }
    std::string path_, folder_;
};

enum class Fault { FullDisk, ReadOnly };

// The dialogs' settings file with one record that lacks its trailing comma,
// so that overwriting it with the values it holds still changes the file.
std::string settingsBytes() {
    std::string bytes = kDialogTestSettings;
    const std::string rgbEnd = "0,0,255,\r\n4,grey";
    return bytes.replace(bytes.find(rgbEnd), rgbEnd.size(), "0,0,255\r\n4,grey");
}

// The same with line 1 shorter than any parameter line written, so that
// writing one rewrites the whole file.
std::string withShortFirstLine() {
    std::string bytes = settingsBytes();
    const std::size_t end = bytes.find("\r\n");
    const std::size_t lastComma = bytes.rfind(',', end);
    return bytes.erase(lastComma + 1, end - lastComma - 1);
}

// A limit below every settings file of these tests and above the longest
// parameter line (150 bytes), so that only rewrites of the whole file fail.
constexpr rlim_t kSettingsDiskSpace = 256;

class FaultTest : public StereogramDialogTest {
  protected:
    void TearDown() override {
        ::chdir(savedDirectory.c_str());
        StereogramDialogTest::TearDown();
    }

    // The names in the folder; a failed write must leave no scratch file.
    std::set<std::string> folderContents() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }
    std::vector<pt::MessageBoxCall> errors() const {
        std::vector<pt::MessageBoxCall> found;
        for (const auto& box : messages)
            if (box.flags & MB_ICONEXCLAMATION) found.push_back(box);
        return found;
    }
    void expectOneError(const std::string& text, const std::string& caption) const {
        const auto found = errors();
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].text, text);
        EXPECT_EQ(found[0].caption, caption);
    }

    // Runs act under the fault; false when the fault could not be made.
    bool underFault(Fault fault, const std::string& file, const std::function<void()>& act) {
        switch (fault) {
            case Fault::FullDisk: {
                FullDisk full(diskSpace);
                act();
                return true;
            }
            case Fault::ReadOnly: {
                ReadOnlyFile readOnly(file);
                if (!readOnly.inEffect()) return false;
                act();
                return true;
            }
        }
        return false;
    }

    // A file command of the menu with the file chooser answered by path and
    // the overwrite question by OK.
    void fileCommand(WPARAM id, const std::string& path) {
        pt::setFileChooserResponder([path](const pt::FileChooserCall&) { return path; });
        command(id);
        pt::setFileChooserResponder({});
    }
    void makeFilterStereogram() {
        inDialog(CmdFilterStereogram, "Dmake",
                 [](HWND dialog) { press(dialog, dmake::ExecuteButton); });
    }

    rlim_t diskSpace = kSettingsDiskSpace;
    std::string savedDirectory = fs::current_path().string();
};

// --- The settings file's writers -------------------------------------------

struct Writer {
    const char* name;
    WPARAM command;
    const char* dialog;
    int button;
    bool writesParameterLine;
};

// Every button that writes the settings file. The record changes work on
// what the editor shows when it opens: palette "rgb" and filter "bands".
const Writer kWriters[] = {
    {"Dmake 実行", CmdFilterStereogram, "Dmake", dmake::ExecuteButton, true},
    {"Dmake 色変更", CmdFilterStereogram, "Dmake", dmake::ColorChangeButton, true},
    {"Dmat 実行", CmdTextureStereogram, "Dmat", dmat::ExecuteButton, true},
    {"Dconf パレット追加", CmdEditSettingsFile, "Dconf", dconf::AddPaletteButton, false},
    {"Dconf パレット上書き", CmdEditSettingsFile, "Dconf", dconf::OverwritePaletteButton, false},
    {"Dconf パレット削除", CmdEditSettingsFile, "Dconf", dconf::DeletePaletteButton, false},
    {"Dconf フィルター追加", CmdEditSettingsFile, "Dconf", dconf::AddFilterButton, false},
    {"Dconf フィルター上書き", CmdEditSettingsFile, "Dconf", dconf::OverwriteFilterButton, false},
    {"Dconf フィルター削除", CmdEditSettingsFile, "Dconf", dconf::DeleteFilterButton, false},
    {"Dconf 終了", CmdEditSettingsFile, "Dconf", dconf::CloseButton, true},
};

class SettingsWriterTest : public FaultTest {
  protected:
    // Each writer once on a fresh copy of `content` under the fault; then,
    // the fault gone, the same writer once more, which must change the file.
    void everyWriter(Fault fault, const std::string& content) {
        run({[&] {
            useTestSettings();
            for (const Writer& writer : kWriters) {
                SCOPED_TRACE(writer.name);
                writeFileBytes(settings, content);
                messages.clear();
                app.generation.dialogOutcome = 1;
                ASSERT_TRUE(underFault(fault, settings, [&] { press(writer); }))
                    << "the fault could not be made here";
                expectOneError(kCannotOpen, settings);
                EXPECT_EQ(fileBytes(), content);
                EXPECT_EQ(folderContents(), std::set<std::string>{"vexolw.cfg"});
                if (writer.writesParameterLine) {
                    EXPECT_EQ(app.generation.dialogOutcome, 0);
                }
                EXPECT_EQ(app.stereogramDib, nullptr);

                messages.clear();
                press(writer);
                EXPECT_TRUE(errors().empty());
                EXPECT_NE(fileBytes(), content);
                app.stereogramDib.reset();
                command(ViewDepthPicture);
            }
        }});
    }

    void press(const Writer& writer) {
        inDialog(writer.command, writer.dialog,
                 [&](HWND dialog) { StereogramDialogTest::press(dialog, writer.button); });
    }
};

TEST_F(SettingsWriterTest, OnAFullDiskEveryWriterReportsAndKeepsTheFile) {
    ASSERT_GT(withShortFirstLine().size(), kSettingsDiskSpace);
    everyWriter(Fault::FullDisk, withShortFirstLine());
}

// Both ways of writing the parameter line are refused: in place, when the
// new line fits in line 1, and by rewriting the whole file.
TEST_F(SettingsWriterTest, AReadOnlyFileIsReportedByEveryWriterAndKeptAsItWas) {
    for (const std::string& content : {settingsBytes(), withShortFirstLine()}) {
        everyWriter(Fault::ReadOnly, content);
        if (HasFatalFailure()) return;
    }
}

// --- A settings file that goes away between two openings -----------------------

struct Vanishing {
    const char* name;
    WPARAM command;
    const char* dialog;
    int control;
    bool isList;             // a list whose second entry is chosen, else a button
    bool goneAtTheQuestion;  // removed while the editor asks, else before the control
};

// Each control opens the file again after the dialog read it when it opened.
const Vanishing kVanishings[] = {
    {"Dmake 画面の大きさ", CmdFilterStereogram, "Dmake", dmake::ScreenSizeList, true, false},
    {"Dmake フィルター", CmdFilterStereogram, "Dmake", dmake::FilterList, true, false},
    {"Dmake 最初の設定に戻す", CmdFilterStereogram, "Dmake", dmake::ResetButton, false, false},
    {"Dmake 実行", CmdFilterStereogram, "Dmake", dmake::ExecuteButton, false, false},
    {"Dmake 色変更", CmdFilterStereogram, "Dmake", dmake::ColorChangeButton, false, false},
    {"Dmat 画面の大きさ", CmdTextureStereogram, "Dmat", dmat::ScreenSizeList, true, false},
    {"Dmat 実行", CmdTextureStereogram, "Dmat", dmat::ExecuteButton, false, false},
    {"Dconf パレット", CmdEditSettingsFile, "Dconf", dconf::PaletteList, true, false},
    {"Dconf フィルター", CmdEditSettingsFile, "Dconf", dconf::FilterList, true, false},
    {"Dconf パレット追加", CmdEditSettingsFile, "Dconf", dconf::AddPaletteButton, false, true},
    {"Dconf パレット上書き", CmdEditSettingsFile, "Dconf", dconf::OverwritePaletteButton, false,
     true},
    {"Dconf パレット削除", CmdEditSettingsFile, "Dconf", dconf::DeletePaletteButton, false, true},
    {"Dconf フィルター追加", CmdEditSettingsFile, "Dconf", dconf::AddFilterButton, false, true},
    {"Dconf フィルター上書き", CmdEditSettingsFile, "Dconf", dconf::OverwriteFilterButton, false,
     true},
    {"Dconf フィルター削除", CmdEditSettingsFile, "Dconf", dconf::DeleteFilterButton, false, true},
    {"Dconf 終了", CmdEditSettingsFile, "Dconf", dconf::CloseButton, false, false},
};

// The file is reported, nothing is made, and no writer brings back a file
// of its own: the folder stays empty. With the file back, the filter
// stereogram is made.
TEST_F(FaultTest, ASettingsFileGoneInTheMiddleOfACommandIsReportedAndNotRecreated) {
    run({[&] {
        useTestSettings();
        for (const Vanishing& v : kVanishings) {
            SCOPED_TRACE(v.name);
            writeFileBytes(settings, settingsBytes());
            messages.clear();
            app.generation.dialogOutcome = 1;
            pt::setMessageBoxResponder([&](const pt::MessageBoxCall& box) {
                messages.push_back(box);
                if (v.goneAtTheQuestion && box.flags == MB_OKCANCEL) fs::remove(settings);
                return IDOK;
            });
            inDialog(v.command, v.dialog, [&](HWND dialog) {
                if (!v.goneAtTheQuestion) fs::remove(settings);
                if (v.isList)
                    choose(dialog, v.control, 1);
                else
                    press(dialog, v.control);
            });
            expectOneError(kCannotOpen, settings);
            EXPECT_TRUE(folderContents().empty());
            if (v.command != CmdEditSettingsFile) {
                EXPECT_EQ(app.generation.dialogOutcome, 0);
            }
            EXPECT_EQ(app.stereogramDib, nullptr);
        }
        writeFileBytes(settings, settingsBytes());
        makeFilterStereogram();
        EXPECT_EQ(app.generation.dialogOutcome, 1);
        EXPECT_NE(app.stereogramDib, nullptr);
    }});
}

// --- The texture chooser without a texture folder ----------------------------

// The chooser still opens on "texture"; a path into the missing folder is no
// BMP the reader accepts and leaves no texture; executing still writes the
// parameter line and the create command then makes nothing, while the
// filter stereogram is still made afterwards.
TEST_F(FaultTest, WithoutATextureFolderTheChooserOpensAndAPathIntoItLeavesNoTexture) {
    ASSERT_EQ(::chdir(folder.c_str()), 0);
    ASSERT_FALSE(fs::exists("texture"));
    const std::string missing = (fs::path(folder) / "texture" / "tile.bmp").string();
    run({[&] {
        useTestSettings();
        std::vector<pt::FileChooserCall> calls;
        pt::setFileChooserResponder([&](const pt::FileChooserCall& call) {
            calls.push_back(call);
            return std::optional<std::string>("texture/tile.bmp");
        });
        inDialog(CmdTextureStereogram, "Dmat", [&](HWND dialog) {
            press(dialog, dmat::ChooseButton);
            EXPECT_EQ(text(dialog, dmat::FileNameText), "");
            EXPECT_EQ(text(dialog, dmat::WidthText), "0");
            press(dialog, dmat::ExecuteButton);
        });
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].directory, "texture");
        expectOneError(kWrongFormat, missing);
        EXPECT_EQ(app.textureDib, nullptr);
        EXPECT_EQ(app.generation.dialogOutcome, 1);
        EXPECT_EQ(firstLine().substr(0, 2), "1,");
        EXPECT_EQ(app.stereogramDib, nullptr);

        makeFilterStereogram();
        EXPECT_NE(app.stereogramDib, nullptr);
    }});
}

// --- Saving pictures -----------------------------------------------------------

DibPtr renderedPicture() {
    return renderDepthBitmap(320, 240, [](HDC dc) {
        replayPicture(dc);
        return true;
    });
}

bool sameBytes(const PackedDib& a, const PackedDib& b) {
    return a.size() == b.size() && std::equal(a.data(), a.data() + a.size(), b.data());
}

constexpr char kOldPicture[] = "the user's picture, which no failed save may touch";

class PictureSaveTest : public FaultTest {
  protected:
    std::string target(const char* name) const { return (fs::path(folder) / name).string(); }

    // Saves over an older file under the fault: the overwrite question, then
    // the message with the file's path, and the old file as it was. Without
    // the fault the same save replaces it.
    void saveOver(WPARAM saveCommand, const std::string& path, Fault fault) {
        writeFileBytes(path, kOldPicture);
        messages.clear();
        ASSERT_TRUE(underFault(fault, path, [&] { fileCommand(saveCommand, path); }))
            << "the fault could not be made here";
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0].flags, static_cast<UINT>(MB_OKCANCEL));
        EXPECT_EQ(messages[1].text, kCannotOpen);
        EXPECT_EQ(messages[1].caption, path);
        EXPECT_EQ(messages[1].owner, app.pictureWindow);
        EXPECT_EQ(readFileBytes(path), kOldPicture);
        EXPECT_EQ(folderContents(),
                  (std::set<std::string>{"vexolw.cfg", fs::path(path).filename().string()}));

        messages.clear();
        fileCommand(saveCommand, path);
        EXPECT_TRUE(errors().empty());
        EXPECT_NE(readFileBytes(path), kOldPicture);
    }
};

// 4096 bytes hold neither the depth bitmap of the window's client area nor
// the 200 x 150 stereogram.
TEST_F(PictureSaveTest, BmpSavesOfBothViewsReportAFullDiskOrAReadOnlyFileAndKeepTheOldFile) {
    diskSpace = 4096;
    run({[&] {
        useTestSettings();
        drawBlock(app.basePicture, 40, 30, 300, 200, levelColor(7));
        makeFilterStereogram();
        ASSERT_NE(app.stereogramDib, nullptr);
        for (ViewMode view : {ViewDepthPicture, ViewStereogram}) {
            for (Fault fault : {Fault::FullDisk, Fault::ReadOnly}) {
                SCOPED_TRACE(testing::Message() << "view " << view << " fault " << int(fault));
                command(view);
                saveOver(CmdSaveBmp, target("old.bmp"), fault);
                const DibPtr saved = readBmpFile(target("old.bmp"));
                ASSERT_NE(saved, nullptr);
                EXPECT_EQ(dibWidth(*saved),
                          view == ViewDepthPicture ? app.pictureClientWidth : 200);
            }
        }
    }});
}

// The disk is first left room for all but the last bytes of the saved
// file; then for hardly anything.
TEST_F(PictureSaveTest, WmfSavesReportAFullDiskOrAReadOnlyFileAndKeepTheOldFile) {
    run({[&] {
        useTestSettings();
        drawBlock(app.basePicture, 40, 30, 300, 200, levelColor(7));
        fileCommand(CmdSaveWmf, target("measure.wmf"));
        const std::size_t size = fs::file_size(target("measure.wmf"));
        fs::remove(target("measure.wmf"));
        diskSpace = size - 11;
        for (Fault fault : {Fault::FullDisk, Fault::ReadOnly}) {
            SCOPED_TRACE(int(fault));
            saveOver(CmdSaveWmf, target("old.wmf"), fault);
        }
        diskSpace = 16;
        saveOver(CmdSaveWmf, target("old.wmf"), Fault::FullDisk);
    }});
}

// Opening a WMF takes its metafile in memory: a full disk does not stop
// it, and no scratch file is made in the temporary folder, so that none can
// be left there by a program that is killed.
TEST_F(PictureSaveTest, OpeningAWmfMakesNoScratchFile) {
    const std::string scratch = (fs::path(folder) / "tmp").string();
    fs::create_directories(scratch);
    const char* tmpdir = std::getenv("TMPDIR");
    const std::optional<std::string> savedTmpdir =
        tmpdir ? std::optional<std::string>(tmpdir) : std::nullopt;
    ::setenv("TMPDIR", scratch.c_str(), 1);
    run({[&] {
        useTestSettings();
        drawBlock(app.basePicture, 40, 30, 300, 200, levelColor(7));
        fileCommand(CmdSaveWmf, target("picture.wmf"));
        drawBlock(app.basePicture, 0, 0, 640, 480, levelColor(2));
        const DibPtr before = renderedPicture();
        messages.clear();
        {
            FullDisk full(16);
            fileCommand(CmdOpenPicture, target("picture.wmf"));
        }
        EXPECT_TRUE(errors().empty());
        EXPECT_FALSE(sameBytes(*renderedPicture(), *before));
        EXPECT_TRUE(fs::is_empty(scratch));
    }});
    if (savedTmpdir) {
        ::setenv("TMPDIR", savedTmpdir->c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
}

// The depth bitmap of a BMP save cannot be made (here because the client
// area has no height; refused memory ends the same way): the user is told,
// and nothing is written.
TEST_F(PictureSaveTest, ADepthBitmapThatCannotBeMadeIsReported) {
    run({[&] {
        useTestSettings();
        drawBlock(app.basePicture, 40, 30, 300, 200, levelColor(7));
        app.pictureClientHeight = 0;
        messages.clear();
        fileCommand(CmdSaveBmp, target("depth.bmp"));
        expectOneError("３Ｄ用のメモリが確保できません。", "VEXOLW for Windows");
        EXPECT_FALSE(fs::exists(target("depth.bmp")));
    }});
}

// Every name of a file with several links gets the saved picture, and the
// file stays one file.
TEST_F(PictureSaveTest, ASavedPictureReachesEveryLinkOfTheFile) {
    run({[&] {
        useTestSettings();
        drawBlock(app.basePicture, 40, 30, 300, 200, levelColor(7));
        for (const char* name : {"picture.bmp", "picture.wmf"}) {
            SCOPED_TRACE(name);
            const std::string path = target(name), other = target("other name");
            writeFileBytes(path, kOldPicture);
            ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
            fileCommand(fs::path(name).extension() == ".bmp" ? CmdSaveBmp : CmdSaveWmf, path);
            EXPECT_TRUE(errors().empty());
            EXPECT_NE(readFileBytes(path), kOldPicture);
            EXPECT_EQ(readFileBytes(other), readFileBytes(path));
            EXPECT_TRUE(fs::equivalent(path, other));
            fs::remove(path);
            fs::remove(other);
        }
    }});
}

}  // namespace
