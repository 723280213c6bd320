#include <cstdio>
#include <utility>

#include "platform/testing.h"
#include "platform/user.h"

namespace {
platform_testing::MessageBoxResponder responder;
}

void platform_testing::setMessageBoxResponder(MessageBoxResponder r) { responder = std::move(r); }

int MessageBox(HWND owner, const char* text, const char* caption, UINT flags) {
    if (responder) return responder({owner, text ? text : "", caption ? caption : "", flags});
    // No window system yet: a command-line program reports on standard error.
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    return IDOK;
}
