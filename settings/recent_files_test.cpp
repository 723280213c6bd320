/*
 * Checks the recent list in memory and on disk. The ordering and parsing rules are tables of cases
 * whose why text names the failing row, while the last test writes a list into a folder that does
 * not exist yet and reads it back.
 */
#include "settings/recent_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "settings/test_support.h"
#include "tests/support/temp_folder.h"

namespace {

using Files = std::vector<std::string>;

// One call of putFirst: the list before it, the path put in, and the list expected after it.
struct PutCase {
    const char* why;
    Files before;
    std::string file;
    Files after;
};

TEST(RecentFiles, PutFirstKeepsFourDistinctPathsLatestFirst) {
    const PutCase cases[] = {
        {"into an empty list", {}, "/a.wmf", {"/a.wmf"}},
        {"before the others", {"/a.wmf", "/b.bmp"}, "/c.png", {"/c.png", "/a.wmf", "/b.bmp"}},
        {"moved up, not repeated", {"/a", "/b", "/c"}, "/c", {"/c", "/a", "/b"}},
        {"the oldest of four drops out", {"/a", "/b", "/c", "/d"}, "/e", {"/e", "/a", "/b", "/c"}},
        {"a line break could not be read back", {"/a"}, "/x\ny", {"/a"}},
        {"nothing is no file", {"/a"}, "", {"/a"}},
    };
    for (const PutCase& c : cases) {
        // putFirst edits its argument, so it works on a copy and the table stays constant.
        Files files = c.before;
        putFirst(files, c.file);
        EXPECT_EQ(files, c.after) << c.why;
    }
}

// Raw file contents and the paths expected from them, for files that writeRecentFiles would not
// have produced as well.
struct ReadCase {
    const char* why;
    std::string bytes;
    Files files;
};

TEST(RecentFiles, ReadsOnePathALineAndAtMostFour) {
    const ReadCase cases[] = {
        {"as written", "/a b.wmf\n/日本語.bmp\n", {"/a b.wmf", "/日本語.bmp"}},
        {"no last line break", "/a\n/b", {"/a", "/b"}},
        {"empty lines skipped", "\n/a\n\n/b\n", {"/a", "/b"}},
        {"more than four written by hand", "/1\n/2\n/3\n/4\n/5\n", {"/1", "/2", "/3", "/4"}},
        {"a carriage return is part of the name", "/a\r\n", {"/a\r"}},
    };
    const TempFolder folder;
    for (const ReadCase& c : cases) {
        // The cases share one file name, so each one replaces the contents left by the case
        // before.
        writeFileBytes(folder.file("recent-files"), c.bytes);
        EXPECT_EQ(readRecentFiles(folder.file("recent-files")), c.files) << c.why;
    }
    // A missing list and an unreadable one both come back as an empty list, which is no error to
    // the caller.
    EXPECT_TRUE(readRecentFiles(folder.file("missing")).empty());
    EXPECT_TRUE(readRecentFiles(folder.path().string()).empty()) << "a folder is no list";
}

// The user's settings folder is made on first use when nothing else made it.
TEST(RecentFiles, WrittenListReadsBackAndItsFolderIsMade) {
    const TempFolder folder;
    const std::string list = folder.file("config/vexolw/recent-files");
    const Files files{"/b.bmp", "/a.wmf"};
    ASSERT_TRUE(writeRecentFiles(list, files));
    // The bytes are checked apart from the round trip, which would also pass if reader and writer
    // agreed on another format.
    EXPECT_EQ(readFileBytes(list), "/b.bmp\n/a.wmf\n");
    EXPECT_EQ(readRecentFiles(list), files);
    EXPECT_EQ(std::filesystem::status(folder.file("config/vexolw")).permissions() &
                  std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    // The list written above is a regular file, so it cannot serve as the parent folder of
    // another.
    EXPECT_FALSE(writeRecentFiles(list + "/below-a-file", files)) << "no folder under a file";
}

}  // namespace
