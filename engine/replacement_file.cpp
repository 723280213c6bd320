#include "engine/replacement_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <random>
#include <utility>

namespace {

bool namedTemporariesOnly = false;

// --- Names that an ending signal must not leave behind -------------------------
//
// A named temporary file exists from its creation until it is renamed over
// the target. Should SIGTERM, SIGHUP or SIGINT end the process meanwhile,
// the handler removes it first. The names sit in a few fixed slots, so that
// the handler reads nothing that is being reallocated.

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT};
std::array<std::atomic<const char*>, 8> pendingNames{};

extern "C" void removePendingNames(int signal) {
    for (auto& slot : pendingNames)
        if (const char* name = slot.load()) ::unlink(name);
    // SA_RESETHAND has put the default action back: this ends the process.
    ::raise(signal);
}

// Only where a signal would end the process: one that the program ignores
// or handles itself does not end it, and the save then cleans up as usual.
void installSignalHandlers() {
    for (int signal : kEndingSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) ||
            current.sa_handler != SIG_DFL)
            continue;
        struct sigaction removing {};
        removing.sa_handler = removePendingNames;
        removing.sa_flags = SA_RESETHAND;
        sigemptyset(&removing.sa_mask);
        ::sigaction(signal, &removing, nullptr);
    }
}

bool holdName(const char* name) {
    installSignalHandlers();
    for (auto& slot : pendingNames) {
        const char* empty = nullptr;
        if (slot.compare_exchange_strong(empty, name)) return true;
    }
    errno = EMFILE;
    return false;
}

void releaseName(const char* name) {
    for (auto& slot : pendingNames) {
        const char* held = name;
        slot.compare_exchange_strong(held, nullptr);
    }
}

// Keeps the ending signals waiting while a file and the slot holding its
// name change together.
class HeldSignals {
  public:
    HeldSignals() {
        sigset_t signals;
        sigemptyset(&signals);
        for (int signal : kEndingSignals) sigaddset(&signals, signal);
        ::pthread_sigmask(SIG_BLOCK, &signals, &previous_);
    }
    ~HeldSignals() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

  private:
    sigset_t previous_;
};

// --- Files by descriptor -------------------------------------------------------

void closeKeepingErrno(int fd) {
    const int why = errno;
    ::close(fd);
    errno = why;
}

std::string descriptorPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

// The file an open descriptor stands for, links resolved; empty when unknown.
std::string pathOfDescriptor(int fd) {
    char path[PATH_MAX];
    const ssize_t length = ::readlink(descriptorPath(fd).c_str(), path, sizeof path);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path) return {};
    return std::string(path, static_cast<std::size_t>(length));
}

std::string folderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// An unnamed file gets its name through /proc; without /proc it could not.
bool unnamedFilesUsable() {
    return !namedTemporariesOnly && ::access("/proc/self/fd", X_OK) == 0;
}

bool linkDescriptor(int fd, const std::string& name) {
    return ::linkat(AT_FDCWD, descriptorPath(fd).c_str(), AT_FDCWD, name.c_str(),
                    AT_SYMLINK_FOLLOW) == 0;
}

std::string randomTag(std::random_device& random) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string tag(8, ' ');
    for (char& c : tag) c = kLetters[pick(random)];
    return tag;
}

// Owner and group first, since changing them clears the special bits. A
// group that cannot be kept gets no more than everyone else.
void keepOwnerAndMode(int fd, const struct stat& old) {
    mode_t mode = old.st_mode & 0777;
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
        mode = (mode & ~mode_t{070}) | ((mode & 07) << 3);
    ::fchmod(fd, mode);
}

bool writeAllAt(int fd, const char* data, std::size_t size, off_t at) {
    while (size > 0) {
        const ssize_t done = ::pwrite(fd, data, size, at);
        if (done <= 0) return false;
        data += done;
        size -= static_cast<std::size_t>(done);
        at += done;
    }
    return true;
}

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

int connectTo(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
    closeKeepingErrno(fd);
    return -1;
}

}  // namespace

void replacement_file_testing::useNamedTemporaryFiles(bool named) {
    namedTemporariesOnly = named;
}

ReplacementFile::~ReplacementFile() {
    discard();
}

bool ReplacementFile::open(const std::string& target) {
    discard();
    failed_ = false;
    createOnly_ = false;
    struct stat link, file;
    if (::lstat(target.c_str(), &link) != 0) {
        if (errno != ENOENT) return false;
        kind_ = Kind::New;
        path_ = target;
        folder_ = folderOf(target);
        return openTemporary() || giveUp();
    }
    // A link that leads nowhere fails here: nothing is made behind it.
    if (::stat(target.c_str(), &file) != 0) return false;
    if (S_ISFIFO(file.st_mode)) {
        // Waits for a reader, as a shell's redirection does.
        return openDirect(::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    }
    if (S_ISSOCK(file.st_mode)) return openDirect(connectTo(target));
    return openExisting(target, S_ISLNK(link.st_mode));
}

// Looked at first so that an existing FIFO is never opened (which waits for
// a reader); a name that appears after that is refused as well.
bool ReplacementFile::create(const std::string& target) {
    struct stat link;
    if (::lstat(target.c_str(), &link) == 0 || (open(target) && kind_ != Kind::New)) {
        discard();
        errno = EEXIST;
        return false;
    }
    createOnly_ = stream_ != nullptr;
    return createOnly_;
}

bool ReplacementFile::openStandardOutput() {
    discard();
    failed_ = false;
    return openDirect(::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0));
}

