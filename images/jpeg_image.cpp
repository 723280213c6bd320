// JPEG through libjpeg(-turbo), decoded to RGB. A warning about corrupt
// data (a file cut short, a bad marker) refuses the file, rather than
// showing the grey the library fills in for what is missing.

// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <csetjmp>

#include "images/image_file.h"

namespace {

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = "";
};

void onError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Level -1 is corrupt data; other levels are trace messages.
void onMessage(j_common_ptr info, int level) {
    if (level < 0) onError(info);
}

// Everything the library may leave by its error jump happens here, with
// nothing of this frame to unwind: the image lives in the caller.
bool readRows(jpeg_decompress_struct& info, JpegErrors& errors, const std::uint8_t* data,
              std::size_t size, Image& image, const char*& rule) {
    if (setjmp(errors.jump)) return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if ((rule = imageSizeProblem(info.image_width, info.image_height))) return false;
    info.out_color_space = JCS_RGB;
    info.mem->max_memory_to_use = 512l << 20;
    jpeg_start_decompress(&info);
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    const std::size_t rowSamples = std::size_t{info.output_width} * 4;
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * 3, 1);
    while (info.output_scanline < info.output_height) {
        if (!growImage(image, rowSamples)) {
            rule = "not enough memory for the picture";
            return false;
        }
        jpeg_read_scanlines(&info, row, 1);
        std::uint16_t* out = image.samples.data() + image.samples.size() - rowSamples;
        for (std::size_t i = 0; i < rowSamples; ++i)
            out[i] =
                i % 4 == 3 ? 65535 : static_cast<std::uint16_t>(row[0][i / 4 * 3 + i % 4] * 257);
    }
    jpeg_finish_decompress(&info);
    return true;
}

}  // namespace

std::optional<Image> decodeJpeg(const std::uint8_t* data, std::size_t size, std::string* why) {
    jpeg_decompress_struct info{};
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = onError;
    errors.manager.emit_message = onMessage;
    Image image;
    const char* rule = nullptr;
    const bool read = readRows(info, errors, data, size, image, rule);
    jpeg_destroy_decompress(&info);
    if (read) return image;
    if (why) {
        *why = rule                ? rule
               : errors.message[0] ? std::string("the JPEG data is damaged: ") + errors.message
                                   : "not enough memory to read the JPEG file";
    }
    return std::nullopt;
}
