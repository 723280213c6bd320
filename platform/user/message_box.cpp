#include "platform/user/message_box.h"

#include <cstdio>
#include <utility>

#include "platform/user/window_system.h"

namespace {
platform_testing::MessageBoxResponder responder;
std::vector<platform_testing::MessageBoxCall> recorded;
bool recording = false;  // only tests look back at the boxes

std::vector<native::BoxButton> buttonsOf(UINT flags) {
    switch (flags & 0x0F) {
        case MB_OKCANCEL: return {{"OK", IDOK}, {"キャンセル", IDCANCEL}};
        case MB_YESNOCANCEL: return {{"はい", IDYES}, {"いいえ", IDNO}, {"キャンセル", IDCANCEL}};
        default: return {{"OK", IDOK}};
    }
}
}  // namespace

void platform_testing::setMessageBoxResponder(MessageBoxResponder r) {
    responder = std::move(r);
}
const std::vector<platform_testing::MessageBoxCall>& platform_testing::recordedMessageBoxes() {
    return recorded;
}
void platform_testing::clearRecordedMessageBoxes() {
    recorded.clear();
    recording = true;
}

int MessageBox(HWND owner, const char* text, const char* caption, UINT flags) {
    platform_testing::MessageBoxCall call{owner, text ? text : "", caption ? caption : "", flags};
    if (recording) recorded.push_back(call);
    if (responder) return responder(call);
    if (!native::running()) {
        // No window system: a command-line program reports on standard error.
        std::fprintf(stderr, "%s: %s\n", call.caption.c_str(), call.text.c_str());
        return IDOK;
    }
    // The low digit of the flags chooses the buttons, the next one the icon.
    bool exclamation = (flags & 0xF0) == MB_ICONEXCLAMATION;
    return native::messageBox(user::topLevelOf(owner), call.text, call.caption, buttonsOf(flags),
                              exclamation, &user::runModalTurn);
}
