/*
 * Reads and edits a settings file of Shift-JIS lines, where the first line holds the current
 * parameters and records are looked for from the second line on. Public functions keep nothing
 * between calls: each loads the file, works on its lines and, for a change, writes it back.
 * Records are addressed by kind and a zero-based number counted in file order, so a deletion
 * renumbers those behind it. Changes replace the whole file through a temporary one, except for a
 * parameter line that fits over the old one. Text is UTF-8 in memory and converted at the record
 * level.
 */
#include "settings/settings_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/file_messages.h"
#include "engine/replacement_file.h"
#include "platform/encoding/code_page.h"
#include "platform/kernel/whole_file.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr int kParameterPositionsRead = 19;  // positions 1..19; 0 is never read back

// --- The file as lines -------------------------------------------------------

// Lines of Shift-JIS bytes without their line ends: LF ends a line, a CR
// right before it belongs to the line end.
std::vector<std::string> splitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    // A line end at the very end adds no empty line: "a\r\n" gives one line, and an empty file
    // gives none.
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        std::string_view line = bytes.substr(0, lf);
        bytes.remove_prefix(lf == std::string_view::npos ? bytes.size() : lf + 1);
        // A CR is dropped only before an LF. In "a\r\nb\r" the lines are "a" and "b\r".
        if (lf != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        lines.emplace_back(line);
    }
    return lines;
}

// A file that cannot be read whole, or is larger than a settings file may
// be, is one that cannot be opened.
std::optional<std::vector<std::string>> loadLines(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (readWholeFile(path, kSettingsFileLimit, bytes) != WholeFile::Read) return std::nullopt;
    return splitLines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// --- Records on lines ----------------------------------------------------------

struct LineRecord {
    RecordKind kind;
    SettingsRecord record;
};

// Relies on the kinds being numbered without gaps from ScreenSize to Polygon. A kind added outside
// that range would be skipped as no record.
bool isRecordKind(int value) {
    return value >= static_cast<int>(RecordKind::ScreenSize) &&
           value <= static_cast<int>(RecordKind::Polygon);
}

// The record a line after the first holds, if it holds one.
std::optional<LineRecord> recordOnLine(const std::string& line) {
    // An overlong line is passed over and takes no record number, but it stays in the file when
    // the lines are written back.
    if (line.size() > kMaxLineBytes) return std::nullopt;
    // The conversion comes before the split, so names and values in a SettingsRecord are UTF-8.
    // formatRecord turns names back.
    const std::vector<std::string> fields = splitFields(shiftJisToUtf8(line));
    if (fields.empty() || !isRecordKind(readNumber(fields[0]))) return std::nullopt;
    LineRecord found{static_cast<RecordKind>(readNumber(fields[0])), {}};
    if (fields.size() > 1) found.record.name = fields[1];
    if (fields.size() > 2) found.record.values.assign(fields.begin() + 2, fields.end());
    // A polygon that fails its checks is no record at all, so it takes no number. Listing, finding
    // and deleting then agree on which polygon has which number.
    if (found.kind == RecordKind::Polygon && !polygonTemplateOf(found.record)) return std::nullopt;
    return found;
}

// Calls visit(lineIndex, recordNumber, record) for every record of kind.
template <typename Visit>
void forEachRecord(const std::vector<std::string>& lines, RecordKind kind, Visit visit) {
    int number = 0;
    // Index 0 is the parameter line, whose first number could otherwise be mistaken for a record
    // kind.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto found = recordOnLine(lines[i]);
        // The number advances only on a match, so records of other kinds in between do not disturb
        // the count.
        if (found && found->kind == kind) visit(i, number++, found->record);
    }
}

std::optional<std::size_t> recordLineIndex(const std::vector<std::string>& lines, RecordKind kind,
                                           int number) {
    std::optional<std::size_t> index;
    forEachRecord(lines, kind, [&](std::size_t line, int n, const SettingsRecord&) {
        // Numbers are unique within a kind, so at most one line matches. A negative number or one
        // past the last record leaves the index empty.
        if (n == number) index = line;
    });
    return index;
}

int countRecords(const std::vector<std::string>& lines, RecordKind kind) {
    int count = 0;
    forEachRecord(lines, kind, [&](std::size_t, int, const SettingsRecord&) { ++count; });
    return count;
}

