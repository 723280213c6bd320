#include "engine/progress.h"

#include <cstdio>

#include "platform/user.h"

std::string progressTitle(int percent) {
    char text[64];
    std::snprintf(text, sizeof text, "３Ｄ作成中　( %d %%)", percent);
    return text;
}

void showProgress(HWND pictureWindow, int rowsDone, int height) {
    const int percent = rowsDone * 100 / height;
    if (percent % 5 == 0) SetWindowText(GetParent(pictureWindow), progressTitle(percent).c_str());
}

void endProgress(HWND pictureWindow) {
    SetWindowText(GetParent(pictureWindow), "Vexolt for Windows");
}
