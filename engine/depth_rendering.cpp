#include "engine/depth_rendering.h"

#include "platform/gdi.h"

namespace {

// Device context and bitmap of one rendering, released whatever happens.
struct RenderTarget {
    HDC dc = nullptr;
    HGDIOBJ bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    ~RenderTarget() {
        if (dc && previous) SelectObject(dc, previous);
        if (bitmap) DeleteObject(bitmap);
        if (dc) DeleteDC(dc);
    }
};

const BITMAPINFO* infoOf(const PackedDib& dib) {
    return reinterpret_cast<const BITMAPINFO*>(dib.data());
}

}  // namespace

DibPtr renderDepthBitmap(std::int16_t width, std::int16_t height,
                         const std::function<bool(HDC)>& draw) {
    DibPtr depth = allocDib4(width, height);
    if (!depth) return nullptr;
    RenderTarget target;
    target.dc = CreateCompatibleDC(nullptr);
    if (!target.dc) return nullptr;
    target.bitmap = CreateDIBitmap(target.dc, &infoOf(*depth)->bmiHeader, CBM_INIT, dibBits(*depth),
                                   infoOf(*depth), DIB_RGB_COLORS);
    if (!target.bitmap) return nullptr;
    target.previous = SelectObject(target.dc, target.bitmap);

    const RECT whole{0, 0, width, height};
    FillRect(target.dc, &whole, GetStockObject(WHITE_BRUSH));
    SetMapMode(target.dc, MM_ANISOTROPIC);
    SetWindowExt(target.dc, kDepthLogicalWidth, kDepthLogicalHeight);
    SetViewportExt(target.dc, width, height);
    if (!draw(target.dc)) return nullptr;

    BITMAPINFO* info = reinterpret_cast<BITMAPINFO*>(depth->data());
    if (GetDIBits(target.dc, target.bitmap, 0, static_cast<UINT>(height), dibBits(*depth), info,
                  DIB_RGB_COLORS) != height)
        return nullptr;
    return depth;
}

bool drawDibOverLogicalSpace(HDC dc, const PackedDib& dib) {
    if (!dibCoversRows(dib)) return false;
    SetStretchBltMode(dc, COLORONCOLOR);
    return StretchDIBits(dc, 0, 0, kDepthLogicalWidth, kDepthLogicalHeight, 0, 0, dibWidth(dib),
                         dibHeight(dib), dibBits(dib), infoOf(dib), DIB_RGB_COLORS, SRCCOPY) != 0;
}
