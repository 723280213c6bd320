// The objects behind the handles, and the one table that owns them. A
// handle is the number of its entry; numbers are never reused, so a stale
// handle finds nothing instead of another object.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi.h"
#include "platform/gdi/canvas.h"

namespace gdi {

enum class Kind : std::uint8_t { Pen, Brush, Font, Bitmap, Palette, Dc, Metafile };

struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Kind kind;
    bool stock = false;  // stock objects ignore DeleteObject
};

struct Pen : Object {
    Pen() : Object(Kind::Pen) {}
    LOGPEN log{};
    UINT lineStyle() const { return log.lopnStyle & PS_STYLE_MASK; }
    UINT endCap() const { return log.lopnStyle & PS_ENDCAP_MASK; }
    UINT join() const { return log.lopnStyle & PS_JOIN_MASK; }
};

struct Brush : Object {
    Brush() : Object(Kind::Brush) {}
    LOGBRUSH log{};
};

struct FontFace;  // text.cpp
struct Font : Object {
    Font() : Object(Kind::Font) {}
    ~Font() override;
    LOGFONT log{};
    std::shared_ptr<FontFace> face;  // opened on first use
};

struct Bitmap : Object {
    Bitmap() : Object(Kind::Bitmap) {}
    std::shared_ptr<Canvas> canvas;
};

struct Palette : Object {
    Palette() : Object(Kind::Palette) {}
    std::vector<PALETTEENTRY> entries;
    std::uint32_t generation = 0;  // bumped by every change of a colour
};

struct Metafile : Object {
    Metafile() : Object(Kind::Metafile) {}
    std::vector<std::uint8_t> bytes;  // header and records, as in a file
};

// Takes ownership and returns the new handle.
void* addObject(std::unique_ptr<Object> object);
Object* findObject(const void* handle);
// Destroys the entry; false when there is none.
bool removeObject(const void* handle);

template <class T>
T* findAs(const void* handle, Kind kind) {
    Object* object = findObject(handle);
    return object && object->kind == kind ? static_cast<T*>(object) : nullptr;
}
inline Pen* findPen(const void* h) {
    return findAs<Pen>(h, Kind::Pen);
}
inline Brush* findBrush(const void* h) {
    return findAs<Brush>(h, Kind::Brush);
}
inline Font* findFont(const void* h) {
    return findAs<Font>(h, Kind::Font);
}
inline Bitmap* findBitmap(const void* h) {
    return findAs<Bitmap>(h, Kind::Bitmap);
}
inline Palette* findPalette(const void* h) {
    return findAs<Palette>(h, Kind::Palette);
}
inline Metafile* findMetafile(const void* h) {
    return findAs<Metafile>(h, Kind::Metafile);
}

// Called before an object is destroyed, so recordings that hold it can say
// so in their records (metafile_record.cpp).
void forgetInRecordings(const void* handle);

// The font a context starts with and the LOGFONT of SYSTEM_FONT.
LOGFONT systemFontDescription();

}  // namespace gdi
