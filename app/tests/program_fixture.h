// Runs the whole program in the test process, step by step, with message
// boxes answered and programs started by WinExec caught.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/win_main.h"
#include "platform/gdi/surface.h"
#include "platform/testing.h"
#include "program/app_state.h"
#include "resources/command_ids.h"
#include "resources/resources.h"
#include "tests/support/temp_folder.h"

class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // Whatever a test does, the settings of the user running it stay out of it.
        setenv("XDG_CONFIG_HOME", userConfig.file("config").c_str(), 1);
        app = AppState();
        platform_testing::resetWindowSystem();
        // The question before a changed picture is put aside is answered
        // いいえ, so that a program with a drawing in it ends with the test.
        platform_testing::setMessageBoxResponder(
            [](const auto& box) { return box.flags == MB_YESNOCANCEL ? IDNO : IDOK; });
        platform_testing::setProgramLauncher([this](const std::vector<std::string>& argv) {
            started.push_back(argv);
            return true;
        });
    }
    void TearDown() override {
        platform_testing::setProgramLauncher(nullptr);
        platform_testing::resetWindowSystem();
        gdi::setDisplayBitsPerPixel(8);
        app = AppState();
    }

    int run(std::vector<platform_testing::Step> steps, const char* commandLine = "") {
        return platform_testing::runProgram(WinMain, programResources(), std::move(steps),
                                            commandLine);
    }

    static void command(WPARAM id) {
        SendMessage(app.mainWindow, WM_COMMAND, id, 0);
        platform_testing::settle();
    }
    static std::string title() {
        char text[200];
        GetWindowText(app.mainWindow, text, sizeof text);
        return text;
    }
    static bool checked(UINT id) {
        return GetMenuState(app.mainMenu, id, MF_BYCOMMAND) & MF_CHECKED;
    }
    static bool greyed(UINT id) { return GetMenuState(app.mainMenu, id, MF_BYCOMMAND) & MF_GRAYED; }
    static const std::vector<platform_testing::MessageBoxCall>& boxes() {
        return platform_testing::recordedMessageBoxes();
    }

    std::vector<std::vector<std::string>> started;
    TempFolder userConfig;
};
