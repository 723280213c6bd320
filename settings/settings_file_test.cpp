/*
 * Checks the settings file functions by comparing exact bytes on disk and the values read back
 * from them. The first tests need no file: they feed fields, names, parameter values and palette
 * records straight to the text functions. The others use a fixture whose folder holds the file at
 * path. A typical one writes known bytes, calls an operation, then checks both the result and the
 * bytes left behind, often reading back through a second function. The last two cover failure,
 * first with no file at all and then in a folder where no temporary file can be made.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "settings/test_support.h"

namespace {

// Line 1 starts with 2, as after a colour change: it must still not count as
// a screen-size record.
const std::string kParameterLine = "2,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19";
const std::string kDefaultsLine =
    "0,-1,-2,-3,-4,-5,-6,-7,-8,-9,-10,-11,-12,-13,-14,-15,-16,-17,-18,-19,";

// Gives position p the value first + p, so a value stored at the wrong position shows up at once.
// With first = 20000 the line runs from 20000 to 20019. Members outside the line keep their
// defaults.
GenerationParameters parametersCounting(int first) {
    GenerationParameters params;
    for (int pos = 0; pos < kParameterLineFields; ++pos)
        parameterAt(params, pos) = static_cast<std::int16_t>(first + pos);
    return params;
}

// Starts at 1 because reading leaves position 0 alone, so callers check dialogOutcome separately
// where it matters. EXPECT rather than ASSERT lets one run report each position that differs.
void expectPositions1To19(const GenerationParameters& params, const GenerationParameters& want) {
    for (int pos = 1; pos < kParameterLineFields; ++pos)
        EXPECT_EQ(parameterAt(params, pos), parameterAt(want, pos)) << "position " << pos;
}

// In the first case the leading commas are skipped and each double comma counts once, which leaves
// 3, Sample and 1. A line of commas alone, like an empty line, gives no fields at all rather than
// one empty field.
TEST(SettingsFields, CommasAloneSeparateAndRunsCountOnce) {
    struct Case {
        std::string line;
        std::vector<std::string> fields;
    } cases[] = {
        {",,3,,Sample,,1", {"3", "Sample", "1"}},
        {"4, a b ,c,", {"4", " a b ", "c"}},  // blanks belong to the field
        {",,,", {}},
        {"", {}},
        {"5", {"5"}},
        {"1\t2;3", {"1\t2;3"}},
    };
    for (const Case& c : cases) EXPECT_EQ(splitFields(c.line), c.fields) << c.line;
}

// 40000 does not fit in 16 signed bits and wraps to 40000 - 65536 = -25536. In " 1 2" the second
// blank ends the number, so the result is 1 and not 12.
TEST(SettingsFields, NumbersReadLikeAtoiIn16Bits) {
    struct Case {
        std::string field;
        std::int16_t value;
    } cases[] = {
        {"12abc", 12}, {" \t-5", -5}, {"+7", 7},        {"-", 0},           {"", 0},
        {"abc", 0},    {" 1 2", 1},   {"32767", 32767}, {"-32768", -32768}, {"40000", -25536},
        {"x5", 0},     {"007", 7},
    };
    for (const Case& c : cases) EXPECT_EQ(readNumber(c.field), c.value) << c.field;
}

TEST(SettingsFields, StorableNames) {
    struct Case {
        std::string name;
        bool storable;
    } cases[] = {
        {"Sample", true},
        {" 空白 も名前 ", true},
        {std::string(99, 'a'), true},
        {std::string(100, 'a'), false},
        // Limits count Shift-JIS bytes: 49 kanji are 98 bytes, 50 are 100.
        {[] {
             // The same 49 kanji take 147 bytes in UTF-8, so a limit applied to the text in memory
             // would wrongly refuse this name.
             std::string s;
             for (int i = 0; i < 49; ++i) s += "波";
             return s;
         }(),
         true},
        {[] {
             std::string s;
             for (int i = 0; i < 50; ++i) s += "波";
             return s;
         }(),
         false},
        {"", false},
        {"a,b", false},
        {"two\r\nlines", false},
        {"絵文字😀", false},   // no Shift-JIS for it
        {"\xFF\xFE", false},  // not UTF-8
    };
    for (const Case& c : cases) EXPECT_EQ(isStorableName(c.name), c.storable) << c.name;
}

TEST(SettingsFields, ParameterLineFormat) {
    GenerationParameters params = parametersCounting(0);
    // outputWidth is position 18, so -1 must appear between 17 and 19 in the expected text.
    params.outputWidth = -1;
    params.textureAdjust = 99;  // not part of the line
    EXPECT_EQ(formatParameterLine(params),
              "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,-1,19,          ");
}

TEST(SettingsLimits, PaletteRecords) {
    // The values begin right after the name: values[0] is n, values[1] is m and the colour
    // components follow.
    auto record = [](std::vector<std::string> values) { return SettingsRecord{"P", values}; };
    // The largest total that 16 specified colours can reach within the limit: (15 + 1) × 15 + 1 =
    // 241. One more interpolated colour per gap gives 256, just above the 255 allowed.
    std::vector<std::string> sixteenColours = {"16", "15"};
    for (int i = 0; i < 48; ++i) sixteenColours.push_back(std::to_string(i));
    std::vector<std::string> tooManyTotal = sixteenColours;
    tooManyTotal[1] = "16";  // (16 + 1) × 15 + 1 = 256

    // Two colours with two interpolated between them: (2 + 1) × (2 - 1) + 1 = 4.
    const auto sample = paletteOf(record({"2", "2", "100", "0", "0", "0", "100", "0"}));
    ASSERT_TRUE(sample);
    EXPECT_EQ(paletteTotalColors(*sample), 4);
    EXPECT_EQ(sample->components, (std::vector<std::int16_t>{100, 0, 0, 0, 100, 0}));
    ASSERT_TRUE(paletteOf(record(sixteenColours)));
    EXPECT_EQ(paletteTotalColors(*paletteOf(record(sixteenColours))), 241);
    // Fields missing at the end read as 0, as in every record.
    const auto cut = paletteOf(record({"2", "2", "100", "0", "0", "0", "100"}));
    ASSERT_TRUE(cut);
    // Only five of the six components were given, so the blue of the second colour is the one
    // filled with 0.
    EXPECT_EQ(cut->components, (std::vector<std::int16_t>{100, 0, 0, 0, 100, 0}));

    const std::vector<std::string> refused[] = {
        {"0", "0"},                                 // no specified colour
        {"17", "0"},                                // more than 16
        {"2", "-1", "1", "2", "3", "4", "5", "6"},  // negative interpolation
        {},                                         // nothing at all
        tooManyTotal,
    };
    for (const auto& values : refused)
        EXPECT_FALSE(paletteOf(record(values))) << testing::PrintToString(values);
}

class SettingsFile : public SettingsFolderTest {};

// dialogOutcome is position 0, and the two texture members lie beyond position 19. All three get
// values that differ from what the lines hold, so an accidental overwrite would be noticed.
TEST_F(SettingsFile, ReadsParameterAndDefaultsLinesSkippingPositionZero) {
    writeFile(kParameterLine + "\r\n" + kDefaultsLine + "\r\n");
    GenerationParameters params;
    params.dialogOutcome = 7;
    params.textureStereoBase = 80;
    params.textureAdjust = 1;
    ASSERT_TRUE(readParameterLine(path, params));
    // The twentieth value ends the line without a comma and still reads.
    expectPositions1To19(params, parametersCounting(0));
    EXPECT_EQ(params.dialogOutcome, 7);
    EXPECT_EQ(params.textureStereoBase, 80);
    EXPECT_EQ(params.textureAdjust, 1);

    // Reuses the same params, which now hold 1 to 19, so each position has to be overwritten with
    // its negative to pass.
    ASSERT_TRUE(readDefaultsLine(path, params));
    for (int pos = 1; pos < kParameterLineFields; ++pos) EXPECT_EQ(parameterAt(params, pos), -pos);
    EXPECT_EQ(params.dialogOutcome, 7);
}

// The leading 1 is position 0 and is ignored; 5 and 6 land in positions 1 and 2.
TEST_F(SettingsFile, MissingParameterFieldsReadAsZero) {
    writeFile("1,5,6\n");  // a bare LF ends a line too
    // Filled with 100 to 119 beforehand so that a missing field which was merely left untouched,
    // instead of set to 0, fails the test.
    GenerationParameters params = parametersCounting(100);
    ASSERT_TRUE(readParameterLine(path, params));
    GenerationParameters want;
    want.screenSizeIndex = 5;
    want.paletteIndex = 6;
    expectPositions1To19(params, want);
    // A missing line is not a failure: the call still returns true and clears positions 1 to 19.
    ASSERT_TRUE(readDefaultsLine(path, params));  // no line 2 at all
    expectPositions1To19(params, GenerationParameters{});
}

// The lines starting with 0, 1, 6 and word must be passed over without taking up a record number.
// Records of different kinds are interleaved to show that each kind is counted on its own, and CR
// LF is mixed with bare LF.
TEST_F(SettingsFile, OnlyLinesAfterTheFirstWithAKindAreRecords) {
    writeFile(kParameterLine + "\r\n" + kDefaultsLine +
              "\r\n"
              "0,Zero,1,1,\r\n"
              "1,One,1,1,\r\n"
              "6,Six,1,1,\r\n"
              "word,Word,1,1,\r\n"
              "2,640x480,640,480,\r\n"
              ",,3,,Sample,,1\r\n"
              "4,Red,1,0,255,0,0,\n"
              "2,\x91\x53\x89\xE6\x96\xCA,-1,-1\r\n"  // 全画面
              "4,Blue,1,0,0,0,255,\r\n");
    RecordNames names;
    ASSERT_TRUE(readRecordNames(path, names));
    EXPECT_EQ(names.screenSizes, (std::vector<std::string>{"640x480", "全画面"}));
    EXPECT_EQ(names.filters, (std::vector<std::string>{"Sample"}));
    EXPECT_EQ(names.palettes, (std::vector<std::string>{"Red", "Blue"}));
    EXPECT_TRUE(names.polygons.empty());

    std::optional<SettingsRecord> record;
    ASSERT_TRUE(findRecord(path, RecordKind::Filter, 0, record));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->name, "Sample");
    EXPECT_EQ(recordValue(*record, 0), 1);
    EXPECT_EQ(recordValue(*record, 1), 0);  // missing fields read as 0

    ASSERT_TRUE(findRecord(path, RecordKind::ScreenSize, 1, record));
    ASSERT_TRUE(record);
    EXPECT_EQ(recordValue(*record, 0), -1);
    EXPECT_EQ(recordValue(*record, 1), -1);
    std::vector<SettingsRecord> sizes;
    ASSERT_TRUE(readRecords(path, RecordKind::ScreenSize, sizes));
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[1].name, "全画面");
    EXPECT_EQ(sizes[1].values, (std::vector<std::string>{"-1", "-1"}));

    // Palette number 3 of a filter names record number 2, which is not there.
    ASSERT_TRUE(findRecord(path, RecordKind::Palette, 2, record));
    // record still held the screen size found above, so this also shows that findRecord empties it
    // when nothing matches. The call itself returned true, since the file could be read.
    EXPECT_FALSE(record);
    // -1 is the record number that comes out of palette number 0, meaning no palette (0 - 1). It
    // must find nothing rather than fail or pick a record.
    ASSERT_TRUE(findRecord(path, RecordKind::Palette, -1, record));
    EXPECT_FALSE(record);
}

// 0x5C is the backslash in ASCII, so code that treated these bytes one by one as characters could
// damage such names.
TEST_F(SettingsFile, NamesAreShiftJisOnDiskAndUtf8InMemory) {
    // 砂目 and 表ソ in Shift-JIS; the second bytes of 表 and ソ are 0x5C.
    writeFile(kParameterLine + "\r\n" + kDefaultsLine +
              "\r\n"
              "3,\x8D\xBB\x96\xDA,0,0,1,2,4,2,1,10,0,20,50,1,\r\n"
              "3,\x95\x5C\x83\x5C,0,0,0,0,1,0,0,1,1,0,0,0,\r\n");
    RecordNames names;
    ASSERT_TRUE(readRecordNames(path, names));
    EXPECT_EQ(names.filters, (std::vector<std::string>{"砂目", "表ソ"}));

    // Filters 0 and 1 are already on file, so the new one is number 2. The single line end before
    // it in the expected bytes shows that no blank line is added when the last line was already
    // complete.
    const std::int16_t values[] = {1, 2};
    ASSERT_EQ(appendRecord(path, RecordKind::Filter, "波～", values), 2);
    EXPECT_TRUE(fileBytes().ends_with("\r\n3,\x94\x67\x81\x60,1,2,\r\n"));
}

// The old line has 20 × 6 + 10 = 130 characters and the new text 60, so 70 old characters stay,
// starting at 20010. Read back, the ten blanks and 20010 form the twenty-first field, which the
// reader does not take.
TEST_F(SettingsFile, ShorterParameterLineIsWrittenInPlaceLeavingTheOldTail) {
    const std::string rest = kDefaultsLine + "\r\n4,Red,1,0,255,0,0,\r\n";
    const std::string oldLine = formatParameterLine(parametersCounting(20000));
    writeFile(oldLine + "\r\n" + rest);

    GenerationParameters params = parametersCounting(0);
    params.dialogOutcome = 1;
    ASSERT_TRUE(writeParameterLine(path, params));
    const std::string newText = "1,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,          ";
    EXPECT_EQ(fileBytes(), newText + oldLine.substr(newText.size()) + "\r\n" + rest);

    // Starting from 500 onwards makes sure the values compared below come from the file and not
    // from the object's earlier contents.
    GenerationParameters back = parametersCounting(500);
    ASSERT_TRUE(readParameterLine(path, back));
    expectPositions1To19(back, params);
    RecordNames names;
    ASSERT_TRUE(readRecordNames(path, names));
    EXPECT_EQ(names.palettes, (std::vector<std::string>{"Red"}));
}

TEST_F(SettingsFile, LongerParameterLineRewritesTheFileKeepingLine2AndRecords) {
    const std::string rest = kDefaultsLine +
                             "\r\n"
                             "4,Red,1,0,255,0,0,\r\n"
                             "5,Tri,3,0,0,10,0,5,5,\r\n";
    writeFile("0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\r\n" + rest);

    GenerationParameters params = parametersCounting(-12345);
    ASSERT_TRUE(writeParameterLine(path, params));
    EXPECT_EQ(fileBytes(), formatParameterLine(params) + "\r\n" + rest);
    EXPECT_EQ(filesInFolder(), 1u);  // no temporary file left behind

    GenerationParameters back;
    ASSERT_TRUE(readParameterLine(path, back));
    expectPositions1To19(back, params);
    ASSERT_TRUE(readDefaultsLine(path, back));
    for (int pos = 1; pos < kParameterLineFields; ++pos) EXPECT_EQ(parameterAt(back, pos), -pos);
}

// Both starting files must end up with identical bytes: the line end is added only where it was
// missing. Without it, the new record would run on from the Black line and be lost as a record.
TEST_F(SettingsFile, AppendCompletesALastLineWithoutLineEnd) {
    const std::int16_t values[] = {1, 0, 255, 255, 255};
    for (const std::string lastLineEnd : {"", "\r\n"}) {
        const std::string before =
            kParameterLine + "\r\n" + kDefaultsLine + "\r\n4,Black,1,0,0,0,0," + lastLineEnd;
        writeFile(before);
        EXPECT_EQ(appendRecord(path, RecordKind::Palette, "White", values), 1);
        EXPECT_EQ(fileBytes(), kParameterLine + "\r\n" + kDefaultsLine +
                                   "\r\n4,Black,1,0,0,0,0,\r\n4,White,1,0,255,255,255,\r\n");
        RecordNames names;
        ASSERT_TRUE(readRecordNames(path, names));
        EXPECT_EQ(names.palettes, (std::vector<std::string>{"Black", "White"}));
    }
}

// Record numbers are positions, so deleting palette 1 moves Third from 2 to 1. The filter, and the
// line starting with 0, lie between the palettes but do not count towards their numbers, and both
// must survive the deletion.
TEST_F(SettingsFile, ReplaceAndDeleteFindRecordsByNumberAndKeepOtherLines) {
    const std::string head = kParameterLine + "\r\n" + kDefaultsLine + "\r\n";
    writeFile(head +
              "4,First,1,0,1,1,1,\r\n"
              "3,Filter,0,0,1,2,4,2,1,10,0,20,50,3,\r\n"
              "4,Second,1,0,2,2,2,\r\n"
              "0,a comment,4,\r\n"
              "4,Third,1,0,3,3,3,\r\n");

    ASSERT_TRUE(deleteRecord(path, RecordKind::Palette, 1));
    EXPECT_EQ(fileBytes(), head +
                               "4,First,1,0,1,1,1,\r\n"
                               "3,Filter,0,0,1,2,4,2,1,10,0,20,50,3,\r\n"
                               "0,a comment,4,\r\n"
                               "4,Third,1,0,3,3,3,\r\n");
    // The third palette is now record 1; the filter's palette number 3 names
    // no palette any more.
    std::optional<SettingsRecord> record;
    ASSERT_TRUE(findRecord(path, RecordKind::Palette, 1, record));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->name, "Third");
    ASSERT_TRUE(findRecord(path, RecordKind::Palette, 2, record));
    EXPECT_FALSE(record);

    // Three values replace the twelve that the filter line held: replaceRecord writes just what it
    // is given and neither pads the record nor keeps old fields.
    const std::int16_t values[] = {9, 8, 7};
    ASSERT_TRUE(replaceRecord(path, RecordKind::Palette, 1, "新しい", values));
    ASSERT_TRUE(replaceRecord(path, RecordKind::Filter, 0, "F2", values));
    EXPECT_EQ(fileBytes(), head +
                               "4,First,1,0,1,1,1,\r\n"
                               "3,F2,9,8,7,\r\n"
                               "0,a comment,4,\r\n"
                               "4,\x90\x56\x82\xb5\x82\xa2,9,8,7,\r\n");
    EXPECT_EQ(filesInFolder(), 1u);
}

// The bare LF line ends and the unfinished last line are deliberate. A needless rewrite that
// completed or converted line ends would change these bytes, even though no record changed.
TEST_F(SettingsFile, ChangingARecordThatIsNotThereLeavesTheFileAlone) {
    const std::string bytes = kParameterLine + "\n" + kDefaultsLine + "\n4,Only,1,0,1,1,1";
    writeFile(bytes);
    const std::int16_t values[] = {1};
    EXPECT_TRUE(replaceRecord(path, RecordKind::Palette, 1, "X", values));
    EXPECT_TRUE(deleteRecord(path, RecordKind::Filter, 0));
    EXPECT_EQ(fileBytes(), bytes);
}

// Palette 0 does exist here, so the empty name is the only reason for replaceRecord to return
// false. A missing record would have given true.
TEST_F(SettingsFile, RefusesNamesTheFileCannotHoldWithoutWriting) {
    const std::string bytes = kParameterLine + "\r\n" + kDefaultsLine + "\r\n4,Only,1,0,1,1,1,\r\n";
    writeFile(bytes);
    const std::int16_t values[] = {1, 0, 1, 1, 1};
    EXPECT_FALSE(appendRecord(path, RecordKind::Palette, "a,b", values));
    EXPECT_FALSE(replaceRecord(path, RecordKind::Palette, 0, "", values));
    EXPECT_EQ(fileBytes(), bytes);
}

// Appending renames a new file over the old one, so the mode has to be carried over on purpose.
// 0640 is neither the 0600 that mkstemp gives nor the 0644 of a plain create under umask 022, so
// it cannot come out right by chance.
TEST_F(SettingsFile, RewriteKeepsTheFilePermissions) {
    writeFile(kParameterLine + "\r\n" + kDefaultsLine + "\r\n");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    const std::int16_t values[] = {1, 0, 1, 1, 1};
    ASSERT_TRUE(appendRecord(path, RecordKind::Palette, "P", values));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(SettingsFile, OverlongLineIsNoRecordAndIsNotSplit) {
    // Cut at 511 bytes, the rest of this line would read as a palette record.
    const std::string overlong = "3," + std::string(509, 'x') + "4,Bogus,1,0,1,2,3,";
    // The limit is inclusive: two characters for the kind and its comma plus 509 for the name make
    // 511.
    const std::string longest = "3," + std::string(509, 'y');  // exactly 511 bytes: a record
    const std::string head = kParameterLine + "\r\n" + kDefaultsLine + "\r\n";
    writeFile(head + overlong + "\r\n" + longest + "\r\n4,Real,1,0,1,2,3,\r\n");

    RecordNames names;
    ASSERT_TRUE(readRecordNames(path, names));
    EXPECT_EQ(names.palettes, (std::vector<std::string>{"Real"}));
    // The listed name is far longer than kMaxNameBytes. That limit applies to names being written;
    // a filter already on file is listed whatever the length of its name, as long as its line
    // fits.
    EXPECT_EQ(names.filters, (std::vector<std::string>{std::string(509, 'y')}));

    // Record 0 must be Real. Had the tail of the overlong line been counted, Bogus would be
    // palette 0 and the wrong text would go. The overlong line itself has to survive the rewrite
    // whole.
    ASSERT_TRUE(deleteRecord(path, RecordKind::Palette, 0));
    EXPECT_EQ(fileBytes(), head + overlong + "\r\n" + longest + "\r\n");
}

// Skipped records take no number, so Tri, Hundred and Hex are 0, 1 and 2 although other polygon
// lines stand between them. Short announces three vertices, which need six coordinates, but has
// five.
TEST_F(SettingsFile, PolygonTemplatesThatCannotBeUsedAreSkipped) {
    std::string hundred = "5,Hundred,100,";
    for (int i = 0; i < 100; ++i)
        hundred += std::to_string(i % 10) + "," + std::to_string(i / 10) + ",";
    // This line is 14 + 101 × 4 = 418 bytes long, below the line limit, so it is the vertex count
    // that rules it out and not the length.
    std::string hundredAndOne = "5,TooMany,101,";
    for (int i = 0; i < 101; ++i) hundredAndOne += "1,2,";
    writeFile(kParameterLine + "\r\n" + kDefaultsLine + "\r\n" +
              "5,Tri,3,100,100,200,100,150,150,\r\n" +  //
              hundredAndOne + "\r\n" +                  //
              "5,Short,3,1,2,3,4,5,\r\n"                // vertex 3 has no y
              "5\r\n"                                   // no name
              "5,Nothing,0,\r\n" +                      //
              hundred +
              "\r\n" +  //
              "5,Hex,6,5,0,10,3,10,7,5,10,0,7,0,3\r\n");

    RecordNames names;
    ASSERT_TRUE(readRecordNames(path, names));
    EXPECT_EQ(names.polygons, (std::vector<std::string>{"Tri", "Hundred", "Hex"}));

    std::optional<PolygonTemplateRecord> polygon;
    ASSERT_TRUE(findPolygonTemplate(path, 0, polygon));
    ASSERT_TRUE(polygon);
    ASSERT_EQ(polygon->vertices.size(), 3u);
    EXPECT_EQ(polygon->vertices[2].x, 150);
    EXPECT_EQ(polygon->vertices[2].y, 150);

    ASSERT_TRUE(findPolygonTemplate(path, 1, polygon));
    ASSERT_TRUE(polygon);
    ASSERT_EQ(polygon->vertices.size(), 100u);
    // Vertex i was written as (i % 10, i / 10), so the last one, 99, must be (9, 9). That shows
    // the whole list was read and not cut short.
    EXPECT_EQ(polygon->vertices[99].x, 9);
    EXPECT_EQ(polygon->vertices[99].y, 9);

    ASSERT_TRUE(findPolygonTemplate(path, 2, polygon));
    ASSERT_TRUE(polygon);
    EXPECT_EQ(polygon->name, "Hex");
    ASSERT_EQ(polygon->vertices.size(), 6u);
    EXPECT_EQ(polygon->vertices[5].x, 0);
    EXPECT_EQ(polygon->vertices[5].y, 3);

    // One past the last usable template: the call succeeds and clears polygon, which still held
    // Hex.
    ASSERT_TRUE(findPolygonTemplate(path, 3, polygon));
    EXPECT_FALSE(polygon);
}

// No file is written first, so path names nothing. The operations sit in one table of callables so
// that each gets the same two checks; appendRecord returns an optional and is reduced to whether
// it holds a value.
TEST_F(SettingsFile, EveryOperationOnAMissingFileFails) {
    GenerationParameters params;
    RecordNames names;
    std::optional<SettingsRecord> record;
    std::optional<PolygonTemplateRecord> polygon;
    const std::int16_t values[] = {1, 0, 1, 1, 1};
    const std::pair<const char*, std::function<bool()>> operations[] = {
        {"readParameterLine", [&] { return readParameterLine(path, params); }},
        {"readDefaultsLine", [&] { return readDefaultsLine(path, params); }},
        {"readRecordNames", [&] { return readRecordNames(path, names); }},
        {"findRecord", [&] { return findRecord(path, RecordKind::Filter, 0, record); }},
        {"findPolygonTemplate", [&] { return findPolygonTemplate(path, 0, polygon); }},
        {"writeParameterLine", [&] { return writeParameterLine(path, params); }},
        {"appendRecord",
         [&] { return appendRecord(path, RecordKind::Palette, "P", values).has_value(); }},
        {"replaceRecord", [&] { return replaceRecord(path, RecordKind::Palette, 0, "P", values); }},
        {"deleteRecord", [&] { return deleteRecord(path, RecordKind::Palette, 0); }},
    };
    for (const auto& [name, operation] : operations) {
        // Adds the operation's name to a failure message, which would otherwise show only the
        // shared line in the loop.
        SCOPED_TRACE(name);
        EXPECT_FALSE(operation());
        EXPECT_EQ(filesInFolder(), 0u);  // nothing was created in its place
    }
}

// A file anyone may write in a folder that takes no new file: the
// temporary file cannot be made. Permissions do not stop root, so under
// root this thread's file system identity is nobody's meanwhile.
class FolderWithoutRoom {
  public:
    // Mode 0555 still lets the folder be listed and entered but not gain or lose entries, while
    // 0666 keeps the file itself writable for the other identity. Both chmod calls must come
    // before setfsuid, because afterwards the thread no longer counts as the owner and could not
    // change the modes.
    explicit FolderWithoutRoom(const std::string& file)
        : folder_(std::filesystem::path(file).parent_path()) {
        ::chmod(file.c_str(), 0666);
        ::chmod(folder_.c_str(), 0555);
        if (::geteuid() == 0) ::setfsuid(kNobody);
    }
    // Undoes the steps in reverse: the identity comes back first, since nobody could not chmod the
    // folder. setfsuid leaves the effective user id alone, so geteuid still returns 0 here and the
    // test matches the one in the constructor. The folder must be writable again before its
    // contents can be removed.
    ~FolderWithoutRoom() {
        if (::geteuid() == 0) ::setfsuid(0);
        ::chmod(folder_.c_str(), 0700);
    }
    // A copy would restore the folder when it was destroyed, while the original still relied on it
    // being closed.
    FolderWithoutRoom(const FolderWithoutRoom&) = delete;
    FolderWithoutRoom& operator=(const FolderWithoutRoom&) = delete;

  private:
    static constexpr uid_t kNobody = 65534;
    std::filesystem::path folder_;
};

// Covers each kind of change that goes through a temporary file. The operations share one file, so
// each must leave it intact for the next.
TEST_F(SettingsFile, FailedTemporaryFileLeavesTheFileByteForByte) {
    const std::string kept = folder + "/kept.cfg";
    const std::string bytes = "0,0,0,\r\n" + kDefaultsLine + "\r\n4,Only,1,0,1,1,1,\r\n3,F,1";
    writeFileBytes(kept, bytes);
    // Must come after the file is written, since the folder accepts no new file from here on. It
    // is destroyed when the test body ends, before the fixture is torn down.
    FolderWithoutRoom full(kept);
    const std::int16_t values[] = {1, 0, 1, 1, 1};
    const std::pair<const char*, std::function<bool()>> operations[] = {
        {"longer parameter line",
         [&] { return writeParameterLine(kept, parametersCounting(100)); }},
        {"append",
         [&] { return appendRecord(kept, RecordKind::Palette, "P", values).has_value(); }},
        {"replace", [&] { return replaceRecord(kept, RecordKind::Palette, 0, "P", values); }},
        {"delete", [&] { return deleteRecord(kept, RecordKind::Palette, 0); }},
    };
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(operation());
        EXPECT_EQ(readFileBytes(kept), bytes);
        EXPECT_EQ(filesInFolder(), 1u);
    }
}

}  // namespace
