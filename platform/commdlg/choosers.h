// The choosers' hooks, for tests (platform/testing.h gathers them): a
// responder, when installed, answers in place of the chooser.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/types.h"

namespace platform_testing {

struct FileChooserCall {
    bool save;
    std::string title;
    std::vector<std::pair<std::string, std::string>> filters;
    int filterIndex;  // 0-based
    std::string directory;
    std::string fileName;
};
// The path "typed" by the user and the filter chosen (-1: the one the
// chooser started on).
struct FileChooserAnswer {
    FileChooserAnswer(std::string path, int filterIndex = -1)
        : path(std::move(path)), filterIndex(filterIndex) {}
    FileChooserAnswer(const char* path) : FileChooserAnswer(std::string(path)) {}
    std::string path;
    int filterIndex;  // 0-based
};
// The answer, or nothing for Cancel.
using FileChooserResponder =
    std::function<std::optional<FileChooserAnswer>(const FileChooserCall&)>;
void setFileChooserResponder(FileChooserResponder responder);

struct FontChoiceAnswer {
    std::string face;
    int weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    bool japanese = true;
    bool fixedPitch = false;
};
struct FontChooserCall {
    std::string face;
    int weight;
};
using FontChooserResponder = std::function<std::optional<FontChoiceAnswer>(const FontChooserCall&)>;
void setFontChooserResponder(FontChooserResponder responder);

// The responder may change the custom colours; it returns the chosen colour,
// or nothing for Cancel.
using ColorChooserResponder =
    std::function<std::optional<COLORREF>(COLORREF initial, COLORREF custom[16])>;
void setColorChooserResponder(ColorChooserResponder responder);

}  // namespace platform_testing
