#include "platform/gdi/text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "platform/gdi/charset.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/metafile_record.h"
#include "platform/gdi/raster/pixels.h"

namespace gdi {

struct FontFace {
    FT_Face face = nullptr;
    ~FontFace() {
        if (face) FT_Done_Face(face);
    }
    // Font units: the cell (ascent + descent) and a half-width advance.
    double unitsPerEm = 1;
    double ascent = 1;
    double descent = 0;
    double halfWidth = 1;
};

namespace {

struct Library {
    Library() { FT_Init_FreeType(&ft); }
    FT_Library ft = nullptr;
    std::map<std::string, std::weak_ptr<FontFace>> faces;  // by file
};

// Our own fontconfig configuration, given back at exit. fontconfig as a
// whole is never shut down: Qt's font database shares it, outlives us and
// keeps fontconfig's fallback faces, and shutting fontconfig down under it
// aborts the program at exit.
struct FontconfigSession {
    FcConfig* config = FcInitLoadConfigAndFonts();
    ~FontconfigSession() {
        if (config) FcConfigDestroy(config);
    }
};

FcConfig* fontconfig() {
    static FontconfigSession session;
    return session.config;
}

// FreeType is never shut down: fonts still alive in the object table at
// exit close their faces after every other static is gone.
Library& library() {
    static Library* l = new Library;
    return *l;
}

// Face names the program and old documents use that fontconfig does not
// know, and the families that stand in for them.
struct Alias {
    const char* name;
    const char* family;
};
constexpr Alias kAliases[] = {
    {"ＭＳ ゴシック", "IPAGothic"},    {"MS Gothic", "IPAGothic"},
    {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"MS PGothic", "IPAPGothic"},
    {"ＭＳ UI Gothic", "IPAPGothic"},  {"MS UI Gothic", "IPAPGothic"},
    {"ＭＳ 明朝", "IPAMincho"},        {"MS Mincho", "IPAMincho"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},     {"MS PMincho", "IPAPMincho"},
    {"標準ゴシック", "IPAGothic"},     {"標準明朝", "IPAMincho"},
    {"System", "IPAGothic"},           {"Terminal", "IPAGothic"},
    {"Fixedsys", "IPAGothic"},         {"", "IPAGothic"},
};
// Where nothing else has Japanese glyphs.
constexpr const char* kJapaneseFallback = "IPAGothic";

bool sameName(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

std::string aliasFor(const std::string& face) {
    for (const Alias& a : kAliases) {
        if (sameName(face, a.name)) return a.family;
    }
    return face;
}

// fontconfig's best file for a family, and whether it is that family.
std::string matchFile(const std::string& family, bool japanese, int weight, bool& exact) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (japanese) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight >= 600 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(fontconfig(), pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(fontconfig(), pattern, &result);
    std::string file;
    exact = false;
    if (match) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
            file = reinterpret_cast<const char*>(path);
        }
        FcChar8* name = nullptr;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
            exact = exact || sameName(reinterpret_cast<const char*>(name), family.c_str());
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

std::shared_ptr<FontFace> openFace(const std::string& file) {
    Library& lib = library();
    if (auto cached = lib.faces[file].lock()) return cached;
    auto face = std::make_shared<FontFace>();
    if (FT_New_Face(lib.ft, file.c_str(), 0, &face->face) != 0) return nullptr;
    FT_Face f = face->face;
    face->unitsPerEm = f->units_per_EM ? f->units_per_EM : 2048;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        face->ascent = os2->usWinAscent;
        face->descent = os2->usWinDescent;
    } else {
        face->ascent = f->ascender;
        face->descent = -f->descender;
    }
    // The average width is that of a half-width glyph where the face has
    // full-width ones (CJK faces skew xAvgCharWidth), else the face's own.
    bool cjk = FT_Get_Char_Index(f, U'字') != 0;
    if (cjk && FT_Load_Char(f, 'A', FT_LOAD_NO_SCALE) == 0) {
        face->halfWidth = f->glyph->advance.x;
    } else if (os2 && os2->xAvgCharWidth > 0) {
        face->halfWidth = os2->xAvgCharWidth;
    } else {
        face->halfWidth = face->unitsPerEm / 2;
    }
    lib.faces[file] = face;
    return face;
}

FontFace* faceOf(Font& font) {
    if (!font.face) {
        std::string file = fontFileFor(font.log);
        if (!file.empty()) font.face = openFace(file);
    }
    return font.face.get();
}

// The face set to the size the font asks for in this context's mapping.
struct Layout {
    FontFace* face = nullptr;
    double ascent = 0;  // device pixels
    double descent = 0;
    double averageWidth = 0;
};

Layout sizeFace(Dc& dc, Font& font) {
    Layout layout;
    FontFace* face = faceOf(font);
    if (!face) return layout;
    const LOGFONT& log = font.log;
    double cell = face->ascent + face->descent;
    double ppemY;
    if (log.lfHeight > 0) {
        ppemY = log.lfHeight * std::abs(scaleY(dc)) * face->unitsPerEm / cell;
    } else if (log.lfHeight < 0) {
        ppemY = -log.lfHeight * std::abs(scaleY(dc));
    } else {
        ppemY = 16 * face->unitsPerEm / cell;  // the default cell is 16 pixels
    }
    double ppemX = log.lfWidth != 0
                       ? std::abs(log.lfWidth * scaleX(dc)) * face->unitsPerEm / face->halfWidth
                       : ppemY;
    ppemX = std::max(ppemX, 1.0);
    ppemY = std::max(ppemY, 1.0);
    FT_Set_Char_Size(face->face, static_cast<FT_F26Dot6>(ppemX * 64),
                     static_cast<FT_F26Dot6>(ppemY * 64), 72, 72);
    FT_Matrix shear{0x10000, log.lfItalic ? 0x3000 : 0, 0, 0x10000};
    FT_Set_Transform(face->face, &shear, nullptr);
    layout.face = face;
    layout.ascent = face->ascent * ppemY / face->unitsPerEm;
    layout.descent = face->descent * ppemY / face->unitsPerEm;
    layout.averageWidth = face->halfWidth * ppemX / face->unitsPerEm;
    return layout;
}

// Loads one glyph, emboldened when the font asks for it and the face is
// not bold itself; false when it has none.
bool loadGlyph(const Layout& layout, const LOGFONT& log, char32_t c) {
    FT_Face f = layout.face->face;
    if (FT_Load_Char(f, c, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0) return false;
    if (log.lfWeight >= 600 && !(f->style_flags & FT_STYLE_FLAG_BOLD) &&
        f->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Outline_Embolden(&f->glyph->outline,
                            FT_MulFix(f->units_per_EM, f->size->metrics.y_scale) / 24);
    }
    return true;
}

// The nearest whole number, for positions that may lie far outside any
// bitmap.
std::int64_t nearestWhole(double v) {
    return std::llround(std::clamp(v, -1e15, 1e15));
}

// Where a glyph's bitmap goes: device pixel of its origin (the pen on the
// baseline), rows counted downward.
struct GlyphOrigin {
    std::int64_t x;
    std::int64_t baseline;
};

// Whether the loaded glyph's outline can have ink within bounds; a glyph
// many times the bitmap's size is then rendered only when it shows. Glyphs
// other than outlines are small and always taken.
bool glyphMayShow(FT_GlyphSlot g, GlyphOrigin at, const RECT& bounds) {
    if (g->format != FT_GLYPH_FORMAT_OUTLINE) return true;
    FT_BBox box;
    FT_Outline_Get_CBox(&g->outline, &box);
    // The outline in whole pixels with one to spare: the renderer rounds.
    std::int64_t left = at.x + (box.xMin >> 6) - 1, right = at.x + ((box.xMax + 63) >> 6) + 1;
    std::int64_t top = at.baseline - ((box.yMax + 63) >> 6) - 1;
    std::int64_t bottom = at.baseline - (box.yMin >> 6) + 1;
    return left < bounds.right && right > bounds.left && top < bounds.bottom && bottom > bounds.top;
}

// Adds the set pixels of the rendered glyph that lie within the ink's
// bounds, however large the glyph.
void addGlyphInk(FT_GlyphSlot g, GlyphOrigin at, raster::Coverage& ink) {
    const FT_Bitmap& bm = g->bitmap;
    const RECT& b = ink.bounds();
    std::int64_t left = at.x + g->bitmap_left, top = at.baseline - g->bitmap_top;
    std::int64_t row0 = std::max<std::int64_t>(0, b.top - top);
    std::int64_t row1 = std::min<std::int64_t>(bm.rows, b.bottom - top);
    std::int64_t col0 = std::max<std::int64_t>(0, b.left - left);
    std::int64_t col1 = std::min<std::int64_t>(bm.width, b.right - left);
    for (std::int64_t row = row0; row < row1; ++row) {
        const unsigned char* bits = bm.buffer + row * bm.pitch;
        int y = static_cast<int>(top + row);
        for (std::int64_t col = col0; col < col1; ++col) {
            if (bits[col >> 3] & (0x80 >> (col & 7))) {
                int x = static_cast<int>(left + col);
                ink.add(y, x, x + 1);
            }
        }
    }
}

// Characters and the bytes each takes, so that per-byte advances apply.
struct Character {
    char32_t code;
    int bytes;
};

std::vector<Character> characters(const char* text, int count, BYTE charSet) {
    std::vector<Character> out;
    for (int i = 0; i < count;) {
        auto b = static_cast<unsigned char>(text[i]);
        int n = isLeadByte(charSet, b) && i + 1 < count ? 2 : 1;
        std::u32string decoded = decodeText(text + i, n, charSet);
        out.push_back({decoded.empty() ? U'\uFFFD' : decoded[0], n});
        i += n;
    }
    return out;
}

// Advances in device pixels, from the face or from the caller's dx.
std::vector<double> advances(Dc& dc, const Layout& layout, const std::vector<Character>& chars,
                             const int* dx) {
    std::vector<double> out;
    int byte = 0;
    for (const Character& c : chars) {
        if (dx) {
            int sum = 0;
            for (int k = 0; k < c.bytes; ++k) sum += dx[byte + k];
            out.push_back(std::abs(sum * scaleX(dc)));
        } else if (FT_Load_Char(layout.face->face, c.code,
                                FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) == 0) {
            out.push_back(layout.face->face->glyph->advance.x / 64.0);
        } else {
            out.push_back(layout.averageWidth * c.bytes);
        }
        byte += c.bytes;
    }
    return out;
}

// The box from (x0, y0) to (x1, y1), corners rounded to whole pixels; only
// its rows within the coverage's bounds are visited.
void addBox(raster::Coverage& c, double x0, double y0, double x1, double y1) {
    const RECT& b = c.bounds();
    auto pixel = [](double v, LONG lo, LONG hi) {
        return static_cast<int>(std::lround(std::clamp(v, double(lo), double(hi))));
    };
    int left = pixel(x0, b.left, b.right), right = pixel(x1, b.left, b.right);
    for (int y = pixel(y0, b.top, b.bottom); y < pixel(y1, b.top, b.bottom); ++y) {
        c.add(y, left, right);
    }
}

RECT intersect(RECT a, const RECT& b) {
    a.left = std::max(a.left, b.left), a.top = std::max(a.top, b.top);
    a.right = std::min(a.right, b.right), a.bottom = std::min(a.bottom, b.bottom);
    a.right = std::max(a.left, a.right), a.bottom = std::max(a.top, a.bottom);
    return a;
}

void drawText(Dc& dc, int x, int y, UINT options, const RECT* rect, const char* text, int count,
              const int* dx) {
    Canvas* canvas = targetCanvas(dc);
    if (!canvas) return;
    Font& font = currentFont(dc);
    Layout layout = sizeFace(dc, font);
    RECT bounds = drawingBounds(dc);
    RECT deviceRect{};
    if (rect) deviceRect = toDeviceRect(dc, rect->left, rect->top, rect->right, rect->bottom);
    if (rect && (options & ETO_OPAQUE)) {
        raster::Coverage box(bounds);
        addBox(box, deviceRect.left, deviceRect.top, deviceRect.right, deviceRect.bottom);
        raster::paint(*canvas, box, dc.state.bkColor, R2_COPYPEN);
    }
    if (rect && (options & ETO_CLIPPED)) bounds = intersect(bounds, deviceRect);
    if (!layout.face || count <= 0) return;

    std::vector<Character> chars = characters(text, count, font.log.lfCharSet);
    std::vector<double> steps = advances(dc, layout, chars, dx);
    double width = 0;
    for (double s : steps) width += s;
    UINT align = dc.state.textAlign;
    POINT origin = toDevice(dc, (align & TA_UPDATECP) ? dc.state.position : POINT{x, y});
    double left = origin.x;
    if ((align & TA_CENTER) == TA_CENTER) {
        left -= width / 2;
    } else if (align & TA_RIGHT) {
        left -= width;
    }
    double baseline = origin.y + layout.ascent;
    if ((align & TA_BASELINE) == TA_BASELINE) {
        baseline = origin.y;
    } else if (align & TA_BOTTOM) {
        baseline = origin.y - layout.descent;
    }
    if (align & TA_UPDATECP) {
        double logicalWidth = width / scaleX(dc);
        std::int64_t moved =
            dc.state.position.x + nearestWhole((align & TA_RIGHT) ? -logicalWidth : logicalWidth);
        dc.state.position.x =
            static_cast<LONG>(std::clamp<std::int64_t>(moved, INT32_MIN, INT32_MAX));
    }
    double top = baseline - layout.ascent, bottom = baseline + layout.descent;
    if (dc.state.bkMode == OPAQUE) {
        raster::Coverage box(bounds);
        addBox(box, left, top, left + width, bottom);
        raster::paint(*canvas, box, dc.state.bkColor, R2_COPYPEN);
    }
    // Where each character goes. A glyph's bitmap does not depend on where
    // it goes and the ink is a union, so each character is rendered once,
    // and only when it shows somewhere.
    std::map<char32_t, std::vector<GlyphOrigin>> places;
    double pen = left;
    std::int64_t baselineRow = nearestWhole(baseline);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        places[chars[i].code].push_back({nearestWhole(pen), baselineRow});
        pen += steps[i];
    }
    raster::Coverage ink(bounds);
    const FT_GlyphSlot g = layout.face->face->glyph;
    for (auto& [code, origins] : places) {
        if (!loadGlyph(layout, font.log, code)) continue;
        std::erase_if(origins, [&](GlyphOrigin at) { return !glyphMayShow(g, at, bounds); });
        if (origins.empty() || FT_Render_Glyph(g, FT_RENDER_MODE_MONO) != 0) continue;
        for (GlyphOrigin at : origins) addGlyphInk(g, at, ink);
    }
    FT_Face f = layout.face->face;
    double line = std::max(1.0, std::round(layout.ascent / 14));
    if (font.log.lfUnderline) {
        double at = baseline - FT_MulFix(f->underline_position, f->size->metrics.y_scale) / 64.0;
        addBox(ink, left, at, left + width, at + line);
    }
    if (font.log.lfStrikeOut) {
        double at = baseline - layout.ascent * 0.3;
        addBox(ink, left, at, left + width, at + line);
    }
    ink.normalize();
    raster::paint(*canvas, ink, dc.state.textColor, R2_COPYPEN);
}

void recordText(Dc& dc, int x, int y, UINT options, const RECT* rect, const char* text, int count,
                const int* dx) {
    bool extended = options || rect || dx;
    if (!extended) {
        RecordBuilder record(0x0521);
        record.word(count).bytes(text, count).word(y).word(x).appendTo(dc);
        return;
    }
    RecordBuilder record(0x0A32);
    record.word(y).word(x).word(count).word(options);
    if (rect && (options & (ETO_OPAQUE | ETO_CLIPPED))) {
        record.word(rect->left).word(rect->top).word(rect->right).word(rect->bottom);
    }
    record.bytes(text, count);
    for (int i = 0; dx && i < count; ++i) record.word(dx[i]);
    record.appendTo(dc);
}

BOOL textCall(HDC hdc, int x, int y, UINT options, const RECT* rect, const char* text, int count,
              const int* dx) {
    Dc* dc = findDc(hdc);
    if (!dc || (!text && count > 0) || count < 0 || count > 0x7FFF) return FALSE;
    if (dc->recording) {
        recordText(*dc, x, y, options, rect, text, count, dx);
    } else {
        drawText(*dc, x, y, options, rect, text, count, dx);
    }
    return TRUE;
}

}  // namespace

Font::~Font() = default;

std::string fontFileFor(const LOGFONT& font) {
    library();
    std::string face(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
    bool japanese = font.lfCharSet == SHIFTJIS_CHARSET;
    bool exact = false;
    std::string file = matchFile(aliasFor(face), japanese, font.lfWeight, exact);
    // fontconfig answers every name with some face; for Japanese text a
    // face without Japanese glyphs is no answer.
    if (japanese && (!exact || file.empty())) {
        std::shared_ptr<FontFace> candidate = file.empty() ? nullptr : openFace(file);
        if (!candidate || FT_Get_Char_Index(candidate->face, U'字') == 0) {
            file = matchFile(kJapaneseFallback, true, font.lfWeight, exact);
        }
    }
    return file;
}

}  // namespace gdi

using namespace gdi;

BOOL TextOut(HDC dc, int x, int y, const char* text, int count) {
    return textCall(dc, x, y, 0, nullptr, text, count, nullptr);
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, const char* text, int count,
                const int* dx) {
    return textCall(dc, x, y, options, rect, text, count, dx);
}

BOOL GetTextExtentPoint(HDC hdc, const char* text, int count, SIZE* size) {
    Dc* dc = findDc(hdc);
    if (!dc || !size || count < 0 || (!text && count > 0)) return FALSE;
    Font& font = currentFont(*dc);
    Layout layout = sizeFace(*dc, font);
    if (!layout.face) return FALSE;
    std::vector<Character> chars = characters(text, count, font.log.lfCharSet);
    double width = 0;
    for (double s : advances(*dc, layout, chars, nullptr)) width += s;
    size->cx = static_cast<LONG>(std::lround(width / std::abs(scaleX(*dc))));
    size->cy =
        static_cast<LONG>(std::lround((layout.ascent + layout.descent) / std::abs(scaleY(*dc))));
    return TRUE;
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm) {
    Dc* dc = findDc(hdc);
    if (!dc || !tm) return FALSE;
    Font& font = currentFont(*dc);
    Layout layout = sizeFace(*dc, font);
    if (!layout.face) return FALSE;
    double sy = std::abs(scaleY(*dc)), sx = std::abs(scaleX(*dc));
    auto ly = [&](double v) { return static_cast<std::int16_t>(std::lround(v / sy)); };
    auto lx = [&](double v) { return static_cast<std::int16_t>(std::lround(v / sx)); };
    *tm = {};
    tm->tmAscent = ly(layout.ascent);
    tm->tmDescent = ly(layout.descent);
    tm->tmHeight = ly(layout.ascent + layout.descent);
    double em = layout.face->face->size->metrics.y_ppem;
    tm->tmInternalLeading = ly(std::max(0.0, layout.ascent + layout.descent - em));
    tm->tmAveCharWidth = lx(layout.averageWidth);
    tm->tmMaxCharWidth = lx(2 * layout.averageWidth);
    tm->tmWeight = font.log.lfWeight;
    tm->tmItalic = font.log.lfItalic;
    tm->tmUnderlined = font.log.lfUnderline;
    tm->tmStruckOut = font.log.lfStrikeOut;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = 0x81;
    tm->tmBreakChar = 0x20;
    tm->tmPitchAndFamily = font.log.lfPitchAndFamily;
    tm->tmCharSet = font.log.lfCharSet;
    return TRUE;
}
