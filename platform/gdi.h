// The drawing side of the API (GDI): device contexts, objects, drawing,
// DIBs, palettes and metafiles.
//
// Handles are checked on every call: a null, deleted or wrong-kind handle is
// refused (FALSE, 0 or null), never followed. Coordinates are logical units
// of the context's mapping unless a call says device pixels. Text bytes are
// in the character set of the selected font (CP932 for SHIFTJIS_CHARSET).
#pragma once

#include <cstdint>

#include "platform/types.h"

// Palettes.
struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};
struct LOGPALETTE {
    WORD palVersion;  // 0x300
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];  // palNumEntries entries follow in the block
};
constexpr BYTE PC_RESERVED = 0x01;
constexpr BYTE PC_EXPLICIT = 0x02;
constexpr BYTE PC_NOCOLLAPSE = 0x04;

// A new logical palette from palNumEntries entries; null on failure.
HPALETTE CreatePalette(const LOGPALETTE* palette);
BOOL DeleteObject(HGDIOBJ object);
inline BOOL DeleteObject(HPALETTE palette) {
    return DeleteObject(reinterpret_cast<HGDIOBJ>(palette));
}

// Selects palette into dc and returns the one selected before (null on a bad
// handle). The background flag is accepted and ignored: there is one window
// that shows palettes at a time.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
// Makes the selected palette the one the context draws DIBs through; returns
// its number of entries.
UINT RealizePalette(HDC dc);
// Replaces entries [start, start + count) that are flagged PC_RESERVED;
// what was drawn through them shows the new colours from the next time the
// surface is shown. Other entries are left alone.
BOOL AnimatePalette(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);

// Pens, brushes, fonts and stock objects.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;
// The style word holds the line style in its low bits and, above it, how
// wide pens end and turn corners.
constexpr int PS_STYLE_MASK = 0x000F;
constexpr int PS_ENDCAP_ROUND = 0x0000;
constexpr int PS_ENDCAP_SQUARE = 0x0100;
constexpr int PS_ENDCAP_FLAT = 0x0200;
constexpr int PS_ENDCAP_MASK = 0x0F00;
constexpr int PS_JOIN_ROUND = 0x0000;
constexpr int PS_JOIN_BEVEL = 0x1000;
constexpr int PS_JOIN_MITER = 0x2000;
constexpr int PS_JOIN_MASK = 0xF000;

constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;
constexpr UINT BS_HATCHED = 2;

constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int DEFAULT_PALETTE = 15;
constexpr int SYSTEM_FIXED_FONT = 16;

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;  // only x counts
    COLORREF lopnColor;
};
struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    std::int32_t lbHatch;
};

constexpr int LF_FACESIZE = 32;
// The 50-byte font description. The face name is UTF-8 here; it is stored
// in the font's character set only inside metafiles.
struct LOGFONT {
    std::int16_t lfHeight;  // > 0 cell height, < 0 character height, 0 default
    std::int16_t lfWidth;   // average character width, 0 from the height
    std::int16_t lfEscapement;
    std::int16_t lfOrientation;
    std::int16_t lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};
static_assert(sizeof(LOGFONT) == 50);

constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE SHIFTJIS_CHARSET = 128;
constexpr BYTE OEM_CHARSET = 255;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_MODERN = 0x30;

// A pen of a line style PS_SOLID .. PS_INSIDEFRAME with one of the end caps
// and one of the joins; null for a style word with any other bit set.
HGDIOBJ CreatePen(int style, int width, COLORREF color);
HGDIOBJ CreatePenIndirect(const LOGPEN* pen);
HGDIOBJ CreateSolidBrush(COLORREF color);
HGDIOBJ CreateBrushIndirect(const LOGBRUSH* brush);
HGDIOBJ CreateFontIndirect(const LOGFONT* font);
HGDIOBJ GetStockObject(int index);
// Selects a pen, brush, font or bitmap; returns the object of that kind
// selected before, or null when either handle is bad.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Copies at most size bytes of the object's description (LOGPEN, LOGBRUSH,
// LOGFONT); returns the bytes copied, 0 on a bad handle.
int GetObject(HGDIOBJ object, int size, void* buffer);

// Device contexts.
HDC CreateCompatibleDC(HDC dc);  // a memory context with a 1 x 1 bitmap
BOOL DeleteDC(HDC dc);
// Pushes the whole state; returns the new depth (1 for the first), 0 on a
// bad handle.
int SaveDC(HDC dc);
// level > 0: back to that depth; level < 0: that many levels up.
BOOL RestoreDC(HDC dc, int level);

constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;
constexpr int RASTERCAPS = 38;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int SIZEPALETTE = 104;
constexpr int RC_PALETTE = 0x0100;
int GetDeviceCaps(HDC dc, int index);

// Mapping.
constexpr int MM_TEXT = 1;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;
// Each returns the previous value (packed x in the low and y in the high
// word for the DWORD forms), 0 on a bad handle.
int SetMapMode(HDC dc, int mode);
int GetMapMode(HDC dc);
DWORD SetWindowOrg(HDC dc, int x, int y);
DWORD SetWindowExt(HDC dc, int x, int y);
DWORD SetViewportOrg(HDC dc, int x, int y);
DWORD SetViewportExt(HDC dc, int x, int y);
DWORD OffsetWindowOrg(HDC dc, int dx, int dy);
DWORD OffsetViewportOrg(HDC dc, int dx, int dy);
DWORD ScaleWindowExt(HDC dc, int xNum, int xDenom, int yNum, int yDenom);
DWORD ScaleViewportExt(HDC dc, int xNum, int xDenom, int yNum, int yDenom);
BOOL LPtoDP(HDC dc, POINT* points, int count);
// Limits drawing to the rectangle (logical units) within the current clip.
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int ERROR_REGION = 0;

