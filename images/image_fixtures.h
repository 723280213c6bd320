// Small pictures written in every format the image readers take, from
// sample values the tests choose, so that what a reader must give back is
// known without the reader: PNG and JPEG through the libraries themselves,
// netpbm and BMP byte by byte.
#pragma once

// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace image_fixtures {

using Bytes = std::vector<std::uint8_t>;

// Samples of one picture: channels per pixel (1 grey, 2 grey and alpha,
// 3 colour, 4 colour and alpha), rows top-down.
struct Samples {
    int width = 0, height = 0, channels = 1;
    std::vector<std::uint32_t> values;
    std::uint32_t at(int x, int y, int c) const {
        return values[(static_cast<std::size_t>(y) * width + x) * channels + c];
    }
};

// width x height pixels of channels samples each, value(x, y, c).
inline Samples makeSamples(int width, int height, int channels,
                           const std::function<std::uint32_t(int, int, int)>& value) {
    Samples s{width, height, channels, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) s.values.push_back(value(x, y, c));
    return s;
}

// --- PNG ------------------------------------------------------------------------------

inline void appendToBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// colorType: PNG_COLOR_TYPE_GRAY, _GRAY_ALPHA, _RGB, _RGB_ALPHA, or
// _PALETTE (then s holds indices into palette, 3 samples an entry).
inline Bytes pngFile(const Samples& s, int colorType, int bitDepth,
                     const std::vector<std::uint8_t>& palette = {}, bool interlaced = false) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) std::abort();
    png_set_write_fn(png, &out, appendToBytes, nullptr);
    png_set_IHDR(png, info, s.width, s.height, bitDepth, colorType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(palette.data()),
                     static_cast<int>(palette.size() / 3));
    png_write_info(png, info);
    const int bytesPerSample = bitDepth == 16 ? 2 : 1;
    std::vector<Bytes> rows(s.height);
    std::vector<png_bytep> pointers;
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            for (int c = 0; c < s.channels; ++c) {
                const std::uint32_t v = s.at(x, y, c);
                if (bytesPerSample == 2) rows[y].push_back(static_cast<std::uint8_t>(v >> 8));
                rows[y].push_back(static_cast<std::uint8_t>(v));
            }
        }
        pointers.push_back(rows[y].data());
    }
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// --- JPEG -----------------------------------------------------------------------------

