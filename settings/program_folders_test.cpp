/*
 * Runs the folder search against a small installation, home and working folder built in a
 * temporary folder. Each test changes one source or one file, calls findProgramFolders, and then
 * checks both the returned paths and what was or was not written to disk. The real environment is
 * not consulted, since the sources are filled in by the fixture.
 */
#include "settings/program_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr char kInstalled[] = "0,1,1,installed\r\n";

// Binary mode keeps the CR LF of the installed file, so comparisons are byte for byte. A file that
// cannot be opened gives an empty string.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void put(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// An installation under prefix/ with its settings file, a home with
// nothing in it, and a working folder without a settings file.
class ProgramFoldersTest : public ::testing::Test {
  protected:
    // The bin folder must really exist: the data folder is reached through the executable's
    // folder, and a path cannot be resolved through a missing one.
    void SetUp() override {
        put(root.path() / "prefix/share/vexolw/vexolw.cfg", kInstalled);
        fs::create_directories(root.path() / "prefix/bin");
        fs::create_directories(root.path() / "home");
        fs::create_directories(root.path() / "work");
        sources.workingFolder = root.file("work");
        sources.executable = root.file("prefix/bin/vexolw");
        sources.home = root.file("home");
    }
    fs::path userFile() const { return root.path() / "home/.config/vexolw/vexolw.cfg"; }

    TempFolder root;
    FolderSources sources;
};

TEST_F(ProgramFoldersTest, AWorkingFolderWithItsOwnSettingsFileIsTheProgramsFolder) {
    put(root.path() / "work/vexolw.cfg", "mine");
    const ProgramFolders folders = findProgramFolders(sources);
    EXPECT_TRUE(folders.portable);
    EXPECT_EQ(folders.settingsFolder, sources.workingFolder);
    EXPECT_EQ(folders.dataFolder, sources.workingFolder);
    EXPECT_EQ(textureFolder(folders), "texture");
    // An empty home shows that the portable case returns before any seeding.
    EXPECT_TRUE(fs::is_empty(root.path() / "home"));
}

TEST_F(ProgramFoldersTest, TheFirstStartGivesTheUserTheInstalledSettingsFile) {
    const ProgramFolders folders = findProgramFolders(sources);
    EXPECT_FALSE(folders.portable);
    EXPECT_EQ(folders.settingsFolder, root.file("home/.config/vexolw"));
    EXPECT_EQ(slurp(userFile()), kInstalled);
    // Both sides are made canonical because the data folder is spelled as a path from bin, which
    // need not match the direct spelling.
    EXPECT_EQ(fs::canonical(folders.dataFolder),
              fs::canonical(root.path() / "prefix/share/vexolw"));
    struct stat st;
    ASSERT_EQ(::stat(root.file("home/.config").c_str(), &st), 0);
    // .config did not exist either, so this checks the mode of a parent made on the way, not just
    // of the last folder.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(ProgramFoldersTest, TheUsersOwnSettingsFileIsNeverReplaced) {
    put(userFile(), "1,edited");
    findProgramFolders(sources);
    EXPECT_EQ(slurp(userFile()), "1,edited");
}

TEST_F(ProgramFoldersTest, AnAbsoluteXdgConfigHomeHoldsTheSettingsARelativeOneIsIgnored) {
    sources.xdgConfigHome = root.file("config");
    EXPECT_EQ(findProgramFolders(sources).settingsFolder, root.file("config/vexolw"));
    EXPECT_EQ(slurp(root.path() / "config/vexolw/vexolw.cfg"), kInstalled);

    sources.xdgConfigHome = "relative/config";
    // With the relative value the search falls back to home, as if the variable were unset.
    EXPECT_EQ(findProgramFolders(sources).settingsFolder, root.file("home/.config/vexolw"));
}

TEST_F(ProgramFoldersTest, WithoutAnInstalledFileNoSettingsFileIsMade) {
    // No data folder can be found from this executable path, so reading the copy fails and seeding
    // stops there.
    sources.executable = root.file("elsewhere/bin/vexolw");
    findProgramFolders(sources);
    EXPECT_FALSE(fs::exists(userFile()));
}

TEST_F(ProgramFoldersTest, TheTextureChooserPrefersTheUsersOwnTextures) {
    const ProgramFolders folders = findProgramFolders(sources);
    EXPECT_EQ(fs::path(textureFolder(folders)), fs::path(folders.dataFolder) / "texture");
    // The same folders value is used again: textureFolder looks at the disk on each call, so a
    // folder made later is noticed.
    fs::create_directories(root.path() / "home/.config/vexolw/texture");
    EXPECT_EQ(textureFolder(folders), root.file("home/.config/vexolw/texture"));
}

}  // namespace
