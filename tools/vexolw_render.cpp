// vexolw-render: makes filter and texture stereograms from depth pictures
// without the window, with the same engine and the same settings file.
// It reads the settings file but never rewrites it.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "engine/bmp_file.h"
#include "engine/replacement_file.h"
#include "engine/stereogram.h"
#include "platform/kernel/whole_file.h"
#include "settings/palettes.h"
#include "settings/settings_file.h"
#include "tools/depth_input.h"
#include "tools/png_file.h"
#include "tools/render_options.h"

namespace {

struct Failure {
    std::string message;
};

[[noreturn]] void fail(const std::string& message) {
    throw Failure{message};
}

// The number of a record given by number or by name among names.
int recordNumber(const std::optional<std::string>& choice, const std::vector<std::string>& names,
                 const char* what) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == *choice) return static_cast<int>(i);
    char* end = nullptr;
    const long n = std::strtol(choice->c_str(), &end, 10);
    if (*end == '\0' && n >= 0 && n < static_cast<long>(names.size())) return static_cast<int>(n);
    fail(std::string("unknown ") + what + " record: " + *choice);
}

// Said in this tool's words before the settings functions read the file,
// whose own message gives no reason.
void requireReadableSettings(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    const WholeFile read = readWholeFile(path, kSettingsFileLimit, bytes);
    if (read != WholeFile::Read)
        fail("cannot read the settings file " + path + ": " +
             wholeFileProblem(read, kSettingsFileLimit));
}

GenerationParameters readSettings(const RenderOptions& o, RecordNames& names) {
    requireReadableSettings(o.settingsPath);
    GenerationParameters params;
    params.textureAdjust = 1;
    if (!readParameterLine(o.settingsPath, params) || !readRecordNames(o.settingsPath, names))
        fail("cannot read the settings file " + o.settingsPath);
    return params;
}

// Choosing a filter loads its eleven values and, unless it names none, its
// palette, as choosing it in the filter dialog does.
void chooseFilter(const RenderOptions& o, const RecordNames& names, GenerationParameters& params) {
    params.filterIndex = static_cast<std::int16_t>(recordNumber(o.filter, names.filters, "filter"));
    std::optional<SettingsRecord> record;
    if (!findRecord(o.settingsPath, RecordKind::Filter, params.filterIndex, record) || !record)
        fail("cannot read filter record " + *o.filter);
    for (int i = 0; i < kFilterValueCount; ++i)
        parameterAt(params, kFirstFilterPosition + i) = recordValue(*record, i);
    const std::int16_t palette = recordValue(*record, kFilterPaletteField);
    if (palette > 0) params.paletteIndex = static_cast<std::int16_t>(palette - 1);
}

void applySharedOptions(const RenderOptions& o, GenerationParameters& params) {
    if (o.method) params.viewingMethod = static_cast<std::int16_t>(*o.method);
    if (o.depthScale) params.depthAndMarks = withDepth(params.depthAndMarks, *o.depthScale - 1);
    if (o.marks && !alignmentMarksWanted(params.depthAndMarks))
        params.depthAndMarks = withMarksToggled(params.depthAndMarks);
}

