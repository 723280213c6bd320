// Hooks for tests: a test installs a responder to see and answer every
// message box that the program shows.
#pragma once

#include <functional>
#include <string>

#include "platform/types.h"

namespace platform_testing {

struct MessageBoxCall {
    HWND owner;
    std::string text;
    std::string caption;
    UINT flags;
};

// Called instead of showing a box; its result is the button "pressed".
// An empty function restores the real boxes.
using MessageBoxResponder = std::function<int(const MessageBoxCall&)>;
void setMessageBoxResponder(MessageBoxResponder responder);

}  // namespace platform_testing
