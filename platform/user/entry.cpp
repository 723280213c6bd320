/*
 * Runs a program's WinMain between setting up the window system and clearing its windows and
 * instance, returning its result, or 1 without a display.
 */
#include <cstdio>

#include "platform/user/window_system.h"

int runWinMain(WinMainProc winMain, const ResourceTable& resources, int showCommand,
               const char* commandLine) {
    if (!user::ensureWindowSystem()) {
        std::fprintf(stderr, "vexolt: no display to open (set DISPLAY)\n");
        return 1;
    }
    HINSTANCE instance = user::addInstance(resources);
    int result = winMain(instance, nullptr, commandLine, showCommand);
    user::resetWindows();
    user::removeInstance(instance);
    return result;
}
