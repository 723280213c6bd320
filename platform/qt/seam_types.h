// What crosses between the window half (platform/user) and the native side
// besides handles and plain values: the codes in which the native side
// reports input (virtual keys, mouse-button flags, scroll codes) and the
// cursor and icon pictures it shows. The window half's API passes them on to
// the program as they are, so platform/user.h includes this header.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

// wParam of mouse messages.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
// Alt held, in the test driver's key modifiers (the MK_ flags have none).
constexpr WPARAM MK_TEST_ALT = 0x10000;
constexpr WPARAM MK_MBUTTON = 0x0010;

// Virtual keys.
constexpr WORD VK_BACK = 0x08;
constexpr WORD VK_TAB = 0x09;
constexpr WORD VK_RETURN = 0x0D;
constexpr WORD VK_SHIFT = 0x10;
constexpr WORD VK_CONTROL = 0x11;
constexpr WORD VK_MENU = 0x12;
constexpr WORD VK_ESCAPE = 0x1B;
constexpr WORD VK_SPACE = 0x20;
constexpr WORD VK_PRIOR = 0x21;
constexpr WORD VK_NEXT = 0x22;
constexpr WORD VK_END = 0x23;
constexpr WORD VK_HOME = 0x24;
constexpr WORD VK_LEFT = 0x25;
constexpr WORD VK_UP = 0x26;
constexpr WORD VK_RIGHT = 0x27;
constexpr WORD VK_DOWN = 0x28;
constexpr WORD VK_INSERT = 0x2D;
constexpr WORD VK_DELETE = 0x2E;
constexpr WORD VK_F1 = 0x70;  // VK_F1 + n is F(n + 1), up to F12
// Letters and digits are their upper-case ASCII codes.

// Which scroll bar: a window's own horizontal or vertical one, or a control.
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;

// Scroll codes (LOWORD of WM_HSCROLL's and WM_VSCROLL's wParam).
constexpr WORD SB_LINEUP = 0;
constexpr WORD SB_LINELEFT = 0;
constexpr WORD SB_LINEDOWN = 1;
constexpr WORD SB_LINERIGHT = 1;
constexpr WORD SB_PAGEUP = 2;
constexpr WORD SB_PAGELEFT = 2;
constexpr WORD SB_PAGEDOWN = 3;
constexpr WORD SB_PAGERIGHT = 3;
constexpr WORD SB_THUMBPOSITION = 4;
constexpr WORD SB_THUMBTRACK = 5;
constexpr WORD SB_TOP = 6;
constexpr WORD SB_BOTTOM = 7;
constexpr WORD SB_ENDSCROLL = 8;

// Monochrome cursor masks, rows from the top, one bit per pixel (most
// significant bit first), rows padded to 2 bytes. Where the AND bit is 1 and
// the XOR bit 0 the screen shows through.
struct CursorResource {
    int width, height, hotX, hotY;
    std::vector<BYTE> andMask, xorMask;
};
struct IconResource {
    int width, height;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, rows from the top
};
