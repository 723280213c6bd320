// Basic types and macros of the windowing API that the program is written
// against. Handles are opaque pointers; a null handle means "none".
#pragma once

#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = unsigned int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = DWORD;

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

#define VEXOLT_DECLARE_HANDLE(name) \
    struct name##__;                \
    using name = name##__*
VEXOLT_DECLARE_HANDLE(HWND);
VEXOLT_DECLARE_HANDLE(HINSTANCE);
VEXOLT_DECLARE_HANDLE(HMENU);
VEXOLT_DECLARE_HANDLE(HDC);
VEXOLT_DECLARE_HANDLE(HGDIOBJ);
VEXOLT_DECLARE_HANDLE(HPALETTE);
VEXOLT_DECLARE_HANDLE(HMETAFILE);
VEXOLT_DECLARE_HANDLE(HCURSOR);
VEXOLT_DECLARE_HANDLE(HICON);
VEXOLT_DECLARE_HANDLE(HACCEL);
VEXOLT_DECLARE_HANDLE(HDROP);
#undef VEXOLT_DECLARE_HANDLE

struct POINT {
    LONG x;
    LONG y;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

constexpr WORD LOWORD(std::uintptr_t v) {
    return static_cast<WORD>(v & 0xFFFF);
}
constexpr WORD HIWORD(std::uintptr_t v) {
    return static_cast<WORD>((v >> 16) & 0xFFFF);
}
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) {
    return static_cast<LPARAM>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) {
    return static_cast<BYTE>(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c) {
    return static_cast<BYTE>((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c) {
    return static_cast<BYTE>((c >> 16) & 0xFF);
}

// Graphic objects share one handle type, so that SelectObject and
// DeleteObject take any of them.
using HPEN = HGDIOBJ;
using HBRUSH = HGDIOBJ;
using HFONT = HGDIOBJ;
using HBITMAP = HGDIOBJ;
