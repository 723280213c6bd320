// Rendering the depth picture and making a stereogram from it: the picture
// window's commands PicCreateFilter and PicCreateTexture.
#include <cstring>
#include <ctime>
#include <functional>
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

using Generator = std::function<DibPtr(const PackedDib& depth, std::int16_t ws, std::int16_t hs,
                                       std::int16_t w, std::int16_t h)>;

// Replaces the stereogram with a new one and shows the stereogram view, also
// after a failure (which then shows nothing).
void makeStereogram(HWND window, bool (*meansClientSize)(std::int16_t), const Generator& generate) {
    const PackedDib& depth = *app.depthDib;
    HCURSOR previous = showWaitCursor();
    app.stereogramDib.reset();
    std::int16_t w = 0, h = 0;
    chooseSize(window, meansClientSize, w, h);
    app.stereogramDib = generate(depth, dibWidth(depth), dibHeight(depth), w, h);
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

// The chosen palette record's colours into dib, by synthesizePalette for a
// picture already made or synthesizeNewPicturePalette for one about to be.
// A refusal is reported over window, except a bitmap without room, which
// the program never makes.
bool synthesizeChosenPalette(HWND window, PackedDib& dib, PaletteSynthesis synthesize) {
    const GenerationParameters& g = app.generation;
    PaletteRefusal why{};
    if (synthesize(dib, g.paletteIndex, app.settingsPath, g.baseColor, app.colorCount, &why))
        return true;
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
        if (synthesizeChosenPalette(window, *app.stereogramDib, synthesizePalette))
            repeatSequenceOverTable(*app.stereogramDib, app.colorCount);
    } catch (const std::bad_alloc&) {
        app.colorCount = colorCountBefore;
        reportNoMemory(window);
    }
    InvalidateRect(window, nullptr, TRUE);
}

DibPtr generateFilterStereogram(HWND window, const PackedDib& depth, std::int16_t ws,
                                std::int16_t hs, std::int16_t w, std::int16_t h) {
    FilterSetup setup;
    setup.params = app.generation;
    setup.fillPalette = [window](PackedDib& dib) {
        synthesizeChosenPalette(window, dib, synthesizeNewPicturePalette);
    };
    setup.colorCount = &app.colorCount;
    setup.now = std::time(nullptr);
    setup.progress = progressInTitle(window);
    return makeFilterStereogram(setup, depth, ws, hs, w, h);
}

}  // namespace

void createFilterStereogram(HWND window) {
    if (!renderDepthPicture(window)) return;
    runDmakeDialog(window);
    if (app.generation.dialogOutcome == 2) {
        changeStereogramColors(window);
        return;
    }
    if (app.generation.dialogOutcome != 1) return;
    makeStereogram(
        window, belowFilterMinimum,
        [window](const PackedDib& depth, std::int16_t ws, std::int16_t hs, std::int16_t w,
                 std::int16_t h) { return generateFilterStereogram(window, depth, ws, hs, w, h); });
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
    makeStereogram(
        window, isZero,
        [window](const PackedDib& depth, std::int16_t ws, std::int16_t hs, std::int16_t w,
                 std::int16_t h) {
            TextureSetup setup{app.generation, app.textureDib.get(), progressInTitle(window)};
            return makeTextureStereogram(setup, depth, ws, hs, w, h);
        });
    openFullScreenIfAsked(window);
}
