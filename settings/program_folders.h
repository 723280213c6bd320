// Where the program and vexolw-render keep their settings file and find their
// data (textures, sample pictures, the help page).
//
// A working folder that holds vexolw.cfg is the program's folder for all of
// it: that is how the program runs from a source tree, and how a user keeps
// a portable set of settings. Otherwise the settings file lives in the
// user's configuration folder ($XDG_CONFIG_HOME/vexolw, by default
// ~/.config/vexolw), seeded on first use from the installed copy, and the
// data is the installed folder found from the executable's own place, so
// that a moved installation works as well.
#pragma once

#include <string>

struct ProgramFolders {
    std::string settingsFolder;  // holds vexolw.cfg
    std::string dataFolder;      // holds texture/, samples/ and help/
    bool portable = false;       // both are the working folder
};

// What the folders are worked out from.
struct FolderSources {
    std::string workingFolder;
    std::string executable;     // the running program's own path
    std::string xdgConfigHome;  // empty when unset
    std::string home;
};

// The folders for these sources. When they are the user's, the settings
// folder is made and given the installed vexolw.cfg unless it has one (the
// copy is atomic and never replaces a file, whoever writes it first); a
// failure there leaves the file missing, for its readers to report.
ProgramFolders findProgramFolders(const FolderSources& sources);

// The sources of this process: its working folder, /proc/self/exe, the
// environment (or the password database for a missing HOME).
FolderSources currentFolderSources();

// Makes each missing folder of the path, for the user alone; false when one
// cannot be made.
bool makeFolders(const std::string& folder);

// The folder the texture chooser starts in: the user's own texture/ beside
// the settings file when there is one, else the data folder's.
std::string textureFolder(const ProgramFolders& folders);
