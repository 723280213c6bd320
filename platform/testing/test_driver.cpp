// The test driver: runs a program in steps, answers dialogs, looks at
// windows. Input itself is given in input.cpp.
#include <algorithm>

#include "platform/qt/testing/test_input.h"
#include "platform/testing.h"
#include "platform/user/dialogs.h"
#include "platform/user/window_system.h"

namespace platform_testing {
namespace {

bool insideStep = false;

// Linking the driver makes a process a test, and a test's timers follow the
// driver's clock from the start: none can fire beside what the test does.
[[maybe_unused]] const bool driverClockInUse = (user::useDriverClock(), true);

// Dispatches one message if there is one; false when nothing is waiting.
bool dispatchOne() {
    MSG m;
    if (!PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) return false;
    if (m.message == WM_QUIT) {
        PostQuitMessage(int(m.wParam));  // for the program's own loop to see
        return false;
    }
    TranslateMessage(&m);
    DispatchMessage(&m);
    return true;
}

// Sends WM_CLOSE to what the user would close when the test is over.
void closeProgram() {
    user::endAllDialogs();
    for (HWND h : user::allWindows()) {
        user::Window* w = user::findWindow(h);
        if (w && w->kind == native::WidgetKind::TopLevel) PostMessage(h, WM_CLOSE, 0, 0);
    }
}

}  // namespace

int runProgram(WinMainProc winMain, const ResourceTable& resources, std::vector<Step> steps,
               const char* commandLine) {
    std::size_t next = 0;
    bool closed = false;
    clearRecordedMessageBoxes();
    user::setIdleHook([&]() {
        if (insideStep) return false;
        insideStep = true;
        if (next < steps.size())
            steps[next++]();
        else if (!closed) {
            closed = true;
            closeProgram();
        }
        insideStep = false;
        return true;
    });
    int result = runWinMain(winMain, resources, SW_SHOW, commandLine);
    user::setIdleHook(nullptr);
    return result;
}

void settle() {
    bool wasInside = insideStep;
    insideStep = true;  // no further steps while this one waits
    for (int turns = 0; turns < 100000 && dispatchOne(); ++turns) {
    }
    insideStep = wasInside;
}

bool endSession() {
    return user::sessionMayEnd();
}

void waitForDisplay() {
    settle();
    native::testing::waitForWindowsExposed();
}

void advanceTimers(int ms) {
    settle();
    while (ms > 0) {
        int untilDue = user::msUntilNextTimer();
        // At least a millisecond at a time, even when a due timer is not taken.
        int step = untilDue < 0 || untilDue > ms ? ms : std::max(1, untilDue);
        user::advanceDriverClock(step);
        ms -= step;
        settle();
    }
}

void advanceClock(int ms) {
    user::advanceDriverClock(ms);
}

void resetWindowSystem() {
    user::resetWindows();
    user::setDialogHook(nullptr);
    setMessageBoxResponder(nullptr);
    clearRecordedMessageBoxes();
    setFileChooserResponder(nullptr);
    setFontChooserResponder(nullptr);
    setColorChooserResponder(nullptr);
}

void setDialogResponder(DialogResponder responder) {
    if (!responder) return user::setDialogHook(nullptr);
    user::setDialogHook([responder](HWND dialog, const std::string& name) {
        settle();  // the window system shows and activates the dialog first
        responder(dialog, name);
        settle();  // what the responder did takes effect
        auto stillOpen = [dialog] {
            user::Window* w = user::findWindow(dialog);
            return w && !w->ended;
        };
        if (stillOpen()) {
            pressKey(VK_ESCAPE);
            settle();
        }
        if (stillOpen()) EndDialog(dialog, -1);
    });
}

std::vector<std::uint32_t> windowPixels(HWND window, int* width, int* height) {
    native::Pixels p = user::surfacePixelsOf(window);
    if (width) *width = p.width;
    if (height) *height = p.height;
    if (!p.writeRows) return {};
    std::vector<std::uint32_t> pixels(std::size_t(p.width) * p.height);
    p.writeRows(0, p.height, 0, p.width, pixels.data(), p.width);
    for (std::uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
    return pixels;
}

std::vector<HWND> windows() {
    std::vector<HWND> top, rest;
    for (HWND h : user::allWindows())
        (user::isTopLevel(*user::findWindow(h)) ? top : rest).push_back(h);
    top.insert(top.end(), rest.begin(), rest.end());
    return top;
}

HWND findWindowOfClass(const std::string& className) {
    for (HWND h : user::allWindows()) {
        user::Window* w = user::findWindow(h);
        if (w->windowClass && w->windowClass->name == className) return h;
    }
    return nullptr;
}

HWND openDialog() {
    HWND found = nullptr;
    for (HWND h : user::allWindows()) {
        user::Window* w = user::findWindow(h);
        if (w->kind == native::WidgetKind::Dialog && !w->ended) found = h;
    }
    return found;
}

std::string dialogTemplateName(HWND dialog) {
    user::Window* w = user::findWindow(dialog);
    return w ? w->templateName : std::string();
}

bool cursorVisibleOver(HWND window) {
    return user::cursorVisibleOver(window);
}

}  // namespace platform_testing
