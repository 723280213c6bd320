/*
 * Turns the tool's command line into a RenderOptions, or into an error text, and builds the usage
 * text. One table of options drives the getopt_long tables, the check that an option applies to
 * the command, the storing of its value and the help lines. parseRenderOptions finds the command
 * first, since its bit decides which options Parser accepts. Parser then stores the values one by
 * one, and checkCommand tests what they need together before the output format is settled. Several
 * steps take an empty error string as success, so it has to be empty on entry.
 */
#include "tools/render_options.h"

#include <getopt.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <sstream>

#include "settings/program_folders.h"

std::string defaultSettingsPath() {
    return findProgramFolders(currentFolderSources()).settingsFolder + "/vexolw.cfg";
}

namespace {

// The commands, as bits of the set of commands that take an option.
enum : unsigned {
    kNoCommand = 1,  // options before any command: --help, --version
    kFilter = 2,
    kTexture = 4,
    kDepth = 8,
    kList = 16,
    kAnimate = 32,
};
constexpr unsigned kFilters = kFilter | kAnimate;  // the options of filter are animate's too
constexpr unsigned kStereograms = kFilters | kTexture;
constexpr unsigned kPictures = kStereograms | kDepth;
// Holds kNoCommand too, so these options pass the check in Parser::take with no command given.
// usageLines compares with this exact value to leave out the list of commands.
constexpr unsigned kAnywhere = ~0u;

struct Command {
    const char* name;
    unsigned bit;
    const char* synopsis;  // what follows the name in the usage
};

// The order here is the order of the usage and of the names commandNames joins.
const Command kCommands[] = {
    {"filter", kFilter, "-d DEPTH -o OUT [options]"},
    {"texture", kTexture, "-d DEPTH -t TILE -o OUT [options]"},
    {"depth", kDepth, "-d DEPTH -o OUT [options]"},
    {"animate", kAnimate, "-d DEPTH -o OUT.gif [--frames N] [options]"},
    {"list", kList, "sizes|filters|palettes [--settings FILE]"},
};

// The whole text must be a decimal number: from_chars skips no blanks and takes no plus sign, and
// p != end refuses a tail as in "12x". A number too large for long long comes back in ec and is
// refused as well.
std::optional<long long> parseInteger(const std::string& text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || p != end || text.empty()) return std::nullopt;
    return value;
}

// The range is tested in long long, before the cast, so a huge number is refused rather than cut
// down to an int that might fit. Both lo and hi must themselves be within int.
std::optional<int> parseIntIn(const std::string& text, long long lo, long long hi) {
    auto v = parseInteger(text);
    if (!v || *v < lo || *v > hi) return std::nullopt;
    return static_cast<int>(*v);
}

// Splits at the first lower-case x: "640x480" gives 640 and 480, while "640x480x2" leaves "480x2"
// for the height, which parseIntIn refuses. The upper limit keeps both sides within a signed
// 16-bit integer.
std::optional<Size> parseSize(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    auto w = parseIntIn(text.substr(0, x), 1, 32767), h = parseIntIn(text.substr(x + 1), 1, 32767);
    if (!w || !h) return std::nullopt;
    return Size{*w, *h};
}

std::optional<int> parseMethod(const std::string& v) {
    if (v == "parallel") return 0;
    if (v == "cross") return 1;
    return std::nullopt;
}

std::optional<OutputFormat> parseFormat(const std::string& v) {
    if (v == "bmp") return OutputFormat::Bmp;
    if (v == "png") return OutputFormat::Png;
    return std::nullopt;
}

// Stores an option's value; false when the value is not one it takes.
// A flag's setter is given an empty value.
using Setter = std::function<bool(RenderOptions&, const std::string&)>;

// Builds a setter from a field and a parser; a refused value leaves the field as it was. Callers
// name T themselves, because it cannot be deduced from a lambda or plain function passed as the
// std::function.
template <typename T>
Setter store(std::optional<T> RenderOptions::*field,
             std::function<std::optional<T>(const std::string&)> parse) {
    return [field, parse](RenderOptions& o, const std::string& v) {
        auto parsed = parse(v);
        if (!parsed) return false;
        o.*field = *parsed;
        return true;
    };
}

Setter storeIntIn(std::optional<int> RenderOptions::*field, long long lo, long long hi) {
    return store<int>(field, [lo, hi](const std::string& v) { return parseIntIn(v, lo, hi); });
}

