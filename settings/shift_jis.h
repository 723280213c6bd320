// The settings file keeps its text in Shift-JIS (code page 932) so that files
// written by earlier versions keep working; everything in memory is UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Bytes that do not form a Shift-JIS character become U+FFFD, one per byte,
// so a damaged name still shows and never aborts a whole read.
std::string shiftJisToUtf8(std::string_view bytes);

// Null when the text holds a character that Shift-JIS cannot store (or is not
// valid UTF-8): such text cannot be written to the file.
std::optional<std::string> utf8ToShiftJis(std::string_view text);
