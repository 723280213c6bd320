// A white memory bitmap that shows the depth picture through the 640 x 480
// mapping, for reading back what the recordings hold.
#pragma once

#include "picture/depth_picture.h"
#include "platform/gdi.h"
#include "platform/gdi/tests/test_bitmap.h"

class PictureBitmap : public gdi_testing::TestBitmap {
  public:
    PictureBitmap(int width, int height) : TestBitmap(width, height) {
        setPictureMapping(dc(), width, height);
    }
    // The colour at a logical point.
    COLORREF at(int x, int y) const { return GetPixel(dc(), x, y); }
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
