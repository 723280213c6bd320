/*
 * Builds metafile records in memory and keeps the object table that numbers the objects they use.
 * A RecordBuilder collects parameter words, and appendTo writes them to the context's recording,
 * if it has one. Selecting an object adds its creation record on first use, and deleting one is
 * noted in every open recording that holds it, so that the table stays in step with the one the
 * player builds. finishRecording then puts the header before the records and an end record after
 * them.
 */
#include "platform/gdi/metafile_record.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/gdi/charset.h"
#include "platform/gdi/metafile_format.h"

namespace gdi {
namespace {

// Every open recording, so that deleting an object can be recorded in each
// that holds it.
std::vector<Recording*>& openRecordings() {
    // Being local to the function, the list is constructed on first use, whatever the order in
    // which static objects are set up.
    static std::vector<Recording*> list;
    return list;
}

// The low byte goes first whatever the machine's byte order, matching how playback reads words.
void putWord(std::vector<std::uint8_t>& out, std::uint16_t w) {
    out.push_back(static_cast<std::uint8_t>(w));
    out.push_back(static_cast<std::uint8_t>(w >> 8));
}

void putDword(std::vector<std::uint8_t>& out, std::uint32_t d) {
    putWord(out, static_cast<std::uint16_t>(d));
    putWord(out, static_cast<std::uint16_t>(d >> 16));
}

// Room for the whole record is taken first, so that a record refused for
// want of memory leaves no part of itself behind.
void append(Recording& r, std::uint16_t function, const std::vector<std::uint16_t>& words) {
    // The size includes its own two words and the function word: two parameters make 5 words, or
    // 10 bytes.
    std::uint32_t size = static_cast<std::uint32_t>(3 + words.size());
    const std::size_t needed = r.records.size() + 2 * std::size_t{size};
    // At least doubling the capacity keeps the cost down; reserving exactly what is needed could
    // copy the whole buffer for each record.
    if (needed > r.records.capacity())
        r.records.reserve(std::max(needed, 2 * r.records.capacity()));
    putDword(r.records, size);
    putWord(r.records, function);
    for (std::uint16_t w : words) putWord(r.records, w);
    r.largestRecordWords = std::max(r.largestRecordWords, size);
}

// The record that makes the object in a playing context.
std::optional<RecordBuilder> creationRecord(const Object& object) {
    switch (object.kind) {
        case Kind::Pen: {
            const LOGPEN& p = static_cast<const Pen&>(object).log;
            RecordBuilder r(wmf::kCreatePenIndirect);
            r.word(p.lopnStyle).word(p.lopnWidth.x).word(p.lopnWidth.y).dword(p.lopnColor);
            return r;
        }
        case Kind::Brush: {
            const LOGBRUSH& b = static_cast<const Brush&>(object).log;
            RecordBuilder r(wmf::kCreateBrushIndirect);
            r.word(b.lbStyle).dword(b.lbColor).word(b.lbHatch);
            return r;
        }
        case Kind::Font: {
            // Works on a copy, because the face name is converted from UTF-8 to the font's
            // charset. At most 31 bytes are copied into the cleared field, so it ends in a NUL.
            LOGFONT f = static_cast<const Font&>(object).log;
            std::string face = utf8ToBytes(f.lfFaceName, f.lfCharSet);
            std::memset(f.lfFaceName, 0, LF_FACESIZE);
            std::memcpy(f.lfFaceName, face.data(), std::min<std::size_t>(face.size(), 31));
            RecordBuilder r(wmf::kCreateFontIndirect);
            r.bytes(&f, sizeof f);
            return r;
        }
        default: return std::nullopt;
    }
}

}  // namespace

// Only the low 16 bits are kept: -1 becomes 0xFFFF and is read back as -1 in playback, but 70000
// becomes 4464.
RecordBuilder& RecordBuilder::word(int value) {
    words_.push_back(static_cast<std::uint16_t>(value));
    return *this;
}

RecordBuilder& RecordBuilder::dword(std::uint32_t value) {
    words_.push_back(static_cast<std::uint16_t>(value));
    words_.push_back(static_cast<std::uint16_t>(value >> 16));
    return *this;
}

RecordBuilder& RecordBuilder::bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; i += 2) {
        // An odd last byte gets a zero as its high byte, so 3 bytes make 2 words.
        std::uint16_t hi = i + 1 < size ? p[i + 1] : 0;
        words_.push_back(static_cast<std::uint16_t>(p[i] | hi << 8));
    }
    return *this;
}

