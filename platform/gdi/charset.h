// Text bytes in a font's character set.
#pragma once

#include <string>

#include "platform/types.h"

namespace gdi {

// The code page of a character set (CP932 for SHIFTJIS_CHARSET); CP1252
// for the sets without one of their own.
const char* charsetEncoding(BYTE charSet);
// Whether b starts a two-byte character in the set.
bool isLeadByte(BYTE charSet, unsigned char b);
// UTF-32 code points of the bytes; a byte that does not decode becomes
// U+FFFD and decoding goes on after it.
std::u32string decodeText(const char* bytes, std::size_t count, BYTE charSet);
std::string bytesToUtf8(const std::string& bytes, BYTE charSet);
// Characters that have no bytes in the set are left out.
std::string utf8ToBytes(const std::string& utf8, BYTE charSet);

}  // namespace gdi
