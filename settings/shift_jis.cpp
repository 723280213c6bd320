#include "settings/shift_jis.h"

#include <iconv.h>

#include <cerrno>

namespace {

// glibc's CP932, not its SHIFT_JIS: the latter refuses ～ and ① and reads 0x5C
// as the yen sign, which would change names on the way through.
constexpr const char* kFileCharset = "CP932";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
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
            if (result == static_cast<std::size_t>(-1) && errno != E2BIG) return false;
        }
        return true;
    }

  private:
    iconv_t cd_;
};

}  // namespace

std::string shiftJisToUtf8(std::string_view bytes) {
    Converter converter("UTF-8", kFileCharset);
    std::string out;
    if (!converter.ok()) return out;
    while (!converter.convert(bytes, out)) {
        out += kReplacement;
        bytes.remove_prefix(1);
    }
    return out;
}

std::optional<std::string> utf8ToShiftJis(std::string_view text) {
    Converter converter(kFileCharset, "UTF-8");
    std::string out;
    if (!converter.ok() || !converter.convert(text, out)) return std::nullopt;
    return out;
}
