/*
 * Makes pens, brushes, fonts and palettes and hands them out as handles: numbers cast to pointers
 * and looked up in one table that owns the objects. The create functions copy a description into a
 * new object and give it to addObject. Stock objects take the same path, flagged so that
 * DeleteObject leaves them alone, and are built together when one is first asked for. SelectObject
 * stores the handle, not a pointer, in the context's state, so a number whose object is gone is a
 * failed lookup and not a dangling pointer.
 */
#include "platform/gdi/objects.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

#include "platform/gdi/dc.h"
#include "platform/gdi/metafile_record.h"

namespace gdi {
namespace {

// Every live object, by handle number. Numbers start at 1 so that no
// handle is null.
struct ObjectTable {
    std::unordered_map<std::uintptr_t, std::unique_ptr<Object>> entries;
    std::uintptr_t lastNumber = 0;
};

ObjectTable& table() {
    // Constructed on first use, so the table is ready even for a caller that runs during static
    // initialization.
    static ObjectTable t;
    return t;
}

std::uintptr_t numberOf(const void* handle) {
    return reinterpret_cast<std::uintptr_t>(handle);
}

template <class T>
HGDIOBJ addStock(std::unique_ptr<T> object) {
    // The flag has to be set before the move, which leaves object empty.
    object->stock = true;
    return static_cast<HGDIOBJ>(addObject(std::move(object)));
}

HGDIOBJ makeStockBrush(UINT style, COLORREF color) {
    auto brush = std::make_unique<Brush>();
    brush->log = {style, color, 0};
    return addStock(std::move(brush));
}

HGDIOBJ makeStockPen(UINT style, COLORREF color) {
    auto pen = std::make_unique<Pen>();
    pen->log = {style, {0, 0}, color};
    return addStock(std::move(pen));
}

HGDIOBJ makeStockFont(const char* face, BYTE charSet, BYTE pitch) {
    auto font = std::make_unique<Font>();
    // Height, width and weight come from the system font, so the stock fonts differ only in
    // character set, pitch and face.
    font->log = systemFontDescription();
    font->log.lfCharSet = charSet;
    font->log.lfPitchAndFamily = pitch;
    // strncpy adds no terminator to a name that fills the count. Stopping one byte short leaves
    // the last byte at the zero that systemFontDescription gave it.
    std::strncpy(font->log.lfFaceName, face, LF_FACESIZE - 1);
    return addStock(std::move(font));
}

// The 20 colours every palette display keeps: the 16 standard colours and
// four of the system's own.
HGDIOBJ makeDefaultPalette() {
    static const BYTE colours[20][3] = {
        {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
        {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
        {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
        {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    auto palette = std::make_unique<Palette>();
    // With flags of 0 no entry is PC_RESERVED, so AnimatePalette never changes these colours.
    for (const auto& c : colours) palette->entries.push_back({c[0], c[1], c[2], 0});
    return addStock(std::move(palette));
}

std::array<HGDIOBJ, 17> makeStockObjects() {
    // Zeroed first because one of the 17 slots gets no object below; stockObject returns null for
    // it, as for an index out of range.
    std::array<HGDIOBJ, 17> stock{};
    stock[WHITE_BRUSH] = makeStockBrush(BS_SOLID, RGB(255, 255, 255));
    stock[LTGRAY_BRUSH] = makeStockBrush(BS_SOLID, RGB(192, 192, 192));
    stock[GRAY_BRUSH] = makeStockBrush(BS_SOLID, RGB(128, 128, 128));
    stock[DKGRAY_BRUSH] = makeStockBrush(BS_SOLID, RGB(64, 64, 64));
    stock[BLACK_BRUSH] = makeStockBrush(BS_SOLID, RGB(0, 0, 0));
    stock[NULL_BRUSH] = makeStockBrush(BS_NULL, 0);
    stock[WHITE_PEN] = makeStockPen(PS_SOLID, RGB(255, 255, 255));
    stock[BLACK_PEN] = makeStockPen(PS_SOLID, RGB(0, 0, 0));
    stock[NULL_PEN] = makeStockPen(PS_NULL, 0);
    stock[OEM_FIXED_FONT] = makeStockFont("Terminal", OEM_CHARSET, FIXED_PITCH | FF_MODERN);
    stock[ANSI_FIXED_FONT] = makeStockFont("Courier", ANSI_CHARSET, FIXED_PITCH | FF_MODERN);
    stock[ANSI_VAR_FONT] = makeStockFont("Helv", ANSI_CHARSET, VARIABLE_PITCH);
    stock[SYSTEM_FONT] = makeStockFont("System", SHIFTJIS_CHARSET, VARIABLE_PITCH);
    stock[DEVICE_DEFAULT_FONT] = makeStockFont("System", SHIFTJIS_CHARSET, VARIABLE_PITCH);
    stock[DEFAULT_PALETTE] = makeDefaultPalette();
    stock[SYSTEM_FIXED_FONT] = makeStockFont("Fixedsys", SHIFTJIS_CHARSET, FIXED_PITCH);
    return stock;
}

// Every part of the style word is one the pens know, and no other bit is set.
bool isPenStyle(UINT style) {
    const UINT parts = PS_STYLE_MASK | PS_ENDCAP_MASK | PS_JOIN_MASK;
    // The masked parts are compared in place, without shifting, because the known values of each
    // part run upward from 0. Style 7 is refused, being above PS_INSIDEFRAME (6), and so is
    // 0x10000, a bit outside all three masks.
    return (style & ~parts) == 0 && (style & PS_STYLE_MASK) <= PS_INSIDEFRAME &&
           (style & PS_ENDCAP_MASK) <= PS_ENDCAP_FLAT && (style & PS_JOIN_MASK) <= PS_JOIN_MITER;
}

template <class T>
HGDIOBJ addNew(std::unique_ptr<T> object) {
    return static_cast<HGDIOBJ>(addObject(std::move(object)));
}

}  // namespace

void* addObject(std::unique_ptr<Object> object) {
    ObjectTable& t = table();
    std::uintptr_t number = ++t.lastNumber;
    t.entries.emplace(number, std::move(object));
    return reinterpret_cast<void*>(number);
}

// The pointer is borrowed: the table keeps ownership, and removeObject ends the object's life.
Object* findObject(const void* handle) {
    if (!handle) return nullptr;
    auto& entries = table().entries;
    auto it = entries.find(numberOf(handle));
    return it == entries.end() ? nullptr : it->second.get();
}

bool removeObject(const void* handle) {
    auto& entries = table().entries;
    auto it = entries.find(numberOf(handle));
    if (it == entries.end()) return false;
    // Moved out first: destroying a context can delete further objects.
    std::unique_ptr<Object> doomed = std::move(it->second);
    // The object dies only when doomed goes out of scope, after the erase. By then the table is
    // consistent again and the handle finds nothing, so nested removals can change the table
    // freely.
    entries.erase(it);
    return true;
}

LOGFONT systemFontDescription() {
    LOGFONT f{};
    f.lfHeight = 16;
    f.lfWidth = 8;
    f.lfWeight = FW_NORMAL;
    f.lfCharSet = SHIFTJIS_CHARSET;
    f.lfPitchAndFamily = VARIABLE_PITCH;
    std::strcpy(f.lfFaceName, "System");
    return f;
}

HGDIOBJ stockObject(int index) {
    // Built once, on the first call, so an index gives the same handle every time. The numbers
    // themselves depend on how many objects were added before that call.
    static const std::array<HGDIOBJ, 17> stock = makeStockObjects();
    if (index < 0 || index >= static_cast<int>(stock.size())) return nullptr;
    return stock[index];
}

}  // namespace gdi

using namespace gdi;

HGDIOBJ GetStockObject(int index) {
    return stockObject(index);
}

HGDIOBJ CreatePen(int style, int width, COLORREF color) {
    // A negative style turns into high bits here, which isPenStyle refuses: -1 becomes 0xFFFFFFFF.
    LOGPEN log{static_cast<UINT>(style), {width, 0}, color};
    return CreatePenIndirect(&log);
}

HGDIOBJ CreatePenIndirect(const LOGPEN* log) {
    if (!log || !isPenStyle(log->lopnStyle)) return nullptr;
    auto pen = std::make_unique<Pen>();
    pen->log = *log;
    // Negative widths become 0, so code that reads the pen never meets one.
    pen->log.lopnWidth.x = std::max<LONG>(0, log->lopnWidth.x);
    return addNew(std::move(pen));
}

HGDIOBJ CreateSolidBrush(COLORREF color) {
    LOGBRUSH log{BS_SOLID, color, 0};
    return CreateBrushIndirect(&log);
}

HGDIOBJ CreateBrushIndirect(const LOGBRUSH* log) {
    if (!log) return nullptr;
    auto brush = std::make_unique<Brush>();
    brush->log = *log;
    return addNew(std::move(brush));
}

HGDIOBJ CreateFontIndirect(const LOGFONT* log) {
    if (!log) return nullptr;
    auto font = std::make_unique<Font>();
    font->log = *log;
    // The caller's name may fill the whole array without a terminator. Forcing one cuts such a
    // name by its last character.
    font->log.lfFaceName[LF_FACESIZE - 1] = '\0';
    return addNew(std::move(font));
}

HPALETTE CreatePalette(const LOGPALETTE* log) {
    if (!log || log->palVersion != 0x300 || log->palNumEntries == 0) return nullptr;
    auto palette = std::make_unique<Palette>();
    // palPalEntry is declared with one element but heads a longer run, so the caller's block must
    // really hold palNumEntries entries.
    palette->entries.assign(log->palPalEntry, log->palPalEntry + log->palNumEntries);
    return static_cast<HPALETTE>(addObject(std::move(palette)));
}

BOOL DeleteObject(HGDIOBJ handle) {
    Object* object = findObject(handle);
    // Contexts and metafiles share the table but are not deleted through this call.
    if (!object || object->kind == Kind::Dc || object->kind == Kind::Metafile) return FALSE;
    if (object->stock) return TRUE;  // not an error, a no-op
    forgetInRecordings(handle);
    removeObject(handle);
    return TRUE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle) {
    Dc* dc = findDc(hdc);
    Object* object = findObject(handle);
    if (!dc || !object) return nullptr;
    HGDIOBJ* slot = nullptr;
    switch (object->kind) {
        case Kind::Pen: slot = &dc->state.pen; break;
        case Kind::Brush: slot = &dc->state.brush; break;
        case Kind::Font: slot = &dc->state.font; break;
        case Kind::Bitmap:
            if (dc->dcKind != DcKind::Memory) return nullptr;
            slot = &dc->state.bitmap;
            break;
        default: return nullptr;
    }
    // Recording comes before the state changes, so a selection that cannot be recorded leaves the
    // context as it was.
    if (dc->recording && !recordSelectObject(*dc, handle)) return nullptr;
    HGDIOBJ previous = *slot;
    *slot = handle;
    // The caller gets the old handle so that it can select it again when done.
    return previous;
}

int GetObject(HGDIOBJ handle, int size, void* buffer) {
    Object* object = findObject(handle);
    if (!object || !buffer || size <= 0) return 0;
    auto copy = [&](const auto& log) {
        // A short buffer gets only the leading bytes, and the result says how many were written.
        int n = std::min<int>(size, sizeof log);
        std::memcpy(buffer, &log, n);
        return n;
    };
    switch (object->kind) {
        case Kind::Pen: return copy(static_cast<Pen*>(object)->log);
        case Kind::Brush: return copy(static_cast<Brush*>(object)->log);
        case Kind::Font: return copy(static_cast<Font*>(object)->log);
        case Kind::Palette:
            // A palette reports just its number of entries, as a WORD: the default palette writes
            // 2 bytes holding 20.
            return copy(static_cast<WORD>(static_cast<Palette*>(object)->entries.size()));
        default: return 0;
    }
}
