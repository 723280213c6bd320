// PNG through libpng: every colour type and depth is expanded to 16-bit
// RGBA. The samples are taken as stored, without gamma correction, as a
// depth map means its numbers.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "images/image_file.h"

namespace {

struct PngInput {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
    char message[160] = "";
};

void readInput(png_structp png, png_bytep out, png_size_t length) {
    auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
    if (length > in->size - in->pos) png_error(png, "the file ends inside its image data");
    std::memcpy(out, in->data + in->pos, length);
    in->pos += length;
}

void onError(png_structp png, png_const_charp message) {
    auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
    std::snprintf(in->message, sizeof in->message, "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Every chunk up to IEND within the file, checked before libpng sees it: the
// library makes room for a chunk's data by its length field before reading
// it, and a few bytes claiming a gigabyte must not cost that.
const char* checkChunkLengths(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kSignature = 8, kFraming = 12;  // length, type, checksum
    for (std::size_t at = kSignature; at + kFraming <= size;) {
        const std::size_t length =
            std::size_t{data[at]} << 24 | data[at + 1] << 16 | data[at + 2] << 8 | data[at + 3];
        if (length > size - at - kFraming) return "a chunk reaches past the end of the file";
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) return nullptr;
        at += kFraming + length;
    }
    return "the file ends before its IEND chunk";
}

// Everything libpng may leave by its error jump happens here, with nothing
// of this frame to unwind: the image lives in the caller.
bool readRows(png_structp png, png_infop info, PngInput& in, Image& image, const char*& rule) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &in, readInput);
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    png_set_chunk_malloc_max(png, 16u << 20);
    // Text is of no use to a picture; compressed text would only cost time.
    static const png_byte kText[] = "tEXt\0zTXt\0iTXt";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kText, 3);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if ((rule = imageSizeProblem(width, height))) return false;

    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_expand_16(png);
    png_set_add_alpha(png, 0xFFFF, PNG_FILLER_AFTER);
    png_set_swap(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t{width} * 8) {
        rule = "the image's samples cannot be expanded to 16-bit colour";
        return false;
    }
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    // Rows are made as they arrive, so a file that claims a large picture
    // and ends early costs only what it holds.
    const std::size_t rowSamples = std::size_t{width} * 4;
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            if (pass == 0 && !growImage(image, rowSamples)) {
                rule = "not enough memory for the picture";
                return false;
            }
            png_read_row(png, reinterpret_cast<png_bytep>(image.samples.data() + y * rowSamples),
                         nullptr);
        }
    }
    return true;
}

}  // namespace

std::optional<Image> decodePng(const std::uint8_t* data, std::size_t size, std::string* why) {
    if (const char* rule = checkChunkLengths(data, size)) {
        if (why) *why = std::string("the PNG data is damaged: ") + rule;
        return std::nullopt;
    }
    PngInput in{data, size};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    Image image;
    const char* rule = nullptr;
    const bool read = info && readRows(png, info, in, image, rule);
    png_destroy_read_struct(&png, &info, nullptr);
    if (read) return image;
    if (why) {
        *why = rule            ? rule
               : in.message[0] ? std::string("the PNG data is damaged: ") + in.message
                               : "not enough memory to read the PNG file";
    }
    return std::nullopt;
}
