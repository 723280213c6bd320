// Rendering speed: a large depth picture into a screen-sized bitmap, and
// playback of a megabyte of a foreign program's metafile records.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/gdi.h"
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

}  // namespace

BENCHMARK_MAIN();
