// Rendering speed: a large depth picture into a screen-sized bitmap,
// playback of a megabyte of a foreign program's metafile records, and a step
// of palette animation on a window of the screen's size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/wmf_file.h"

namespace {

// 200 nested solids of 16 levels each (edge 0 to centre 15), ellipses and
// rectangles spread over the 640 x 480 space, drawn as the editor records
// them: a new pen and brush per level, selected, drawn, deleted.
HMETAFILE depthPicture() {
    HDC rec = CreateMetaFile(nullptr);
    unsigned seed = 12345;
    auto next = [&](unsigned n) { return (seed = seed * 1103515245 + 12345) / 65536 % n; };
    for (int solid = 0; solid < 200; ++solid) {
        int w = 60 + next(200), h = 60 + next(160), x = next(640 - w), y = next(480 - h);
        for (int level = 0; level < 16; ++level) {
            COLORREF c = RGB(level * 16, 255 - level * 16, level * 8);
            HGDIOBJ pen = CreatePen(PS_SOLID, 1, c), brush = CreateSolidBrush(c);
            HGDIOBJ oldPen = SelectObject(rec, pen), oldBrush = SelectObject(rec, brush);
            int ix = level * w / 34, iy = level * h / 34;
            (solid % 2 ? Rectangle : Ellipse)(rec, x + ix, y + iy, x + w - ix, y + h - iy);
            SelectObject(rec, oldPen);
            SelectObject(rec, oldBrush);
            DeleteObject(pen);
            DeleteObject(brush);
        }
    }
    return CloseMetaFile(rec);
}

struct Target {
    Target(int w, int h) : dc(CreateCompatibleDC(nullptr)) {
        BITMAPINFOHEADER header{40, w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        bitmap = CreateDIBitmap(dc, &header, 0, nullptr, nullptr, DIB_RGB_COLORS);
        old = SelectObject(dc, bitmap);
    }
    ~Target() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HGDIOBJ bitmap, old;
};

void BM_RenderDepthPicture1600x1200(benchmark::State& state) {
    HMETAFILE picture = depthPicture();
    Target target(1600, 1200);
    std::vector<std::uint8_t> dib(40 + 64 + 800 * 1200);
    auto* info = reinterpret_cast<BITMAPINFO*>(dib.data());
    info->bmiHeader = {40, 1600, 1200, 1, 4, BI_RGB, 0, 0, 0, 0, 0};
    for (auto _ : state) {
        RECT all{0, 0, 1600, 1200};
        SetMapMode(target.dc, MM_TEXT);
        FillRect(target.dc, &all, GetStockObject(WHITE_BRUSH));
        SetMapMode(target.dc, MM_ANISOTROPIC);
        SetWindowExt(target.dc, 640, 480);
        SetViewportExt(target.dc, 1600, 1200);
        PlayMetaFile(target.dc, picture);
        GetDIBits(target.dc, target.bitmap, 0, 1200, dib.data() + 104, info, DIB_RGB_COLORS);
    }
    DeleteMetaFile(picture);
}
BENCHMARK(BM_RenderDepthPicture1600x1200)->Unit(benchmark::kMillisecond);

// The records of a metafile LibreOffice wrote, repeated to a megabyte.
HMETAFILE foreignMegabyte() {
    std::ifstream in(VEXOLT_SOURCE_DIR "/tests/wmf/libreoffice-strokes.wmf", std::ios::binary);
    std::vector<std::uint8_t> file(std::istreambuf_iterator<char>(in), {});
    const std::size_t placeable = 22, header = 18, eof = 6;
    if (file.size() < placeable + header + eof) return nullptr;
    std::vector<std::uint8_t> body(file.begin() + placeable + header, file.end() - eof);
    std::vector<std::uint8_t> out(file.begin() + placeable, file.begin() + placeable + header);
    while (out.size() < (1 << 20)) out.insert(out.end(), body.begin(), body.end());
    out.insert(out.end(), file.end() - eof, file.end());
    return gdi::metafileFromBytes(out.data(), out.size());
}

void BM_PlayForeignMetafile1MB(benchmark::State& state) {
    HMETAFILE metafile = foreignMegabyte();
    if (!metafile) {
        state.SkipWithError("fixture missing");
        return;
    }
    Target target(641, 481);
    for (auto _ : state) {
        SetMapMode(target.dc, MM_ANISOTROPIC);
        SetWindowExt(target.dc, 640, 480);
        SetViewportExt(target.dc, 641, 481);
        PlayMetaFile(target.dc, metafile);
    }
    DeleteMetaFile(metafile);
}
BENCHMARK(BM_PlayForeignMetafile1MB)->Unit(benchmark::kMillisecond);

// A 256-colour stereogram of 1600 x 1200 drawn through a palette of 256
// animated entries; a step rotates the entries by one and writes the pixels
// to show into an image of the window's size, as a repaint does at each tick.
void BM_PaletteAnimationStep1600x1200(benchmark::State& state) {
    constexpr int kWidth = 1600, kHeight = 1200, kEntries = 256;
    std::vector<std::uint8_t> palette(sizeof(LOGPALETTE) + kEntries * sizeof(PALETTEENTRY));
    auto* logical = reinterpret_cast<LOGPALETTE*>(palette.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = kEntries;
    std::vector<std::uint8_t> dib(40 + 4 * kEntries + std::size_t{kWidth} * kHeight);
    auto* info = reinterpret_cast<BITMAPINFO*>(dib.data());
    info->bmiHeader = {40, kWidth, kHeight, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
    for (int k = 0; k < kEntries; ++k) {
        const BYTE r = BYTE(k), g = BYTE(255 - k), b = BYTE(k * 37);
        logical->palPalEntry[k] = {r, g, b, PC_RESERVED};
        info->bmiColors[k] = {b, g, r, 0};
    }
    unsigned seed = 12345;
    for (std::size_t p = 40 + 4 * kEntries; p < dib.size(); ++p)
        dib[p] = std::uint8_t((seed = seed * 1103515245 + 12345) >> 16);
    HPALETTE handle = CreatePalette(logical);
    auto surface = gdi::createWindowSurface(kWidth, kHeight);
    HDC dc = gdi::createSurfaceDC(surface);
    SelectPalette(dc, handle, FALSE);
    RealizePalette(dc);
    SetDIBitsToDevice(dc, 0, 0, kWidth, kHeight, 0, 0, 0, kHeight, dib.data() + 40 + 4 * kEntries,
                      info, DIB_RGB_COLORS);
    gdi::takeSurfaceChanged(*surface);
    std::vector<PALETTEENTRY> entries(logical->palPalEntry, logical->palPalEntry + kEntries);
    std::vector<std::uint32_t> window(std::size_t{kWidth} * kHeight);
    for (auto _ : state) {
        std::rotate(entries.begin(), entries.begin() + 1, entries.end());
        AnimatePalette(handle, 0, kEntries, entries.data());
        benchmark::DoNotOptimize(gdi::takeSurfaceChanged(*surface));
        gdi::writeShownRows(*surface, 0, kHeight, 0, kWidth, window.data(), kWidth);
        benchmark::DoNotOptimize(window.data());
    }
    gdi::releaseSurfaceDC(dc);
    DeleteObject(handle);
}
BENCHMARK(BM_PaletteAnimationStep1600x1200)->Unit(benchmark::kMillisecond);

// The floor of a step: every pixel of the 1600 x 1200 image written once, one
// colour, in the streaming stores that a step uses, with no palette to read.
// Any step writes at least this much, so no step is faster.
void BM_PaletteAnimationFloor1600x1200(benchmark::State& state) {
    constexpr std::size_t kPixels = std::size_t{1600} * 1200;
    std::vector<std::uint32_t> window(kPixels + 4);
    auto* out = reinterpret_cast<std::uint32_t*>(
        (reinterpret_cast<std::uintptr_t>(window.data()) + 15) & ~std::uintptr_t{15});
    std::uint32_t colour = 0xFF000000;
    for (auto _ : state) {
#ifdef __SSE2__
        const __m128i four = _mm_set1_epi32(static_cast<int>(++colour));
        for (std::size_t p = 0; p < kPixels; p += 4)
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + p), four);
        _mm_sfence();
#else
        std::fill(out, out + kPixels, ++colour);
#endif
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_PaletteAnimationFloor1600x1200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