// An empty text is refused, so "--out=" is a bad value, and checkCommand can read an empty path as
// an option that was not given.
template <typename Field>
Setter storeText(Field RenderOptions::*field) {
    return [field](RenderOptions& o, const std::string& v) {
        o.*field = v;
        return !v.empty();
    };
}

// Can set the field but not clear it, and has to return true: a flag has no optarg, which take
// would append to its message on false.
Setter flag(bool RenderOptions::*field) {
    return [field](RenderOptions& o, const std::string&) {
        o.*field = true;
        return true;
    };
}

struct Option {
    const char* name;   // the long form, without "--"
    char letter;        // the short form, or 0
    const char* value;  // what the value is, for the usage; null for a flag
    unsigned commands;  // the commands that take it
    Setter set;
    std::string help;
};

// Built once, at the first call, and not changed afterwards. Pointers to its entries and names
// therefore stay good, and so do the places in it that valueOf turns into codes. The usage lists
// the options in this order.
const std::vector<Option>& options() {
    static const std::vector<Option> table = {
        {"depth", 'd', "DEPTH", kPictures, storeText(&RenderOptions::depthPath),
         "the depth picture: WMF, BMP, PNG, JPEG, PGM, PPM or PAM; - reads standard input"},
        {"texture", 't', "TILE", kTexture, storeText(&RenderOptions::texturePath),
         "the texture tile: BMP, PNG, JPEG, PGM, PPM or PAM; - reads standard input"},
        {"out", 'o', "OUT", kPictures, storeText(&RenderOptions::outPath),
         "the picture written, OUT.bmp or OUT.png; - writes standard output"},
        {"format", 0, "bmp|png", kPictures & ~kAnimate,
         store<OutputFormat>(&RenderOptions::formatOption, parseFormat),
         "the format written to a name without .bmp or .png (default for -: bmp)"},
        {"png-level", 0, "0-9", kPictures & ~kAnimate, storeIntIn(&RenderOptions::pngLevel, 0, 9),
         "how hard a PNG file is compressed: 0 not at all, 9 the smallest file (default 3)"},
        {"settings", 0, "FILE", kStereograms | kList, storeText(&RenderOptions::settingsPath),
         "the settings file (default: vexolw.cfg in the working folder when it has one, else "
         "~/.config/vexolw/vexolw.cfg)"},
        {"size", 's', "WxH", kStereograms, store<Size>(&RenderOptions::size, parseSize),
         "the stereogram's size"},
        {"depth-size", 0, "WxH", kPictures, store<Size>(&RenderOptions::depthSize, parseSize),
         "the size the depth picture is rendered at (WMF: 640x480, BMP: its own)"},
        {"filter", 'f', "N|NAME", kFilters, storeText(&RenderOptions::filter),
         "a filter record, by number (from 0) or name; it chooses its palette"},
        {"palette", 'p', "N|NAME", kFilters, storeText(&RenderOptions::palette),
         "a palette record, by number or name"},
        {"base", 'b', "PIXELS", kStereograms, storeIntIn(&RenderOptions::base, 1, 1600),
         "the stereo base (filter: 40 to 240)"},
        {"adjust", 0, "PIXELS", kTexture, storeIntIn(&RenderOptions::adjust, -32768, 32767),
         "the texture stereogram's adjustment (default 1)"},
        {"method", 0, "parallel|cross", kStereograms,
         store<int>(&RenderOptions::method, parseMethod), "the viewing method"},
        {"depth-scale", 0, "1|2|3", kStereograms, storeIntIn(&RenderOptions::depthScale, 1, 3),
         "shallow, middle or deep"},
        {"invert", 0, nullptr, kPictures, flag(&RenderOptions::invert),
         "a grey depth picture is dark near (default: bright near)"},
        {"levels", 0, "auto|full", kPictures,
         [](RenderOptions& o, const std::string& v) {
             // Written even for a word that is refused; that does no harm, as a false return ends
             // the parsing and the options are dropped.
             o.autoLevels = v == "auto";
             return v == "auto" || v == "full";
         },
         "grey over the 16 levels: its own darkest..brightest, or 0..255 (default)"},
        {"marks", 0, nullptr, kStereograms, flag(&RenderOptions::marks),
         "add the two alignment marks near the top"},
        {"frames", 0, "N", kAnimate, storeIntIn(&RenderOptions::frames, 1, 1000),
         "the frames of the animation (default: one full turn of the palette)"},
        {"clock", 0, "SECONDS", kFilters, store<long long>(&RenderOptions::clock, parseInteger),
         "the calendar time the random sequence starts from, for a repeatable picture"},
        {"help", 'h', nullptr, kAnywhere, flag(&RenderOptions::help), "show this text and exit"},
        {"version", 'V', nullptr, kAnywhere, flag(&RenderOptions::version),
         "show the version and exit"},
    };
    return table;
}

