// The few window functions that the engine and the settings file call, for
// a program that never has windows (the command-line tool). Linking these
// instead of the window half keeps the window system's libraries out of
// such a program: its message boxes are lines on standard error, and there
// are no titles and no parents.
#include <cstdio>

#include "platform/user.h"

int MessageBox(HWND, const char* text, const char* caption, UINT) {
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    return IDOK;
}

BOOL SetWindowText(HWND, const char*) { return FALSE; }

HWND GetParent(HWND) { return nullptr; }
