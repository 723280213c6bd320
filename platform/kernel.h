// The system side of the API (KERNEL): starting programs, the working
// directory and the system clock. Paths are UTF-8.
#pragma once

#include "platform/types.h"

// Starts the program of a command line, split at blanks, without a shell;
// it runs on by itself. "winhelp FILE" opens FILE's help page (FILE with
// the extension .html when that exists) in the user's web browser. Returns
// a value above 31 when the program was started, 2 when it was not found
// or ended in failure within its first seconds (no browser to show the
// page); the call waits for that as long as the program runs, up to 5 s.
UINT WinExec(const char* commandLine, UINT show);

// The working directory as a full path; returns its length, or 0 when it
// cannot be read or does not fit with its NUL into size bytes.
DWORD GetCurrentDirectory(DWORD size, char* buffer);

// The system clock ticks every 55 ms and a timer fires on whole ticks: a
// timer set with interval milliseconds comes every timerPeriod(interval)
// milliseconds, at least one tick.
constexpr UINT kClockTickMs = 55;
constexpr UINT timerPeriod(UINT interval) {
    const UINT ticks = (interval + kClockTickMs - 1) / kClockTickMs;
    return (ticks > 0 ? ticks : 1) * kClockTickMs;
}
