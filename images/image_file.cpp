/*
 * Tells a picture's format from its first bytes and hands the bytes to that format's decoder,
 * whatever the file is called. For a file the work takes two passes: a short read finds the kind,
 * the kind picks a size limit, and the whole file is then read within it and decoded from memory.
 * The size check and the growing of sample storage are shared helpers for the decoders.
 */
#include "images/image_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <new>
#include <vector>

#include "platform/kernel/whole_file.h"

namespace {

// Compressed files run to a few megabytes; 256 MiB is far beyond any
// picture within the pixel limit.
constexpr FileLimit kPngFileLimit{"a PNG file", 256ull << 20};
constexpr FileLimit kJpegFileLimit{"a JPEG file", 256ull << 20};
// A plain (text) PPM of the largest picture: three samples of up to five
// digits and a separator each.
constexpr FileLimit kNetpbmFileLimit{"a netpbm file", 18ull * kMaxImagePixels + 4096};

// Null stands for None; the other results point at constants, so callers need not free them.
const FileLimit* limitOf(ImageKind kind) {
    switch (kind) {
        case ImageKind::Png: return &kPngFileLimit;
        case ImageKind::Jpeg: return &kJpegFileLimit;
        case ImageKind::Netpbm: return &kNetpbmFileLimit;
        case ImageKind::Bmp: return &kBmpFileLimit;
        case ImageKind::None: break;
    }
    return nullptr;
}

bool startsWith(const std::uint8_t* start, std::size_t size, const char* magic,
                std::size_t length) {
    return size >= length && std::memcmp(start, magic, length) == 0;
}

}  // namespace

const char* imageSizeProblem(long long width, long long height) {
    if (width <= 0 || height <= 0) return "the image has no pixels";
    if (width > kMaxImageSide || height > kMaxImageSide)
        return "the image is more than 32767 pixels wide or high";
    // The sides are checked first, so this product is at most 32767 * 32767 and cannot overflow.
    // 4096 x 4096 is exactly the limit and passes; 4097 x 4096 does not.
    if (width * height > kMaxImagePixels) return "the image has more than 16777216 pixels";
    return nullptr;
}

bool growImage(Image& image, std::size_t count) {
    try {
        // If the allocation throws bad_alloc, resize leaves the samples already there unchanged.
        image.samples.resize(image.samples.size() + count);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

ImageKind imageKindOf(const std::uint8_t* start, std::size_t size) {
    if (startsWith(start, size, "\x89PNG\r\n\x1a\n", 8)) return ImageKind::Png;
    if (startsWith(start, size, "\xFF\xD8\xFF", 3)) return ImageKind::Jpeg;
    if (startsWith(start, size, "BM", 2)) return ImageKind::Bmp;
    // P1 and P4 count as Netpbm too, so a bitmap gets its answer from decodeNetpbm, not the
    // general line in decodeImage.
    if (size >= 2 && start[0] == 'P' && start[1] >= '1' && start[1] <= '7')
        return ImageKind::Netpbm;
    return ImageKind::None;
}

ImageKind imageKindOfFile(const std::string& path) {
    // Without O_NONBLOCK, opening a pipe that has no writer would block here.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return ImageKind::None;
    std::uint8_t start[8] = {};
    const ssize_t got = ::read(fd, start, sizeof start);
    ::close(fd);
    // Passing the count really read keeps a short file from being matched on the zeros that fill
    // the rest of start.
    return got > 0 ? imageKindOf(start, static_cast<std::size_t>(got)) : ImageKind::None;
}

std::optional<Image> decodeImage(const std::uint8_t* data, std::size_t size, std::string* why) {
    switch (imageKindOf(data, size)) {
        case ImageKind::Png: return decodePng(data, size, why);
        case ImageKind::Jpeg: return decodeJpeg(data, size, why);
        case ImageKind::Netpbm: return decodeNetpbm(data, size, why);
        case ImageKind::Bmp: return decodeBmpImage(data, size, why);
        case ImageKind::None: break;
    }
    if (why) *why = "not a picture of a kind read here (PNG, JPEG, PGM, PPM, PAM, BMP)";
    return std::nullopt;
}

std::optional<Image> readImageFile(const std::string& path, std::string* why) {
    const FileLimit* limit = limitOf(imageKindOfFile(path));
    // An unopenable file also arrives here as None; size 0 matches no signature, so the null
    // pointer is never read and why gets the general line.
    if (!limit) return decodeImage(nullptr, 0, why);
    std::vector<std::uint8_t> bytes;
    const WholeFile read = readWholeFile(path, *limit, bytes);
    if (read != WholeFile::Read) {
        if (why) *why = wholeFileProblem(read, *limit);
        return std::nullopt;
    }
    return decodeImage(bytes.data(), bytes.size(), why);
}
