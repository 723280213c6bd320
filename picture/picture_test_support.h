// A white memory bitmap that shows the depth picture through the 640 x 480
// mapping, for reading back what the recordings hold.
#pragma once

#include "picture/depth_picture.h"
#include "platform/gdi.h"

class PictureBitmap {
  public:
    PictureBitmap(int width, int height) {
        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFOHEADER header{40, width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        bitmap_ = CreateDIBitmap(dc_, &header, 0, nullptr, nullptr, DIB_RGB_COLORS);
        old_ = SelectObject(dc_, bitmap_);
        RECT all{0, 0, width, height};
        FillRect(dc_, &all, GetStockObject(WHITE_BRUSH));
        setPictureMapping(dc_, width, height);
    }
    ~PictureBitmap() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    PictureBitmap(const PictureBitmap&) = delete;
    PictureBitmap& operator=(const PictureBitmap&) = delete;

    HDC dc() const { return dc_; }
    // The colour at a logical point.
    COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }

  private:
    HDC dc_;
    HGDIOBJ bitmap_;
    HGDIOBJ old_;
};

// A filled rectangle in one colour, drawn as the editor draws a flat shape.
inline void drawBlock(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
    HGDIOBJ pen = CreatePen(PS_SOLID, 1, color), brush = CreateSolidBrush(color);
    HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, brush);
    Rectangle(dc, left, top, right, bottom);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}
