/*
 * Loads, reorders and stores a short list of paths kept one to a line. putFirst changes just the
 * list in memory, so a caller reads, puts and then writes for a change to last.
 */
#include "settings/recent_files.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "engine/replacement_file.h"
#include "platform/kernel/whole_file.h"
#include "settings/program_folders.h"

std::vector<std::string> readRecentFiles(const std::string& listPath) {
    std::vector<std::uint8_t> bytes;
    std::vector<std::string> files;
    if (readWholeFile(listPath, kRecentFilesLimit, bytes) != WholeFile::Read) return files;
    std::string line;
    // The index runs one past the last byte so that a final line without a line break is stored
    // too: "/a\n/b" has five bytes, and "/b" is added at i = 5.
    for (std::size_t i = 0; i <= bytes.size() && files.size() < kRecentFileCount; ++i) {
        if (i < bytes.size() && bytes[i] != '\n') {
            line += static_cast<char>(bytes[i]);
            continue;
        }
        if (!line.empty()) files.push_back(line);
        line.clear();
    }
    return files;
}

bool writeRecentFiles(const std::string& listPath, const std::vector<std::string>& files) {
    std::string text;
    for (const std::string& file : files) text += file + '\n';
    ReplacementFile out;
    // The folder comes first, since the new file is written inside it.
    return makeFolders(std::filesystem::path(listPath).parent_path().string()) &&
           out.open(listPath) && out.write(text.data(), text.size()) && out.commit();
}

void putFirst(std::vector<std::string>& files, const std::string& file) {
    if (file.empty() || file.find('\n') != std::string::npos) return;
    // Erasing before inserting keeps paths distinct, and a path already in a full list then pushes
    // nothing out.
    std::erase(files, file);
    files.insert(files.begin(), file);
    if (files.size() > kRecentFileCount) files.resize(kRecentFileCount);
}
