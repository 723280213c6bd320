// Rendering the depth picture and making a stereogram from it: the picture
// window's commands PicCreateFilter and PicCreateTexture.
#include "picture/create_commands.h"

#include <cstring>
#include <ctime>
#include <new>

#include "animation/palette_animation.h"
#include "engine/depth_rendering.h"
#include "engine/stereogram.h"
#include "picture/depth_picture.h"
#include "picture/picture_commands.h"
#include "picture/progress_title.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "program/app_state.h"
#include "program/failure_messages.h"
#include "resources/command_ids.h"
#include "settings/dialogs/dmake_dialog.h"
#include "settings/dialogs/dmat_dialog.h"
#include "settings/palettes.h"

namespace {

constexpr char kMemoryMessage[] = "３Ｄ用のメモリが確保できません。";
constexpr char kMessageCaption[] = "VEXOLW for Windows";
constexpr int kSmallestFilterSide = 20;

HCURSOR showWaitCursor() {
    HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    ShowCursor(TRUE);
    return previous;
}

void hideWaitCursor(HCURSOR previous) {
    ShowCursor(FALSE);
    SetCursor(previous);
}

void reportNoMemory(HWND window) {
    MessageBox(window, kMemoryMessage, kMessageCaption, MB_ICONEXCLAMATION);
}

// While the stereogram view shows, the bitmap of the last rendering is used
// again, at the client size it was rendered at. Rendering commits the most
// recent shape. False (after the message) when there is no bitmap to use.
bool renderDepthPicture(HWND window) {
    if (app.depthDib && app.viewMode != ViewDepthPicture) return true;
    HCURSOR previous = showWaitCursor();
    app.depthDib.reset();
    app.depthDib = renderDepthBitmap(app.pictureClientWidth, app.pictureClientHeight, [](HDC dc) {
        replayCommittingLastShape(dc);
        return true;
    });
    hideWaitCursor(previous);
    if (!app.depthDib) reportNoMemory(window);
    return app.depthDib != nullptr;
}

// The stereogram's size: the screen's for a negative width, else the
// requested sides, each replaced by the picture window's where
// `meansClientSize` says the request stands for it.
void chooseSize(HWND window, bool (*meansClientSize)(std::int16_t), std::int16_t& w,
                std::int16_t& h) {
    const GenerationParameters& g = app.generation;
    if (g.outputWidth < 0) {
        HDC dc = GetDC(window);
        w = static_cast<std::int16_t>(GetDeviceCaps(dc, HORZRES));
        h = static_cast<std::int16_t>(GetDeviceCaps(dc, VERTRES));
        ReleaseDC(window, dc);
        return;
    }
    w = meansClientSize(g.outputWidth) ? app.pictureClientWidth : g.outputWidth;
    h = meansClientSize(g.outputHeight) ? app.pictureClientHeight : g.outputHeight;
}

bool belowFilterMinimum(std::int16_t side) {
    return side < kSmallestFilterSide;
}
bool isZero(std::int16_t side) {
    return side == 0;
}

// Replaces the stereogram with a new one and shows the stereogram view, also
// after a failure (which then shows nothing). The clock it is drawn with is
// kept for the preview.
void makeStereogram(HWND window, StereogramKind kind) {
    const PackedDib& depth = *app.depthDib;
    HCURSOR previous = showWaitCursor();
    app.stereogramDib.reset();
    StereogramRequest request;
    request.kind = kind;
    chooseSize(window, kind == StereogramKind::Filter ? belowFilterMinimum : isZero, request.width,
               request.height);
    app.lastStereogramKind = kind;
    app.lastStereogramClock = StereogramClock{std::time(nullptr), programRandomState()};
    request.now = app.lastStereogramClock->now;
    request.random = &programRandomState();
    request.colorCount = &app.colorCount;
    request.progress = progressInTitle(window);
    request.reportTo = window;
    app.stereogramDib = generateStereogram(request, depth);
    if (!app.stereogramDib) reportNoMemory(window);
    SendMessage(GetParent(window), WM_COMMAND, ViewStereogram, 0);
    hideWaitCursor(previous);
    InvalidateRect(window, nullptr, TRUE);
}

void openFullScreenIfAsked(HWND window) {
    if (app.generation.outputWidth < 0)
        SendMessage(GetParent(window), WM_COMMAND, CmdFullScreen, 0);
}

// Entries past the palette's own colours repeat its rotated sequence, so a
// pixel of any index the table holds shows the colour the sequence gives
// that index: a stereogram recoloured with fewer colours than its table
// holds shows no colour of the old palette and no pixel without one.
void repeatSequenceOverTable(PackedDib& dib, int total) {
    const std::size_t entries = dibColorEntries(dib);
    if (total <= 0 || dibHeaderSize(dib) + 4 * entries > dib.size()) return;
    std::uint8_t* table = dibColorTable(dib);
    for (std::size_t i = static_cast<std::size_t>(total); i < entries; ++i)
        std::memcpy(table + 4 * i, table + 4 * (i % static_cast<std::size_t>(total)), 4);
}

using PaletteSynthesis = bool (*)(PackedDib&, int, const std::string&, std::int16_t, std::int16_t&,
                                  PaletteRefusal*);

// The chosen palette record's colours into dib, its count into colorCount,
// by synthesizePalette for a picture already made or
// synthesizeNewPicturePalette for one about to be. A refusal is reported
// over window (when there is one), except a bitmap without room, which the
// program never makes.
bool synthesizeChosenPalette(HWND window, PackedDib& dib, PaletteSynthesis synthesize,
                             std::int16_t& colorCount) {
    const GenerationParameters& g = app.generation;
    PaletteRefusal why{};
    if (synthesize(dib, g.paletteIndex, app.settingsPath, g.baseColor, colorCount, &why))
        return true;
    if (!window) return false;
    if (why == PaletteRefusal::SettingsFileUnreadable) reportCannotOpen(window, app.settingsPath);
    if (why == PaletteRefusal::UnusableRecord) reportUnusablePalette(window, app.settingsPath);
    return false;
}

// 色変更: a new colour table for the stereogram already made; its pixels
// keep their indexes (a 4-bit one becomes 8-bit above 16 colours) and its
// table never shrinks, so trying a smaller palette and going back to the
// first one gives the first look again. The rows widen in place; when
// memory for reading the palette record is refused the stereogram keeps its
// colours and its count.
void changeStereogramColors(HWND window) {
    if (!app.stereogramDib) return;
    const std::int16_t colorCountBefore = app.colorCount;
    try {
        if (synthesizeChosenPalette(window, *app.stereogramDib, synthesizePalette, app.colorCount))
            repeatSequenceOverTable(*app.stereogramDib, app.colorCount);
    } catch (const std::bad_alloc&) {
        app.colorCount = colorCountBefore;
        reportNoMemory(window);
    }
    InvalidateRect(window, nullptr, TRUE);
}

DibPtr generateFilterStereogram(const StereogramRequest& request, const PackedDib& depth,
                                std::int16_t ws, std::int16_t hs) {
    FilterSetup setup;
    setup.params = app.generation;
    setup.fillPalette = [&request](PackedDib& dib) {
        synthesizeChosenPalette(request.reportTo, dib, synthesizeNewPicturePalette,
                                *request.colorCount);
    };
    setup.colorCount = request.colorCount;
    setup.now = request.now;
    setup.random = request.random;
    setup.progress = request.progress;
    return makeFilterStereogram(setup, depth, ws, hs, request.width, request.height);
}

}  // namespace

