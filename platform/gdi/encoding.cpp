/*
 * Converts text between the byte encodings of font character sets and Unicode, using iconv. The
 * public conversions pick an encoding name through charsetEncoding and share convert, differing in
 * target and in what replaces bad input. An unknown encoding pair gives an empty result.
 */
#include "platform/gdi/encoding.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace gdi {
namespace {

// Converts as much as converts; skipBad drops one input byte at each byte
// that does not convert and, if given, puts replacement in its place.
std::string convert(const char* to, const char* from, const std::string& input,
                    const std::string& replacement) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    std::string out;
    std::vector<char> buffer(input.size() * 4 + 16);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    // iconv stops when the input is used up, the buffer is full (E2BIG) or a byte does not
    // convert. A full buffer just means another round; otherwise one byte is skipped, so each
    // round makes progress.
    while (inLeft > 0) {
        char* o = buffer.data();
        std::size_t oLeft = buffer.size();
        std::size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(buffer.data(), o);
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            ++in;
            --inLeft;
            out += replacement;
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

const char* charsetEncoding(BYTE charSet) {
    switch (charSet) {
        case 128: return "CP932";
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
        // Unlisted values, 0 among them, are read as CP1252.
        default: return "CP1252";
    }
}

bool isLeadByte(BYTE charSet, unsigned char b) {
    switch (charSet) {
        // 0xB1 is a character by itself here but a lead byte in the three sets below.
        case 128: return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        case 129:
        case 134:
        case 136: return b >= 0x81 && b <= 0xFE;
        default: return false;
    }
}

std::u32string decodeText(const char* bytes, std::size_t count, BYTE charSet) {
    // U+FFFD in little-endian order, as convert inserts it unconverted; the explicit length keeps
    // the zero bytes.
    std::string replacement("\xFD\xFF\x00\x00", 4);
    std::string utf32 =
        convert("UTF-32LE", charsetEncoding(charSet), std::string(bytes, count), replacement);
    std::u32string out;
    for (std::size_t i = 0; i + 4 <= utf32.size(); i += 4) {
        // Going through unsigned char prevents sign extension of bytes from 0x80 up.
        auto b = [&](std::size_t k) { return char32_t(static_cast<unsigned char>(utf32[i + k])); };
        out.push_back(b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24);
    }
    return out;
}

std::string bytesToUtf8(const std::string& bytes, BYTE charSet) {
    return convert("UTF-8", charsetEncoding(charSet), bytes, "\xEF\xBF\xBD");
}

std::string utf8ToBytes(const std::string& utf8, BYTE charSet) {
    // Characters the set lacks are dropped, since the replacement is empty.
    return convert(charsetEncoding(charSet), "UTF-8", utf8, "");
}

}  // namespace gdi