void readParameterFields(const std::vector<std::string>& lines, std::size_t lineIndex,
                         GenerationParameters& params) {
    // Numbers are ASCII and a Shift-JIS trail byte is never a comma, so the
    // line is split as it stands.
    const std::vector<std::string> fields =
        lineIndex < lines.size() ? splitFields(lines[lineIndex]) : std::vector<std::string>{};
    // Positions without a field are set to 0, so no earlier value survives there. Position 0 keeps
    // whatever the caller had in it.
    for (int pos = 1; pos <= kParameterPositionsRead; ++pos)
        parameterAt(params, pos) = static_cast<std::size_t>(pos) < fields.size()
                                       ? readNumber(fields[static_cast<std::size_t>(pos)])
                                       : std::int16_t{0};
}

// False means the file could not be loaded. A file with too few lines still succeeds, with zeros
// in the positions read.
bool readParameterLineAt(const std::string& path, std::size_t lineIndex,
                         GenerationParameters& params) {
    const auto lines = loadLines(path);
    if (!lines) return false;
    readParameterFields(*lines, lineIndex, params);
    return true;
}

// The record's line in Shift-JIS; null for a name the file cannot hold.
std::optional<std::string> formatRecord(RecordKind kind, std::string_view name,
                                        std::span<const std::int16_t> values) {
    if (!isStorableName(name)) return std::nullopt;
    const auto storedName = utf8ToShiftJis(name);
    if (!storedName) return std::nullopt;
    std::string line = std::to_string(static_cast<int>(kind)) + "," + *storedName + ",";
    // Each value ends in a comma, the last one too. For the name A and the values 5 and -3 the
    // line is the kind number followed by ",A,5,-3,"; splitFields ignores the final comma.
    for (const std::int16_t value : values) line += std::to_string(value) + ",";
    return line;
}

// --- Writing -----------------------------------------------------------------

std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    // Lines that are no records are written back like the others. Those that ended in a bare LF
    // get CR LF from here on.
    for (const std::string& line : lines) text.append(line).append(kLineEnd);
    return text;
}

// Writes every line with CR LF to a new temporary file beside the file and
// renames it over the file.
bool replaceFileSafely(const std::string& path, const std::vector<std::string>& lines) {
    const std::string text = joinLines(lines);
    ReplacementFile file;
    return file.open(path) && file.write(text.data(), text.size()) && file.commit();
}

// Writes text over the first bytes of the file, which must already hold at
// least that many bytes on line 1.
bool overwriteFileStart(const std::string& path, std::string_view text) {
    // This mode opens an existing file without emptying it, so the bytes after the text remain. It
    // does not create a missing file.
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (!file) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // because buffered bytes may fail to reach the file only then.
    return (std::fclose(file) == 0) && written;
}

}  // namespace

// A run of commas acts as one separator and no field is ever empty: ",,a,,b," gives "a" and "b".
// An omitted value therefore moves the later ones forward instead of reading as zero.
std::vector<std::string> splitFields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t pos = 0;
    while ((pos = line.find_first_not_of(',', pos)) != std::string_view::npos) {
        // find gives npos when no comma is left, and min turns that into the end of the line.
        const std::size_t end = std::min(line.find(',', pos), line.size());
        fields.emplace_back(line.substr(pos, end - pos));
        pos = end;
    }
    return fields;
}

// Reads as much of a number as there is: " -5" gives -5, "12x" gives 12, and text without leading
// digits gives 0. A caller cannot tell a written zero from no number.
std::int16_t readNumber(std::string_view field) {
    std::size_t i = field.find_first_not_of(" \t");
    if (i == std::string_view::npos) return 0;
    const bool negative = field[i] == '-';
    if (field[i] == '-' || field[i] == '+') ++i;
    std::uint16_t value = 0;
    // Values too large wrap at 16 bits instead of failing: "65537" gives 1, and "40000" becomes
    // -25536 when made signed below. Callers have to check ranges themselves.
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i)
        value = static_cast<std::uint16_t>(value * 10 + (field[i] - '0'));
    return static_cast<std::int16_t>(negative ? -value : value);
}

