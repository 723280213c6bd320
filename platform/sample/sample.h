// A small program built only on the platform's API: a main window with a
// Japanese menu and accelerators, a canvas child window where a drag with
// the mouse captured draws a rectangle, a timer that counts in the title,
// and a dialog with every kind of control.
#pragma once

#include <string>

#include "platform/user.h"

// Menu commands.
constexpr UINT kSampleDialog = 101;
constexpr UINT kSampleExit = 102;
constexpr UINT kSampleClock = 201;
constexpr UINT kSampleGrey = 202;
constexpr UINT kSampleAbout = 301;

// Controls of the dialog "SampleDialog".
constexpr int kSampleRadioA = 401;
constexpr int kSampleRadioB = 402;
constexpr int kSampleCheck = 403;
constexpr int kSampleEdit = 404;
constexpr int kSampleEcho = 405;  // shows the edit box's text
constexpr int kSampleList = 406;
constexpr int kSampleCombo = 407;
constexpr int kSampleScroll = 408;
constexpr int kSampleScrollValue = 409;
constexpr int kSampleDefault = 410;  // the default push button

// What the program did, for its tests.
struct SampleState {
    HWND mainWindow = nullptr;
    HWND canvas = nullptr;
    RECT dragged{0, 0, 0, 0};  // the rectangle of the last drag, in canvas pixels
    int drags = 0;
    int doubleClicks = 0;
    int ticks = 0;
    bool clockRunning = false;
    // Dialog results.
    int choice = 0;  // 0: radio A, 1: radio B
    bool checked = false;
    std::string text = "初期値";
    int listIndex = 0;
    std::string comboText;
    int scrollValue = 5;
    int changes = 0;  // EN_CHANGE notifications seen
    int dialogResult = -1;
};
extern SampleState sampleState;

const ResourceTable& sampleResources();
int sampleWinMain(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int show);
