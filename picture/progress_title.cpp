/*
 * Turns row counts into title text through two callbacks that keep their own copy of the parent's
 * handle.
 */
#include "picture/progress_title.h"

#include <cstdio>

#include "platform/user.h"

std::string progressTitle(int percent) {
    char text[64];
    std::snprintf(text, sizeof text, "３Ｄ作成中　( %d %%)", percent);
    return text;
}

GenerationProgress progressInTitle(HWND pictureWindow) {
    HWND mainWindow = GetParent(pictureWindow);
    return {
        .rowsMade =
            [mainWindow](int rowsDone, int height) {
                // Division rounds down, so 6 and 7 of 120 rows both give 5; height must not be
                // zero.
                const int percent = rowsDone * 100 / height;
                if (percent % 5 == 0) SetWindowText(mainWindow, progressTitle(percent).c_str());
            },
        .finished = [mainWindow] { SetWindowText(mainWindow, "Vexolt for Windows"); },
    };
}