// Opening for writing is the permission check: a read-only file is not
// replaced behind its owner's back, and a link is followed only where the
// kernel lets the path be opened as it stands.
bool ReplacementFile::openExisting(const std::string& target, bool isLink) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    if (::fstat(fd, &old_) != 0) {
        closeKeepingErrno(fd);
        return false;
    }
    if (!S_ISREG(old_.st_mode)) {
        // A device: written as it is, and waited for as usual.
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return openDirect(fd);
    }
    path_ = isLink ? pathOfDescriptor(fd) : target;
    if (path_.empty()) {
        closeKeepingErrno(fd);
        return false;
    }
    folder_ = folderOf(path_);
    if (old_.st_nlink > 1) {
        kind_ = Kind::InPlace;
        targetFd_ = fd;
    } else {
        kind_ = Kind::Replace;
        ::close(fd);
    }
    return openTemporary() || giveUp();
}

bool ReplacementFile::openDirect(int fd) {
    kind_ = Kind::Direct;
    if (fd < 0) return false;
    stream_ = ::fdopen(fd, "wb");
    if (!stream_) closeKeepingErrno(fd);
    return stream_ != nullptr;
}

// A new file gets 0666 less the umask from the kernel. Content that replaces
// a file is the owner's alone until it takes the old file's mode: a named
// temporary file can be seen while it is written.
bool ReplacementFile::openTemporary() {
    const mode_t mode = kind_ == Kind::New ? 0666 : 0600;
    int fd = -1;
    if (unnamedFilesUsable()) {
        fd = ::open(folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
        // Only a file system without unnamed files (or a kernel that
        // predates them) falls back to a named one.
        if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR) return false;
    }
    if (fd < 0 && !takeTemporaryName([&fd, mode](const std::string& name) {
            fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            return fd >= 0;
        }))
        return false;
    stream_ = ::fdopen(fd, "wb");
    if (!stream_) closeKeepingErrno(fd);
    return stream_ != nullptr;
}

// A hidden name of its own beside the target, short enough for any folder.
bool ReplacementFile::takeTemporaryName(const std::function<bool(const std::string&)>& make) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        HeldSignals held;
        namedTemporary_ = folder_ + "/." + randomTag(random) + ".tmp";
        if (!holdName(namedTemporary_.c_str())) break;
        if (make(namedTemporary_)) return true;
        releaseName(namedTemporary_.c_str());
        if (errno != EEXIST) break;
    }
    namedTemporary_.clear();
    return false;
}

bool ReplacementFile::write(const void* data, std::size_t size) {
    if (!stream_ || failed_) return false;
    if (size != 0 && std::fwrite(data, 1, size, stream_) != size) failed_ = true;
    return !failed_;
}

bool ReplacementFile::commit() {
    if (!stream_) return false;
    bool ok = !failed_ && std::fflush(stream_) == 0 && placeContent(::fileno(stream_));
    ok = std::fclose(std::exchange(stream_, nullptr)) == 0 && ok;
    if (!ok) return giveUp();
    discard();
    return true;
}

// A replacement is synced before it is named, so that a crash cannot put
// an empty file where the old one was. A new file has no old content to
// keep: it is named as soon as it is written and reaches the disk with the
// rest of the system's writes, which is what makes writing many new files
// cheap.
bool ReplacementFile::placeContent(int fd) {
    if (kind_ == Kind::Direct) return true;
    if (kind_ == Kind::InPlace) return rewriteInPlace(fd);
    const bool replacing = kind_ == Kind::Replace;
    if (replacing) {
        keepOwnerAndMode(fd, old_);
        if (::fsync(fd) != 0) return false;
    }
    if (namedTemporary_.empty()) {
        // A link cannot take a name that exists: only a new file gets its
        // name at once; a replacement is named first and renamed over.
        if (!replacing) return linkDescriptor(fd, path_);
        if (!takeTemporaryName([fd](const std::string& name) { return linkDescriptor(fd, name); }))
            return false;
    }
    HeldSignals held;
    if (!nameTemporary()) return false;
    releaseName(namedTemporary_.c_str());
    namedTemporary_.clear();
    if (replacing) syncFolder(folder_);
    return true;
}

// A link, unlike a rename, never takes a name something else has.
bool ReplacementFile::nameTemporary() {
    if (!createOnly_) return std::rename(namedTemporary_.c_str(), path_.c_str()) == 0;
    if (::link(namedTemporary_.c_str(), path_.c_str()) != 0) return false;
    ::unlink(namedTemporary_.c_str());
    return true;
}

// The finished content over the old, for every link to see; the file keeps
// what it is, bar the special bits.
bool ReplacementFile::rewriteInPlace(int fd) {
    const off_t size = ::lseek(fd, 0, SEEK_END);
    if (size < 0) return false;
    char block[65536];
    for (off_t at = 0; at < size;) {
        const ssize_t got = ::pread(fd, block, std::min<off_t>(sizeof block, size - at), at);
        if (got <= 0 || !writeAllAt(targetFd_, block, static_cast<std::size_t>(got), at))
            return false;
        at += got;
    }
    if (::ftruncate(targetFd_, size) != 0) return false;
    if (old_.st_mode & (S_ISUID | S_ISGID)) ::fchmod(targetFd_, old_.st_mode & 0777);
    return ::fsync(targetFd_) == 0;
}

// Everything undone, errno kept for the caller; always false.
bool ReplacementFile::giveUp() {
    const int why = errno;
    discard();
    errno = why;
    return false;
}

void ReplacementFile::discard() {
    if (stream_) std::fclose(std::exchange(stream_, nullptr));
    if (targetFd_ >= 0) ::close(std::exchange(targetFd_, -1));
    if (!namedTemporary_.empty()) {
        HeldSignals held;
        ::unlink(namedTemporary_.c_str());
        releaseName(namedTemporary_.c_str());
        namedTemporary_.clear();
    }
}