const Option* findOption(const std::string& name) {
    for (const Option& option : options())
        if (name == option.name) return &option;
    return nullptr;
}

// Joins the names of the commands whose bits are set, in table order: kStereograms gives "filter,
// texture, animate".
std::string commandNames(unsigned commands) {
    std::string names;
    for (const Command& c : kCommands)
        if (commands & c.bit) names += (names.empty() ? "" : ", ") + std::string(c.name);
    return names;
}

// getopt_long reports an option by its val: a letter for the short forms,
// kLongOnly + its place in the table for the others.
constexpr int kLongOnly = 256;

// 'd' for --depth, but 256 + 3 = 259 for --format, which has no letter and is at place 3. Codes
// from 256 up cannot meet a letter, nor the ':' and '?' that getopt_long returns for errors.
int valueOf(std::size_t index) {
    const char letter = options()[index].letter;
    return letter ? letter : kLongOnly + static_cast<int>(index);
}

// The inverse of valueOf. Null for a code no option has, such as the optopt of 0 that getopt_long
// leaves for an unknown or ambiguous long option.
const Option* optionOfValue(int value) {
    for (std::size_t i = 0; i < options().size(); ++i)
        if (valueOf(i) == value) return &options()[i];
    return nullptr;
}

// An option getopt_long did not take: unknown, or the start of several.
std::string notAnOption(const std::string& given, int letter) {
    // A short option is named by its letter alone, since the word it came from may hold several
    // letters.
    if (letter) return "unknown option: -" + std::string(1, static_cast<char>(letter));
    // Cuts off a value, so "--f=png" is looked up as "--f". That begins --format, --filter and
    // --frames, hence ambiguous; a name that begins no option at all is unknown.
    const std::string name = given.substr(0, given.find('='));
    const auto starts = std::count_if(options().begin(), options().end(), [&](const Option& o) {
        return ("--" + std::string(o.name)).starts_with(name);
    });
    return (starts > 1 ? "ambiguous option: " : "unknown option: ") + name;
}

class Parser {
  public:
    // argv_ points into the strings of args_, so args_ must not change after this and a Parser
    // must not be copied or moved. getopt_long reorders the pointers in argv_, not args_, which is
    // why args_[0] is still the command when take names it in an error.
    Parser(std::vector<std::string> args, unsigned command)
        : args_(std::move(args)), command_(command) {
        for (std::string& a : args_) argv_.push_back(a.data());
        argv_.push_back(nullptr);
        for (std::size_t i = 0; i < options().size(); ++i) {
            const Option& o = options()[i];
            longOptions_.push_back(
                {o.name, o.value ? required_argument : no_argument, nullptr, valueOf(i)});
            // A colon after a letter tells getopt_long that it takes a value; the finished string
            // is ":d:t:o:s:f:p:b:hV".
            if (o.letter) shortOptions_ += std::string(1, o.letter) + (o.value ? ":" : "");
        }
        // getopt_long finds the end of the table by an entry of zeros.
        longOptions_.push_back({});
    }

    // Every option into o; the words that are no options are left in rest.
    bool parse(RenderOptions& o, std::vector<std::string>& rest, std::string& error) {
        // glibc starts afresh, permutation included, from optind 0.
        optind = 0;
        // Keeps getopt_long from printing messages of its own; take words them into error instead.
        opterr = 0;
        const int argc = static_cast<int>(args_.size());
        int value;
        while ((value = getopt_long(argc, argv_.data(), shortOptions_.c_str(), longOptions_.data(),
                                    nullptr)) != -1) {
            if (!take(value, o, error)) return false;
            // Stops at once, so mistakes after --help or --version go unreported, while one before
            // them still fails. rest is not filled in this case.
            if (o.help || o.version) return true;
        }
        // By now the words that are no options stand together from optind on: "list --settings F
        // filters" leaves "filters". The - 1 drops the closing null pointer.
        rest.assign(argv_.begin() + optind, argv_.end() - 1);
        return true;
    }

