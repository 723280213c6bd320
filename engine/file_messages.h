// The message for a file that cannot be opened, read or written, shown with
// the file's path as caption wherever a file fails: BMP files, the settings
// file, the picture files and their scratch files.
#pragma once

inline constexpr char kCannotOpenFile[] = "ファイルがオープンできません。";
