// The window half's hooks on MessageBox, for tests (platform/testing.h
// gathers them); they work in every program.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform_testing {

// Once recording has started (clearRecordedMessageBoxes, runProgram) every
// box the program shows is recorded; a responder, when installed, answers in
// place of the real box.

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
const std::vector<MessageBoxCall>& recordedMessageBoxes();
void clearRecordedMessageBoxes();

}  // namespace platform_testing