DibPtr generateStereogram(const StereogramRequest& request, const PackedDib& depth) {
    const std::int16_t ws = dibWidth(depth), hs = dibHeight(depth);
    if (request.kind == StereogramKind::Filter)
        return generateFilterStereogram(request, depth, ws, hs);
    if (!app.textureDib) return nullptr;
    TextureSetup setup{app.generation, app.textureDib.get(), request.progress};
    return makeTextureStereogram(setup, depth, ws, hs, request.width, request.height);
}

void createFilterStereogram(HWND window) {
    if (!renderDepthPicture(window)) return;
    runDmakeDialog(window);
    if (app.generation.dialogOutcome == 2) {
        changeStereogramColors(window);
        return;
    }
    if (app.generation.dialogOutcome != 1) return;
    makeStereogram(window, StereogramKind::Filter);
    if (app.generation.animationSpeed != 0) {
        if (!startAnimationAfterCreation(window, app.generation.animationSpeed)) return;
        InvalidateRect(window, nullptr, TRUE);
    }
    openFullScreenIfAsked(window);
}

void createTextureStereogram(HWND window) {
    if (!renderDepthPicture(window)) return;
    runDmatDialog(window);
    if (app.generation.dialogOutcome != 1 || !app.textureDib) return;
    makeStereogram(window, StereogramKind::Texture);
    openFullScreenIfAsked(window);
}
