// Reading pictures in the common image formats: PNG, JPEG, the netpbm
// formats (PGM, PPM, PAM) and BMP files of every usual depth and coding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "images/image.h"

// The name patterns of the files read here, for the choosers' filter lists
// (a literal, so that it joins theirs).
#define IMAGE_FILE_PATTERNS "*.png;*.jpg;*.jpeg;*.pgm;*.ppm;*.pnm;*.pam;*.bmp"

enum class ImageKind { None, Png, Jpeg, Netpbm, Bmp };

// The kind the first bytes of a file announce.
ImageKind imageKindOf(const std::uint8_t* start, std::size_t size);
// The same for the file at path, read without waiting (a pipe that has
// nothing yet is None).
ImageKind imageKindOfFile(const std::string& path);

// Decodes bytes of any kind above. Nothing (and one line in why) when the
// kind is none of them or the data is damaged; no byte past size is read.
std::optional<Image> decodeImage(const std::uint8_t* data, std::size_t size, std::string* why);
// The file at path, read whole within the size limit of its kind.
std::optional<Image> readImageFile(const std::string& path, std::string* why);

// One decoder per kind, each a row of checks that name what failed.
std::optional<Image> decodePng(const std::uint8_t* data, std::size_t size, std::string* why);
std::optional<Image> decodeJpeg(const std::uint8_t* data, std::size_t size, std::string* why);
std::optional<Image> decodeNetpbm(const std::uint8_t* data, std::size_t size, std::string* why);
std::optional<Image> decodeBmpImage(const std::uint8_t* data, std::size_t size, std::string* why);
