#include "platform/kernel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/kernel/whole_file.h"
#include "platform/testing.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

class KernelTest : public ::testing::Test {
  protected:
    void TearDown() override { platform_testing::setProgramLauncher(nullptr); }
    std::string path(const char* name) const { return folder.file(name); }

    TempFolder folder;
    const fs::path& dir = folder.path();
};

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

// A program that ends at once has ended when WinExec returns, and one that
// fails at once (a viewer without a browser) is a failure.
TEST_F(KernelTest, WinExecStartsARealProgramAndReportsOneThatFailsAtOnce) {
    std::string made = path("made");
    EXPECT_GT(WinExec(("touch " + made).c_str(), 0), 31u);
    EXPECT_TRUE(fs::exists(made));
    EXPECT_EQ(WinExec("false", 0), 2u);
    EXPECT_EQ(WinExec("no-such-program-anywhere", 0), 2u);
}

TEST_F(KernelTest, CurrentDirectoryIsTheWorkingDirectory) {
    char buffer[4096];
    DWORD n = GetCurrentDirectory(sizeof buffer, buffer);
    EXPECT_EQ(std::string(buffer, n), fs::current_path().string());
    char small[2];
    EXPECT_EQ(GetCurrentDirectory(sizeof small, small), 0u);
}

// Files under /proc report a size of 0 but have content, so the size a file
// claims is not what its reading trusts: it reads to the end, and stops one
// byte past the limit.
TEST_F(KernelTest, AWholeFileIsReadToItsEndButNotPastItsLimit) {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string cmdline{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(cmdline.empty());
    ASSERT_EQ(fs::file_size("/proc/self/cmdline"), 0u);
    const std::size_t size = cmdline.size();
    struct Case {
        std::size_t limit;
        WholeFile result;
    };
    for (const Case& c : {Case{size, WholeFile::Read}, Case{size - 1, WholeFile::TooLarge}}) {
        std::vector<std::uint8_t> bytes;
        EXPECT_EQ(readWholeFile("/proc/self/cmdline", FileLimit{"a test file", c.limit}, bytes),
                  c.result)
            << c.limit;
        if (c.result == WholeFile::Read) {
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), cmdline);
        }
    }
}

}  // namespace
