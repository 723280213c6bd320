// The whole program with a settings file of the tests' own in a private
// folder, for driving the stereogram dialogs and the create commands as the
// user does: a key or command opens the dialog, a responder acts in it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "app/tests/program_fixture.h"
#include "settings/palettes.h"
#include "settings/test_support.h"

// Records are chosen so that each test can tell them apart: screen sizes of
// 200 x 150, 320 x 240, the full screen and one below the filter's minimum;
// filters whose palette numbers are 0, 2 and 1; palettes of 7, 5 and 241
// colours. Line 1 is longer than any line the tests write, so it is
// rewritten in place.
inline const char kDialogTestSettings[] =
    "0,0,0,0,0,100,2,0,0,0,1,0,0,1,1,0,0,0,200,150,                              \r\n"
    "0,1,1,1,1,120,3,0,0,0,1,0,0,1,1,10,5,1,320,240,\r\n"
    "2,small,200,150,\r\n"
    "2,medium,320,240,\r\n"
    "2,full,-1,-1,\r\n"
    "2,tiny,10,10,\r\n"
    "3,bands,0,0,0,0,1,0,0,1,1,0,0,0,\r\n"
    "3,second,5,150,1,2,4,2,1,10,0,20,50,2,\r\n"
    "3,moving,0,100,0,0,1,0,0,1,1,10,0,1,\r\n"
    "4,rgb,3,2,255,0,0,0,255,0,0,0,255,\r\n"
    "4,grey,2,3,0,0,0,255,255,255,\r\n"
    "4,many,16,15,0,0,0,16,0,0,32,0,0,48,0,0,64,0,0,80,0,0,96,0,0,112,0,0,128,0,0,144,0,0,"
    "160,0,0,176,0,0,192,0,0,208,0,0,224,0,0,240,0,0,\r\n";

// The 7 colours of palette "rgb" (red, green, blue with two between each).
inline const PaletteColor kRgbSequence[7] = {{255, 0, 0},  {170, 85, 0}, {85, 170, 0}, {0, 255, 0},
                                             {0, 170, 85}, {0, 85, 170}, {0, 0, 255}};

class StereogramDialogTest : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        writeFileBytes(settings, kDialogTestSettings);
        platform_testing::setMessageBoxResponder([this](const platform_testing::MessageBoxCall& c) {
            messages.push_back(c);
            // A drawing made by the test is given up when the program ends.
            return c.flags == MB_YESNOCANCEL ? IDNO : IDOK;
        });
    }
    void TearDown() override {
        platform_testing::setDialogResponder({});
        platform_testing::setFileChooserResponder({});
        ProgramTest::TearDown();
    }

    // Points the program at the tests' settings file, as if its folder were
    // the working folder; the first step of a run.
    void useTestSettings() const {
        app.settingsPath = settings;
        app.textureFolder = "texture";
    }

    // Runs `command` with `act` answering the dialog it opens (named
    // `expected`); the responder always ends the dialog.
    void inDialog(WPARAM menuCommand, const std::string& expected,
                  const std::function<void(HWND)>& act) {
        int opened = 0;
        platform_testing::setDialogResponder([&](HWND dialog, const std::string& name) {
            ++opened;
            EXPECT_EQ(name, expected);
            act(dialog);
        });
        command(menuCommand);
        platform_testing::setDialogResponder({});
        EXPECT_EQ(opened, 1) << expected << " did not open once";
    }

    static HWND item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
    static std::string text(HWND dialog, int id) {
        char buffer[200];
        GetDlgItemText(dialog, id, buffer, sizeof buffer);
        return buffer;
    }
    static void press(HWND dialog, int id) {
        platform_testing::clickControl(item(dialog, id));
        platform_testing::settle();
    }
    static void choose(HWND dialog, int list, int index) {
        platform_testing::chooseComboItem(item(dialog, list), index);
        platform_testing::settle();
    }
    std::string fileBytes() const { return readFileBytes(settings); }
    std::string firstLine() const {
        const std::string all = fileBytes();
        return all.substr(0, all.find("\r\n"));
    }

    TempFolder temp;
    const std::string folder = temp.path().string();
    const std::string settings = folder + "/vexolw.cfg";
    std::vector<platform_testing::MessageBoxCall> messages;
};
