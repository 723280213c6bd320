#include "platform/gdi/surface.h"

#include <new>
#include <optional>

#include "platform/gdi/dc.h"

namespace gdi {

class WindowSurface {
  public:
    WindowSurface(int w, int h) : canvas(std::make_shared<Canvas>(w, h, 0xFFFFFF)) {}
    std::shared_ptr<Canvas> canvas;
    // The part drawn through palettes, found at the first step of an
    // animation after a drawing. It holds until the next drawing, which
    // every way of changing pixels or their palettes reports as
    // canvas->changed.
    std::optional<RECT> paletteDrawn;
    // A paint took palette changes that takeSurfaceChanged has not reported.
    bool recolouredUnreported = false;
};

std::shared_ptr<WindowSurface> createWindowSurface(int width, int height) {
    return std::make_shared<WindowSurface>(width, height);
}

void resizeWindowSurface(WindowSurface& surface, int width, int height) {
    try {
        surface.canvas->resize(width, height, 0xFFFFFF);
    } catch (const std::bad_alloc&) {
        // Not an error: a window larger than memory allows (one sized to a
        // bitmap of 32767 x 32767) keeps the pixels it had, and drawing
        // clips to them. Only a part the size of the screen is ever shown.
    }
}

int surfaceWidth(const WindowSurface& surface) {
    return surface.canvas->width;
}
int surfaceHeight(const WindowSurface& surface) {
    return surface.canvas->height;
}

HDC createSurfaceDC(std::shared_ptr<WindowSurface> surface, const RECT* clip) {
    if (!surface) return nullptr;
    auto dc = std::make_unique<Dc>(DcKind::Surface);
    dc->surfaceCanvas = surface->canvas;
    if (clip) dc->state.clip = *clip;
    return static_cast<HDC>(addObject(std::move(dc)));
}

void releaseSurfaceDC(HDC hdc) {
    Dc* dc = findDc(hdc);
    if (dc && dc->dcKind == DcKind::Surface) removeObject(hdc);
}

const std::uint32_t* surfacePixels(WindowSurface& surface) {
    surface.canvas->applyPaletteChanges();
    return surface.canvas->pixels.data();
}

void takeShownColours(WindowSurface& surface) {
    if (surface.canvas->takePaletteChanges()) surface.recolouredUnreported = true;
}

void writeShownRows(const WindowSurface& surface, int y0, int y1, int x0, int x1,
                    std::uint32_t* out, std::ptrdiff_t stride) {
    surface.canvas->writeShownRows(y0, y1, x0, x1, out, stride);
}

bool takeSurfaceChanged(WindowSurface& surface, RECT* part) {
    Canvas& c = *surface.canvas;
    const bool recoloured = c.takePaletteChanges() || surface.recolouredUnreported;
    surface.recolouredUnreported = false;
    RECT shown{0, 0, 0, 0};
    const bool drawn = c.changed;
    if (drawn) {
        c.changed = false;
        surface.paletteDrawn.reset();
        shown = {0, 0, c.width, c.height};
    } else if (recoloured) {
        if (!surface.paletteDrawn) surface.paletteDrawn = c.paletteDrawnBounds();
        shown = *surface.paletteDrawn;
    }
    if (part) *part = shown;
    return drawn || (shown.left < shown.right && shown.top < shown.bottom);
}

}  // namespace gdi
