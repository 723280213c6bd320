// The netpbm formats: PGM (P2 plain, P5 raw), PPM (P3, P6) and PAM (P7),
// 8- or 16-bit samples (raw samples above 255 are two bytes, high first).
// Only the first picture of a file is read.
#include <cstring>

#include "images/image_file.h"

namespace {

// The range from '\t' to '\r' takes in line feed, vertical tab, form feed and carriage return, so
// a CR LF line end passes as two spaces.
bool isSpace(std::uint8_t c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A cursor over bytes it does not own, which must outlive it. pos_ must never pass size_, since
// left() subtracts them unsigned and would wrap to a huge count.
class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // White space and comments (from # to the end of the line) before the
    // next token.
    void skipSpace() {
        while (pos_ < size_) {
            // The loop stops on the line feed, which the next turn passes over as white space.
            if (data_[pos_] == '#') {
                while (pos_ < size_ && data_[pos_] != '\n') ++pos_;
            } else if (isSpace(data_[pos_])) {
                ++pos_;
            } else {
                return;
            }
        }
    }
    // A decimal number of at most 9 digits, after white space; -1 if none.
    long long number() {
        skipSpace();
        long long value = -1;
        for (int digits = 0; pos_ < size_ && data_[pos_] >= '0' && data_[pos_] <= '9'; ++digits) {
            // A tenth digit refuses the number, so results stay at or below 999999999 and value
            // cannot overflow.
            if (digits == 9) return -1;
            // While value is -1 no digit has been seen, so the first one starts from 0: "42" goes
            // -1, 4, 42.
            value = (value < 0 ? 0 : value * 10) + (data_[pos_++] - '0');
        }
        return value;
    }
    // The rest of the line, for the PAM header.
    std::string line() {
        const std::size_t start = pos_;
        while (pos_ < size_ && data_[pos_] != '\n') ++pos_;
        std::string text(reinterpret_cast<const char*>(data_ + start), pos_ - start);
        if (pos_ < size_) ++pos_;
        return text;
    }
    bool atEnd() const { return pos_ >= size_; }
    // For the single white space between header and samples: a raw sample may itself have the
    // value of a space or of '#', so skipSpace there would eat pixels.
    bool takeOneSpace() {
        if (pos_ >= size_ || !isSpace(data_[pos_])) return false;
        ++pos_;
        return true;
    }
    std::size_t left() const { return size_ - pos_; }
    const std::uint8_t* here() const { return data_ + pos_; }
    // Does not check the bound; the caller must have compared n with left() before.
    void skip(std::size_t n) { pos_ += n; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// A field of -1 has not been given, which is how checkHeader tells a missing PAM line from a value
// of 0.
struct Header {
    char format = 0;  // '2', '3', '5', '6' or '7'
    long long width = -1, height = -1, depth = -1, maxValue = -1;
};

// The three numbers stand in a fixed order without names, and the format alone settles the depth.
// Like the other header steps, it returns null on success and the reason for refusal otherwise.
const char* readClassicHeader(Reader& in, Header& h) {
    h.width = in.number();
    h.height = in.number();
    h.maxValue = in.number();
    h.depth = (h.format == '2' || h.format == '5') ? 1 : 3;
    if (h.width < 0 || h.height < 0 || h.maxValue < 0)
        return "the header does not give width, height and maximum value";
    if (!in.takeOneSpace()) return "no white space ends the header";
    return nullptr;
}

// PAM: lines of "NAME value" up to ENDHDR; the tuple type is not needed,
// the depth says what a pixel holds.
const char* readPamHeader(Reader& in, Header& h) {
    // The reader starts right behind the two magic bytes, so without this the rest of "P7\n" would
    // count as a header line.
    in.line();  // the rest of the magic's line
    for (int lines = 0; lines < 1000; ++lines) {
        if (in.atEnd()) return "the header has no ENDHDR line";
        std::string text = in.line();
        // Without a blank this is npos and substr takes the whole text, which is how a bare
        // "ENDHDR" matches; "WIDTH 64" is cut to "WIDTH".
        const std::size_t space = text.find_first_of(" \t");
        const std::string name = text.substr(0, space);
        if (name == "ENDHDR") return nullptr;
        if (name.empty() || name[0] == '#' || name == "TUPLTYPE") continue;
        // A reader of its own over the rest of this line, so that a missing value gives -1 instead
        // of taking a number from the next line.
        Reader value(reinterpret_cast<const std::uint8_t*>(text.data()) + name.size(),
                     text.size() - name.size());
        // A field that occurs twice keeps its last value.
        long long* field = name == "WIDTH"    ? &h.width
                           : name == "HEIGHT" ? &h.height
                           : name == "DEPTH"  ? &h.depth
                           : name == "MAXVAL" ? &h.maxValue
                                              : nullptr;
        if (!field) return "the header has a line that is not a PAM field";
        *field = value.number();
        if (*field < 0) return "a header field has no number";
    }
    return "the header has no ENDHDR line";
}

// Runs before any sample is read, as readSamples relies on these limits: a sample fits two bytes,
// a pixel fits its array of four, and the divisions by depth never see zero.
const char* checkHeader(const Header& h) {
    if (h.width < 0 || h.height < 0 || h.depth < 0 || h.maxValue < 0)
        return "the header lacks WIDTH, HEIGHT, DEPTH or MAXVAL";
    if (h.maxValue < 1 || h.maxValue > 65535) return "the maximum value is not from 1 to 65535";
    if (h.depth < 1 || h.depth > 4) return "the depth is not from 1 to 4";
    return imageSizeProblem(h.width, h.height);
}

// Grey, grey and alpha, colour, colour and alpha: depth 1 to 4.
void putPixel(std::uint16_t* out, const std::uint16_t* in, long long depth) {
    const bool colour = depth >= 3;
    out[0] = in[0];
    out[1] = in[colour ? 1 : 0];
    out[2] = in[colour ? 2 : 0];
    // An even depth ends in alpha, at in[1] or in[3]; an odd depth is made opaque.
    out[3] = depth % 2 == 0 ? in[depth - 1] : 65535;
}

const char* readSamples(Reader& in, const Header& h, Image& image) {
    const bool plain = h.format == '2' || h.format == '3';
    const std::size_t sampleBytes = h.maxValue > 255 ? 2 : 1;
    const std::size_t count = static_cast<std::size_t>(h.width * h.height * h.depth);
    // Plain samples take a digit and a separator each (none after the last).
    const std::size_t leastBytes = plain ? 2 * count - 1 : sampleBytes * count;
    // Tested before the image gets its memory, so a short file cannot claim a large one. A 2 x 2
    // picture in P3 has 12 samples and needs at least 23 bytes. For raw files this check also
    // covers every read in the loop; for plain ones it is only a lower bound, and number() can
    // still run out.
    if (in.left() < leastBytes) return "the file is too short for the pixels its header announces";
    image.width = static_cast<int>(h.width);
    image.height = static_cast<int>(h.height);
    if (!growImage(image, static_cast<std::size_t>(h.width * h.height) * 4))
        return "not enough memory for the picture";
    std::uint16_t pixel[4] = {};
    for (std::size_t i = 0; i < count; ++i) {
        long long value;
        if (plain) {
            value = in.number();
            if (value < 0) return "the file is too short for the pixels its header announces";
        } else {
            const std::uint8_t* p = in.here();
            // High byte first: 0x01 0x02 gives 258.
            value = sampleBytes == 2 ? (p[0] << 8 | p[1]) : p[0];
            in.skip(sampleBytes);
        }
        // Raw samples need this too: with a maximum of 100, a byte can still hold 200.
        if (value > h.maxValue) return "a sample is larger than the maximum value";
        const std::size_t channel = i % static_cast<std::size_t>(h.depth);
        pixel[channel] =
            widenSample(static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(h.maxValue));
        // The pixel is written once its last sample is in. At depth 3, i = 5 is channel 2 of pixel
        // 1, whose output starts at sample 4.
        if (channel + 1 == static_cast<std::size_t>(h.depth))
            putPixel(&image.samples[i / static_cast<std::size_t>(h.depth) * 4], pixel, h.depth);
    }
    return nullptr;
}

}  // namespace

std::optional<Image> decodeNetpbm(const std::uint8_t* data, std::size_t size, std::string* why) {
    const auto refuse = [why](const char* rule) {
        if (why) *why = rule;
        return std::nullopt;
    };
    // The size is tested first, so data[1] is not read from a shorter file. P1 and P4, the
    // bitmaps, are refused here.
    if (size < 2 || data[0] != 'P' ||
        (data[1] != '2' && data[1] != '3' && (data[1] < '5' || data[1] > '7')))
        return refuse("not a PGM, PPM or PAM file (P2, P3, P5, P6 or P7)");
    Reader in(data + 2, size - 2);
    Header h;
    h.format = static_cast<char>(data[1]);
    if (const char* rule = h.format == '7' ? readPamHeader(in, h) : readClassicHeader(in, h))
        return refuse(rule);
    if (const char* rule = checkHeader(h)) return refuse(rule);
    Image image;
    if (const char* rule = readSamples(in, h, image)) return refuse(rule);
    return image;
}
