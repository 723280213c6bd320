// A small white memory bitmap to draw on, and its pixels as ASCII art.
#pragma once

#include <map>
#include <string>

#include "platform/gdi.h"
#include "platform/gdi/objects.h"

namespace gdi_testing {

class TestBitmap {
  public:
    TestBitmap(int width, int height) {
        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFOHEADER header{40, width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        bitmap_ = CreateDIBitmap(dc_, &header, 0, nullptr, nullptr, DIB_RGB_COLORS);
        old_ = SelectObject(dc_, bitmap_);
        RECT all{0, 0, width, height};
        FillRect(dc_, &all, GetStockObject(WHITE_BRUSH));
    }
    ~TestBitmap() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    TestBitmap(const TestBitmap&) = delete;
    TestBitmap& operator=(const TestBitmap&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    gdi::Canvas& canvas() const { return *gdi::findBitmap(bitmap_)->canvas; }
    COLORREF at(int x, int y) const { return gdi::toColorRef(canvas().row(y)[x]); }

    // One character per pixel, rows separated by '\n': '.' white, '#'
    // black, and the legend's character for other colours ('?' if none).
    std::string art(const std::map<COLORREF, char>& legend = {}) const {
        std::string out;
        gdi::Canvas& c = canvas();
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                COLORREF color = at(x, y);
                auto found = legend.find(color);
                out += found != legend.end()         ? found->second
                       : color == RGB(255, 255, 255) ? '.'
                       : color == 0                  ? '#'
                                                     : '?';
            }
            out += '\n';
        }
        return out;
    }

  private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

// Joins lines into the form art() returns.
inline std::string picture(std::initializer_list<const char*> rows) {
    std::string out;
    for (const char* r : rows) (out += r) += '\n';
    return out;
}

}  // namespace gdi_testing