// Grey (1 channel) or colour (3), at the given quality.
inline Bytes jpegFile(const Samples& s, int quality) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(s.width);
    info.image_height = static_cast<JDIMENSION>(s.height);
    info.input_components = s.channels;
    info.in_color_space = s.channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    Bytes row;
    for (int y = 0; y < s.height; ++y) {
        row.clear();
        for (int x = 0; x < s.width; ++x)
            for (int c = 0; c < s.channels; ++c)
                row.push_back(static_cast<std::uint8_t>(s.at(x, y, c)));
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// --- netpbm ---------------------------------------------------------------------------

inline void appendText(Bytes& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

// P2 or P3 (plain, with a comment in the header) or P5 or P6 (raw).
inline Bytes netpbmFile(const Samples& s, char format, std::uint32_t maxValue) {
    Bytes out;
    appendText(out, std::string("P") + format + "\n# made by a test\n" + std::to_string(s.width) +
                        " " + std::to_string(s.height) + "\n" + std::to_string(maxValue) + "\n");
    const bool plain = format == '2' || format == '3';
    for (std::uint32_t v : s.values) {
        if (plain) {
            appendText(out, std::to_string(v) + " ");
        } else {
            if (maxValue > 255) out.push_back(static_cast<std::uint8_t>(v >> 8));
            out.push_back(static_cast<std::uint8_t>(v));
        }
    }
    return out;
}

inline Bytes pamFile(const Samples& s, std::uint32_t maxValue, const char* tupleType) {
    Bytes out;
    appendText(out, "P7\nWIDTH " + std::to_string(s.width) + "\nHEIGHT " +
                        std::to_string(s.height) + "\nDEPTH " + std::to_string(s.channels) +
                        "\nMAXVAL " + std::to_string(maxValue) + "\nTUPLTYPE " + tupleType +
                        "\nENDHDR\n");
    for (std::uint32_t v : s.values) {
        if (maxValue > 255) out.push_back(static_cast<std::uint8_t>(v >> 8));
        out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

// --- BMP ------------------------------------------------------------------------------

inline void put(Bytes& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

enum class BmpCoding { Plain, Rle8, Rle4, Bitfields };

// Run-length coded rows (from the bottom): the first coded row as one
// literal run when it has three pixels or more, every other as runs of
// equal indices; end of line after each row, end of picture at the end.
inline Bytes runLengthRows(const Samples& s, bool four) {
    Bytes out;
    for (int y = s.height - 1; y >= 0; --y) {
        const bool literal = y == s.height - 1 && s.width >= 3 && s.width <= 255;
        if (literal) {
            out.push_back(0);
            out.push_back(static_cast<std::uint8_t>(s.width));
            Bytes run;
            for (int x = 0; x < s.width; ++x) {
                const std::uint32_t v = s.at(x, y, 0);
                if (!four)
                    run.push_back(static_cast<std::uint8_t>(v));
                else if (x % 2 == 0)
                    run.push_back(static_cast<std::uint8_t>(v << 4));
                else
                    run.back() |= static_cast<std::uint8_t>(v);
            }
            if (run.size() % 2) run.push_back(0);
            out.insert(out.end(), run.begin(), run.end());
        } else {
            for (int x = 0; x < s.width;) {
                int n = 1;
                while (x + n < s.width && n < 255 && s.at(x + n, y, 0) == s.at(x, y, 0)) ++n;
                const std::uint32_t v = s.at(x, y, 0);
                out.push_back(static_cast<std::uint8_t>(n));
                out.push_back(static_cast<std::uint8_t>(four ? (v << 4 | v) : v));
                x += n;
            }
        }
        out.push_back(0);
        out.push_back(0);  // end of line
    }
    out.push_back(0);
    out.push_back(1);  // end of picture
    return out;
}

// bits 1, 4 or 8: s holds indices into table (B, G, R, 0 per entry);
// 24 or 32: s holds red, green, blue. Top-down when topDown.
inline Bytes bmpFile(const Samples& s, int bits, BmpCoding coding,
                     const std::vector<std::uint8_t>& table = {}, bool topDown = false) {
    Bytes rows;
    if (coding == BmpCoding::Rle8 || coding == BmpCoding::Rle4) {
        rows = runLengthRows(s, coding == BmpCoding::Rle4);
    } else {
        const int rowBytes = (s.width * bits + 31) / 32 * 4;
        for (int r = 0; r < s.height; ++r) {
            const int y = topDown ? r : s.height - 1 - r;
            Bytes row(static_cast<std::size_t>(rowBytes));
            for (int x = 0; x < s.width; ++x) {
                if (bits <= 8) {
                    const int perByte = 8 / bits;
                    row[x / perByte] |=
                        static_cast<std::uint8_t>(s.at(x, y, 0) << (8 - bits * (1 + x % perByte)));
                } else {
                    Bytes pixel;
                    if (bits == 24) {
                        for (int c : {2, 1, 0})
                            pixel.push_back(static_cast<std::uint8_t>(s.at(x, y, c)));
                    } else {  // masks red 0xFF0000, green 0xFF00, blue 0xFF
                        put(pixel, s.at(x, y, 0) << 16 | s.at(x, y, 1) << 8 | s.at(x, y, 2), 4);
                    }
                    std::copy(pixel.begin(), pixel.end(), row.begin() + x * (bits / 8));
                }
            }
            rows.insert(rows.end(), row.begin(), row.end());
        }
    }
    const std::uint32_t compression = coding == BmpCoding::Rle8        ? 1
                                      : coding == BmpCoding::Rle4      ? 2
                                      : coding == BmpCoding::Bitfields ? 3
                                                                       : 0;
    Bytes masks;
    if (coding == BmpCoding::Bitfields)
        put(masks, 0xFF0000, 4), put(masks, 0xFF00, 4), put(masks, 0xFF, 4);
    const std::uint32_t bitsOffset =
        static_cast<std::uint32_t>(14 + 40 + masks.size() + table.size());
    Bytes out{'B', 'M'};
    put(out, static_cast<std::uint32_t>(bitsOffset + rows.size()), 4);  // file size
    put(out, 0, 4);                                                     // reserved
    put(out, bitsOffset, 4);                                            // bits offset
    put(out, 40, 4);                                                    // header size
    put(out, static_cast<std::uint32_t>(s.width), 4);
    put(out, static_cast<std::uint32_t>(topDown ? -s.height : s.height), 4);
    put(out, 1, 2);     // planes
    put(out, bits, 2);  // bits per pixel
    put(out, compression, 4);
    put(out, static_cast<std::uint32_t>(rows.size()), 4);       // image size
    put(out, 0, 4), put(out, 0, 4);                             // resolution
    put(out, static_cast<std::uint32_t>(table.size() / 4), 4);  // colours used
    put(out, 0, 4);                                             // colours important
    out.insert(out.end(), masks.begin(), masks.end());
    out.insert(out.end(), table.begin(), table.end());
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

// A colour table of greys, entry i grey[i].
inline std::vector<std::uint8_t> greyTable(const std::vector<int>& grey) {
    std::vector<std::uint8_t> table;
    for (int g : grey)
        table.insert(table.end(), {std::uint8_t(g), std::uint8_t(g), std::uint8_t(g), 0});
    return table;
}

}  // namespace image_fixtures