// Attributes. Each returns the previous value.
constexpr int R2_BLACK = 1;
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;
constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;

int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
int SetPolyFillMode(HDC dc, int mode);
int SetStretchBltMode(HDC dc, int mode);
UINT SetTextAlign(HDC dc, UINT align);

// Drawing. Closed figures are filled with the brush and outlined with the
// pen inside their bounding rectangle, whose right and bottom edges are
// exclusive; lines leave out their last point.
DWORD MoveTo(HDC dc, int x, int y);
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL PolyPolygon(HDC dc, const POINT* points, const int* counts, int polygons);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
// The arc runs counter-clockwise from the ray through (xStart, yStart) to
// the ray through (xEnd, yEnd).
BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
         int yEnd);
BOOL Chord(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
           int yEnd);
BOOL Pie(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
         int yEnd);
int FillRect(HDC dc, const RECT* rect, HGDIOBJ brush);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);  // CLR_INVALID outside the target
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;
// PATCOPY, PATINVERT, DSTINVERT, BLACKNESS and WHITENESS with the brush.
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);

// Text.
BOOL TextOut(HDC dc, int x, int y, const char* text, int count);
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;
// dx, when given, holds count advances in logical units.
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, const char* text, int count,
                const int* dx);
struct SIZE {
    LONG cx;
    LONG cy;
};
BOOL GetTextExtentPoint(HDC dc, const char* text, int count, SIZE* size);
struct TEXTMETRIC {
    std::int16_t tmHeight;
    std::int16_t tmAscent;
    std::int16_t tmDescent;
    std::int16_t tmInternalLeading;
    std::int16_t tmExternalLeading;
    std::int16_t tmAveCharWidth;
    std::int16_t tmMaxCharWidth;
    std::int16_t tmWeight;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    std::int16_t tmOverhang;
    std::int16_t tmDigitizedAspectX;
    std::int16_t tmDigitizedAspectY;
};
// Metrics in logical units.
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);

// DIBs and bitmaps.
#pragma pack(push, 2)
struct BITMAPCOREHEADER {
    DWORD bcSize;  // 12
    WORD bcWidth;
    WORD bcHeight;
    WORD bcPlanes;
    WORD bcBitCount;
};
struct BITMAPINFOHEADER {
    DWORD biSize;  // 40
    LONG biWidth;
    LONG biHeight;  // negative: rows from the top
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPCOREHEADER) == 12 && sizeof(BITMAPINFOHEADER) == 40);
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];  // the colour table follows the header
};
constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT DIB_PAL_COLORS = 1;
constexpr DWORD CBM_INIT = 4;

// The header may be a core or an info header: its first DWORD says which.
// 1-, 4-, 8- and 24-bit uncompressed DIBs are drawn; others are refused.
// Bits are read as the header describes them, so the caller's block must
// hold every row it claims. A bitmap whose pixels cannot be had is null.
HGDIOBJ CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
// Fills the colour table and writes lines [start, start + count) of the
// bitmap as bottom-up rows. A 4-bit request maps every colour to the nearest
// of the 16 standard colours; 24-bit gives the colours as they are. With
// null bits only the header is completed. Returns the lines written.
int GetDIBits(HDC dc, HGDIOBJ bitmap, UINT start, UINT count, void* bits, BITMAPINFO* info,
              UINT usage);
// One-to-one copy; destination in logical units, sizes in pixels, source
// (xSrc, ySrc) from the DIB's bottom-left corner; the bits hold the scan
// lines [startScan, startScan + scanCount).
int SetDIBitsToDevice(HDC dc, int xDest, int yDest, int width, int height, int xSrc, int ySrc,
                      UINT startScan, UINT scanCount, const void* bits, const BITMAPINFO* info,
                      UINT usage);
// Nearest-pixel stretch of the source rectangle (from the DIB's bottom-left
// corner) onto the destination rectangle (logical units). SRCCOPY only.
// Into a recording, both copy the bitmap into the record; 0 and nothing
// recorded when memory for it is refused.
int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                  DWORD rop);

// Metafiles.
// A recording context in memory; null for a path (no disk recordings).
HDC CreateMetaFile(const char* path);
// Ends the recording and deletes the context; null on a bad handle.
HMETAFILE CloseMetaFile(HDC dc);
// The metafile's bytes, header and records as in a file: their number, or
// with a null buffer the number needed; 0 on a bad handle or when size is
// less than that.
UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, void* buffer);
// A metafile from the bytes of a plain Windows metafile; null when the
// header is not one.
HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* data);
// Reads a Windows metafile (not placeable) from a file; null when it is not
// one, cannot be read, is larger than kMetafileLimit or memory is refused.
HMETAFILE GetMetaFile(const char* path);
BOOL DeleteMetaFile(HMETAFILE metafile);
// Plays the records onto dc through its current mapping. The context's
// state is as it was afterwards. Malformed records end playback; FALSE then.
BOOL PlayMetaFile(HDC dc, HMETAFILE metafile);
