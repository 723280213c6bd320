// Faces for LOGFONTs: fontconfig matching with our own aliases, and the
// FreeType face with the metrics text is laid out by.
#pragma once

#include <string>

#include "platform/gdi/objects.h"

namespace gdi {

// The file fontconfig (after our aliases) gives for a LOGFONT's face name,
// character set and weight; empty when there is none.
std::string fontFileFor(const LOGFONT& font);

}  // namespace gdi
