// A private folder with one settings file in it, and a record of every
// message box shown meanwhile (each answered with OK).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "platform/user.h"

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
        platform_testing::setMessageBoxResponder([this](const platform_testing::MessageBoxCall& c) {
            messages.push_back(c);
            return IDOK;
        });
    }
    void TearDown() override {
        platform_testing::setMessageBoxResponder({});
        std::filesystem::remove_all(folder);
    }

    void writeFile(const std::string& bytes) const { writeFileBytes(path, bytes); }
    std::string fileBytes() const { return readFileBytes(path); }
    std::size_t filesInFolder() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                      std::filesystem::directory_iterator()));
    }
    // The one message "the file cannot be opened" for this file, and no other.
    void expectOnlyOpenFailure() const { expectOnlyOpenFailureFor(path); }
    void expectOnlyOpenFailureFor(const std::string& at) const {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, "ファイルがオープンできません。");
        EXPECT_EQ(messages[0].caption, at);
        EXPECT_EQ(messages[0].flags, MB_ICONEXCLAMATION);
    }

    std::string folder;
    std::string path;
    std::vector<platform_testing::MessageBoxCall> messages;
};
