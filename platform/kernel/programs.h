// WinExec's hook, for tests (platform/testing.h gathers it).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform_testing {

// Programs started by WinExec: a launcher, when installed, receives the
// argument list in place of starting it and answers whether it started.
using ProgramLauncher = std::function<bool(const std::vector<std::string>& argv)>;
void setProgramLauncher(ProgramLauncher launcher);

}  // namespace platform_testing
