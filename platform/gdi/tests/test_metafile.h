// Metafiles made word by word in a test, to say exactly what their records
// hold.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/wmf_file.h"

namespace gdi_testing {

struct Words {
    // The header: memory metafile, 9 words, version 0x300, one object.
    std::vector<std::uint16_t> w{1, 9, 0x300, 0, 0, 1, 0, 0, 0};
    // A record; claimedSize, when given, replaces its true size in words.
    Words& record(std::uint16_t function, std::vector<std::uint16_t> params,
                  std::uint32_t claimedSize = 0) {
        std::uint32_t size = claimedSize ? claimedSize : std::uint32_t(3 + params.size());
        w.insert(w.end(), {std::uint16_t(size), std::uint16_t(size >> 16), function});
        w.insert(w.end(), params.begin(), params.end());
        return *this;
    }
    Words& eof() { return record(0, {}); }
    HMETAFILE make() const { return gdi::metafileFromBytes(w.data(), w.size() * 2); }
};

}  // namespace gdi_testing
