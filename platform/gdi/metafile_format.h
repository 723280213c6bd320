// Facts of the Windows metafile format: the record function numbers this
// layer writes or plays, and the header.
#pragma once

#include <cstdint>

namespace gdi::wmf {

constexpr std::uint16_t kEof = 0x0000;
constexpr std::uint16_t kSetBkColor = 0x0201;
constexpr std::uint16_t kSetBkMode = 0x0102;
constexpr std::uint16_t kSetMapMode = 0x0103;
constexpr std::uint16_t kSetRop2 = 0x0104;
constexpr std::uint16_t kSetPolyFillMode = 0x0106;
constexpr std::uint16_t kSetStretchBltMode = 0x0107;
constexpr std::uint16_t kSetTextColor = 0x0209;
constexpr std::uint16_t kSetWindowOrg = 0x020B;
constexpr std::uint16_t kSetWindowExt = 0x020C;
constexpr std::uint16_t kSetViewportOrg = 0x020D;
constexpr std::uint16_t kSetViewportExt = 0x020E;
constexpr std::uint16_t kOffsetWindowOrg = 0x020F;
constexpr std::uint16_t kScaleWindowExt = 0x0410;
constexpr std::uint16_t kOffsetViewportOrg = 0x0211;
constexpr std::uint16_t kScaleViewportExt = 0x0412;
constexpr std::uint16_t kLineTo = 0x0213;
constexpr std::uint16_t kMoveTo = 0x0214;
constexpr std::uint16_t kIntersectClipRect = 0x0416;
constexpr std::uint16_t kArc = 0x0817;
constexpr std::uint16_t kEllipse = 0x0418;
constexpr std::uint16_t kPie = 0x081A;
constexpr std::uint16_t kRectangle = 0x041B;
constexpr std::uint16_t kRoundRect = 0x061C;
constexpr std::uint16_t kPatBlt = 0x061D;
constexpr std::uint16_t kSaveDc = 0x001E;
constexpr std::uint16_t kSetPixel = 0x041F;
constexpr std::uint16_t kTextOut = 0x0521;
constexpr std::uint16_t kPolygon = 0x0324;
constexpr std::uint16_t kPolyline = 0x0325;
constexpr std::uint16_t kRestoreDc = 0x0127;
constexpr std::uint16_t kSelectObject = 0x012D;
constexpr std::uint16_t kSetTextAlign = 0x012E;
constexpr std::uint16_t kChord = 0x0830;
constexpr std::uint16_t kExtTextOut = 0x0A32;
constexpr std::uint16_t kSetDibToDev = 0x0D33;
constexpr std::uint16_t kSelectPalette = 0x0234;
constexpr std::uint16_t kRealizePalette = 0x0035;
constexpr std::uint16_t kPolyPolygon = 0x0538;
constexpr std::uint16_t kDibBitBlt = 0x0940;
constexpr std::uint16_t kDibStretchBlt = 0x0B41;
constexpr std::uint16_t kStretchDib = 0x0F43;
constexpr std::uint16_t kDeleteObject = 0x01F0;
constexpr std::uint16_t kCreatePalette = 0x00F7;
constexpr std::uint16_t kCreatePenIndirect = 0x02FA;
constexpr std::uint16_t kCreateFontIndirect = 0x02FB;
constexpr std::uint16_t kCreateBrushIndirect = 0x02FC;
// Records that make an object this layer does not draw with; they still
// take a place in the object table.
constexpr std::uint16_t kCreatePatternBrush = 0x01F9;
constexpr std::uint16_t kDibCreatePatternBrush = 0x0142;
constexpr std::uint16_t kCreateRegion = 0x06FF;

// The metafile header, 9 words, in file order:
//   type (1 memory, 2 disk), header size in words (9), version (0x300),
//   size in words (DWORD), objects in the table, largest record in words
//   (DWORD), parameters (0).
constexpr std::size_t kHeaderBytes = 18;
constexpr std::uint16_t kMemoryMetafile = 1;
constexpr std::uint16_t kHeaderWords = 9;
constexpr std::uint16_t kVersion = 0x0300;

}  // namespace gdi::wmf
