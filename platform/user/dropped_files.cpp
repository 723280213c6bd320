// Files dropped on a window from other programs: each drop is held under a
// handle of its own from its WM_DROPFILES until the program finishes it.
#include <algorithm>
#include <cstdint>
#include <map>

#include "platform/user/window_system.h"

namespace user {
namespace {

constexpr UINT kFileCount = 0xFFFFFFFF;

// All state of the drops: the paths of each drop not yet finished.
std::map<std::uintptr_t, std::vector<std::string>> drops;

const std::vector<std::string>* findDrop(HDROP drop) {
    auto it = drops.find(handleNumber(drop));
    return it == drops.end() ? nullptr : &it->second;
}

}  // namespace

void postDroppedFiles(const native::NativeEvent& event) {
    if (!findWindow(event.window) || event.files.empty()) return;
    std::uintptr_t n = newHandleNumber();
    drops[n] = event.files;
    PostMessage(event.window, WM_DROPFILES, WPARAM(n), 0);
}

void resetDroppedFiles() {
    drops.clear();
}

}  // namespace user

using namespace user;

void DragAcceptFiles(HWND window, BOOL accept) {
    if (findWindow(window)) native::acceptFileDrops(window, accept);
}

UINT DragQueryFile(HDROP drop, UINT index, char* buffer, UINT size) {
    const std::vector<std::string>* files = findDrop(drop);
    if (!files) return 0;
    if (index == kFileCount) return UINT(files->size());
    if (index >= files->size()) return 0;
    const std::string& path = (*files)[index];
    if (!buffer) return UINT(path.size());
    return UINT(copyText(path, buffer, int(std::min<UINT>(size, INT32_MAX))));
}

void DragFinish(HDROP drop) {
    drops.erase(handleNumber(drop));
}
