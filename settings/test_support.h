// A private folder with one settings file in it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

inline void writeFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A new empty folder under the system's temporary folder; the caller removes it.
inline std::string makeTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vexolt-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

class SettingsFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = makeTemporaryFolder();
        ASSERT_FALSE(folder.empty());
        path = folder + "/vexolw.cfg";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    void writeFile(const std::string& bytes) const { writeFileBytes(path, bytes); }
    std::string fileBytes() const { return readFileBytes(path); }
    std::size_t filesInFolder() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                      std::filesystem::directory_iterator()));
    }

    std::string folder;
    std::string path;
};
