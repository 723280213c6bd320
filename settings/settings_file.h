// The settings file vexolw.cfg: line 1 holds the generation parameters used
// last, line 2 the defaults, and every later line whose first field is a
// record kind is a named record. Records are found by their position among
// the records of their kind, never by name.
//
// Every operation opens the file, does its work and closes it again; nothing
// is cached. When the file (or the temporary file of a rewrite) cannot be
// opened, read or written, the operation returns false (or null) and shows
// nothing: the caller tells the user.
//
// Text handed in and out is UTF-8; the file itself is Shift-JIS with CR LF.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/generation_parameters.h"
#include "platform/types.h"

enum class RecordKind : int { ScreenSize = 2, Filter = 3, Palette = 4, Polygon = 5 };

// A line holding more than this many bytes (Shift-JIS, line end not counted)
// is no record: it is kept whole when the file is rewritten, but no reader
// takes it apart, so its tail can never pass for a record of its own.
constexpr std::size_t kMaxLineBytes = 511;
// Names are limited in Shift-JIS bytes, as the file stores them.
constexpr std::size_t kMaxNameBytes = 99;
constexpr int kMaxTemplateVertices = 100;

// Fields of a filter record after its name: positions 6 to 16 of the
// generation parameters, then the palette number (palette record number + 1,
// 0 for none).
constexpr int kFirstFilterPosition = 6;
constexpr int kFilterValueCount = 11;
constexpr std::size_t kFilterPaletteField = 11;

// --- Text of one line ------------------------------------------------------

// The comma is the only separator; a run of commas is one separator and a
// leading comma is skipped, so no field is empty. Blanks belong to fields.
std::vector<std::string> splitFields(std::string_view line);

// A decimal integer as atoi reads it: leading blanks and tabs, an optional
// sign, digits up to the first other character; no digits give 0. The value
// is kept in 16 bits as the file's numbers are (more digits wrap around).
std::int16_t readNumber(std::string_view field);

// A name the file can hold: not empty, no comma or line break, representable
// in Shift-JIS and at most kMaxNameBytes bytes there.
bool isStorableName(std::string_view name);

// Positions 0 to 19, each as "%d,", then ten blanks; no line end.
std::string formatParameterLine(const GenerationParameters& params);

// --- Reading -----------------------------------------------------------------

// Positions 1 to 19 from line 1 (or, for the defaults, line 2); position 0
// and positions 20, 21 are left alone. A missing line or field reads as 0.
bool readParameterLine(const std::string& path, GenerationParameters& params);
bool readDefaultsLine(const std::string& path, GenerationParameters& params);

// The names of every kind in file order, from one pass over the file. A list
// position is the record number of that kind. Polygon records that cannot
// be a template (see polygonTemplateOf) are neither listed nor numbered.
struct RecordNames {
    std::vector<std::string> screenSizes;
    std::vector<std::string> filters;
    std::vector<std::string> palettes;
    std::vector<std::string> polygons;
};
bool readRecordNames(const std::string& path, RecordNames& names);

// One record: its name and the fields after it, as text.
struct SettingsRecord {
    std::string name;
    std::vector<std::string> values;
};
// Field i after the name read as a number; 0 when the record has no such field.
std::int16_t recordValue(const SettingsRecord& record, std::size_t i);

// Record number `number` of `kind`. False only when the file cannot be read;
// record is left empty when there is no such record.
bool findRecord(const std::string& path, RecordKind kind, int number,
                std::optional<SettingsRecord>& record);

// Every record of `kind` in file order (a position is its record number),
// from one pass over the file. False only when the file cannot be read.
bool readRecords(const std::string& path, RecordKind kind, std::vector<SettingsRecord>& records);

// --- Records with limits -----------------------------------------------------

// A palette record: n specified colours (1 to 16), m interpolated colours
// between each two (0 or more), and the n colours as red, green, blue. The
// components are taken as written; palette synthesis keeps their low 8 bits.
struct PaletteRecord {
    int specifiedColors = 0;
    int interpolation = 0;
    std::vector<std::int16_t> components;  // 3 per specified colour
};
constexpr int kMaxSpecifiedColors = 16;
constexpr int kMaxPaletteColors = 255;
// (m + 1) × (n − 1) + 1.
int paletteTotalColors(const PaletteRecord& palette);
// Null for a record outside the limits: n outside 1..16, m negative, or
// more than 255 colours in all. Colour fields missing at the end read as 0.
std::optional<PaletteRecord> paletteOf(const SettingsRecord& record);

// A polygon template record: a name, a vertex count n and n pairs of x, y.
struct PolygonTemplateRecord {
    std::string name;
    std::vector<POINT> vertices;
};
// Null when the record cannot be a template: no name (or one the file could
// not have stored), a vertex count outside 1..100, fewer coordinates than
// the count announces, or a count or coordinate field longer than 99 bytes.
// Such a record is skipped, never half read.
std::optional<PolygonTemplateRecord> polygonTemplateOf(const SettingsRecord& record);
// Template number `number` among the usable polygon records (the list order
// of readRecordNames). False only when the file cannot be read.
bool findPolygonTemplate(const std::string& path, int number,
                         std::optional<PolygonTemplateRecord>& polygon);

// --- Changing the file -------------------------------------------------------
//
// Nothing is ever written over the settings file directly except the
// parameter line when the new text fits in the old one: every other change
// writes the whole file to a temporary file beside it and renames that over
// it, so a failure at any step leaves the file as it was.
//
// Records are written as kind, name, then every value followed by a comma.
// The name must pass isStorableName; one that does not is refused (false,
// nothing written: the caller has already said why).

// Rewrites line 1 with formatParameterLine. When the text is no longer than
// line 1 on file it replaces that line's first characters and leaves the
// rest of it in place (readers take only twenty fields); a longer text
// rewrites the whole file so that it never runs into line 2.
bool writeParameterLine(const std::string& path, const GenerationParameters& params);

// Appends a record at the end (after completing a last line that had no line
// end) and returns its record number among its kind.
std::optional<int> appendRecord(const std::string& path, RecordKind kind, std::string_view name,
                                std::span<const std::int16_t> values);

// Replaces or deletes record number `number` of `kind`; every other line is
// kept as it was. Without such a record the file is not touched and the
// result is true.
bool replaceRecord(const std::string& path, RecordKind kind, int number, std::string_view name,
                   std::span<const std::int16_t> values);
bool deleteRecord(const std::string& path, RecordKind kind, int number);
