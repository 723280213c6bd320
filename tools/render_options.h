// The command line of vexolw-render: a command, then options in the GNU
// forms (--name value, --name=value, -x value), in any order.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "settings/settings_file.h"

struct Size {
    int width = 0;
    int height = 0;
};

enum class OutputFormat { Bmp, Png };

struct RenderOptions {
    std::string
        command;  // filter, texture, depth, animate or list; empty for --help or --version alone
    bool help = false;
    bool version = false;
    RecordKind listed = RecordKind::ScreenSize;  // what list lists
    std::string depthPath;                       // "-" is standard input
    std::string texturePath;                     // "-" is standard input
    std::string outPath;                         // "-" is standard output
    OutputFormat format = OutputFormat::Bmp;     // from outPath's ending, else --format
    std::optional<OutputFormat> formatOption;    // --format
    std::string settingsPath;  // defaultSettingsPath() for a command that reads settings
    std::optional<Size> size;
    std::optional<Size> depthSize;
    std::optional<std::string> filter;   // record number or name
    std::optional<std::string> palette;  // record number or name
    std::optional<int> base;
    std::optional<int> adjust;
    std::optional<int> method;      // 0 parallel, 1 cross
    std::optional<int> depthScale;  // 1..3
    bool marks = false;
    bool invert = false;      // a grey depth picture's dark is near
    bool autoLevels = false;  // --levels auto: its own darkest .. brightest
    std::optional<long long> clock;
    std::optional<int> frames;    // animate: 1..1000
    std::optional<int> pngLevel;  // 0..9
};

// The settings file of a command when --settings names none.
std::string defaultSettingsPath();

// Parses argv[1..]. On a usage error returns null and sets error to one
// line. --help and --version end the parsing: what follows is not checked.
std::optional<RenderOptions> parseRenderOptions(const std::vector<std::string>& args,
                                                std::string& error);

// The text --help shows: the commands, then every option with the commands
// that take it.
std::string renderUsage();
