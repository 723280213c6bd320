/*
 * Converts text between encodings with iconv, with shortcuts for Shift-JIS to and from UTF-8.
 * convertText runs a Converter until it stops at a bad sequence, then fails, drops a byte or puts
 * in a replacement, as the caller asked, and goes on from there.
 */
#include "platform/encoding/code_page.h"

#include <iconv.h>

#include <cerrno>

namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

// Owns the iconv descriptor; a copy would close it a second time. Check ok() before converting.
class Converter {
  public:
    Converter(const char* from, const char* to) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much of in as it can, appending to out; in is advanced past
    // what was taken. False at a byte sequence that cannot be converted.
    bool convert(std::string_view& in, std::string& out) {
        char buffer[256];
        while (!in.empty()) {
            char* src = const_cast<char*>(in.data());
            std::size_t srcLeft = in.size();
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            const std::size_t result = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, dst);
            in.remove_prefix(in.size() - srcLeft);
            // E2BIG only means the 256-byte buffer is full; its content is already in out, so the
            // loop goes on. After any other error, in starts at the offending bytes.
            if (result == static_cast<std::size_t>(-1) && errno != E2BIG) return false;
        }
        return true;
    }

  private:
    iconv_t cd_;
};

// U+FFFD in the encoding `to`; empty when it has none.
std::string replacementCharacter(const char* to) {
    // Drop keeps this from calling itself without end when the target lacks U+FFFD.
    return convertText(kReplacementUtf8, "UTF-8", to, Unconvertible::Drop).value_or("");
}

}  // namespace

std::optional<std::string> convertText(std::string_view text, const char* from, const char* to,
                                       Unconvertible unconvertible) {
    Converter converter(from, to);
    if (!converter.ok()) return std::nullopt;
    std::string out;
    while (!converter.convert(text, out)) {
        if (unconvertible == Unconvertible::Fail) return std::nullopt;
        if (unconvertible == Unconvertible::Replace) out += replacementCharacter(to);
        // Skipping a single byte lets a good character right after a stray byte still be
        // converted.
        text.remove_prefix(1);
    }
    return out;
}

std::string shiftJisToUtf8(std::string_view bytes) {
    return convertText(bytes, kShiftJisCodePage, "UTF-8", Unconvertible::Replace).value_or("");
}

std::optional<std::string> utf8ToShiftJis(std::string_view text) {
    return convertText(text, "UTF-8", kShiftJisCodePage, Unconvertible::Fail);
}
