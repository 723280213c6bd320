// A C stream that closes itself, for the files that are read and copied
// with the buffered functions.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Null when the file cannot be opened in mode.
inline File openFile(const std::string& path, const char* mode) {
    return File(std::fopen(path.c_str(), mode));
}
