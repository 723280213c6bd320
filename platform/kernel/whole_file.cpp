/*
 * Reads a regular file whole into the caller's buffer and turns each way that can fail into a
 * WholeFile value. Both readWholeFile overloads go through readInto, which opens the path, has
 * checkKind judge the open descriptor and lets readToEnd loop over read. The size from fstat only
 * sets the first buffer length; the end is where read returns 0.
 */
#include "platform/kernel/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

namespace {

// The most one read call asks for, and the least the buffer grows by unless the limit cuts that
// short.
constexpr std::size_t kPiece = 32768;

// Closes the descriptor on every way out of readInto; a copy would close the same number twice.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// Read here means only that reading may begin; a file that outgrows the limit later is caught by
// readToEnd.
WholeFile checkKind(const struct stat& st, const FileLimit& limit) {
    if (S_ISDIR(st.st_mode)) return WholeFile::Folder;
    if (!S_ISREG(st.st_mode)) return WholeFile::NotAFile;
    if (static_cast<std::uint64_t>(st.st_size) > limit.maxBytes) return WholeFile::TooLarge;
    return WholeFile::Read;
}

// Reads to the end. The buffer starts one byte longer than the file claims,
// so a file that keeps its size ends without growing it; files that report
// no size (those under /proc) or grow while read make it grow, but never
// past one byte over the limit.
template <typename Bytes>
WholeFile readToEnd(int fd, std::size_t claimed, const FileLimit& limit, Bytes& bytes) {
    bytes.resize(claimed + 1);
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > limit.maxBytes) return WholeFile::TooLarge;
            // With a limit of 100000 and a claimed size of 0 the buffer goes 1, 32769, 65538,
            // 100001; filling that last byte proves the file too large.
            bytes.resize(std::min(limit.maxBytes + 1, std::max(2 * done, done + kPiece)));
        }
        const ssize_t got = ::read(fd, bytes.data() + done, std::min(kPiece, bytes.size() - done));
        // A signal interrupted the call before any byte came, so nothing is lost by asking again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return WholeFile::ReadError;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return WholeFile::Read;
}

template <typename Bytes>
WholeFile readInto(const std::string& path, const FileLimit& limit, Bytes& bytes) {
    bytes.clear();
    // Without waiting for the writer of a pipe, which is refused below.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) return WholeFile::CannotOpen;
    struct stat st {};
    // Asks the open descriptor, not the path, so the file checked is the file read even if the
    // path is replaced meanwhile.
    if (::fstat(fd.get(), &st) != 0) return WholeFile::ReadError;
    if (const WholeFile kind = checkKind(st, limit); kind != WholeFile::Read) return kind;
    try {
        return readToEnd(fd.get(), static_cast<std::size_t>(st.st_size), limit, bytes);
    } catch (const std::bad_alloc&) {
        bytes = {};
        return WholeFile::NoMemory;
    }
}

}  // namespace

WholeFile readWholeFile(const std::string& path, const FileLimit& limit,
                        std::vector<std::uint8_t>& bytes) {
    return readInto(path, limit, bytes);
}

WholeFile readWholeFile(const std::string& path, const FileLimit& limit, ByteBlock& bytes) {
    return readInto(path, limit, bytes);
}

std::string wholeFileProblem(WholeFile result, const FileLimit& limit) {
    switch (result) {
        case WholeFile::Read: return "";
        case WholeFile::CannotOpen: return "the file cannot be opened";
        case WholeFile::Folder: return "it is a folder";
        case WholeFile::NotAFile: return "it is not a regular file";
        case WholeFile::TooLarge:
            return "the file is larger than " + std::string(limit.kind) + " may be (" +
                   std::to_string(limit.maxBytes) + " bytes)";
        case WholeFile::ReadError: return "the file cannot be read";
        case WholeFile::NoMemory: return "not enough memory to read the file";
    }
    return "";
}
