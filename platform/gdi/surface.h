// Window surfaces: what the window half of the platform shows for each window.
// The drawing half owns the pixels; the window half asks for device contexts
// on them and copies the pixels to the screen when they changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/types.h"

namespace gdi {

class WindowSurface;

// A surface of width x height pixels, white.
std::shared_ptr<WindowSurface> createWindowSurface(int width, int height);
// Keeps the pixels that still fit; new ones are white. When memory for the
// new size is refused the surface keeps its old size.
void resizeWindowSurface(WindowSurface& surface, int width, int height);
int surfaceWidth(const WindowSurface& surface);
int surfaceHeight(const WindowSurface& surface);

// A device context drawing on the surface, clipped to clip (in surface
// pixels) when given. Released with releaseSurfaceDC (ReleaseDC/EndPaint).
HDC createSurfaceDC(std::shared_ptr<WindowSurface> surface, const RECT* clip = nullptr);
void releaseSurfaceDC(HDC dc);

// The pixels as shown, 0x00RRGGBB, row by row from the top, stride = width.
// Palette animation is applied: what was drawn through an animated palette
// shows that palette's current colours.
const std::uint32_t* surfacePixels(WindowSurface& surface);
// Takes the current colours of animated palettes for writeShownRow; a change
// found is still reported by the next takeSurfaceChanged.
void takeShownColours(WindowSurface& surface);
// Columns [x0, x1) of rows [y0, y1) (all within the surface) as shown,
// 0xFFRRGGBB, row y to out + (y - y0) * stride: the colours of animated
// palettes as last taken, without recolouring the surface itself. Long rows
// go out in streaming stores, for a window's image; a stride of 0 writes one
// row in plain stores, for a buffer read back at once.
void writeShownRows(const WindowSurface& surface, int y0, int y1, int x0, int x1,
                    std::uint32_t* out, std::ptrdiff_t stride);
// True once after anything was drawn or recoloured since the last call; part
// (when given) is then what must be shown again, in surface pixels: all of
// the surface after a drawing, the part drawn through palettes when only
// palettes changed.
bool takeSurfaceChanged(WindowSurface& surface, RECT* part = nullptr);

// The emulated display: its colour depth (8 by default; tests set 4 or 24)
// and size, reported by GetDeviceCaps.
void setDisplayBitsPerPixel(int bits);
void setDisplaySize(int width, int height);

}  // namespace gdi
