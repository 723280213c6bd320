/*
 * Keeps the list file, app.recentFiles and the File menu in step. Noting or forgetting a picture
 * goes through changeList, which reads the file, edits the list, writes it back and rebuilds the
 * menu items; loading does the same without editing or writing. Menu commands find their path
 * again by their offset from CmdRecentPicture.
 */
#include "program/recent_pictures.h"

#include <filesystem>
#include <vector>

#include "platform/user.h"
#include "program/app_state.h"
#include "resources/command_ids.h"
#include "settings/recent_files.h"

namespace {

// A menu text shows a single & as the mnemonic's mark.
std::string menuText(std::size_t index, const std::string& path) {
    std::string text = "&" + std::to_string(index + 1) + " ";
    // A path /a&b at index 0 becomes "&1 /a&&b", so only the digit is a mnemonic.
    for (char c : path) text += c == '&' ? "&&" : std::string(1, c);
    return text;
}

void takeItemsOut() {
    // Tries every possible id, not just the current count, because the list may have been longer
    // when the items were put in.
    for (std::size_t i = 0; i < kRecentFileCount; ++i)
        DeleteMenu(app.mainMenu, static_cast<UINT>(CmdRecentPicture + i), MF_BYCOMMAND);
    DeleteMenu(app.mainMenu, CmdRecentLineAbove, MF_BYCOMMAND);
    DeleteMenu(app.mainMenu, CmdRecentLineBelow, MF_BYCOMMAND);
}

// With no pictures the menu is the one without the list.
void showInMenu() {
    takeItemsOut();
    if (app.recentFiles.empty()) return;
    // Each insertion lands directly above CmdExit, so the calls run in the order the items appear.
    InsertMenu(app.mainMenu, CmdExit, MF_SEPARATOR, CmdRecentLineAbove, nullptr);
    for (std::size_t i = 0; i < app.recentFiles.size(); ++i)
        InsertMenu(app.mainMenu, CmdExit, MF_STRING, static_cast<UINT>(CmdRecentPicture + i),
                   menuText(i, app.recentFiles[i]).c_str());
    InsertMenu(app.mainMenu, CmdExit, MF_SEPARATOR, CmdRecentLineBelow, nullptr);
}

// A path given on the command line is relative to a working folder that a
// file chooser may change later.
std::string absolutePath(const std::string& path) {
    std::error_code failed;
    const std::filesystem::path absolute = std::filesystem::absolute(path, failed);
    // When the path cannot be made absolute it is kept as given.
    return failed ? path : absolute.string();
}

template <typename Change>
void changeList(Change change) {
    app.recentFiles = readRecentFiles(app.recentFilesPath);
    change(app.recentFiles);
    writeRecentFiles(app.recentFilesPath, app.recentFiles);
    showInMenu();
}

}  // namespace

void loadRecentPictures(const std::string& listPath) {
    app.recentFilesPath = listPath;
    app.recentFiles = readRecentFiles(listPath);
    showInMenu();
}

void noteRecentPicture(const std::string& path) {
    const std::string absolute = absolutePath(path);
    changeList([&](std::vector<std::string>& files) { putFirst(files, absolute); });
}

void forgetRecentPicture(const std::string& path) {
    // Compares whole strings, so the path must be spelled as it is in the list.
    changeList([&](std::vector<std::string>& files) { std::erase(files, path); });
}

const std::string* recentPicture(WPARAM id) {
    if (id < CmdRecentPicture || id >= CmdRecentPicture + app.recentFiles.size()) return nullptr;
    // Points into app.recentFiles, so it holds only until the list is next read or changed.
    return &app.recentFiles[id - CmdRecentPicture];
}
