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

// Loads and renders one glyph as a 1-bit bitmap; false when it has none.
bool renderGlyph(const Layout& layout, const LOGFONT& log, char32_t c) {
    FT_Face f = layout.face->face;
    if (FT_Load_Char(f, c, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0) return false;
    if (log.lfWeight >= 600 && !(f->style_flags & FT_STYLE_FLAG_BOLD) &&
        f->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Outline_Embolden(&f->glyph->outline,
                            FT_MulFix(f->units_per_EM, f->size->metrics.y_scale) / 24);
    }
    return FT_Render_Glyph(f->glyph, FT_RENDER_MODE_MONO) == 0;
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

void addBox(raster::Coverage& c, double x0, double y0, double x1, double y1) {
    for (int y = static_cast<int>(std::lround(y0)); y < std::lround(y1); ++y) {
        c.add(y, static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(x1)));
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
        dc.state.position.x +=
            static_cast<LONG>(std::lround((align & TA_RIGHT) ? -logicalWidth : logicalWidth));
    }
    double top = baseline - layout.ascent, bottom = baseline + layout.descent;
    if (dc.state.bkMode == OPAQUE) {
        raster::Coverage box(bounds);
        addBox(box, left, top, left + width, bottom);
        raster::paint(*canvas, box, dc.state.bkColor, R2_COPYPEN);
    }
    raster::Coverage ink(bounds);
    double pen = left;
    int baselineRow = static_cast<int>(std::lround(baseline));
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (renderGlyph(layout, font.log, chars[i].code)) {
            const FT_GlyphSlot g = layout.face->face->glyph;
            const FT_Bitmap& bm = g->bitmap;
            int gx = static_cast<int>(std::lround(pen)) + g->bitmap_left;
            int gy = baselineRow - g->bitmap_top;
            for (unsigned row = 0; row < bm.rows; ++row) {
                const unsigned char* bits = bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch;
                for (unsigned col = 0; col < bm.width; ++col) {
                    if (bits[col >> 3] & (0x80 >> (col & 7))) {
                        ink.add(gy + static_cast<int>(row), gx + static_cast<int>(col),
                                gx + static_cast<int>(col) + 1);
                    }
                }
            }
        }
        pen += steps[i];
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
