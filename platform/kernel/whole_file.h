// Reading a whole input file into memory, for every reader of outside
// bytes: each kind of file has its largest size, and a file is read only
// when it is a regular file within that size, so no input (a device that
// never ends, a folder, a file of gigabytes) can make a reader grow without
// end or fail in the middle of its work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

// One line saying why the file was not read, such as "it is a folder"; empty
// for WholeFile::Read.
std::string wholeFileProblem(WholeFile result, const FileLimit& limit);
