/*
 * Turns the command line into at most one picture path and passes it to runWinMain, whose result
 * becomes the exit code. The help and version options print to stdout and return 0 without
 * starting the window program; an unknown option or a second file prints to stderr and returns 2.
 */
#include <cstdio>
#include <cstring>

#include "app/win_main.h"
#include "platform/user.h"
#include "resources/resources.h"

namespace {

constexpr char kUsage[] =
    "Usage: vexolw [FILE]\n"
    "Draw depth pictures and make single-image stereograms.\n"
    "FILE, a WMF or BMP depth picture, is opened at start.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

}  // namespace

int main(int argc, char** argv) {
    const char* file = nullptr;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(arg, "--version") == 0) {
            std::puts("vexolw " VEXOLT_VERSION);
            return 0;
        }
        // Decided before "--" gives way to the next argument, so in "vexolw -- -a.wmf" the name
        // -a.wmf counts as a file. A lone "-" does too.
        bool option = arg[0] == '-' && arg[1] != '\0' && std::strcmp(arg, "--") != 0;
        if (std::strcmp(arg, "--") == 0 && i + 1 < argc) arg = argv[++i];
        if (option || file) {
            std::fprintf(stderr, "vexolw: %s '%s' (see vexolw --help)\n",
                         option ? "unknown option" : "one file only, not also", arg);
            return 2;
        }
        file = arg;
    }
    return runWinMain(WinMain, programResources(), SW_SHOW, file ? file : "");
}