bool isStorableName(std::string_view name) {
    // A control character, a line break above all, would end the record.
    const bool clean = std::none_of(name.begin(), name.end(), [](char c) {
        // The cast matters where char is signed: the bytes of a non-ASCII UTF-8 character would be
        // negative there and count as control characters.
        return c == ',' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    if (name.empty() || !clean) return false;
    const auto stored = utf8ToShiftJis(name);
    // The limit is on the stored bytes, not the UTF-8 ones. A kanji usually takes three bytes in
    // UTF-8 but two in Shift-JIS.
    return stored && stored->size() <= kMaxNameBytes;
}

// Writes position 0 as well, although reading skips it. The blanks come after the last comma and
// so split off as a field of their own.
std::string formatParameterLine(const GenerationParameters& params) {
    std::string text;
    for (int pos = 0; pos < kParameterLineFields; ++pos)
        text += std::to_string(parameterAt(params, pos)) + ",";
    return text + std::string(10, ' ');
}

bool readParameterLine(const std::string& path, GenerationParameters& params) {
    return readParameterLineAt(path, 0, params);
}

bool readDefaultsLine(const std::string& path, GenerationParameters& params) {
    return readParameterLineAt(path, 1, params);
}

bool readRecordNames(const std::string& path, RecordNames& names) {
    const auto lines = loadLines(path);
    if (!lines) return false;
    // Cleared only after the file has loaded, so a failed read leaves the caller's names as they
    // were.
    names = {};
    for (std::size_t i = 1; i < lines->size(); ++i) {
        auto found = recordOnLine((*lines)[i]);
        if (!found) continue;
        // Names are added in file order, and the same lines are skipped as in forEachRecord. An
        // index into one of these lists is thus the record number that findRecord, replaceRecord
        // and deleteRecord take.
        switch (found->kind) {
            case RecordKind::ScreenSize: names.screenSizes.push_back(found->record.name); break;
            case RecordKind::Filter: names.filters.push_back(found->record.name); break;
            case RecordKind::Palette: names.palettes.push_back(found->record.name); break;
            case RecordKind::Polygon: names.polygons.push_back(found->record.name); break;
        }
    }
    return true;
}

// An index past the end reads as 0, so a record cut short behaves as if it were filled up with
// zeros.
std::int16_t recordValue(const SettingsRecord& record, std::size_t i) {
    return i < record.values.size() ? readNumber(record.values[i]) : std::int16_t{0};
}

// There are two outcomes to check: false means the file could not be loaded, while true with an
// empty record means that no record has this number.
bool findRecord(const std::string& path, RecordKind kind, int number,
                std::optional<SettingsRecord>& record) {
    const auto lines = loadLines(path);
    if (!lines) return false;
    record.reset();
    // The index came from parsing this same line successfully, so parsing it again cannot come
    // back empty.
    if (const auto index = recordLineIndex(*lines, kind, number))
        record = recordOnLine((*lines)[*index])->record;
    return true;
}

bool readRecords(const std::string& path, RecordKind kind, std::vector<SettingsRecord>& records) {
    const auto lines = loadLines(path);
    if (!lines) return false;
    // Emptied only after a successful load; a failed one leaves the caller's records alone.
    records.clear();
    forEachRecord(*lines, kind, [&](std::size_t, int, const SettingsRecord& record) {
        records.push_back(record);
    });
    return true;
}

// Interpolated colors go into each gap between neighboring specified ones. With 3 specified and an
// interpolation of 4 there are 2 gaps, so (4 + 1) * (3 - 1) + 1 = 11 colors. One specified color
// has no gap and gives 1.
int paletteTotalColors(const PaletteRecord& palette) {
    return (palette.interpolation + 1) * (palette.specifiedColors - 1) + 1;
}

std::optional<PaletteRecord> paletteOf(const SettingsRecord& record) {
    PaletteRecord palette;
    palette.specifiedColors = recordValue(record, 0);
    palette.interpolation = recordValue(record, 1);
    // The count is checked before the total is worked out. A count of 0 would make the total zero
    // or negative, which would pass the upper limit below.
    if (palette.specifiedColors < 1 || palette.specifiedColors > kMaxSpecifiedColors) return {};
    if (palette.interpolation < 0 || paletteTotalColors(palette) > kMaxPaletteColors) return {};
    // Three components for each color, after the two counts: color k starts at value 2 + 3k.
    // Components that are absent become 0 instead of rejecting the palette.
    const std::size_t componentCount = 3 * static_cast<std::size_t>(palette.specifiedColors);
    for (std::size_t i = 0; i < componentCount; ++i)
        palette.components.push_back(recordValue(record, 2 + i));
    return palette;
}

// Stricter than paletteOf: a missing coordinate rejects the record, since a zero would put a
// corner where none was meant. recordOnLine uses this same check to decide whether a polygon line
// counts.
std::optional<PolygonTemplateRecord> polygonTemplateOf(const SettingsRecord& record) {
    const int count = recordValue(record, 0);
    if (!isStorableName(record.name) || count < 1 || count > kMaxTemplateVertices) return {};
    // The count itself and two coordinates for each vertex: 3 vertices need 7 values. Values
    // beyond that are ignored.
    const std::size_t fieldsRead = 1 + 2 * static_cast<std::size_t>(count);
    if (record.values.size() < fieldsRead) return {};
    // Each field was read through a 100-byte buffer: a longer one is no
    // number the record could have meant.
    if (std::any_of(record.values.begin(), record.values.begin() + fieldsRead,
                    [](const std::string& field) { return field.size() > kMaxNameBytes; }))
        return {};
    PolygonTemplateRecord polygon{record.name, {}};
    // Vertex i lies at values 1 + 2i and 2 + 2i, so the last of 3 vertices uses values 5 and 6,
    // the end of the range checked above.
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i)
        polygon.vertices.push_back(
            {recordValue(record, 1 + 2 * i), recordValue(record, 2 + 2 * i)});
    return polygon;
}

bool findPolygonTemplate(const std::string& path, int number,
                         std::optional<PolygonTemplateRecord>& polygon) {
    std::optional<SettingsRecord> record;
    if (!findRecord(path, RecordKind::Polygon, number, record)) return false;
    // A number with no polygon clears the caller's value, while a failed load above leaves it
    // unchanged.
    polygon = record ? polygonTemplateOf(*record) : std::nullopt;
    return true;
}

bool writeParameterLine(const std::string& path, const GenerationParameters& params) {
    auto lines = loadLines(path);
    if (!lines) return false;
    const std::string text = formatParameterLine(params);
    // Text no longer than the old line cannot reach its line end, so the lines below keep their
    // place. Where the old line was longer, its last bytes stay behind the new text.
    if (!lines->empty() && text.size() <= lines->front().size())
        return overwriteFileStart(path, text);
    // An empty file has no first line to assign to, so one is added. A missing file has already
    // failed to load and is not created here.
    if (lines->empty()) lines->emplace_back();
    lines->front() = text;
    return replaceFileSafely(path, *lines);
}

std::optional<int> appendRecord(const std::string& path, RecordKind kind, std::string_view name,
                                std::span<const std::int16_t> values) {
    const auto line = formatRecord(kind, name, values);
    // A name that cannot be stored is refused before the file is touched.
    if (!line) return std::nullopt;
    auto lines = loadLines(path);
    if (!lines) return std::nullopt;
    // Numbers start at 0, so the count before the addition is the new record's number: with three
    // records of the kind already there, the new one is 3.
    const int number = countRecords(*lines, kind);
    // Every line is written back with its line end, so a last line that had
    // none is completed rather than joined to the new record.
    lines->push_back(*line);
    if (!replaceFileSafely(path, *lines)) return std::nullopt;
    return number;
}

// The new line takes the old one's place, so the other records keep their numbers as long as this
// one still reads back as a record of its kind.
bool replaceRecord(const std::string& path, RecordKind kind, int number, std::string_view name,
                   std::span<const std::int16_t> values) {
    const auto line = formatRecord(kind, name, values);
    if (!line) return false;
    auto lines = loadLines(path);
    if (!lines) return false;
    const auto index = recordLineIndex(*lines, kind, number);
    // A number that names no record is no failure: the file stays unwritten and the result is
    // true.
    if (!index) return true;
    (*lines)[*index] = *line;
    return replaceFileSafely(path, *lines);
}

// As with replacing, a number without a record succeeds and writes nothing.
bool deleteRecord(const std::string& path, RecordKind kind, int number) {
    auto lines = loadLines(path);
    if (!lines) return false;
    const auto index = recordLineIndex(*lines, kind, number);
    if (!index) return true;
    // Later records of the same kind move down by one: after record 1 is deleted, the former
    // record 2 answers to 1. Numbers and name lists obtained earlier have to be read again.
    lines->erase(lines->begin() + static_cast<std::ptrdiff_t>(*index));
    return replaceFileSafely(path, *lines);
}
