// vexolw-render animate: the palette animation of a filter stereogram, as
// the program runs it after making the stereogram, written as an animated
// GIF file.
#pragma once

#include <string>

#include "engine/dib.h"
#include "tools/render_options.h"

// Writes the animation of stereogram to o.outPath (a name ending in .gif,
// or "-" for standard output): one frame per timer tick at the filter's
// speed (animationSpeed; 0, no animation of its own, takes the program's
// start speed 100), o.frames ticks or else one full turn of the palette.
// Empty on success, otherwise why it failed, in one line.
std::string writeAnimation(const RenderOptions& o, const PackedDib& stereogram, int animationSpeed);
