// Playing metafile records onto a context. Every parameter is read through
// a bounds-checked view of its record: a record that claims more than the
// data holds, a count that does not fit its record, or an object index
// outside the table ends playback.
#include <algorithm>
#include <cstring>

#include "platform/gdi/charset.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/metafile_format.h"
#include "platform/gdi/wmf_file.h"

namespace gdi {
namespace {

// The parameter words of one record.
class Params {
  public:
    // Holds a pointer into the metafile's bytes, not a copy, so it must not outlive them. The
    // readers do not check their index: callers establish the range with has() first.
    Params(const std::uint8_t* data, std::size_t words) : data_(data), words_(words) {}
    std::size_t size() const { return words_; }
    bool has(std::size_t words) const { return words <= words_; }
    std::uint16_t u(std::size_t i) const {
        return static_cast<std::uint16_t>(data_[2 * i] | data_[2 * i + 1] << 8);
    }
    // Goes through int16_t to restore the sign: the word 0xFFF6 gives -10, where u() gives 65526.
    int s(std::size_t i) const { return static_cast<std::int16_t>(u(i)); }
    // The low word comes first, so words 0x5678, 0x1234 give 0x12345678. It reads two words, and a
    // has() check must cover i + 1 as well.
    std::uint32_t d(std::size_t i) const { return u(i) | std::uint32_t{u(i + 1)} << 16; }
    const std::uint8_t* bytes(std::size_t word) const { return data_ + 2 * word; }
    // The word must not exceed size(), or the unsigned subtraction wraps to a huge length.
    std::size_t bytesFrom(std::size_t word) const { return 2 * (words_ - word); }

  private:
    const std::uint8_t* data_;
    std::size_t words_;
};

// One record as handed to a visitor: its function number and the words after the size and function
// fields.
struct Record {
    std::uint16_t function;
    Params params;
};

// Walks the records after the header until one does not fit the data or
// visit refuses it; that record's number (the first is 1) is returned, 0
// when the walk reached the end.
template <class Visit>
std::size_t forEachRecord(const std::vector<std::uint8_t>& bytes, Visit visit) {
    // The bytes must hold at least the 18-byte header, or bytes.size() - pos wraps. Both
    // adoptMetafile and finishRecording ensure this.
    std::size_t pos = wmf::kHeaderBytes, number = 1;
    for (; bytes.size() - pos >= 6; ++number) {
        const std::uint8_t* p = bytes.data() + pos;
        std::uint32_t words = p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t{p[3]} << 24;
        std::uint16_t function = static_cast<std::uint16_t>(p[4] | p[5] << 8);
        // A record's size counts its own three leading words, so anything below 3 is malformed,
        // and a 0 would keep the walk in place for ever. With 20 bytes left, a size of 11 words
        // exceeds the 10 available and ends the walk. The division avoids doubling a 32-bit size
        // that could overflow.
        if (words < 3 || words > (bytes.size() - pos) / 2) return number;
        // Anything after the end record is ignored. The end record itself must have passed the
        // size check above.
        if (function == wmf::kEof) return 0;
        if (!visit(Record{function, Params(p + 6, words - 3)})) return number;
        pos += std::size_t{words} * 2;
    }
    // Bytes left over that are too few for a record are a record cut short.
    return pos == bytes.size() ? 0 : number;
}

// The clip rectangle counts along with the mapping calls, because its effect too lasts for
// whatever is drawn afterwards.
bool changesMapping(std::uint16_t f) {
    switch (f) {
        case wmf::kSetMapMode:
        case wmf::kSetWindowOrg:
        case wmf::kSetWindowExt:
        case wmf::kSetViewportOrg:
        case wmf::kSetViewportExt:
        case wmf::kOffsetWindowOrg:
        case wmf::kOffsetViewportOrg:
        case wmf::kScaleWindowExt:
        case wmf::kScaleViewportExt:
        case wmf::kIntersectClipRect: return true;
        default: return false;
    }
}

// Whether the records change the mapping or clip outside any SaveDC /
// RestoreDC pair of their own; such a metafile is wrapped in one when it is
// appended to a recording, so that it cannot move what follows it.
bool changesMappingAtTopLevel(const std::vector<std::uint8_t>& bytes) {
    int depth = 0;
    bool changes = false;
    forEachRecord(bytes, [&](const Record& r) {
        if (r.function == wmf::kSaveDc) ++depth;
        // The floor of 0 keeps a stray RestoreDC from hiding a later change: without it, RestoreDC
        // followed by SaveDC would give depth 0 inside the pair, and a SetMapMode there would
        // count as top level.
        if (r.function == wmf::kRestoreDc) depth = std::max(0, depth - 1);
        if (depth == 0 && changesMapping(r.function)) changes = true;
        // Refusing the record ends the walk at the first change found; the record number it
        // returns is of no interest here.
        return !changes;
    });
    return changes;
}

// Plays the records of one metafile onto one context and owns the objects they create. A method
// returning false ends the walk in forEachRecord, so false is kept for records that cannot be read
// or objects that cannot be placed; a drawing call that fails does not stop playback.
class Player {
  public:
    // The handle must name a live context, since the result of findDc is dereferenced;
    // playMetafile checks it beforehand.
    Player(HDC dc, std::size_t declaredObjects) : hdc_(dc), dc_(*findDc(dc)) {
        objects_.resize(std::min<std::size_t>(declaredObjects, 0xFFFF));
        baseDepth_ = static_cast<int>(dc_.saved.size());
    }
    // Deletes whatever the records created and did not delete themselves. In wrapped playback the
    // context has been restored by then, so it no longer has these objects selected.
    ~Player() {
        for (HGDIOBJ object : objects_) {
            if (object) DeleteObject(object);
        }
    }
    bool play(const Record& r);

