// The settings file shipped in data/ must be one that every reader accepts
// whole: nothing in it may be skipped or refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "platform/encoding/code_page.h"
#include "settings/palettes.h"
#include "settings/settings_file.h"
#include "settings/test_support.h"

namespace {

// All five tests read this one file. The explicit std::string makes the + a string concatenation,
// which two character literals would not allow.
const std::string kInstalled = std::string(VEXOLT_SOURCE_DIR) + "/data/vexolw.cfg";

// Splits at each CR LF and leaves the terminator out: "a\r\nb\r\n" moves start from 0 to 3 to 6,
// the size, and gives two lines. Text after the last CR LF is not returned but fails the check
// below. An empty file gives no lines and passes that check, so the callers test the number of
// lines themselves.
std::vector<std::string> installedLines() {
    const std::string bytes = readFileBytes(kInstalled);
    std::vector<std::string> lines;
    std::size_t start = 0, end;
    while ((end = bytes.find("\r\n", start)) != std::string::npos) {
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, bytes.size()) << "the last line ends with CR LF";
    return lines;
}

// The whole field must match, so an empty field, one with a blank in it and one with a leading
// plus are not numbers. The size of the number is not checked.
bool isNumber(const std::string& field) {
    return std::regex_match(field, std::regex("-?[0-9]+"));
}

// Counts the numbers before the first field that is not one: 640, 480, blank, 7 gives 2, since
// whatever follows the gap is ignored.
int firstNumbers(const std::vector<std::string>& fields) {
    const auto end = std::find_if_not(fields.begin(), fields.end(), isNumber);
    return static_cast<int>(end - fields.begin());
}

// Looks records up by number from 0. The checks are EXPECT because an ASSERT cannot be used in a
// function that returns a value; a missing record leaves the result short instead, and the size
// check reports it.
std::vector<SettingsRecord> installedRecords(RecordKind kind, std::size_t count) {
    std::vector<SettingsRecord> records;
    for (std::size_t i = 0; i < count; ++i) {
        std::optional<SettingsRecord> record;
        EXPECT_TRUE(findRecord(kInstalled, kind, static_cast<int>(i), record));
        // findRecord can succeed and still leave record empty, which means the file was read but
        // holds no record of that number.
        if (record) records.push_back(*record);
    }
    EXPECT_EQ(records.size(), count);
    return records;
}

TEST(InstalledSettings, IsShiftJisTextWithCrLfAndShortLines) {
    const std::vector<std::string> lines = installedLines();
    // The two parameter lines and at least one record.
    ASSERT_GT(lines.size(), 2u);
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), kMaxLineBytes);
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
        // The bytes must survive the trip to UTF-8 and back. A sequence that the conversion
        // replaces, or maps to another spelling of the same character, comes back different.
        const auto back = utf8ToShiftJis(shiftJisToUtf8(line));
        EXPECT_EQ(back, line) << "not clean Shift-JIS: " << shiftJisToUtf8(line);
    }
}

TEST(InstalledSettings, BothParameterLinesHoldTwentyNumbers) {
    const std::vector<std::string> lines = installedLines();
    ASSERT_GE(lines.size(), 2u);
    // Room for the longest parameter line, so that it is rewritten in place.
    EXPECT_GE(lines[0].size(), 150u);
    EXPECT_GE(firstNumbers(splitFields(lines[0])), kParameterLineFields);
    // The field counts of the two lines differ by one because only the first carries padding for
    // later rewriting.
    EXPECT_EQ(splitFields(lines[0]).size(), 21u);  // the 21st is the blank padding
    EXPECT_EQ(splitFields(lines[1]).size(), 20u);
    EXPECT_EQ(firstNumbers(splitFields(lines[1])), kParameterLineFields);
    // A line's first field tells its record kind, so a defaults line starting with 2 to 5 could be
    // taken for a record. 1 and 6 are the nearest values that pass.
    const int defaultsKind = readNumber(splitFields(lines[1])[0]);
    EXPECT_TRUE(defaultsKind < 2 || defaultsKind > 5) << "the defaults line reads as a record";
}

