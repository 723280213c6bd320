// Starting programs without a shell, and the help viewer.
#include "platform/kernel/programs.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel.h"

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

// How long a started program is watched before it counts as started. A
// viewer that fails does so at once (xdg-open without a browser gives up
// within a second or two); one still running by then is showing the page,
// since xdg-open may wait for the browser it started to be closed.
constexpr auto kStartWatch = std::chrono::seconds(5);

struct Ending {
    std::mutex mutex;
    std::condition_variable ended;
    std::optional<int> status;
};

// True when the program started and did not end in failure while watched.
bool spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    // The program runs on by itself; someone has to collect it when it ends.
    auto ending = std::make_shared<Ending>();
    std::thread([pid, ending] {
        int status = 0;
        waitpid(pid, &status, 0);
        std::lock_guard<std::mutex> lock(ending->mutex);
        ending->status = status;
        ending->ended.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(ending->mutex);
    if (!ending->ended.wait_for(lock, kStartWatch, [&] { return ending->status.has_value(); }))
        return true;
    return WIFEXITED(*ending->status) && WEXITSTATUS(*ending->status) == 0;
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
