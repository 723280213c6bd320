// Text is UTF-8 in memory. Where bytes are stored or counted they are in a
// code page: Shift-JIS in the settings file and the text tool's buffer, a
// font's character set in metafile text records. Every conversion goes
// through iconv here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// glibc's CP932, not its SHIFT_JIS: the latter refuses ～ and ① and reads
// 0x5C as the yen sign, which would change names on the way through.
inline constexpr char kShiftJisCodePage[] = "CP932";

// What becomes of an input byte that does not convert.
enum class Unconvertible {
    Fail,     // the whole conversion gives nothing
    Replace,  // U+FFFD takes its place (when the target can hold it)
    Drop,     // it is left out
};

// Text from one iconv encoding to another. After a byte that does not
// convert, the conversion goes on with the next byte, so a damaged name
// loses one character, not the rest of the line. Nothing also when iconv
// knows neither encoding.
std::optional<std::string> convertText(std::string_view text, const char* from, const char* to,
                                       Unconvertible unconvertible);

// Bytes that do not form a Shift-JIS character become U+FFFD, one per byte.
std::string shiftJisToUtf8(std::string_view bytes);
// Nothing when the text holds a character that Shift-JIS cannot store, or
// is not valid UTF-8.
std::optional<std::string> utf8ToShiftJis(std::string_view text);