  private:
    bool points(const Params& p, std::size_t at, std::size_t count, std::vector<POINT>& out) const;
    bool addObject(HGDIOBJ object);
    bool objectAt(const Params& p, HGDIOBJ*& slot);
    bool createFont(const Params& p);
    bool createPalette(const Params& p);
    bool textOut(const Params& p);
    bool extTextOut(const Params& p);
    bool polyPolygon(const Params& p);
    bool restore(int level);
    bool stretchDib(const Params& p, std::size_t dibAt, int rop, int usage, int srcH, int srcW,
                    int ySrc, int xSrc, int destH, int destW, int yDest, int xDest);
    bool setDibToDevice(const Params& p);

    HDC hdc_;
    Dc& dc_;
    // The object table: the index is the number records use, and null marks a free place.
    std::vector<HGDIOBJ> objects_;
    // The number of saved states when playback began, including the wrapping SaveDC if there was
    // one.
    int baseDepth_;
};

// Points are stored x before y, unlike the reversed order of most other parameters. The size is
// checked before the resize, so a false count allocates nothing: three points starting at word 1
// need seven words.
bool Player::points(const Params& p, std::size_t at, std::size_t count,
                    std::vector<POINT>& out) const {
    if (!p.has(at + 2 * count)) return false;
    out.resize(count);
    for (std::size_t i = 0; i < count; ++i) out[i] = {p.s(at + 2 * i), p.s(at + 2 * i + 1)};
    return true;
}

// A new object takes the lowest free place of the table.
bool Player::addObject(HGDIOBJ object) {
    // Places are reused in the same order as recordSelectObject assigns them. With places 0 to 2
    // taken and 1 deleted, the next object gets 1, not 3; any other rule would make later indices
    // select the wrong objects.
    auto free = std::find(objects_.begin(), objects_.end(), nullptr);
    if (free == objects_.end()) {
        if (objects_.size() >= 0xFFFF) {
            DeleteObject(object);
            return false;
        }
        // The table may grow past the header's declared count, so too small a count does not end
        // playback.
        free = objects_.insert(objects_.end(), nullptr);
    }
    *free = object ? object : GetStockObject(NULL_BRUSH);
    return true;
}

bool Player::objectAt(const Params& p, HGDIOBJ*& slot) {
    if (!p.has(1) || p.u(0) >= objects_.size()) return false;
    slot = &objects_[p.u(0)];
    return true;
}

// The fixed fields are copied as they are, while the face name is cut at its first NUL and
// converted from the font's charset to UTF-8. A name without a NUL is used whole, because substr
// then gets npos.
bool Player::createFont(const Params& p) {
    // Writers may cut the face name short; the fields before it must be
    // there.
    constexpr std::size_t kFixedBytes = offsetof(LOGFONT, lfFaceName);
    if (p.bytesFrom(0) < kFixedBytes) return false;
    LOGFONT f{};
    std::memcpy(&f, p.bytes(0), kFixedBytes);
    std::size_t faceBytes = std::min<std::size_t>(p.bytesFrom(0) - kFixedBytes, LF_FACESIZE - 1);
    std::string face(reinterpret_cast<const char*>(p.bytes(0)) + kFixedBytes, faceBytes);
    face = bytesToUtf8(face.substr(0, face.find('\0')), f.lfCharSet);
    // The structure was zeroed and at most LF_FACESIZE - 1 bytes are written, so the name stays
    // terminated even if the conversion made it longer.
    std::strncpy(f.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    return addObject(CreateFontIndirect(&f));
}

bool Player::createPalette(const Params& p) {
    // Word 1 is the entry count and each entry takes two words, so 16 entries need 34 words. The
    // first test must come before p.u(1) is read.
    if (!p.has(2) || !p.has(2 + 2 * std::size_t{p.u(1)})) return false;
    std::size_t count = p.u(1);
    // LOGPALETTE declares one entry of its own, so the block has room for at least one even when
    // the count is 0. The copy into an aligned buffer also allows the version to be overwritten
    // without touching the metafile.
    std::vector<std::uint8_t> block(4 + 4 * std::max<std::size_t>(count, 1));
    std::memcpy(block.data(), p.bytes(0), 4 + 4 * count);
    auto* log = reinterpret_cast<LOGPALETTE*>(block.data());
    log->palVersion = 0x300;
    HPALETTE palette = CreatePalette(log);
    return addObject(reinterpret_cast<HGDIOBJ>(palette));
}

// The layout is count, string padded to whole words, y, x. For 5 characters the string takes words
// 1 to 3, y is word 4 and x word 5, so six words are required.
bool Player::textOut(const Params& p) {
    if (!p.has(1)) return false;
    std::size_t count = p.u(0), stringWords = (count + 1) / 2;
    if (!p.has(1 + stringWords + 2)) return false;
    const char* text = reinterpret_cast<const char*>(p.bytes(1));
    TextOut(hdc_, p.s(2 + stringWords), p.s(1 + stringWords), text, static_cast<int>(count));
    return true;
}

// The layout is y, x, count, options, then a rectangle only if the options ask for one, the padded
// string and optional character advances. With a rectangle and 3 characters the string starts at
// word 8, the advances at word 10, and a complete record has 13 words.
bool Player::extTextOut(const Params& p) {
    if (!p.has(4)) return false;
    std::size_t count = p.u(2), at = 4;
    UINT options = p.u(3);
    RECT rect{};
    bool hasRect = options & (ETO_OPAQUE | ETO_CLIPPED);
    if (hasRect) {
        if (!p.has(at + 4)) return false;
        rect = {p.s(at), p.s(at + 1), p.s(at + 2), p.s(at + 3)};
        at += 4;
    }
    std::size_t stringWords = (count + 1) / 2;
    if (!p.has(at + stringWords)) return false;
    const char* text = reinterpret_cast<const char*>(p.bytes(at));
    at += stringWords;
    std::vector<int> dx;
    // Advances are used only when there is one for each character; a shorter tail is ignored and
    // the text is drawn with a null array.
    if (p.has(at + count)) {
        for (std::size_t i = 0; i < count; ++i) dx.push_back(p.s(at + i));
    }
    ExtTextOut(hdc_, p.s(1), p.s(0), options, hasRect ? &rect : nullptr, text,
               static_cast<int>(count), dx.empty() ? nullptr : dx.data());
    return true;
}

// All the point counts come first, then the points of all polygons in one run. Two polygons of 3
// and 4 points have counts in words 1 and 2 and seven points from word 3, which needs 17 words.
bool Player::polyPolygon(const Params& p) {
    if (!p.has(1)) return false;
    std::size_t polygons = p.u(0);
    if (!p.has(1 + polygons)) return false;
    std::vector<int> counts;
    std::size_t total = 0;
    for (std::size_t i = 0; i < polygons; ++i) {
        counts.push_back(p.u(1 + i));
        total += counts.back();
    }
    std::vector<POINT> all;
    if (!points(p, 1 + polygons, total, all)) return false;
    PolyPolygon(hdc_, all.data(), counts.data(), static_cast<int>(polygons));
    return true;
}

// A metafile's own RestoreDC never goes below the level playback began at.
bool Player::restore(int level) {
    // A negative level counts back from the current depth, and a positive one is numbered from
    // where playback began. With baseDepth_ 1 and depth 3, level -1 gives target 3 and level 1
    // gives target 2; level -3 gives 1, which is not above the base, and is ignored.
    int depth = static_cast<int>(dc_.saved.size());
    int target = level < 0 ? depth + level + 1 : baseDepth_ + level;
    if (level == 0 || target <= baseDepth_ || target > depth) return true;  // ignored
    // The target is turned into a relative level: target 2 at depth 3 becomes -2, which undoes two
    // saves.
    RestoreDC(hdc_, target - depth - 1);
    return true;
}

// Shared by the three stretch and blit records, which differ in where the packed bitmap starts and
// in the order of their words. A bitmap that does not fit its record ends playback, whereas one
// that gives no view is skipped.
bool Player::stretchDib(const Params& p, std::size_t dibAt, int rop, int usage, int srcH, int srcW,
                        int ySrc, int xSrc, int destH, int destW, int yDest, int xDest) {
    if (!p.has(dibAt)) return false;
    const std::uint8_t* dib = p.bytes(dibAt);
    std::size_t size = p.bytesFrom(dibAt);
    if (!packedDibFits(dib, size, usage)) return false;
    std::optional<DibView> view = viewPackedDib(dib, size, usage, &dc_);
    if (!view) return true;  // a picture we cannot draw, not a broken file
    StretchDIBits(hdc_, xDest, yDest, destW, destH, xSrc, ySrc, srcW, srcH, view->bits,
                  reinterpret_cast<const BITMAPINFO*>(p.bytes(dibAt)), usage,
                  static_cast<DWORD>(rop));
    return true;
}

// The record may carry only a band of the picture's lines, so the scan count goes to
// viewPackedDib, and the height of the view, not word 1, is passed on. No view means the record is
// skipped, and playback goes on.
bool Player::setDibToDevice(const Params& p) {
    if (!p.has(9)) return false;
    int scans = p.u(1);
    std::optional<DibView> band = viewPackedDib(p.bytes(9), p.bytesFrom(9), p.u(0), &dc_, scans);
    if (!band) return true;
    SetDIBitsToDevice(hdc_, p.s(8), p.s(7), p.s(6), p.s(5), p.s(4), p.s(3), p.u(2), band->height,
                      band->bits, reinterpret_cast<const BITMAPINFO*>(p.bytes(9)), p.u(0));
    return true;
}

// Most cases read "enough words, then call": the comma operator drops the call's result, so only a
// short record returns false. Parameters are stored last argument first, hence the falling
// indices: LineTo(10, 20) is stored as 20, 10. Surplus words are ignored.
bool Player::play(const Record& r) {
    const Params& p = r.params;
    std::vector<POINT> pts;
    HGDIOBJ* slot = nullptr;
    switch (r.function) {
        case wmf::kSetBkColor: return p.has(2) && (SetBkColor(hdc_, p.d(0)), true);
        case wmf::kSetTextColor: return p.has(2) && (SetTextColor(hdc_, p.d(0)), true);
        case wmf::kSetBkMode: return p.has(1) && (SetBkMode(hdc_, p.u(0)), true);
        case wmf::kSetMapMode: return p.has(1) && (SetMapMode(hdc_, p.u(0)), true);
        case wmf::kSetRop2: return p.has(1) && (SetROP2(hdc_, p.u(0)), true);
        case wmf::kSetPolyFillMode: return p.has(1) && (SetPolyFillMode(hdc_, p.u(0)), true);
        case wmf::kSetStretchBltMode: return p.has(1) && (SetStretchBltMode(hdc_, p.u(0)), true);
        case wmf::kSetTextAlign: return p.has(1) && (SetTextAlign(hdc_, p.u(0)), true);
        case wmf::kSetWindowOrg: return p.has(2) && (SetWindowOrg(hdc_, p.s(1), p.s(0)), true);
        case wmf::kSetWindowExt: return p.has(2) && (SetWindowExt(hdc_, p.s(1), p.s(0)), true);
        case wmf::kSetViewportOrg: return p.has(2) && (SetViewportOrg(hdc_, p.s(1), p.s(0)), true);
        case wmf::kSetViewportExt: return p.has(2) && (SetViewportExt(hdc_, p.s(1), p.s(0)), true);
        case wmf::kOffsetWindowOrg:
            return p.has(2) && (OffsetWindowOrg(hdc_, p.s(1), p.s(0)), true);
        case wmf::kOffsetViewportOrg:
            return p.has(2) && (OffsetViewportOrg(hdc_, p.s(1), p.s(0)), true);
        case wmf::kScaleWindowExt:
            return p.has(4) && (ScaleWindowExt(hdc_, p.s(3), p.s(2), p.s(1), p.s(0)), true);
        case wmf::kScaleViewportExt:
            return p.has(4) && (ScaleViewportExt(hdc_, p.s(3), p.s(2), p.s(1), p.s(0)), true);
        case wmf::kIntersectClipRect:
            return p.has(4) && (IntersectClipRect(hdc_, p.s(3), p.s(2), p.s(1), p.s(0)), true);
        case wmf::kMoveTo: return p.has(2) && (MoveTo(hdc_, p.s(1), p.s(0)), true);
        case wmf::kLineTo: return p.has(2) && (LineTo(hdc_, p.s(1), p.s(0)), true);
        case wmf::kRectangle:
            return p.has(4) && (Rectangle(hdc_, p.s(3), p.s(2), p.s(1), p.s(0)), true);
        case wmf::kEllipse:
            return p.has(4) && (Ellipse(hdc_, p.s(3), p.s(2), p.s(1), p.s(0)), true);
        case wmf::kRoundRect:
            return p.has(6) &&
                   (RoundRect(hdc_, p.s(5), p.s(4), p.s(3), p.s(2), p.s(1), p.s(0)), true);
        case wmf::kArc:
        case wmf::kChord:
        case wmf::kPie: {
            if (!p.has(8)) return false;
            // The three functions take the same nine arguments, so one reversed parameter list
            // serves them all.
            auto call = r.function == wmf::kArc ? Arc : r.function == wmf::kChord ? Chord : Pie;
            call(hdc_, p.s(7), p.s(6), p.s(5), p.s(4), p.s(3), p.s(2), p.s(1), p.s(0));
            return true;
        }
        case wmf::kPatBlt:
            // The raster operation is the last argument and a DWORD, so it fills words 0 and 1,
            // and the height follows at word 2.
            return p.has(6) && (PatBlt(hdc_, p.s(5), p.s(4), p.s(3), p.s(2), p.d(0)), true);
        case wmf::kSetPixel: return p.has(4) && (SetPixel(hdc_, p.s(3), p.s(2), p.d(0)), true);
        case wmf::kPolygon:
        case wmf::kPolyline: {
            if (!p.has(1) || !points(p, 1, p.u(0), pts)) return false;
            int n = static_cast<int>(pts.size());
            r.function == wmf::kPolygon ? Polygon(hdc_, pts.data(), n)
                                        : Polyline(hdc_, pts.data(), n);
            return true;
        }
        case wmf::kPolyPolygon: return polyPolygon(p);
        case wmf::kTextOut: return textOut(p);
        case wmf::kExtTextOut: return extTextOut(p);
        case wmf::kSaveDc: SaveDC(hdc_); return true;
        case wmf::kRestoreDc: return p.has(1) && restore(p.s(0));
        case wmf::kCreatePenIndirect: {
            if (!p.has(5)) return false;
            // The width is a POINT, so its y takes word 2 and the colour starts at word 3.
            LOGPEN log{p.u(0), {p.s(1), p.s(2)}, p.d(3)};
            // A style word that makes no pen ends playback: in its place the
            // stand-in of undrawable objects would be selected, which takes
            // the brush away instead of changing the pen.
            HGDIOBJ pen = CreatePenIndirect(&log);
            return pen && addObject(pen);
        }
        case wmf::kCreateBrushIndirect: {
            // Four words cover style, colour and hatch; the hatch must be present although its
            // value is not used.
            if (!p.has(4)) return false;
            // Hatched and pattern brushes are drawn solid in their colour.
            UINT style = p.u(0) == BS_NULL ? BS_NULL : BS_SOLID;
            LOGBRUSH log{style, p.d(1), 0};
            return addObject(CreateBrushIndirect(&log));
        }
        case wmf::kCreateFontIndirect: return createFont(p);
        case wmf::kCreatePalette: return createPalette(p);
        case wmf::kCreatePatternBrush:
        case wmf::kDibCreatePatternBrush:
        case wmf::kCreateRegion: return addObject(nullptr);
        case wmf::kSelectObject:
            if (!objectAt(p, slot)) return false;
            if (findPalette(*slot)) return true;  // palettes come by SelectPalette
            // Selecting a place that is empty does nothing and playback goes on; only an index
            // outside the table ends it.
            if (*slot) SelectObject(hdc_, *slot);
            return true;
        case wmf::kSelectPalette:
            if (!objectAt(p, slot)) return false;
            SelectPalette(hdc_, reinterpret_cast<HPALETTE>(*slot), FALSE);
            return true;
        case wmf::kRealizePalette: RealizePalette(hdc_); return true;
        case wmf::kDeleteObject:
            if (!objectAt(p, slot)) return false;
            // Clearing the place afterwards frees it for the next created object and keeps the
            // destructor from deleting the same handle again.
            if (*slot) DeleteObject(*slot);
            *slot = nullptr;
            return true;
        case wmf::kStretchDib:
            return p.has(11) && stretchDib(p, 11, static_cast<int>(p.d(0)), p.u(2), p.s(3), p.s(4),
                                           p.s(5), p.s(6), p.s(7), p.s(8), p.s(9), p.s(10));
        case wmf::kDibStretchBlt:
            // Eleven words: the form without a bitmap, which fills with the
            // brush; not used by the writers we read.
            if (p.size() == 11) return true;
            // The eleven-word form has to be caught before this, or its last word would be taken
            // for the start of a bitmap and end playback.
            return p.has(10) && stretchDib(p, 10, static_cast<int>(p.d(0)), DIB_RGB_COLORS, p.s(2),
                                           p.s(3), p.s(4), p.s(5), p.s(6), p.s(7), p.s(8), p.s(9));
        case wmf::kDibBitBlt:
            if (p.size() == 9) return true;
            // This record has no separate source size, so words 4 and 5 serve as height and width
            // of both source and destination.
            return p.has(8) && stretchDib(p, 8, static_cast<int>(p.d(0)), DIB_RGB_COLORS, p.s(4),
                                          p.s(5), p.s(2), p.s(3), p.s(4), p.s(5), p.s(6), p.s(7));
        case wmf::kSetDibToDev: return setDibToDevice(p);
        default: return true;  // unknown records are skipped
    }
}

}  // namespace
}  // namespace gdi

using namespace gdi;

// Returns TRUE only if the walk reached the end. After a FALSE with a record number, the records
// before it have already been drawn. FALSE with stoppedAt 0 means one of the handles was not
// valid.
BOOL gdi::playMetafile(HDC hdc, HMETAFILE handle, std::size_t* stoppedAt) {
    if (stoppedAt) *stoppedAt = 0;
    Dc* dc = findDc(hdc);
    Metafile* metafile = findMetafile(handle);
    if (!dc || !metafile) return FALSE;
    const std::vector<std::uint8_t>& bytes = metafile->bytes;
    // Playing leaves the context as it was; a recording gets the wrapping
    // only when the metafile needs it, so that replaying a recording into a
    // new one again and again does not nest it deeper each time.
    bool wrap = !dc->recording || changesMappingAtTopLevel(bytes);
    // Taken before the wrapping SaveDC. Starting at depth 0, a wrapped metafile with two unmatched
    // SaveDC records leaves three saved states: the loop below goes back to one, and the final
    // RestoreDC to none.
    std::size_t depth = dc->saved.size();
    if (wrap) SaveDC(hdc);
    std::size_t stop;
    {
        // The object count is the word at byte 10, after type, header size, version and the DWORD
        // total size.
        std::size_t objects = bytes[10] | bytes[11] << 8;
        // Made after the wrapping SaveDC, so that baseDepth_ includes it and the metafile's own
        // RestoreDC cannot undo it. The inner block ends the player's life only after the
        // restores.
        Player player(hdc, objects);
        stop = forEachRecord(bytes, [&](const Record& r) { return player.play(r); });
        while (dc->saved.size() > depth + (wrap ? 1 : 0)) RestoreDC(hdc, -1);
        if (wrap) RestoreDC(hdc, -1);
    }
    if (stoppedAt) *stoppedAt = stop;
    return stop == 0 ? TRUE : FALSE;
}

BOOL PlayMetaFile(HDC hdc, HMETAFILE handle) {
    return playMetafile(hdc, handle, nullptr);
}
