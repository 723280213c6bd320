// The pair of eye-shaped marks stamped near the top of a finished
// stereogram, one stereo base apart, that a viewer brings together.
#pragma once

#include "engine/dib.h"

// Stamps both marks into a 4- or 8-bit DIB, on rows 9 to 17 counted from
// the top. When either copy would not lie wholly inside the picture neither
// is stamped: a single mark is no help, and a partial one would be written
// outside the picture.
void stampAlignmentMarks(PackedDib& dib, int stereoBase);
