// Files by handle, over POSIX.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>

#include "platform/kernel.h"

namespace {

int openFlags(int mode) {
    switch (mode & 3) {
        case OF_WRITE: return O_WRONLY;
        case OF_READWRITE: return O_RDWR;
        default: return O_RDONLY;
    }
}

// Sharing modes become advisory locks: a writer's exclusive lock keeps
// readers that deny writing out, as the sharing rules would.
bool lockFor(int fd, int mode) {
    if (mode & OF_SHARE_EXCLUSIVE) return flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (mode & OF_SHARE_DENY_WRITE) return flock(fd, LOCK_SH | LOCK_NB) == 0;
    return true;
}

}  // namespace

HFILE _lopen(const char* path, int mode) {
    if (!path) return HFILE_ERROR;
    int fd = open(path, openFlags(mode) | O_CLOEXEC);
    if (fd < 0) return HFILE_ERROR;
    if (!lockFor(fd, mode)) {
        close(fd);
        return HFILE_ERROR;
    }
    return fd;
}

UINT _lread(HFILE file, void* buffer, UINT count) {
    if (!buffer && count) return UINT(HFILE_ERROR);
    UINT done = 0;
    while (done < count) {
        ssize_t n = read(file, static_cast<char*>(buffer) + done, count - done);
        if (n < 0) return UINT(HFILE_ERROR);
        if (n == 0) break;
        done += UINT(n);
    }
    return done;
}

UINT _lwrite(HFILE file, const void* buffer, UINT count) {
    if (!buffer && count) return UINT(HFILE_ERROR);
    UINT done = 0;
    while (done < count) {
        ssize_t n = write(file, static_cast<const char*>(buffer) + done, count - done);
        if (n <= 0) return done ? done : UINT(HFILE_ERROR);
        done += UINT(n);
    }
    return done;
}

LONG _llseek(HFILE file, LONG offset, int origin) {
    int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    off_t at = lseek(file, offset, whence);
    return at < 0 ? HFILE_ERROR : LONG(at);
}

HFILE _lclose(HFILE file) {
    return close(file) == 0 ? 0 : HFILE_ERROR;
}

DWORD GetCurrentDirectory(DWORD size, char* buffer) {
    if (!buffer || size == 0) return 0;
    if (!getcwd(buffer, size)) {
        buffer[0] = '\0';
        return 0;
    }
    return DWORD(std::strlen(buffer));
}
