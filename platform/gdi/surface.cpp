#include "platform/gdi/surface.h"

#include <new>

#include "platform/gdi/dc.h"

namespace gdi {

class WindowSurface {
  public:
    WindowSurface(int w, int h) : canvas(std::make_shared<Canvas>(w, h, 0xFFFFFF)) {}
    std::shared_ptr<Canvas> canvas;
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
    Canvas& c = *surface.canvas;
    if (c.takePaletteChanges()) c.changed = true;
}

void writeShownRow(const WindowSurface& surface, int y, int x0, int x1, std::uint32_t* out) {
    surface.canvas->writeShownRow(y, x0, x1, out);
}

bool takeSurfaceChanged(WindowSurface& surface) {
    Canvas& c = *surface.canvas;
    bool changed = c.takePaletteChanges() || c.changed;
    c.changed = false;
    return changed;
}

}  // namespace gdi
