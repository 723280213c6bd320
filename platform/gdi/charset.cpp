/*
 * Turns text bytes of a font's character set into Unicode and back by naming the set's code page
 * and leaving the conversion to convertText; when that gives no result, the caller gets an empty
 * string.
 */
#include "platform/gdi/charset.h"

#include "platform/encoding/code_page.h"

namespace gdi {

const char* charsetEncoding(BYTE charSet) {
    switch (charSet) {
        case 128: return kShiftJisCodePage;
        case 129: return "CP949";
        case 134: return "CP936";
        case 136: return "CP950";
        case 161: return "CP1253";
        case 162: return "CP1254";
        case 177: return "CP1255";
        case 178: return "CP1256";
        case 186: return "CP1257";
        case 204: return "CP1251";
        case 222: return "CP874";
        case 238: return "CP1250";
        default: return "CP1252";
    }
}

// In set 128 the gap between the two ranges holds Shift-JIS's single-byte katakana, which must not
// swallow the byte after them.
bool isLeadByte(BYTE charSet, unsigned char b) {
    switch (charSet) {
        case 128: return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        case 129:
        case 134:
        case 136: return b >= 0x81 && b <= 0xFE;
        default: return false;
    }
}

std::u32string decodeText(const char* bytes, std::size_t count, BYTE charSet) {
    const std::string utf32 = convertText(std::string_view(bytes, count), charsetEncoding(charSet),
                                          "UTF-32LE", Unconvertible::Replace)
                                  .value_or("");
    std::u32string out;
    for (std::size_t i = 0; i + 4 <= utf32.size(); i += 4) {
        // Joins four little-endian bytes into a code point. The cast to unsigned char matters
        // where char is signed: 0xE9 would otherwise widen to 0xFFFFFFE9 and spoil the higher
        // bytes.
        auto b = [&](std::size_t k) { return char32_t(static_cast<unsigned char>(utf32[i + k])); };
        out.push_back(b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24);
    }
    return out;
}

std::string bytesToUtf8(const std::string& bytes, BYTE charSet) {
    return convertText(bytes, charsetEncoding(charSet), "UTF-8", Unconvertible::Replace)
        .value_or("");
}

std::string utf8ToBytes(const std::string& utf8, BYTE charSet) {
    return convertText(utf8, "UTF-8", charsetEncoding(charSet), Unconvertible::Drop).value_or("");
}

}  // namespace gdi
