// What every fuzz target shares: a private file to hand bytes to readers
// that take a path, message boxes answered without a window system, a
// little-endian reader for inputs laid out as fields, and a check that
// stops the run like any other finding.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testing.h"
#include "tests/support/temp_folder.h"

namespace fuzzing {

// A file in a folder of this process's own, rewritten for every input and
// removed when the process ends.
class ScratchFile {
  public:
    explicit ScratchFile(const char* name) : path_(folder_.file(name)) {}

    const std::string& path() const { return path_; }
    void write(const std::uint8_t* data, std::size_t size) const {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) std::abort();
    }

  private:
    TempFolder folder_;
    std::string path_;
};

// Every box is answered with OK and forgotten, so that a long run does not
// pile up the record the platform keeps of them.
inline void answerMessageBoxes() {
    static const bool installed = [] {
        platform_testing::setMessageBoxResponder([](const auto&) { return IDOK; });
        return true;
    }();
    (void)installed;
    platform_testing::clearRecordedMessageBoxes();
}

// Fields in file order; past the end every field reads as 0.
class FieldReader {
  public:
    FieldReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint16_t u16() {
        const std::uint16_t low = byte(), high = byte();
        return static_cast<std::uint16_t>(low | high << 8);
    }
    std::int16_t s16() { return static_cast<std::int16_t>(u16()); }
    // Up to n bytes from here on.
    const std::uint8_t* take(std::size_t n, std::size_t& got) {
        const std::uint8_t* at = data_ + pos_;
        got = std::min(n, size_ - pos_);
        pos_ += got;
        return at;
    }
    std::size_t left() const { return size_ - pos_; }

  private:
    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// A broken promise of the code under test: reported and stopped like a crash.
#define FUZZ_REQUIRE(condition)                                                                \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: %s does not hold\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

}  // namespace fuzzing
