// The command line of vexolw-render.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct Size {
    int width = 0;
    int height = 0;
};

struct RenderOptions {
    std::string command;  // filter, texture or depth
    std::string depthPath;
    std::string outPath;
    std::string texturePath;
    std::string settingsPath = "vexolw.cfg";
    std::optional<Size> size;
    std::optional<Size> depthSize;
    std::optional<std::string> filter;   // record number or name
    std::optional<std::string> palette;  // record number or name
    std::optional<int> base;
    std::optional<int> adjust;
    std::optional<int> method;      // 0 parallel, 1 cross
    std::optional<int> depthScale;  // 1..3
    bool marks = false;
    std::optional<long long> clock;
};

// Parses argv[1..]; on an error returns null and sets error to one line.
std::optional<RenderOptions> parseRenderOptions(const std::vector<std::string>& args,
                                                std::string& error);

extern const char* const kRenderUsage;
