// The File menu's recent pictures: app.recentFiles shown as items &1 to &4
// above 終了, kept in the list file app.recentFilesPath
// (settings/recent_files.h). The list file is read again before every
// change, so that two programs running at once keep each other's files.
#pragma once

#include <string>

#include "platform/types.h"

// Takes the list at listPath and shows it in the menu.
void loadRecentPictures(const std::string& listPath);

// A picture has been opened from path or saved to it: it comes first. A
// list that cannot be written is given up without a word, as the pictures
// themselves are safe.
void noteRecentPicture(const std::string& path);
// The picture at path has gone: it leaves the list.
void forgetRecentPicture(const std::string& path);

// The path behind a recent-picture command, or null for any other id.
const std::string* recentPicture(WPARAM id);
