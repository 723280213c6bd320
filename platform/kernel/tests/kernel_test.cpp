#include "platform/kernel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/testing.h"

namespace fs = std::filesystem;

namespace {

class KernelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kernel_test_" + std::to_string(getpid()));
        fs::create_directories(dir);
        setenv("TMPDIR", dir.c_str(), 1);
    }
    void TearDown() override {
        platform_testing::setProgramLauncher(nullptr);
        unsetenv("TMPDIR");
        fs::remove_all(dir);
    }
    std::string path(const char* name) const { return (dir / name).string(); }

    fs::path dir;
};

TEST_F(KernelTest, FilesRoundTripByHandle) {
    HFILE out = _lcreat(path("a.bin").c_str(), 0);
    ASSERT_NE(out, HFILE_ERROR);
    EXPECT_EQ(_lwrite(out, "ABCDEF", 6), 6u);
    EXPECT_EQ(_lclose(out), 0);

    HFILE in = _lopen(path("a.bin").c_str(), OF_READ);
    ASSERT_NE(in, HFILE_ERROR);
    char buffer[16] = {};
    EXPECT_EQ(_lread(in, buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "ABCD");
    EXPECT_EQ(_lread(in, buffer, 16), 2u);  // a short read at the end
    EXPECT_EQ(_llseek(in, 1, 0), 1);
    EXPECT_EQ(_lread(in, buffer, 1), 1u);
    EXPECT_EQ(buffer[0], 'B');
    EXPECT_EQ(_lclose(in), 0);
}

TEST_F(KernelTest, OpenRefusesMissingFilesAndNeverCreates) {
    EXPECT_EQ(_lopen(path("missing").c_str(), OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lopen(path("missing").c_str(), OF_WRITE), HFILE_ERROR);
    EXPECT_FALSE(fs::exists(path("missing")));
    EXPECT_EQ(_lopen(nullptr, OF_READ), HFILE_ERROR);
}

TEST_F(KernelTest, ReadersThatDenyWritingKeepAnExclusiveOpenOut) {
    std::ofstream(path("shared")) << "x";
    HFILE reader = _lopen(path("shared").c_str(), OF_READ | OF_SHARE_DENY_WRITE);
    ASSERT_NE(reader, HFILE_ERROR);
    EXPECT_EQ(_lopen(path("shared").c_str(), OF_WRITE | OF_SHARE_EXCLUSIVE), HFILE_ERROR);
    HFILE second = _lopen(path("shared").c_str(), OF_READ | OF_SHARE_DENY_WRITE);
    EXPECT_NE(second, HFILE_ERROR);
    _lclose(second);
    _lclose(reader);
}

TEST_F(KernelTest, TemporaryNamesAreNewFilesWithThePrefix) {
    char first[260], second[260];
    EXPECT_NE(GetTempFileName(0, "MF", 0, first), 0u);
    EXPECT_NE(GetTempFileName(0, "MF", 7, second), 0u);  // a number asked for changes nothing
    EXPECT_STRNE(first, second);
    for (const char* name : {first, second}) {
        fs::path p(name);
        EXPECT_EQ(p.parent_path(), dir);
        EXPECT_EQ(p.filename().string().rfind("MF", 0), 0u) << name;
        EXPECT_TRUE(fs::exists(p));
        EXPECT_EQ(fs::file_size(p), 0u);
    }
    char third[260];
    ASSERT_NE(GetTempFileName(0, "LONGPREFIX", 0, third), 0u);
    std::string name = fs::path(third).filename().string();
    EXPECT_EQ(name.rfind("LON", 0), 0u);
    EXPECT_EQ(name.size(), 3u + 6u + 4u)
        << name;  // the prefix's first three bytes, six random, ".tmp"
}

TEST_F(KernelTest, TemporaryNameThatDoesNotFitMakesNoFile) {
    char small[8] = "keep";
    EXPECT_EQ(GetTempFileName(0, "MF", 0, small, sizeof small), 0u);
    EXPECT_STREQ(small, "");
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(KernelTest, HelpCommandOpensTheHelpPageWithoutAShell) {
    std::vector<std::string> started;
    platform_testing::setProgramLauncher([&](const std::vector<std::string>& argv) {
        started = argv;
        return true;
    });
    struct Case {
        std::string line;
        std::vector<std::string> argv;
    };
    fs::create_directories(dir / "with html");
    std::ofstream(dir / "with html" / "vexolw.html") << "<html></html>";
    const Case cases[] = {
        {"winhelp /nowhere/vexolw.hlp", {"xdg-open", "/nowhere/vexolw.hlp"}},
        {"winhelp " + path("with html/vexolw.hlp"), {"xdg-open", path("with html/vexolw.html")}},
        {"viewer  a;b  $HOME", {"viewer", "a;b", "$HOME"}},  // nothing is expanded
    };
    for (const Case& c : cases) {
        EXPECT_GT(WinExec(c.line.c_str(), 0), 31u) << c.line;
        EXPECT_EQ(started, c.argv) << c.line;
    }
    EXPECT_EQ(WinExec("", 0), 2u);
    EXPECT_EQ(WinExec("winhelp", 0), 2u);
}

TEST_F(KernelTest, WinExecStartsARealProgram) {
    std::string made = path("made");
    EXPECT_GT(WinExec(("touch " + made).c_str(), 0), 31u);
    for (int i = 0; i < 200 && !fs::exists(made); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(fs::exists(made));
    EXPECT_EQ(WinExec("no-such-program-anywhere", 0), 2u);
}

TEST_F(KernelTest, CurrentDirectoryIsTheWorkingDirectory) {
    char buffer[4096];
    DWORD n = GetCurrentDirectory(sizeof buffer, buffer);
    EXPECT_EQ(std::string(buffer, n), fs::current_path().string());
    char small[2];
    EXPECT_EQ(GetCurrentDirectory(sizeof small, small), 0u);
}

}  // namespace