TEST(InstalledSettings, EveryRecordIsUsable) {
    RecordNames names;
    ASSERT_TRUE(readRecordNames(kInstalled, names));
    EXPECT_GE(names.screenSizes.size(), 6u);
    EXPECT_GE(names.filters.size(), 8u);
    EXPECT_GE(names.palettes.size(), 8u);
    EXPECT_GE(names.polygons.size(), 6u);

    // No polygon line was dropped as unusable.
    const std::vector<std::string> lines = installedLines();
    // Counts the polygon lines in the raw text, to compare with the names the reader kept. The
    // count starts after the first line, so the file must have at least one.
    const auto polygonLines =
        std::count_if(lines.begin() + 1, lines.end(), [](const std::string& l) {
            return readNumber(splitFields(l).front()) == static_cast<int>(RecordKind::Polygon);
        });
    EXPECT_EQ(static_cast<std::size_t>(polygonLines), names.polygons.size());

    std::vector<std::pair<int, int>> sizes;
    for (const SettingsRecord& r :
         installedRecords(RecordKind::ScreenSize, names.screenSizes.size())) {
        // Exactly two leading numbers: a third would fail just as a missing height would.
        EXPECT_EQ(firstNumbers(r.values), 2) << r.name;
        sizes.emplace_back(recordValue(r, 0), recordValue(r, 1));
    }
    for (const auto& size : {std::pair{640, 480}, {800, 600}, {1024, 768}, {1600, 1200}})
        EXPECT_NE(std::find(sizes.begin(), sizes.end(), size), sizes.end()) << size.first;
    EXPECT_TRUE(std::any_of(sizes.begin(), sizes.end(), [](auto s) { return s.first < 0; }))
        << "a full-screen entry";

    for (const SettingsRecord& r : installedRecords(RecordKind::Filter, names.filters.size())) {
        SCOPED_TRACE(r.name);
        // The one number beyond the filter values is the palette number checked further down.
        EXPECT_EQ(firstNumbers(r.values), kFilterValueCount + 1);
        GenerationParameters loaded;
        for (int i = 0; i < kFilterValueCount; ++i)
            parameterAt(loaded, kFirstFilterPosition + i) = recordValue(r, i);
        // The correction runs on a copy, so that every position can be compared with the value as
        // loaded. A difference means the shipped value lies outside what the dialog accepts.
        GenerationParameters corrected = loaded;
        correctFilterValues(corrected);  // what the filter dialog would change
        for (int pos = kFirstFilterPosition; pos < kFirstFilterPosition + kFilterValueCount; ++pos)
            EXPECT_EQ(parameterAt(corrected, pos), parameterAt(loaded, pos)) << "position " << pos;
        // Both ends are allowed: with 8 palettes the values 0 to 8 pass, one more than there are
        // palettes.
        const int paletteNumber = recordValue(r, kFilterPaletteField);
        EXPECT_GE(paletteNumber, 0);
        EXPECT_LE(paletteNumber, static_cast<int>(names.palettes.size()));
    }

    for (const SettingsRecord& r : installedRecords(RecordKind::Palette, names.palettes.size())) {
        SCOPED_TRACE(r.name);
        const auto palette = paletteOf(r);
        // Fatal, because the palette is dereferenced right after.
        ASSERT_TRUE(palette);
        EXPECT_EQ(r.values.size(), 2 + palette->components.size()) << "no stray fields";
        // Synthesis keeps only the low 8 bits of a component, so 256 would silently become 0.
        for (const std::int16_t c : palette->components) {
            EXPECT_GE(c, 0);
            EXPECT_LE(c, 255);
        }
    }
}

TEST(InstalledSettings, ParameterLinesNameRecordsThatExist) {
    RecordNames names;
    ASSERT_TRUE(readRecordNames(kInstalled, names));
    GenerationParameters params;
    // Both readers have the same signature, so one loop holds both lines to the same rules.
    for (const auto read : {readParameterLine, readDefaultsLine}) {
        ASSERT_TRUE(read(kInstalled, params));
        // The screen size index is checked with ASSERT because it is used for a lookup below. The
        // palette and filter indices have only an upper bound here, so a negative one passes.
        ASSERT_GE(params.screenSizeIndex, 0);
        ASSERT_LT(params.screenSizeIndex, static_cast<int>(names.screenSizes.size()));
        EXPECT_LT(params.paletteIndex, static_cast<int>(names.palettes.size()));
        EXPECT_LT(params.filterIndex, static_cast<int>(names.filters.size()));
        EXPECT_GE(params.stereoBase, 40);
        EXPECT_LE(params.stereoBase, 240);
        std::optional<SettingsRecord> size;
        ASSERT_TRUE(findRecord(kInstalled, RecordKind::ScreenSize, params.screenSizeIndex, size));
        ASSERT_TRUE(size);
        // The line holds the size twice, as a record index and as width and height, and the two
        // must agree.
        EXPECT_EQ(params.outputWidth, recordValue(*size, 0));
        EXPECT_EQ(params.outputHeight, recordValue(*size, 1));
    }
}

TEST(InstalledSettings, EveryPaletteSynthesizes) {
    RecordNames names;
    ASSERT_TRUE(readRecordNames(kInstalled, names));
    bool fewerThan16 = false, moreThan16 = false;
    for (std::size_t i = 0; i < names.palettes.size(); ++i) {
        // A new 4-bit DIB for each palette, so that every palette above 16 colours goes through
        // the switch to 8 bits. A reused one would already have 8 bits after the first such
        // palette.
        DibPtr dib = allocDib4(64, 32);
        std::int16_t colorCount = 0;
        ASSERT_TRUE(synthesizePalette(*dib, static_cast<int>(i), kInstalled, 0, colorCount))
            << names.palettes[i];
        // A palette of exactly 16 colours sets neither flag.
        fewerThan16 = fewerThan16 || colorCount < 16;
        moreThan16 = moreThan16 || colorCount > 16;
    }
    EXPECT_TRUE(fewerThan16 && moreThan16) << "palettes of both depths are offered";
}

}  // namespace