void RecordBuilder::appendTo(Dc& dc) const {
    if (dc.recording) append(*dc.recording, function_, words_);
}

void recordWords(Dc& dc, std::uint16_t function, std::initializer_list<int> words) {
    RecordBuilder record(function);
    for (int w : words) record.word(w);
    record.appendTo(dc);
}

// The context must have a recording; unlike appendTo, this does not check. False leaves both table
// and records as they were.
bool recordSelectObject(Dc& dc, const void* handle) {
    Recording& r = *dc.recording;
    auto found = std::find(r.slots.begin(), r.slots.end(), handle);
    if (found == r.slots.end()) {
        Object* object = findObject(handle);
        std::optional<RecordBuilder> creation = object ? creationRecord(*object) : std::nullopt;
        // Kinds without a creation record, which are all but pens, brushes and fonts, are refused
        // before a place is taken.
        if (!creation) return false;
        // A new object takes the lowest free place, as the player assigns
        // them.
        found = std::find(r.slots.begin(), r.slots.end(), nullptr);
        if (found == r.slots.end()) {
            if (r.slots.size() >= 0xFFFF) return false;
            found = r.slots.insert(r.slots.end(), nullptr);
        }
        *found = handle;
        // The table never shrinks, so its length is the highest number of places playback will
        // need, even after deletions.
        r.slotsUsedMax = std::max(r.slotsUsedMax, r.slots.size());
        // The creation record must precede the selection, since the player can only select what is
        // already in its table.
        creation->appendTo(dc);
    }
    recordWords(dc, wmf::kSelectObject, {static_cast<int>(found - r.slots.begin())});
    return true;
}

// Must run when an object is deleted: a stale handle left in the table could later match a new
// object with the same value, which would then be selected without a creation record.
void forgetInRecordings(const void* handle) {
    for (Recording* r : openRecordings()) {
        auto found = std::find(r->slots.begin(), r->slots.end(), handle);
        if (found == r->slots.end()) continue;
        append(*r, wmf::kDeleteObject, {static_cast<std::uint16_t>(found - r->slots.begin())});
        *found = nullptr;
    }
}

std::vector<std::uint8_t> finishRecording(const Recording& r) {
    std::vector<std::uint8_t> out;
    // Counted in words: the 9 of the header, the records, and 3 for the end record. Records of 10
    // bytes give 9 + 5 + 3 = 17 words, 34 bytes in all.
    std::uint32_t totalWords =
        static_cast<std::uint32_t>(wmf::kHeaderWords + r.records.size() / 2 + 3);
    putWord(out, wmf::kMemoryMetafile);
    putWord(out, wmf::kHeaderWords);
    putWord(out, wmf::kVersion);
    putDword(out, totalWords);
    putWord(out, static_cast<std::uint16_t>(r.slotsUsedMax));
    // The end record alone has 3 words, so an empty recording still reports 3.
    putDword(out, std::max<std::uint32_t>(r.largestRecordWords, 3));
    putWord(out, 0);
    out.insert(out.end(), r.records.begin(), r.records.end());
    putDword(out, 3);
    putWord(out, wmf::kEof);
    return out;
}

// The list holds the object's address, which the destructor must take out again, or
// forgetInRecordings would follow a dangling pointer.
Recording::Recording() {
    openRecordings().push_back(this);
}
Recording::~Recording() {
    std::erase(openRecordings(), this);
}

}  // namespace gdi