  private:
    bool take(int value, RenderOptions& o, std::string& error) {
        // For a long option getopt_long did not take, optind is already past it, so this is the
        // word as it was typed.
        const std::string given = argv_[optind - 1];
        // ':' means a missing value and '?' an option not taken; in both cases optopt holds the
        // code of the option concerned, if it has one.
        const Option* option = optionOfValue(value == ':' || value == '?' ? optopt : value);
        if (!option) {
            error = notAnOption(given, optopt);
            return false;
        }
        const std::string name = std::string("--") + option->name;
        // The order matters. A '?' for an option that is in the table is a flag given a value, as
        // in "--marks=1". The command is checked before the setter runs, so a misplaced option is
        // reported as misplaced even when its value is bad too, and nothing is stored for it.
        if (value == ':')
            error = name + " needs a value";
        else if (value == '?')
            error = name + " takes no value";
        else if (!(option->commands & command_))
            error = command_ == kNoCommand ? "no command given before " + name
                                           : name + " does not apply to " + args_[0];
        else if (!option->set(o, optarg ? optarg : ""))
            error = "bad value for " + name + ": " + optarg;
        return error.empty();
    }

    std::vector<std::string> args_;
    unsigned command_;
    std::vector<char*> argv_;
    std::vector<option> longOptions_;
    std::string shortOptions_ = ":";  // ':' first: a missing value is told apart
};

// What a name ends in from its last dot, in lower case; empty without one.
std::string endingOf(const std::string& path) {
    // rfind gives npos without a dot, and min turns that into the length, for which substr returns
    // an empty string instead of throwing. A dot in a folder name counts as well: "a.b/out" gives
    // ".b/out", which matches no format.
    std::string ending = path.substr(std::min(path.size(), path.rfind('.')));
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return ending;
}

// The format a name gives by its ending, in either case; none for "-".
std::optional<OutputFormat> formatOfName(const std::string& path) {
    const std::string ending = endingOf(path);
    if (ending == ".bmp") return OutputFormat::Bmp;
    if (ending == ".png") return OutputFormat::Png;
    return std::nullopt;
}

// The length test refuses a bare ".gif", which has an ending but no name before it.
bool namesGif(const std::string& path) {
    return path.size() > 4 && endingOf(path) == ".gif";
}

// animate writes GIF only.
bool chooseFormat(RenderOptions& o, std::string& error) {
    // Returns before o.format is set, so that field says nothing about an animation. The table
    // keeps --format from animate for the same reason.
    if (o.command == "animate") {
        if (o.outPath != "-" && !namesGif(o.outPath))
            error = "animate writes a GIF file: --out must end in .gif";
        return error.empty();
    }
    const std::optional<OutputFormat> named = formatOfName(o.outPath);
    if (named && o.formatOption && *named != *o.formatOption)
        error = "--format does not match the name " + o.outPath;
    else if (!named && !o.formatOption && o.outPath != "-")
        error =
            "cannot tell the format of " + o.outPath + ": name it .bmp or .png or give --format";
    // The name's ending comes first, then --format. Bmp is left for "-" without --format, as
    // another name with neither has already set an error.
    o.format = named.value_or(o.formatOption.value_or(OutputFormat::Bmp));
    return error.empty();
}

const std::pair<const char*, RecordKind> kListable[] = {
    {"sizes", RecordKind::ScreenSize},
    {"filters", RecordKind::Filter},
    {"palettes", RecordKind::Palette},
};

// Needs exactly one word after the command, spelled as in kListable; none, two or an unknown one
// give the same error.
bool chooseListed(RenderOptions& o, const std::vector<std::string>& rest, std::string& error) {
    for (const auto& [name, kind] : kListable) {
        if (rest.size() == 1 && rest[0] == name) {
            o.listed = kind;
            return true;
        }
    }
    error = "list takes one of sizes, filters, palettes";
    return false;
}

// What a command needs beyond options that are each right by themselves.
bool checkCommand(RenderOptions& o, const std::vector<std::string>& rest, std::string& error) {
    // list reads no picture and writes none, so it must leave before the tests for --depth and
    // --out.
    if (o.command == "list") return chooseListed(o, rest, error);
    // The first failure is the one reported. The options table lets --base run from 1 to 1600
    // because the texture command shares it; the narrower range is applied here to filter and
    // animate, the other commands that take the option.
    if (!rest.empty())
        error = "unexpected argument: " + rest[0];
    else if (o.depthPath.empty())
        error = "--depth is required";
    else if (o.outPath.empty())
        error = "--out is required";
    else if (o.command == "texture" && o.texturePath.empty())
        error = "--texture is required";
    else if (o.depthPath == "-" && o.texturePath == "-")
        error = "--depth and --texture cannot both read standard input";
    else if (o.command != "texture" && o.base && (*o.base < 40 || *o.base > 240))
        error = "--base must be from 40 to 240 for a filter stereogram";
    return error.empty() && chooseFormat(o, error);
}

