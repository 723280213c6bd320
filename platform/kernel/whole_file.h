// Reading a whole input file into memory, for every reader of outside
// bytes: each kind of file has its largest size, and a file is read only
// when it is a regular file within that size, so no input (a device that
// never ends, a folder, a file of gigabytes) can make a reader grow without
// end or fail in the middle of its work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <utility>
#include <vector>

// An allocator under which a vector leaves the bytes it grows by unset. For
// a block that is written whole right after it is made (a file read into
// it, a picture's rows), zeroing it first is one more pass over memory that
// is all cache misses.
template <typename T>
struct LeftUnset : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = LeftUnset<U>;
    };
    LeftUnset() = default;
    template <typename U>
    explicit LeftUnset(const LeftUnset<U>&) noexcept {}
    template <typename U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using ByteBlock = std::vector<std::uint8_t, LeftUnset<std::uint8_t>>;

struct FileLimit {
    const char* kind;  // as a refusal names it
    std::size_t maxBytes;
};

// The largest file of each kind that any reader takes.
//
// A BMP file as large as the bitmap reader accepts: the 14-byte file
// header, the longest bitmap header in use (124 bytes), a table of 256
// four-byte colours and 32767 rows of 32767 8-bit pixels, each padded to
// 32768 bytes (widths and heights are at most 16 bits, signed).
inline constexpr FileLimit kBmpFileLimit{"a BMP file", 14 + 124 + 256 * 4 + 32768ull * 32767};
// Drawings saved as metafiles by this program and others run to a few
// hundred kilobytes; 64 MiB leaves room for large embedded bitmaps.
inline constexpr FileLimit kMetafileLimit{"a metafile", 64ull << 20};
// The installed settings file has a few kilobytes; a megabyte is thousands
// of records more than anyone edits by hand.
inline constexpr FileLimit kSettingsFileLimit{"a settings file", 1ull << 20};
// Four paths of at most 4096 bytes each, with room to spare.
inline constexpr FileLimit kRecentFilesLimit{"a recent-files list", 64ull << 10};

enum class WholeFile {
    Read,
    CannotOpen,  // missing, or no permission
    Folder,
    NotAFile,  // a device, pipe or socket
    TooLarge,
    ReadError,
    NoMemory,
};

// The whole file at path into bytes, when it is a regular file of at most
// limit.maxBytes bytes (also one that grows while it is read). On any other
// result bytes holds nothing of use.
WholeFile readWholeFile(const std::string& path, const FileLimit& limit,
                        std::vector<std::uint8_t>& bytes);
WholeFile readWholeFile(const std::string& path, const FileLimit& limit, ByteBlock& bytes);

// One line saying why the file was not read, such as "it is a folder"; empty
// for WholeFile::Read.
std::string wholeFileProblem(WholeFile result, const FileLimit& limit);
