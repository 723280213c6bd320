#include "tools/render_options.h"

#include <charconv>
#include <functional>
#include <map>

const char* const kRenderUsage =
    "usage:\n"
    "  vexolw-render filter  --depth DEPTH.bmp|DEPTH.wmf --out OUT.bmp|OUT.png [--settings FILE] "
    "[--size "
    "WxH]\n"
    "                        [--filter N|NAME] [--palette N|NAME] [--base PIXELS]\n"
    "                        [--method parallel|cross] [--depth-scale 1|2|3] [--marks] [--clock "
    "SECONDS]\n"
    "  vexolw-render texture --depth DEPTH.bmp|DEPTH.wmf --texture TILE.bmp --out OUT.bmp|OUT.png\n"
    "                        [--settings FILE] [--size WxH] [--base PIXELS] [--adjust PIXELS]\n"
    "                        [--method parallel|cross] [--depth-scale 1|2|3] [--marks]\n"
    "  vexolw-render depth   --depth DEPTH.bmp|DEPTH.wmf --out OUT.bmp|OUT.png\n"
    "Every command takes [--depth-size WxH]: the size a depth picture is rendered at\n"
    "(a WMF: 640x480 unless given; a BMP: its own size unless given).\n"
    "Record numbers N count from 0 in the order of the settings file, as the dialogs' lists do.\n";

namespace {

std::optional<long long> parseInteger(const std::string& text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || p != end || text.empty()) return std::nullopt;
    return value;
}

std::optional<int> parseIntIn(const std::string& text, long long lo, long long hi) {
    auto v = parseInteger(text);
    if (!v || *v < lo || *v > hi) return std::nullopt;
    return static_cast<int>(*v);
}

std::optional<Size> parseSize(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    auto w = parseIntIn(text.substr(0, x), 1, 32767), h = parseIntIn(text.substr(x + 1), 1, 32767);
    if (!w || !h) return std::nullopt;
    return Size{*w, *h};
}

using Setter = std::function<bool(RenderOptions&, const std::string&)>;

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

Setter storeText(std::string RenderOptions::*field) {
    return [field](RenderOptions& o, const std::string& v) {
        o.*field = v;
        return !v.empty();
    };
}

Setter storeOptionalText(std::optional<std::string> RenderOptions::*field) {
    return [field](RenderOptions& o, const std::string& v) {
        o.*field = v;
        return !v.empty();
    };
}

const std::map<std::string, Setter>& valueOptions() {
    static const std::map<std::string, Setter> options = {
        {"--depth", storeText(&RenderOptions::depthPath)},
        {"--out", storeText(&RenderOptions::outPath)},
        {"--texture", storeText(&RenderOptions::texturePath)},
        {"--settings", storeText(&RenderOptions::settingsPath)},
        {"--size", store<Size>(&RenderOptions::size, parseSize)},
        {"--depth-size", store<Size>(&RenderOptions::depthSize, parseSize)},
        {"--filter", storeOptionalText(&RenderOptions::filter)},
        {"--palette", storeOptionalText(&RenderOptions::palette)},
        {"--base", store<int>(&RenderOptions::base,
                              [](const std::string& v) { return parseIntIn(v, 1, 1600); })},
        {"--adjust", store<int>(&RenderOptions::adjust,
                                [](const std::string& v) { return parseIntIn(v, -32768, 32767); })},
        {"--method", store<int>(&RenderOptions::method,
                                [](const std::string& v) -> std::optional<int> {
                                    if (v == "parallel") return 0;
                                    if (v == "cross") return 1;
                                    return std::nullopt;
                                })},
        {"--depth-scale", store<int>(&RenderOptions::depthScale,
                                     [](const std::string& v) { return parseIntIn(v, 1, 3); })},
        {"--clock", store<long long>(&RenderOptions::clock, parseInteger)},
    };
    return options;
}

bool requireFor(const RenderOptions& o, std::string& error) {
    if (o.depthPath.empty())
        error = "--depth is required";
    else if (o.outPath.empty())
        error = "--out is required";
    else if (o.command == "texture" && o.texturePath.empty())
        error = "--texture is required";
    return error.empty();
}

}  // namespace

std::optional<RenderOptions> parseRenderOptions(const std::vector<std::string>& args,
                                                std::string& error) {
    RenderOptions o;
    if (args.empty() || (args[0] != "filter" && args[0] != "texture" && args[0] != "depth")) {
        error = args.empty() ? "no command given" : "unknown command: " + args[0];
        return std::nullopt;
    }
    o.command = args[0];
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--marks") {
            o.marks = true;
            continue;
        }
        auto option = valueOptions().find(name);
        if (option == valueOptions().end()) {
            error = "unknown option: " + name;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = name + " needs a value";
            return std::nullopt;
        }
        if (!option->second(o, args[++i])) {
            error = "bad value for " + name + ": " + args[i];
            return std::nullopt;
        }
    }
    if (!requireFor(o, error)) return std::nullopt;
    return o;
}
