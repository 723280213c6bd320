// Rewriting a file safely: the new content goes to a temporary file made
// beside the target (mkstemp), which is renamed over the target only when
// everything was written. Until commit() succeeds the old file is untouched;
// a replacement that is dropped without commit() removes its temporary file.
#pragma once

#include <cstdio>
#include <string>

class ReplacementFile {
  public:
    ReplacementFile() = default;
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    ~ReplacementFile();

    // Makes the temporary file for target; false when it cannot be made or
    // when target exists but may not be written (read-only, a folder).
    bool open(const std::string& target);
    // The stream to write to (binary mode); null before open().
    std::FILE* stream() const { return stream_; }
    // Writes all of data; false on a short write (the replacement is then
    // spoiled and commit() will fail).
    bool write(const void* data, std::size_t size);
    // Flushes, closes and renames over the target. False when any write
    // failed or the rename failed; the target is then as it was. When the
    // target already existed the data is synced to disk before the rename,
    // so that a crash cannot leave an empty file where the old one was; a
    // new file has nothing to lose and skips that wait.
    bool commit();

  private:
    void discard();

    std::string target_;
    std::string tempPath_;
    std::FILE* stream_ = nullptr;
    bool failed_ = false;
    bool replacing_ = false;
};
