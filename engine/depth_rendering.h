// Rendering a depth picture into the 4-bit depth bitmap the generators read:
// a white bitmap, the picture drawn on it through the 640 x 480 logical
// mapping, read back with every colour mapped to the nearest of the 16
// standard colours (so a pixel drawn in depth colour k reads as 15 - k).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/dib.h"
#include "platform/types.h"

constexpr int kDepthLogicalWidth = 640;
constexpr int kDepthLogicalHeight = 480;

// draw paints the picture onto a context already mapped 640 x 480 onto the
// bitmap; its result says whether the picture was drawn whole. Null when
// memory is refused or draw failed.
DibPtr renderDepthBitmap(std::int16_t width, std::int16_t height,
                         const std::function<bool(HDC)>& draw);

// Draws a 4- or 8-bit packed DIB stretched over the whole logical space, as
// an opened BMP depth picture is drawn.
bool drawDibOverLogicalSpace(HDC dc, const PackedDib& dib);

// What renderDepthBitmap gives for a 4- or 8-bit packed DIB drawn over the
// logical space at the DIB's own size, made without drawing: each pixel
// reads as the standard colour nearest its colour-table entry (black for an
// index past the table), found once per entry. Null when memory is refused
// or the block does not hold the rows its header announces.
DibPtr depthBitmapAtOwnSize(const PackedDib& dib);
