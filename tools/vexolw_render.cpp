// vexolw-render: makes filter and texture stereograms from depth pictures
// without the window, with the same engine and the same settings file.
// It reads the settings file but never rewrites it.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "engine/bmp_file.h"
#include "engine/png_file.h"
#include "engine/replacement_file.h"
#include "engine/stereogram.h"
#include "images/image_file.h"
#include "images/texture_image.h"
#include "platform/kernel/whole_file.h"
#include "settings/palettes.h"
#include "settings/settings_file.h"
#include "tools/animate_command.h"
#include "tools/depth_input.h"
#include "tools/render_options.h"
#include "tools/standard_input.h"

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
// negative width) the depth bitmap's size is taken. The generators cut a
// wider stereogram to their widest; the tool says so.
Size outputSize(const RenderOptions& o, const GenerationParameters& params, const PackedDib& depth,
                int tooSmall) {
    Size s{params.outputWidth, params.outputHeight};
    if (o.size) {
        s = *o.size;
    } else {
        const bool fullScreen = params.outputWidth < 0;
        if (fullScreen || s.width < tooSmall) s.width = dibWidth(depth);
        if (fullScreen || s.height < tooSmall) s.height = dibHeight(depth);
    }
    if (s.width > kMaxStereogramWidth) {
        std::fprintf(stderr, "vexolw-render: warning: width %d cut to %d, the widest stereogram\n",
                     s.width, kMaxStereogramWidth);
        s.width = kMaxStereogramWidth;
    }
    return s;
}

// How messages name a file given on the command line.
std::string shownName(const std::string& path, const char* dash) {
    return path == "-" ? dash : path;
}

// The largest input any reader takes, as standard input is read before
// its kind is known; the reader then holds it to its own kind's limit.
constexpr FileLimit kStandardInputLimit{"a picture file",
                                        std::max(kBmpFileLimit.maxBytes, kMetafileLimit.maxBytes)};

// The name a reader opens for an input given on the command line.
std::string readablePath(const std::string& path) {
    if (path != "-") return path;
    std::string why;
    const std::optional<std::string> file = standardInputAsFile(kStandardInputLimit, &why);
    if (!file) fail("standard input: " + why);
    return *file;
}

// Why the write stopped is in errno, when a call set it.
[[noreturn]] void failWriting(const std::string& shown) {
    fail("cannot write " + shown + (errno ? std::string(": ") + std::strerror(errno) : ""));
}

// "-" is standard output.
void writeOutput(const RenderOptions& o, const PackedDib& dib) {
    const std::string shown = shownName(o.outPath, "standard output");
    ReplacementFile out;
    errno = 0;
    if (!(o.outPath == "-" ? out.openStandardOutput() : out.open(o.outPath))) failWriting(shown);
    const bool ok = o.format == OutputFormat::Png
                        ? writePng(out, dib, o.pngLevel.value_or(kDefaultPngLevel))
                        : writeBmp(out, dib);
    if (!ok) failWriting(shown);
}

DibPtr loadDepth(const RenderOptions& o) {
    std::string why;
    std::optional<DepthSize> size;
    if (o.depthSize) size = DepthSize{o.depthSize->width, o.depthSize->height};
    DibPtr depth = loadDepthBitmap(readablePath(o.depthPath), size, {o.invert, o.autoLevels}, &why);
    if (!depth) fail(shownName(o.depthPath, "standard input") + ": " + why);
    return depth;
}

// animationSpeed, when given, receives the speed the stereogram's filter
// animates at.
DibPtr renderFilter(const RenderOptions& o, int* animationSpeed = nullptr) {
    RecordNames names;
    GenerationParameters params = readSettings(o, names);
    if (o.filter) chooseFilter(o, names, params);
    if (o.palette)
        params.paletteIndex =
            static_cast<std::int16_t>(recordNumber(o.palette, names.palettes, "palette"));
    if (o.base) params.stereoBase = static_cast<std::int16_t>(*o.base);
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
        paletteMade = synthesizeNewPicturePalette(out, params.paletteIndex, o.settingsPath,
                                                  params.baseColor, colorCount);
    };
    DibPtr out = makeFilterStereogram(setup, *depth, dibWidth(*depth), dibHeight(*depth),
                                      static_cast<std::int16_t>(size.width),
                                      static_cast<std::int16_t>(size.height));
    if (!out) fail("not enough memory for the stereogram");
    if (!paletteMade)
        fail("palette record " + std::to_string(params.paletteIndex) + " cannot be used");
    if (animationSpeed) *animationSpeed = params.animationSpeed;
    return out;
}

// A 4- or 8-bit BMP file as it is; any other picture reduced to 256 colours.
// A file of no picture kind is refused for the BMP reader's reason.
DibPtr loadTexture(const std::string& path, const std::string& shown) {
    std::string why;
    if (DibPtr texture = readBmpFile(path, &why)) return texture;
    std::optional<Image> image;
    if (imageKindOfFile(path) != ImageKind::None) image = readImageFile(path, &why);
    if (!image) fail(shown + ": not a texture: " + why);
    DibPtr texture = textureFromImage(*image);
    if (!texture) fail("not enough memory for the texture");
    return texture;
}

DibPtr renderTexture(const RenderOptions& o) {
    RecordNames names;
    GenerationParameters params = readSettings(o, names);
    const std::string shown = shownName(o.texturePath, "standard input");
    DibPtr texture = loadTexture(readablePath(o.texturePath), shown);
    if (dibIsCore(*texture)) fail(shown + ": textures with a core (OS/2) header are not accepted");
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

// One line a record: its number, its name and its values as the file has
// them, separated by tabs.
std::string recordLines(const std::string& settingsPath, RecordKind kind) {
    requireReadableSettings(settingsPath);
    std::vector<SettingsRecord> records;
    if (!readRecords(settingsPath, kind, records))
        fail("cannot read the settings file " + settingsPath);
    std::string lines;
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::string values;
        for (const std::string& v : records[i].values) values += (values.empty() ? "" : ",") + v;
        lines += std::to_string(i) + "\t" + records[i].name + "\t" + values + "\n";
    }
    return lines;
}

void listRecords(const RenderOptions& o) {
    const std::string lines = recordLines(o.settingsPath, o.listed);
    ReplacementFile out;
    errno = 0;
    if (!out.openStandardOutput() || !out.write(lines.data(), lines.size()) || !out.commit())
        failWriting("standard output");
}

int run(const std::vector<std::string>& args) {
    std::string error;
    auto options = parseRenderOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "vexolw-render: %s (see vexolw-render --help)\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(renderUsage().c_str(), stdout);
    } else if (options->version) {
        std::puts("vexolw-render " VEXOLT_VERSION);
    } else if (options->command == "list") {
        listRecords(*options);
    } else if (options->command == "animate") {
        int speed = 0;
        DibPtr stereogram = renderFilter(*options, &speed);
        const std::string why = writeAnimation(*options, *stereogram, speed);
        if (!why.empty()) fail(why);
    } else {
        DibPtr out = options->command == "filter"    ? renderFilter(*options)
                     : options->command == "texture" ? renderTexture(*options)
                                                     : loadDepth(*options);
        writeOutput(*options, *out);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // A reader that goes away is a failed write, said as any other.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const Failure& f) {
        std::fprintf(stderr, "vexolw-render: %s\n", f.message.c_str());
    } catch (const std::bad_alloc&) {
        // What the readers and generators do not report themselves.
        std::fprintf(stderr, "vexolw-render: not enough memory\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vexolw-render: %s\n", e.what());
    }
    return 1;
}
