// Device contexts: where drawing goes (a bitmap, a window surface or a
// recording) and the state that decides how.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/gdi/canvas.h"
#include "platform/gdi/objects.h"

namespace gdi {

struct DcState {
    int mapMode = MM_TEXT;
    POINT windowOrg{0, 0};
    POINT windowExt{1, 1};
    POINT viewportOrg{0, 0};
    POINT viewportExt{1, 1};
    HGDIOBJ pen = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ font = nullptr;
    HGDIOBJ bitmap = nullptr;
    HPALETTE palette = nullptr;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    UINT textAlign = TA_LEFT | TA_TOP;
    POINT position{0, 0};
    std::optional<RECT> clip;  // device pixels, within the target
};

enum class DcKind { Memory, Surface, Recording };

struct Recording;  // metafile_record.h

struct Dc : Object {
    explicit Dc(DcKind k);
    ~Dc() override;
    DcKind dcKind;
    DcState state;
    std::vector<DcState> saved;
    std::shared_ptr<Canvas> surfaceCanvas;  // Surface contexts
    std::shared_ptr<Canvas> ownCanvas;      // Memory contexts: the 1 x 1 default bitmap
    std::unique_ptr<Recording> recording;   // Recording contexts
    bool paletteRealized = false;
};

Dc* findDc(const void* handle);
// The pixels a drawing context draws on; null for a recording.
Canvas* targetCanvas(Dc& dc);
// The device rectangle drawing is limited to: the target and the clip.
RECT drawingBounds(Dc& dc);

// The objects in use, stock ones when the selected handle is gone.
const Pen& currentPen(Dc& dc);
const Brush& currentBrush(Dc& dc);
Font& currentFont(Dc& dc);
HGDIOBJ stockObject(int index);

// Logical to device, with GDI's integer rounding.
POINT toDevice(const Dc& dc, POINT p);
// Device pixels per logical unit, signed.
double scaleX(const Dc& dc);
double scaleY(const Dc& dc);
// A logical rectangle in device pixels, ordered.
RECT toDeviceRect(const Dc& dc, int left, int top, int right, int bottom);

// The emulated display.
int displayBitsPerPixel();
int displayWidth();
int displayHeight();

}  // namespace gdi
