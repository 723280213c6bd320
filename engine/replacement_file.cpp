#include "engine/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace {

// The permissions a newly created file would get; an existing target keeps
// its own.
mode_t permissionsFor(const std::string& target) {
    struct stat st;
    if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The file a path names, through any symbolic links, so that the rename
// replaces the file and not the link to it.
std::string resolvedPath(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// Renaming over a file needs only its folder's permission; a file the user
// may not write must not be replaced behind its back, so it is refused the
// way opening it for writing would refuse it.
bool mayReplace(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

}  // namespace

ReplacementFile::~ReplacementFile() {
    discard();
}

bool ReplacementFile::open(const std::string& target) {
    discard();
    target_ = resolvedPath(target);
    replacing_ = ::access(target_.c_str(), F_OK) == 0;
    if (replacing_ && !mayReplace(target_)) return false;
    std::string pattern = target_ + ".XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return false;
    tempPath_ = pattern;
    ::fchmod(fd, permissionsFor(target_));
    stream_ = ::fdopen(fd, "wb");
    if (!stream_) {
        ::close(fd);
        discard();
        return false;
    }
    failed_ = false;
    return true;
}

bool ReplacementFile::write(const void* data, std::size_t size) {
    if (!stream_ || failed_) return false;
    if (size != 0 && std::fwrite(data, 1, size, stream_) != size) failed_ = true;
    return !failed_;
}

bool ReplacementFile::commit() {
    if (!stream_) return false;
    bool ok =
        !failed_ && std::fflush(stream_) == 0 && (!replacing_ || ::fsync(::fileno(stream_)) == 0);
    ok = (std::fclose(stream_) == 0) && ok;
    stream_ = nullptr;
    if (ok && std::rename(tempPath_.c_str(), target_.c_str()) == 0) {
        tempPath_.clear();
        return true;
    }
    discard();
    return false;
}

void ReplacementFile::discard() {
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    tempPath_.clear();
}
