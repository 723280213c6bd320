// Writing a file so that a failure, or the process being killed at any
// moment, leaves either the old content or the new one and nothing beside it.
//
// A regular file gets its new content in an unnamed temporary file in its
// folder (O_TMPFILE), which is synced and only then given the file's name.
// Where the file system has no unnamed files a hidden named one is used,
// removed when SIGTERM, SIGHUP or SIGINT ends the process. The new file keeps
// the old one's permission bits, and its owner and group where the user may
// set them, but never a set-user-ID or set-group-ID bit; a new file gets
// 0666 less the umask. A file with several hard links is written in place,
// once the whole content is ready, so that every link sees it. A symbolic
// link stays a link: the file it points to is replaced, and only when the
// path may be opened for writing as it stands, so that the kernel's
// protection of links applies. Character and block devices, FIFOs, sockets
// and standard output are written directly.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <string>

class ReplacementFile {
  public:
    ReplacementFile() = default;
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    ~ReplacementFile();

    // Prepares writing target. False, with errno saying why, when target
    // may not be written (read-only, a folder, a dangling link) or no
    // temporary file can be made beside it.
    bool open(const std::string& target);
    // Prepares writing a file that does not exist yet. False with EEXIST when
    // something has the name; commit() fails with EEXIST, leaving what is
    // there, when something takes it meanwhile.
    bool create(const std::string& target);
    // Prepares writing this process's standard output, whatever it is.
    bool openStandardOutput();
    // The stream to write to (binary mode); null before open().
    std::FILE* stream() const { return stream_; }
    // Writes all of data; false on a short write (the replacement is then
    // spoiled and commit() will fail).
    bool write(const void* data, std::size_t size);
    // Puts the content in its place. False when any write or any step
    // failed; a regular file is then as it was, except one with several
    // hard links whose rewriting in place failed part-way. Dropping the
    // object without commit() leaves the target untouched.
    bool commit();

  private:
    enum class Kind { Direct, New, Replace, InPlace };

    bool openExisting(const std::string& target, bool isLink);
    bool openDirect(int fd);
    bool openTemporary();
    bool takeTemporaryName(const std::function<bool(const std::string&)>& make);
    bool placeContent(int fd);
    bool nameTemporary();
    bool rewriteInPlace(int fd);
    bool giveUp();
    void discard();

    Kind kind_ = Kind::Direct;
    std::string path_;    // the name the content ends up under
    std::string folder_;  // where the temporary file is made
    std::string namedTemporary_;
    struct stat old_ {};  // the replaced file, for Replace and InPlace
    int targetFd_ = -1;   // the file itself, for InPlace
    std::FILE* stream_ = nullptr;
    bool failed_ = false;
    bool createOnly_ = false;
};

namespace replacement_file_testing {
// Makes every temporary file a named one, as on a file system without
// unnamed files.
void useNamedTemporaryFiles(bool named);
}  // namespace replacement_file_testing
