// The list of recently opened and saved pictures that the File menu offers:
// the user's own, kept in a file of its own beside the settings file
// (recent-files, one UTF-8 path a line, the latest first), never inside
// vexolw.cfg, whose format is fixed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

inline constexpr std::size_t kRecentFileCount = 4;
inline constexpr char kRecentFilesName[] = "recent-files";

// The paths the list file holds, at most kRecentFileCount of them; empty when
// there is no list or it cannot be read. Empty lines are skipped.
std::vector<std::string> readRecentFiles(const std::string& listPath);

// Replaces the list file with these paths, making its folder when missing;
// false when it cannot be written.
bool writeRecentFiles(const std::string& listPath, const std::vector<std::string>& files);

// Puts file first, taking it out of where it was before and dropping the
// oldest beyond kRecentFileCount. A path that a line cannot hold (one with a
// line break, or empty) leaves the list as it is.
void putFirst(std::vector<std::string>& files, const std::string& file);
