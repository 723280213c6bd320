// A PGM, PPM or PAM file to its reader, then to the depth picture and the texture made of it.
#include "fuzz/image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzing::decodeAndUse(decodeNetpbm, data, size);
}
