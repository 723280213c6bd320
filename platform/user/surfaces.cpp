// Every call into the drawing half's window surfaces: each window of ours
// draws on one surface of its client size, shown by its native widget.
#include <cstdio>

#include "platform/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/user/window_system.h"

namespace user {
namespace {

// The surfaces of the windows that have one.
std::map<HWND, std::shared_ptr<gdi::WindowSurface>> surfaces;

bool drawsOwnClient(const Window& w) {
    using K = native::WidgetKind;
    return w.kind == K::TopLevel || w.kind == K::Child || w.kind == K::Popup;
}

// Controls and dialogs get a surface only when the program draws on them.
gdi::WindowSurface* surfaceOf(HWND window, bool make) {
    auto it = surfaces.find(window);
    if (it != surfaces.end()) return it->second.get();
    Window* w = findWindow(window);
    if (!w || !make) return nullptr;
    auto surface = gdi::createWindowSurface(w->clientWidth, w->clientHeight);
    surfaces[window] = surface;
    return surface.get();
}

}  // namespace

void sizeSurface(Window& w) {
    gdi::WindowSurface* s = surfaceOf(w.handle, drawsOwnClient(w));
    if (s && (gdi::surfaceWidth(*s) != w.clientWidth || gdi::surfaceHeight(*s) != w.clientHeight))
        gdi::resizeWindowSurface(*s, w.clientWidth, w.clientHeight);
}

void dropSurface(HWND window) {
    surfaces.erase(window);
}

void showChangedSurfaces() {
    RECT part;
    for (auto& [window, surface] : surfaces)
        if (gdi::takeSurfaceChanged(*surface, &part)) native::repaint(window, &part);
}

native::Pixels surfacePixelsOf(HWND window) {
    auto it = surfaces.find(window);
    if (it == surfaces.end()) return {};
    std::shared_ptr<gdi::WindowSurface> s = it->second;
    gdi::takeShownColours(*s);
    return {gdi::surfaceWidth(*s), gdi::surfaceHeight(*s),
            [s](int y0, int y1, int x0, int x1, std::uint32_t* out, std::ptrdiff_t stride) {
                gdi::writeShownRows(*s, y0, y1, x0, x1, out, stride);
            }};
}

HDC surfaceDC(HWND window, const RECT* clip) {
    if (!surfaceOf(window, true)) return nullptr;
    return gdi::createSurfaceDC(surfaces[window], clip);
}

void releaseSurfaceDC(HDC dc) {
    gdi::releaseSurfaceDC(dc);
}

void eraseBackground(HWND window, HDC dc, const RECT& rect) {
    Window* w = findWindow(window);
    if (!w) return;
    // Controls and dialogs erase to white, as the class background of windows does.
    HGDIOBJ brush = w->windowClass ? w->windowClass->background : GetStockObject(WHITE_BRUSH);
    if (brush) FillRect(dc, &rect, brush);
}

void tellDisplaySize(int width, int height) {
    gdi::setDisplaySize(width, height);
}

DialogUnits dialogUnitsOf(int pointSize, const std::string& face) {
    // The font as the screen shows it (96 pixels per inch at a scale of 1);
    // without a face to measure, 12 points are 8 by 16 pixels.
    int height = std::max(1, pointSize * native::screenDotsPerInch() / 72);
    DialogUnits units{std::max(1, height / 2), height};
    LOGFONT description{};
    description.lfHeight = std::int16_t(-height);
    description.lfWeight = FW_BOLD;
    std::snprintf(description.lfFaceName, LF_FACESIZE, "%s", face.c_str());
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ font = CreateFontIndirect(&description);
    HGDIOBJ old = dc && font ? SelectObject(dc, font) : nullptr;
    TEXTMETRIC metrics{};
    SIZE letters{};
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    if (old && GetTextMetrics(dc, &metrics) && GetTextExtentPoint(dc, alphabet, 52, &letters) &&
        metrics.tmHeight > 0 && letters.cx > 0)
        units = {int((letters.cx / 26 + 1) / 2), metrics.tmHeight};
    if (old) SelectObject(dc, old);
    if (font) DeleteObject(font);
    if (dc) DeleteDC(dc);
    return units;
}

}  // namespace user
