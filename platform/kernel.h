// The system side of the API (KERNEL): files by handle, starting programs,
// the working directory. Paths are UTF-8.
#pragma once

#include "platform/types.h"

// Files by handle, over POSIX descriptors.
using HFILE = int;
constexpr HFILE HFILE_ERROR = -1;
constexpr int OF_READ = 0x0000;
constexpr int OF_WRITE = 0x0001;
constexpr int OF_READWRITE = 0x0002;
constexpr int OF_SHARE_EXCLUSIVE = 0x0010;
constexpr int OF_SHARE_DENY_WRITE = 0x0020;

// Opens an existing file (OF_WRITE does not create or empty it). Files are
// made and replaced by the program's own replacement helper, never here.
HFILE _lopen(const char* path, int mode);
// Bytes read or written, or (UINT)HFILE_ERROR.
UINT _lread(HFILE file, void* buffer, UINT count);
UINT _lwrite(HFILE file, const void* buffer, UINT count);
// The new position, or HFILE_ERROR. origin: 0 start, 1 current, 2 end.
LONG _llseek(HFILE file, LONG offset, int origin);
HFILE _lclose(HFILE file);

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
