// Writing a 4- or 8-bit packed DIB as an animated GIF file (giflib) whose
// frames all hold the DIB's pixels, each frame with a colour table of its
// own: the palette animation of a stereogram as a file.
#pragma once

#include <string>
#include <vector>

#include "engine/dib.h"
#include "engine/palette_rotation.h"
#include "platform/gdi.h"

class ReplacementFile;

// The colour table of each frame, in order (entries past a table's end are
// black).
using FrameColours = std::vector<std::vector<PALETTEENTRY>>;

// Writes one frame per table, each shown for frameMs milliseconds (rounded
// to the format's hundredths, at least one), looping for ever, into a file
// already opened, and commits it. False when there is no frame, the DIB does
// not hold its rows or a write fails.
bool writeAnimatedGif(ReplacementFile& file, const PackedDib& dib, const FrameColours& frames,
                      int frameMs);

// The palette animation of dib as the program shows it, from the colours of
// table (dib's own): one frame per timer tick, each with the colours that
// tick leaves, for `ticks` ticks (0: one full turn of the palette). False as
// writeAnimatedGif, and when nothing rotates.
bool writePaletteAnimationGif(ReplacementFile& file, const PackedDib& dib,
                              const std::vector<PALETTEENTRY>& table,
                              const PaletteAnimation& animation, int ticks);