// The stereogram's size: --size, else the parameter line's; where the
// program would take the picture window's size (or the screen's, for a
// negative width) the depth bitmap's size is taken.
Size outputSize(const RenderOptions& o, const GenerationParameters& params, const PackedDib& depth,
                int tooSmall) {
    if (o.size) return *o.size;
    const bool fullScreen = params.outputWidth < 0;
    Size s{params.outputWidth, params.outputHeight};
    if (fullScreen || s.width < tooSmall) s.width = dibWidth(depth);
    if (fullScreen || s.height < tooSmall) s.height = dibHeight(depth);
    return s;
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// "-" is standard output, written as BMP.
void writeOutput(const std::string& path, const PackedDib& dib) {
    ReplacementFile out;
    if (!(path == "-" ? out.openStandardOutput() : out.open(path)))
        fail("cannot write " + path + ": " + std::strerror(errno));
    const bool ok = endsWith(path, ".png") ? writePng(out, dib) : writeBmp(out, dib);
    if (!ok) fail("cannot write " + path);
}

DibPtr loadDepth(const RenderOptions& o) {
    std::string why;
    std::optional<DepthSize> size;
    if (o.depthSize) size = DepthSize{o.depthSize->width, o.depthSize->height};
    DibPtr depth = loadDepthBitmap(o.depthPath, size, &why);
    if (!depth) fail(o.depthPath + ": " + why);
    return depth;
}

DibPtr renderFilter(const RenderOptions& o) {
    RecordNames names;
    GenerationParameters params = readSettings(o, names);
    if (o.filter) chooseFilter(o, names, params);
    if (o.palette)
        params.paletteIndex =
            static_cast<std::int16_t>(recordNumber(o.palette, names.palettes, "palette"));
    if (o.base) {
        if (*o.base < 40 || *o.base > 240)
            fail("--base must be from 40 to 240 for a filter stereogram");
        params.stereoBase = static_cast<std::int16_t>(*o.base);
    }
    if (params.paletteIndex < 0 || params.paletteIndex >= static_cast<int>(names.palettes.size()))
        fail("unknown palette record: " + std::to_string(params.paletteIndex));
    applySharedOptions(o, params);
    correctFilterValues(params);

    DibPtr depth = loadDepth(o);
    const Size size = outputSize(o, params, *depth, 20);
    std::int16_t colorCount = 0;
    bool paletteMade = false;
    FilterSetup setup;
    setup.params = params;
    setup.colorCount = &colorCount;
    setup.now = o.clock ? static_cast<std::time_t>(*o.clock) : std::time(nullptr);
    setup.fillPalette = [&](PackedDib& out) {
        paletteMade = synthesizePalette(out, params.paletteIndex, o.settingsPath, params.baseColor,
                                        colorCount);
    };
    DibPtr out = makeFilterStereogram(setup, *depth, dibWidth(*depth), dibHeight(*depth),
                                      static_cast<std::int16_t>(size.width),
                                      static_cast<std::int16_t>(size.height));
    if (!out) fail("not enough memory for the stereogram");
    if (!paletteMade)
        fail("palette record " + std::to_string(params.paletteIndex) + " cannot be used");
    return out;
}

DibPtr renderTexture(const RenderOptions& o) {
    RecordNames names;
    GenerationParameters params = readSettings(o, names);
    std::string why;
    DibPtr texture = readBmpFile(o.texturePath, &why);
    if (!texture) fail(o.texturePath + ": not an accepted BMP: " + why);
    if (dibIsCore(*texture))
        fail(o.texturePath + ": textures with a core (OS/2) header are not accepted");
    params.textureStereoBase =
        o.base ? static_cast<std::int16_t>(*o.base) : proposeTextureStereoBase(dibWidth(*texture));
    if (o.adjust) params.textureAdjust = static_cast<std::int16_t>(*o.adjust);
    applySharedOptions(o, params);

    DibPtr depth = loadDepth(o);
    const Size size = outputSize(o, params, *depth, 1);
    TextureSetup setup;
    setup.params = params;
    setup.texture = texture.get();
    DibPtr out = makeTextureStereogram(setup, *depth, dibWidth(*depth), dibHeight(*depth),
                                       static_cast<std::int16_t>(size.width),
                                       static_cast<std::int16_t>(size.height));
    if (!out) fail("not enough memory for the stereogram");
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = parseRenderOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "vexolw-render: %s\n%s", error.c_str(), kRenderUsage);
        return 2;
    }
    try {
        DibPtr out = options->command == "filter"    ? renderFilter(*options)
                     : options->command == "texture" ? renderTexture(*options)
                                                     : loadDepth(*options);
        writeOutput(options->outPath, *out);
    } catch (const Failure& f) {
        std::fprintf(stderr, "vexolw-render: %s\n", f.message.c_str());
        return 1;
    } catch (const std::bad_alloc&) {
        // What the readers and generators do not report themselves.
        std::fprintf(stderr, "vexolw-render: not enough memory\n");
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vexolw-render: %s\n", e.what());
        return 1;
    }
    return 0;
}
