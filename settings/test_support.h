// A private folder with one settings file in it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

// Writes and reads whole files byte for byte, and gives tests a fixture that points both at one
// settings path. Writing replaces any old content and closes the file before returning.
inline void writeFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string, just like an empty file.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SettingsFolderTest : public ::testing::Test {
  protected:
    void writeFile(const std::string& bytes) const { writeFileBytes(path, bytes); }
    std::string fileBytes() const { return readFileBytes(path); }
    // Counts direct entries only: a subfolder adds one, whatever it holds.
    std::size_t filesInFolder() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                      std::filesystem::directory_iterator()));
    }

    // Keep this order: folder is initialised from temp, and path from folder.
    TempFolder temp;
    const std::string folder = temp.path().string();
    const std::string path = folder + "/vexolw.cfg";
};
