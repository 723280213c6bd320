#include "tools/standard_input.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        data += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

// Standard input into fd. An input over the limit is refused at the first
// piece that passes it, without being read to its end.
WholeFile copyStandardInput(int fd, const FileLimit& limit) {
    char piece[32768];
    std::size_t copied = 0;
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, piece, sizeof piece);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return WholeFile::ReadError;
        if (got == 0) return WholeFile::Read;
        copied += static_cast<std::size_t>(got);
        if (copied > limit.maxBytes) return WholeFile::TooLarge;
        if (!writeAll(fd, piece, static_cast<std::size_t>(got))) return WholeFile::NoMemory;
    }
}

}  // namespace

std::optional<std::string> standardInputAsFile(const FileLimit& limit, std::string* why) {
    // Left open to the end of the process: the name is good while it is.
    const int fd = ::memfd_create("standard input", MFD_CLOEXEC);
    if (fd < 0) {
        *why = std::string("no memory file for it: ") + std::strerror(errno);
        return std::nullopt;
    }
    const WholeFile copied = copyStandardInput(fd, limit);
    if (copied != WholeFile::Read) {
        ::close(fd);
        *why = wholeFileProblem(copied, limit);
        return std::nullopt;
    }
    return "/proc/self/fd/" + std::to_string(fd);
}
