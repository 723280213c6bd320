// A hand-edited settings file read the way the dialogs and palette
// synthesis read it: both parameter lines, the lists of names, every record
// the lists offer (and one past the end of each), palette records spread
// and synthesized into a stereogram's block, polygon templates.
#include "fuzz/fuzz_support.h"
#include "settings/palettes.h"
#include "settings/settings_file.h"

namespace {

// Far enough to reach records behind unusable lines, few enough that an
// input with thousands of records stays quick.
constexpr std::size_t kRecordsVisited = 6;

std::size_t recordsToVisit(std::size_t listed) {
    return std::min(listed, kRecordsVisited) + 1;
}

void readRecords(const std::string& path, RecordKind kind, std::size_t listed) {
    for (std::size_t number = 0; number < recordsToVisit(listed); ++number) {
        std::optional<SettingsRecord> record;
        FUZZ_REQUIRE(findRecord(path, kind, static_cast<int>(number), record));
        FUZZ_REQUIRE(record.has_value() == (number < listed));
        if (!record) continue;
        for (std::size_t i = 0; i <= record->values.size(); ++i) recordValue(*record, i);
        if (kind != RecordKind::Palette) continue;
        if (const auto palette = paletteOf(*record)) {
            const int total = paletteTotalColors(*palette);
            FUZZ_REQUIRE(total >= 1 && total <= kMaxPaletteColors);
            FUZZ_REQUIRE(paletteSequence(*palette).size() == static_cast<std::size_t>(total));
        }
    }
}

// Into a block like the filter generator's, 7 x 3 so that 4-bit rows end
// in half a byte; a base colour from the parameter line, as in the program.
void synthesizePalettes(const std::string& path, std::size_t listed, std::int16_t baseColor) {
    for (std::size_t number = 0; number < recordsToVisit(listed); ++number) {
        DibPtr dib = allocDib4(7, 3);
        std::int16_t colorCount = -1;
        if (synthesizePalette(*dib, static_cast<int>(number), path, baseColor, colorCount)) {
            FUZZ_REQUIRE(colorCount >= 1 && colorCount <= kMaxPaletteColors);
            FUZZ_REQUIRE(dibCoversRows(*dib));
        } else {
            FUZZ_REQUIRE(colorCount == -1);
        }
    }
}

void readPolygons(const std::string& path, std::size_t listed) {
    for (std::size_t number = 0; number < recordsToVisit(listed); ++number) {
        std::optional<PolygonTemplateRecord> polygon;
        FUZZ_REQUIRE(findPolygonTemplate(path, static_cast<int>(number), polygon));
        FUZZ_REQUIRE(polygon.has_value() == (number < listed));
        if (polygon) {
            FUZZ_REQUIRE(!polygon->vertices.empty());
            FUZZ_REQUIRE(polygon->vertices.size() <= kMaxTemplateVertices);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzing::ScratchFile file("vexolw.cfg");
    fuzzing::answerMessageBoxes();
    file.write(data, size);
    const std::string& path = file.path();

    GenerationParameters params{};
    FUZZ_REQUIRE(readParameterLine(path, params));
    FUZZ_REQUIRE(readDefaultsLine(path, params));
    RecordNames names;
    FUZZ_REQUIRE(readRecordNames(path, names));
    for (const auto* list : {&names.screenSizes, &names.filters, &names.palettes, &names.polygons})
        for (const std::string& name : *list) FUZZ_REQUIRE(name.size() <= 4 * kMaxLineBytes);

    readRecords(path, RecordKind::ScreenSize, names.screenSizes.size());
    readRecords(path, RecordKind::Filter, names.filters.size());
    readRecords(path, RecordKind::Palette, names.palettes.size());
    synthesizePalettes(path, names.palettes.size(), params.baseColor);
    readPolygons(path, names.polygons.size());
    return 0;
}
