// The command-line tool run by the tests as a user's shell runs it: in a
// folder, with its arguments quoted, what it writes collected.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct ToolRun {
    int status;
    std::string output;  // what the command wrote: for runTool, its standard error
};

inline std::string quotedTool(const std::vector<std::string>& args) {
    std::string command = "'" VEXOLW_RENDER "'";
    for (const std::string& a : args) command += " '" + a + "'";
    return command;
}

// The shell command that runs the tool in dir with args. With memoryKiB its
// address space is held to that much, as on a machine whose memory runs out.
inline std::string toolCommand(const std::vector<std::string>& args,
                               const std::filesystem::path& dir, long memoryKiB = 0) {
    std::string command = "cd '" + dir.string() + "' && ";
    if (memoryKiB > 0) command += "ulimit -v " + std::to_string(memoryKiB) + " && ";
    return command + quotedTool(args);
}

// Runs the command and collects what it writes; its exit status too.
inline ToolRun runCommand(const std::string& command) {
    ToolRun run{0, {}};
    std::FILE* p = ::popen(command.c_str(), "r");
    char buf[4096];
    std::size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, p)) > 0) run.output.append(buf, got);
    const int status = ::pclose(p);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Runs the tool with args and collects its standard error.
inline ToolRun runTool(const std::vector<std::string>& args, const std::filesystem::path& dir,
                       long memoryKiB = 0) {
    return runCommand(toolCommand(args, dir, memoryKiB) + " 2>&1 >/dev/null");
}

// Runs the tool with args and collects its standard output.
inline ToolRun runToolForOutput(const std::vector<std::string>& args,
                                const std::filesystem::path& dir) {
    return runCommand(toolCommand(args, dir) + " 2>/dev/null");
}

inline std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
