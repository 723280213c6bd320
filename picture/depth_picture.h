// The depth picture: 16 depth levels drawn in 16 colours, a 640 x 480 logical
// space stretched over whatever shows it, and two recordings of drawing
// operations in app (basePicture for everything committed, lastShapePicture
// for the most recent shape only, so that it can be undone, moved or resized).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/types.h"
#include "program/app_state.h"

// The depth colours for a display of the given colour depth (planes times
// bits per pixel): level 0 white up to level 15 black, the standard 16-colour
// order of 4-bit bitmaps read backwards. At exactly 4 bits entries 7 and 8
// trade places, so that the display's own grey and light grey are used.
std::array<COLORREF, 16> depthColorsForDisplay(int colorBits);

// Level k's colour: entry k of app.depthColors. Levels outside 0..15 are
// taken as the nearest level.
COLORREF levelColor(int level);

// A client pixel of the picture window to a logical point:
// (x * 640) / pictureClientWidth and (y * 480) / pictureClientHeight, formed
// in 32 bits, truncated toward zero and kept as 16-bit values. The mouse may
// be captured outside the window, so negative and large positions occur.
// Before the window has had a size the point is (0, 0).
LogicalPoint toLogical(std::int16_t x, std::int16_t y);
// The inverse, for repainting part of the window: logical point to client
// pixel with the same arithmetic.
POINT toClient(LogicalPoint point);

// Sets `dc` to draw in the logical space stretched over width x height
// device pixels.
void setPictureMapping(HDC dc, int width, int height);

// Plays the picture (committed part, then the most recent shape) onto target
// through the target's current mapping. Recordings cannot be played while
// they record, so both are closed, played and re-recorded; the split between
// them survives.
void replayPicture(HDC target);

// Plays only the committed part, leaving lastShapePicture alone (a drag may
// be recording into it).
void replayCommittedPicture(HDC target);

// As replayPicture, but afterwards basePicture holds the most recent shape
// too and lastShapePicture starts empty: what is rendered for a stereogram
// can no longer be undone.
void replayCommittingLastShape(HDC target);

// Moves the most recent shape into basePicture and starts an empty
// lastShapePicture.
void commitLastShape();
// Drops the most recent shape (undo); basePicture is untouched.
void discardLastShape();

// The committed recording's records, counted in bytes after the metafile
// header: the place where a change that begins now begins in it.
std::size_t committedLength();
// Cuts the committed recording at `place` (a length committedLength gave):
// the records from there on leave it and are returned as a metafile of their
// own. Null, and nothing cut, when no record begins there.
HMETAFILE cutCommittedPicture(std::size_t place);
// The most recent shape's records as a metafile of their own (the recording
// goes on unchanged); null when it holds none.
HMETAFILE copyOfLastShape();

// An empty picture: both recordings start anew and the most recent shape's
// vertices and bounds are cleared (lastKind stays).
void resetPicture();
// Closes and deletes both recordings, for the end of the program.
void closePicture();
