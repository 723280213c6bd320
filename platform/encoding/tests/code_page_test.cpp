#include "platform/encoding/code_page.h"

#include <gtest/gtest.h>

namespace {

struct ShiftJisCase {
    const char* why;
    std::string bytes;
    std::string text;
};

// Characters that other Shift-JIS tables map elsewhere or refuse; each must
// come back as the same bytes.
const ShiftJisCase kRoundTrips[] = {
    {"backslash, not the yen sign", "\x5C", "\\"},
    {"wave dash as the full-width tilde", "\x81\x60", "～"},
    {"circled digit of the NEC extension", "\x87\x40", "①"},
    {"half-width katakana", "\xB1", "ｱ"},
    {"kanji", "\x8E\x9A", "字"},
};

TEST(ShiftJis, CharactersOfCodePage932RoundTrip) {
    for (const ShiftJisCase& c : kRoundTrips) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(shiftJisToUtf8(c.bytes), c.text);
        EXPECT_EQ(utf8ToShiftJis(c.text), c.bytes);
    }
}

TEST(ShiftJis, EachByteThatIsNoCharacterBecomesOneReplacement) {
    const ShiftJisCase cases[] = {
        {"a byte no character starts with",
         "A\xFF"
         "B",
         "A\uFFFD"
         "B"},
        {"a lead byte at the end", "AB\x81", "AB\uFFFD"},
        {"a lead byte before one that cannot follow it",
         "\x81\x20"
         "C",
         "\uFFFD C"},
    };
    for (const ShiftJisCase& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(shiftJisToUtf8(c.bytes), c.text);
    }
}

TEST(ShiftJis, TextItCannotStoreGivesNothing) {
    EXPECT_EQ(utf8ToShiftJis("caf\u00E9"), std::nullopt);  // é has no Shift-JIS form
    EXPECT_EQ(utf8ToShiftJis("ab\xC3"), std::nullopt);     // UTF-8 cut in a character
    EXPECT_EQ(utf8ToShiftJis(""), "");
}

TEST(ConvertText, UnconvertibleBytesAreDroppedOrReplacedInTheTargetEncoding) {
    EXPECT_EQ(convertText("a\u00E9b", "UTF-8", kShiftJisCodePage, Unconvertible::Drop), "ab");
    // U+FFFD in UTF-32LE, then 'A'.
    EXPECT_EQ(convertText("\xFF"
                          "A",
                          kShiftJisCodePage, "UTF-32LE", Unconvertible::Replace),
              std::string("\xFD\xFF\x00\x00"
                          "A\x00\x00\x00",
                          8));
    // Shift-JIS has no U+FFFD: the byte is left out.
    EXPECT_EQ(convertText("a\u00E9b", "UTF-8", kShiftJisCodePage, Unconvertible::Replace), "ab");
    EXPECT_EQ(convertText("abc", "UTF-8", "NO-SUCH-CODE-PAGE", Unconvertible::Drop), std::nullopt);
}

}  // namespace
