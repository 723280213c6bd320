/*
 * Keeps the state of device contexts and answers what drawing code asks of it: which canvas to
 * draw on, inside which rectangle, with which objects and at which device position. The public
 * setters find the context by handle, change its DcState and, when it has a recording, also append
 * a metafile record. Logical coordinates pass through effectiveExtents and toDevice, while the
 * clip is kept in device pixels. SaveDC and RestoreDC copy the whole DcState to and from a stack.
 * The emulated display is one setting shared by all contexts.
 */
#include "platform/gdi/dc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gdi/metafile_record.h"
#include "platform/gdi/surface.h"

namespace gdi {
namespace {

struct Display {
    int bitsPerPixel = 8;
    int width = 1024;
    int height = 768;
};
Display& display() {
    static Display d;
    return d;
}

// Halves away from zero, as the old integer mapping did.
LONG roundDiv(std::int64_t num, std::int64_t den) {
    if (den < 0) num = -num, den = -den;
    // Adds half of den before the truncating division: -5 / 2 becomes (10 + 2) / 4 = 3, then -3.
    std::int64_t q = (2 * std::llabs(num) + den) / (2 * den);
    return static_cast<LONG>(num < 0 ? -q : q);
}

// Window and viewport extents as the transform uses them: 1:1 in MM_TEXT,
// and the viewport shrunk to equal scales in MM_ISOTROPIC.
void effectiveExtents(const DcState& s, POINT& window, POINT& viewport) {
    if (s.mapMode != MM_ANISOTROPIC && s.mapMode != MM_ISOTROPIC) {
        window = viewport = {1, 1};
        return;
    }
    window = s.windowExt;
    viewport = s.viewportExt;
    if (s.mapMode == MM_ISOTROPIC) {
        // The smaller scale is used on both axes and the viewport signs stay: window 100 x 100
        // with viewport 200 x -50 gives scale 0.5 and viewport 50 x -50.
        double scale = std::min(std::abs(double(viewport.x) / window.x),
                                std::abs(double(viewport.y) / window.y));
        viewport.x = (viewport.x < 0 ? -1 : 1) * std::lround(scale * std::abs(window.x));
        viewport.y = (viewport.y < 0 ? -1 : 1) * std::lround(scale * std::abs(window.y));
    }
}

// Each coordinate keeps its low 16 bits, x in the low word: (-1, 2) packs to 0x0002FFFF.
DWORD packPoint(POINT p) {
    return (DWORD(WORD(p.x))) | (DWORD(WORD(p.y)) << 16);
}

// Sets one of the four origins or extents and records it; returns the old
// value packed.
DWORD setPoint(HDC hdc, POINT DcState::*field, std::uint16_t function, int x, int y,
               bool isExtent) {
    Dc* dc = findDc(hdc);
    // A zero extent is refused because toDevice divides by the window extents. The result 0 also
    // stands for an old value of (0, 0), so it does not prove a failure.
    if (!dc || (isExtent && (x == 0 || y == 0))) return 0;
    DWORD old = packPoint(dc->state.*field);
    dc->state.*field = {x, y};
    // Metafile records hold their arguments last first, hence y before x.
    if (dc->recording) recordWords(*dc, function, {y, x});
    return old;
}

// Swaps in one field of the state and records it as one word. The value is stored unchecked, so
// range checks belong in the callers.
template <class T>
T setAttribute(HDC hdc, T DcState::*field, T value, std::uint16_t function) {
    Dc* dc = findDc(hdc);
    if (!dc) return 0;
    T old = dc->state.*field;
    dc->state.*field = value;
    if (dc->recording) recordWords(*dc, function, {static_cast<int>(value)});
    return old;
}

// Fails with CLR_INVALID, since 0 is a real colour, black. The state keeps the low 24 bits; the
// record is given value whole.
COLORREF setColor(HDC hdc, COLORREF DcState::*field, COLORREF value, std::uint16_t function) {
    Dc* dc = findDc(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF old = dc->state.*field;
    dc->state.*field = value & 0xFFFFFF;
    if (dc->recording) RecordBuilder(function).dword(value).appendTo(*dc);
    return old;
}

}  // namespace

// The bitmap handle stays null, so a memory context draws on ownCanvas until a bitmap is selected.
Dc::Dc(DcKind k) : Object(Kind::Dc), dcKind(k) {
    state.pen = stockObject(BLACK_PEN);
    state.brush = stockObject(WHITE_BRUSH);
    state.font = stockObject(SYSTEM_FONT);
    state.palette = reinterpret_cast<HPALETTE>(stockObject(DEFAULT_PALETTE));
}

Dc::~Dc() = default;

Dc* findDc(const void* handle) {
    return findAs<Dc>(handle, Kind::Dc);
}

// Looks the bitmap up by handle on each call, so a memory context whose selected bitmap is gone
// falls back to its own 1 x 1 canvas.
Canvas* targetCanvas(Dc& dc) {
    switch (dc.dcKind) {
        case DcKind::Surface: return dc.surfaceCanvas.get();
        case DcKind::Memory:
            if (Bitmap* bitmap = findBitmap(dc.state.bitmap)) return bitmap->canvas.get();
            return dc.ownCanvas.get();
        case DcKind::Recording: return nullptr;
    }
    return nullptr;
}

RECT drawingBounds(Dc& dc) {
    Canvas* canvas = targetCanvas(dc);
    RECT r{0, 0, canvas ? canvas->width : 0, canvas ? canvas->height : 0};
    if (dc.state.clip) {
        r.left = std::max(r.left, dc.state.clip->left);
        r.top = std::max(r.top, dc.state.clip->top);
        r.right = std::min(r.right, dc.state.clip->right);
        r.bottom = std::min(r.bottom, dc.state.clip->bottom);
    }
    // A clip outside the canvas would give right < left; this makes it an empty rectangle instead.
    // Canvas width 100 and clip 120 to 150 give left 120 and right 120.
    r.right = std::max(r.left, r.right);
    r.bottom = std::max(r.top, r.bottom);
    return r;
}

const Pen& currentPen(Dc& dc) {
    if (Pen* pen = findPen(dc.state.pen)) return *pen;
    return *findPen(stockObject(BLACK_PEN));
}

const Brush& currentBrush(Dc& dc) {
    if (Brush* brush = findBrush(dc.state.brush)) return *brush;
    return *findBrush(stockObject(WHITE_BRUSH));
}

Font& currentFont(Dc& dc) {
    if (Font* font = findFont(dc.state.font)) return *font;
    return *findFont(stockObject(SYSTEM_FONT));
}

// Shifts by the window origin, scales, then adds the viewport origin: with windowOrg 10, viewport
// extent 200 over window extent 100 and viewportOrg 5, x = 60 becomes 5 + 50 * 200 / 100 = 105.
// The product is formed in 64 bits so that large coordinates do not overflow it.
POINT toDevice(const Dc& dc, POINT p) {
    POINT window, viewport;
    effectiveExtents(dc.state, window, viewport);
    const DcState& s = dc.state;
    return {s.viewportOrg.x + roundDiv(std::int64_t{p.x - s.windowOrg.x} * viewport.x, window.x),
            s.viewportOrg.y + roundDiv(std::int64_t{p.y - s.windowOrg.y} * viewport.y, window.y)};
}

double scaleX(const Dc& dc) {
    POINT window, viewport;
    effectiveExtents(dc.state, window, viewport);
    return double(viewport.x) / window.x;
}

double scaleY(const Dc& dc) {
    POINT window, viewport;
    effectiveExtents(dc.state, window, viewport);
    return double(viewport.y) / window.y;
}

RECT toDeviceRect(const Dc& dc, int left, int top, int right, int bottom) {
    POINT a = toDevice(dc, {left, top});
    POINT b = toDevice(dc, {right, bottom});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

int displayBitsPerPixel() {
    return display().bitsPerPixel;
}
int displayWidth() {
    return display().width;
}
int displayHeight() {
    return display().height;
}
void setDisplayBitsPerPixel(int bits) {
    display().bitsPerPixel = bits;
}
void setDisplaySize(int width, int height) {
    // Reads the present depth back into the new value, or the assignment would reset it to its
    // default.
    display() = {display().bitsPerPixel, width, height};
}

}  // namespace gdi

using namespace gdi;

HDC CreateCompatibleDC(HDC hdc) {
    if (hdc && !findDc(hdc)) return nullptr;
    auto dc = std::make_unique<Dc>(DcKind::Memory);
    dc->ownCanvas = std::make_shared<Canvas>(1, 1, 0);
    return static_cast<HDC>(addObject(std::move(dc)));
}

BOOL DeleteDC(HDC hdc) {
    Dc* dc = findDc(hdc);
    if (!dc || dc->dcKind != DcKind::Memory) return FALSE;
    removeObject(hdc);
    return TRUE;
}

int SaveDC(HDC hdc) {
    Dc* dc = findDc(hdc);
    if (!dc) return 0;
    dc->saved.push_back(dc->state);
    if (dc->recording) recordWords(*dc, 0x001E, {});
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int level) {
    Dc* dc = findDc(hdc);
    if (!dc) return FALSE;
    int depth = static_cast<int>(dc->saved.size());
    // Negative levels count back from the newest: with three saved states, -1 becomes 3 - 1 + 1 =
    // 3, the last one, and -3 the first.
    int target = level < 0 ? depth + level + 1 : level;
    if (level == 0 || target < 1 || target > depth) return FALSE;
    if (dc->recording) {
        // The recording keeps its own object selection: the played state
        // restores it.
        recordWords(*dc, 0x0127, {level});
    }
    // Copies the entry before the resize drops it together with the states saved after it.
    dc->state = dc->saved[target - 1];
    dc->saved.resize(target - 1);
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
    if (!findDc(hdc)) return 0;
    int bits = displayBitsPerPixel();
    switch (index) {
        case HORZRES: return displayWidth();
        case VERTRES: return displayHeight();
        case BITSPIXEL: return bits;
        case PLANES: return 1;
        // A palette display reports its 20 static system colours, 4 bits give 1 << 4 = 16, and
        // depths above 8 report -1.
        case NUMCOLORS: return bits == 8 ? 20 : bits < 8 ? 1 << bits : -1;
        case RASTERCAPS: return bits == 8 ? RC_PALETTE : 0;
        case LOGPIXELSX:
        case LOGPIXELSY: return 96;
        case SIZEPALETTE: return bits == 8 ? 256 : 0;
        default: return 0;
    }
}

int SetMapMode(HDC hdc, int mode) {
    Dc* dc = findDc(hdc);
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    // The extents are left alone, so going to MM_TEXT and back to MM_ANISOTROPIC finds them as
    // they were.
    return setAttribute(hdc, &DcState::mapMode, mode, 0x0103);
}

int GetMapMode(HDC hdc) {
    Dc* dc = findDc(hdc);
    return dc ? dc->state.mapMode : 0;
}

DWORD SetWindowOrg(HDC dc, int x, int y) {
    return setPoint(dc, &DcState::windowOrg, 0x020B, x, y, false);
}
DWORD SetWindowExt(HDC dc, int x, int y) {
    return setPoint(dc, &DcState::windowExt, 0x020C, x, y, true);
}
DWORD SetViewportOrg(HDC dc, int x, int y) {
    return setPoint(dc, &DcState::viewportOrg, 0x020D, x, y, false);
}
DWORD SetViewportExt(HDC dc, int x, int y) {
    return setPoint(dc, &DcState::viewportExt, 0x020E, x, y, true);
}

DWORD OffsetWindowOrg(HDC hdc, int dx, int dy) {
    Dc* dc = findDc(hdc);
    if (!dc) return 0;
    POINT o = dc->state.windowOrg;
    // Goes through SetWindowOrg, so a recording receives the resulting absolute origin and not the
    // offset.
    return SetWindowOrg(hdc, o.x + dx, o.y + dy);
}

DWORD OffsetViewportOrg(HDC hdc, int dx, int dy) {
    Dc* dc = findDc(hdc);
    if (!dc) return 0;
    POINT o = dc->state.viewportOrg;
    return SetViewportOrg(hdc, o.x + dx, o.y + dy);
}

DWORD ScaleWindowExt(HDC hdc, int xNum, int xDenom, int yNum, int yDenom) {
    Dc* dc = findDc(hdc);
    if (!dc || xDenom == 0 || yDenom == 0) return 0;
    POINT e = dc->state.windowExt;
    // Multiplies first, as the division truncates: 3 * 1 / 2 is 1. An extent that shrinks to 0 is
    // refused by setPoint and the old extents stay.
    return SetWindowExt(hdc, e.x * xNum / xDenom, e.y * yNum / yDenom);
}

DWORD ScaleViewportExt(HDC hdc, int xNum, int xDenom, int yNum, int yDenom) {
    Dc* dc = findDc(hdc);
    if (!dc || xDenom == 0 || yDenom == 0) return 0;
    POINT e = dc->state.viewportExt;
    return SetViewportExt(hdc, e.x * xNum / xDenom, e.y * yNum / yDenom);
}

BOOL LPtoDP(HDC hdc, POINT* points, int count) {
    Dc* dc = findDc(hdc);
    if (!dc || !points || count < 0) return FALSE;
    for (int i = 0; i < count; ++i) points[i] = toDevice(*dc, points[i]);
    return TRUE;
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    Dc* dc = findDc(hdc);
    if (!dc) return ERROR_REGION;
    // A recording has no canvas, so drawingBounds would be 0 x 0; the rectangle is just recorded,
    // in logical units.
    if (dc->recording) {
        recordWords(*dc, 0x0416, {bottom, right, top, left});
        return SIMPLEREGION;
    }
    RECT r = toDeviceRect(*dc, left, top, right, bottom);
    RECT current = drawingBounds(*dc);
    RECT clip{std::max(r.left, current.left), std::max(r.top, current.top),
              std::min(r.right, current.right), std::min(r.bottom, current.bottom)};
    // Kept in device pixels, so later mapping changes do not move it. It is stored even when
    // empty, which leaves drawingBounds empty too.
    dc->state.clip = clip;
    return clip.left < clip.right && clip.top < clip.bottom ? SIMPLEREGION : NULLREGION;
}

int SetROP2(HDC dc, int mode) {
    if (mode < R2_BLACK || mode > R2_WHITE) return 0;
    return setAttribute(dc, &DcState::rop2, mode, 0x0104);
}
int GetROP2(HDC hdc) {
    Dc* dc = findDc(hdc);
    return dc ? dc->state.rop2 : 0;
}
COLORREF SetTextColor(HDC dc, COLORREF color) {
    return setColor(dc, &DcState::textColor, color, 0x0209);
}
COLORREF SetBkColor(HDC dc, COLORREF color) {
    return setColor(dc, &DcState::bkColor, color, 0x0201);
}
int SetBkMode(HDC dc, int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return setAttribute(dc, &DcState::bkMode, mode, 0x0102);
}
int SetPolyFillMode(HDC dc, int mode) {
    if (mode != ALTERNATE && mode != WINDING) return 0;
    return setAttribute(dc, &DcState::polyFillMode, mode, 0x0106);
}
int SetStretchBltMode(HDC dc, int mode) {
    if (mode < BLACKONWHITE || mode > COLORONCOLOR + 1) return 0;
    return setAttribute(dc, &DcState::stretchMode, mode, 0x0107);
}
UINT SetTextAlign(HDC dc, UINT align) {
    // TA_LEFT | TA_TOP is 0, so a result of 0 may be the old alignment and not a failure.
    return setAttribute(dc, &DcState::textAlign, align, 0x012E);
}
