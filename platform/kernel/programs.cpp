// Starting programs without a shell, and the help viewer.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel.h"
#include "platform/testing.h"

extern char** environ;

namespace {

platform_testing::ProgramLauncher launcher;

std::vector<std::string> splitCommandLine(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    for (char c : line) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// The help file's page: FILE.html beside FILE when there is one.
std::string helpPageOf(const std::string& file) {
    std::filesystem::path page(file);
    page.replace_extension(".html");
    std::error_code ignored;
    return std::filesystem::exists(page, ignored) ? page.string() : file;
}

bool spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    // The program runs on by itself; someone has to collect it when it ends.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace

void platform_testing::setProgramLauncher(ProgramLauncher l) {
    launcher = std::move(l);
}

UINT WinExec(const char* commandLine, UINT) {
    std::string line = commandLine ? commandLine : "";
    std::vector<std::string> argv = splitCommandLine(line);
    if (argv.empty()) return 2;
    if (argv[0] == "winhelp") {
        // The rest of the line is the file, blanks and all.
        std::string file = line.substr(line.find("winhelp") + 7);
        file.erase(0, file.find_first_not_of(" \t"));
        if (file.empty()) return 2;
        argv = {"xdg-open", helpPageOf(file)};
    }
    bool started = launcher ? launcher(argv) : spawn(argv);
    return started ? 33 : 2;
}
