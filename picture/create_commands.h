// The engine call behind the create commands, which the live preview makes
// as well, so that both draw a stereogram the same way.
#pragma once

#include <cstdint>
#include <ctime>

#include "engine/dib.h"
#include "engine/progress.h"
#include "engine/random.h"
#include "platform/types.h"
#include "program/app_state.h"

struct StereogramRequest {
    StereogramKind kind = StereogramKind::Filter;
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::time_t now = 0;                 // filter: the calendar second of the skip
    RandomState* random = nullptr;       // filter: drawn from, and moved on
    std::int16_t* colorCount = nullptr;  // filter: receives the palette's colour count
    GenerationProgress progress;
    HWND reportTo = nullptr;  // a refused palette is told over it; null: not told
};

// The stereogram of depth (read whole) with the settings in app.generation,
// and app.textureDib for a texture one. Null when memory is refused or a
// texture stereogram has no texture.
DibPtr generateStereogram(const StereogramRequest& request, const PackedDib& depth);