const Command* findCommand(const std::string& name) {
    for (const Command& c : kCommands)
        if (name == c.name) return &c;
    return nullptr;
}

}  // namespace

// error must be empty when this is called: take, checkCommand and chooseFormat judge success by
// it, and old text in it would make a good command line fail.
std::optional<RenderOptions> parseRenderOptions(const std::vector<std::string>& args,
                                                std::string& error) {
    RenderOptions o;
    // The command counts only as the first word. With no words at all, or an option first, command
    // stays null and just --help and --version can succeed.
    const bool commandFirst = !args.empty() && !args[0].starts_with("-");
    const Command* command = commandFirst ? findCommand(args[0]) : nullptr;
    if (commandFirst && !command) {
        error = "unknown command: " + args[0];
        return std::nullopt;
    }
    // getopt_long skips the first word, as it would a program's name.
    std::vector<std::string> words = args;
    // Fills the place that is skipped, or a lone "--help" would be passed over. When a command
    // comes first it fills that place itself, and so does not turn up in rest.
    if (!commandFirst) words.insert(words.begin(), "vexolw-render");
    std::vector<std::string> rest;
    if (!Parser(words, command ? command->bit : kNoCommand).parse(o, rest, error))
        return std::nullopt;
    // Comes before the test for a command, so o.command may be empty here; a caller has to look at
    // help and version first.
    if (o.help || o.version) return o;
    if (!command) {
        error = "no command given";
        return std::nullopt;
    }
    o.command = command->name;
    if (!checkCommand(o, rest, error)) return std::nullopt;
    // depth does not take --settings, so no settings folder is looked up for it. The result of
    // findOption is used without a null test, so the table must keep an entry named "settings".
    if (o.settingsPath.empty() && (findOption("settings")->commands & command->bit))
        o.settingsPath = defaultSettingsPath();
    return o;
}

namespace {

constexpr std::size_t kUsageWidth = 79, kHelpColumn = 24;

// An option's form, then its help and the commands that take it, the words
// wrapped at kUsageWidth under the help column.
std::string usageLines(const Option& o) {
    // Both beginnings are 8 characters wide, which lines up the long names whether or not there is
    // a letter.
    std::string form = o.letter ? std::string("  -") + o.letter + ", --" : "      --";
    form += o.name + (o.value ? "=" + std::string(o.value) : "");
    std::string lines, line = form;
    // A form that reaches the help column gets a line to itself. "--method=parallel|cross" with
    // its indent takes 29 characters, so its help starts on the next line; "--format=bmp|png"
    // takes 22 and shares its line.
    if (form.size() >= kHelpColumn) {
        lines = form + "\n";
        line.clear();
    }
    line.resize(kHelpColumn, ' ');
    std::istringstream words(
        o.help + (o.commands == kAnywhere ? "" : " [" + commandNames(o.commands) + "]"));
    for (std::string word; words >> word;) {
        // A line no longer than the help column has no word yet, so a word too long for the width
        // is still placed, alone and unbroken, rather than leaving an empty line before it.
        if (line.size() > kHelpColumn && line.size() + 1 + word.size() > kUsageWidth) {
            lines += line + "\n";
            line.assign(kHelpColumn, ' ');
        }
        line += (line.size() > kHelpColumn ? " " : "") + word;
    }
    return lines + line + "\n";
}

}  // namespace

std::string renderUsage() {
    std::string usage;
    // Pads the names to 8 columns. The subtraction is unsigned, so a name over 8 characters would
    // wrap round to a huge count, and one of exactly 8 would touch its synopsis.
    for (const Command& c : kCommands)
        usage += std::string(usage.empty() ? "Usage: " : "       ") + "vexolw-render " + c.name +
                 std::string(8 - std::string(c.name).size(), ' ') + c.synopsis + "\n";
    usage +=
        "Makes the stereograms of vexolw from a depth picture, with its settings file.\n"
        "filter and texture make those stereograms, depth writes the depth bitmap they\n"
        "read, list shows the records of the settings file with their numbers. Options\n"
        "not given take the values the program's dialogs used last.\n"
        "\n";
    for (const Option& o : options()) usage += usageLines(o);
    return usage;
}
