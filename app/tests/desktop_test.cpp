// The program among other desktop programs: the window system's own chooser
// speaks Japanese, and a picture file dropped on the main window opens as
// the open command opens it.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

#include "app/tests/program_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace pt = platform_testing;
using pt::settle;

// The buttons are Qt's own, in Japanese whatever locale (LANG) the test
// process runs in.
TEST_F(ProgramTest, TheOpenCommandsChooserShowsQtsButtonsInJapanese) {
    std::vector<std::string> buttons;
    run({[] { EXPECT_TRUE(pt::chooseMenuItem(app.mainWindow, CmdOpenPicture)); },
         [&] {  // runs while the chooser waits for the user
             buttons = pt::shownModalButtons();
             pt::pressKey(VK_ESCAPE);
         },
         [] {
             EXPECT_TRUE(pt::shownModalButtons().empty()) << "Escape closes the chooser";
             EXPECT_TRUE(boxes().empty());
         }});
    EXPECT_EQ(buttons, (std::vector<std::string>{"開く(&O)", "キャンセル"}));
}

// What a file manager offers for a file.
pt::DraggedData fileUrl(const fs::path& path) {
    std::string url = "file://";
    for (unsigned char c : path.string()) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            url += char(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            url += escaped;
        }
    }
    return {{"text/uri-list", url + "\r\n"}};
}

// What the program shows once a picture is given to it one way or another.
struct Shown {
    std::vector<std::string> boxes;  // caption, then text
    std::vector<std::uint32_t> picture;
    std::string fileName;
    bool operator==(const Shown&) const = default;
};

class DroppedFileTest : public ProgramTest {
  protected:
    void TearDown() override {
        pt::setFileChooserResponder(nullptr);
        ProgramTest::TearDown();
    }

    // A fresh program is given something by `give` at the end of a step; the
    // next step looks at it.
    Shown shownAfter(const std::function<void()>& give) {
        app = AppState();
        Shown shown;
        run({give, [&] {
                 for (const pt::MessageBoxCall& box : boxes())
                     shown.boxes.push_back(box.caption + "\n" + box.text);
                 shown.picture = pt::windowPixels(app.pictureWindow);
                 shown.fileName = app.fileName.data();
             }});
        return shown;
    }
    Shown shownAfterTheOpenCommand(const fs::path& path) {
        return shownAfter([path] {
            pt::setFileChooserResponder(
                [path](const pt::FileChooserCall&) { return std::optional(path.string()); });
            SendMessage(app.mainWindow, WM_COMMAND, CmdOpenPicture, 0);
        });
    }
    // Dropped on the picture, below the tool strip.
    Shown shownAfterDropping(const pt::DraggedData& data, bool* taken) {
        return shownAfter(
            [data, taken] { *taken = pt::dragAndDrop(app.mainWindow, 200, 150, data); });
    }
};

struct DropCase {
    const char* why;
    fs::path file;
    const char* message;  // the open command's, or null
};

TEST_F(DroppedFileTest, AFileDroppedOnTheWindowOpensAsTheOpenCommandOpensIt) {
    const fs::path source = VEXOLT_SOURCE_DIR;
    const DropCase cases[] = {
        {"a metafile", source / "data/samples/face.wmf", nullptr},
        {"a bitmap", source / "data/samples/domes.bmp", nullptr},
        {"a metafile cut short", source / "tests/bad/header-only-half.wmf",
         "ファイル形式が違います。"},
        {"no such file", source / "data/samples/missing.wmf", "ファイルがオープンできません。"},
    };
    const Shown untouched = shownAfter([] {});
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.why);
        const Shown opened = shownAfterTheOpenCommand(c.file);
        bool taken = false;
        const Shown dropped = shownAfterDropping(fileUrl(c.file), &taken);
        EXPECT_TRUE(taken);
        EXPECT_EQ(dropped, opened);
        EXPECT_EQ(dropped.fileName, c.file.string());
        if (c.message) {
            EXPECT_EQ(dropped.boxes,
                      (std::vector<std::string>{c.file.string() + "\n" + c.message}));
        } else {
            EXPECT_TRUE(dropped.boxes.empty());
            EXPECT_NE(dropped.picture, untouched.picture) << "the picture is shown";
        }
    }
}

TEST_F(DroppedFileTest, WhatIsNoFileIsRefusedAndChangesNothing) {
    const pt::DraggedData offers[] = {
        {{"text/plain", VEXOLT_SOURCE_DIR "/data/samples/face.wmf"}},
        {{"text/uri-list", "https://example.com/face.wmf\r\n"}},
    };
    const Shown untouched = shownAfter([] {});
    for (const pt::DraggedData& offered : offers) {
        bool taken = true;
        EXPECT_EQ(shownAfterDropping(offered, &taken), untouched) << offered[0].second;
        EXPECT_FALSE(taken) << offered[0].second;
    }
}

// A picture opened behind a dialog would change what the dialog works on.
TEST_F(DroppedFileTest, NothingIsDroppedWhileADialogIsOpen) {
    bool taken = true;
    pt::setDialogResponder([&taken](HWND dialog, const std::string&) {
        taken = pt::dragAndDrop(app.mainWindow, 200, 150,
                                fileUrl(VEXOLT_SOURCE_DIR "/data/samples/face.wmf"));
        settle();
        EndDialog(dialog, IDOK);
    });
    const Shown untouched = shownAfter([] {});
    EXPECT_EQ(shownAfter([] { SendMessage(app.mainWindow, WM_COMMAND, CmdAbout, 0); }), untouched);
    EXPECT_FALSE(taken);
}

}  // namespace
