/*
 * Turns a set of path sources into the settings and data folders the program uses.
 * currentFolderSources gathers the paths from the process and findProgramFolders decides from them
 * alone, so the decision can run on made-up sources. The working folder is tried first, and a
 * settings file there ends the search with nothing created. Otherwise the user's folder is named,
 * its settings file is seeded from the data folder, and the result is returned whether or not the
 * seeding worked.
 */
#include "settings/program_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "engine/replacement_file.h"
#include "platform/kernel/whole_file.h"

namespace {

constexpr char kSettingsName[] = "/vexolw.cfg";

bool isFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Works on the text alone: "/a/b" gives "/a", "/a" gives "/", and a bare "a" gives ".", so
// repeated calls end at a folder that exists.
std::string parentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Relative values are to be ignored, as the base-directory rules say.
std::string userSettingsFolder(const FolderSources& sources) {
    if (!sources.xdgConfigHome.empty() && sources.xdgConfigHome[0] == '/')
        return sources.xdgConfigHome + "/vexolw";
    return sources.home + "/.config/vexolw";
}

void seedSettingsFile(const std::string& settingsFolder, const std::string& dataFolder) {
    const std::string target = settingsFolder + kSettingsName;
    if (isFile(target)) return;
    std::vector<std::uint8_t> bytes;
    // The installed copy is read before any folder is made, so a missing or oversized one leaves
    // the user's home untouched.
    if (readWholeFile(dataFolder + kSettingsName, kSettingsFileLimit, bytes) != WholeFile::Read ||
        !makeFolders(settingsFolder))
        return;
    ReplacementFile copy;
    if (copy.create(target) && copy.write(bytes.data(), bytes.size())) copy.commit();
}

}  // namespace

// The configuration base among them.
bool makeFolders(const std::string& folder) {
    if (folder.empty() || isFolder(folder)) return true;
    if (!makeFolders(parentOf(folder))) return false;
    // EEXIST counts as success because another process may make the folder between the check above
    // and this call.
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

ProgramFolders findProgramFolders(const FolderSources& sources) {
    if (isFile(sources.workingFolder + kSettingsName))
        return {sources.workingFolder, sources.workingFolder, true};
    ProgramFolders folders{userSettingsFolder(sources),
                           parentOf(sources.executable) + "/" VEXOLT_DATA_FROM_BIN, false};
    seedSettingsFile(folders.settingsFolder, folders.dataFolder);
    return folders;
}

FolderSources currentFolderSources() {
    FolderSources sources;
    char path[PATH_MAX];
    if (::getcwd(path, sizeof path)) sources.workingFolder = path;
    // readlink adds no terminating zero, so its returned length sets the end of the string.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length > 0) sources.executable.assign(path, static_cast<std::size_t>(length));
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME")) sources.xdgConfigHome = xdg;
    // An empty HOME is treated like a missing one; otherwise the settings path would start at
    // "/.config".
    if (const char* home = std::getenv("HOME"); home && *home) {
        sources.home = home;
    } else if (const passwd* user = ::getpwuid(::getuid())) {
        sources.home = user->pw_dir;
    }
    return sources;
}

std::string textureFolder(const ProgramFolders& folders) {
    // The relative name is enough here because the settings folder is the working folder itself.
    if (folders.portable) return "texture";
    const std::string own = folders.settingsFolder + "/texture";
    return isFolder(own) ? own : folders.dataFolder + "/texture";
}
