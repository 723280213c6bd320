// Standard input for readers that take their input by name.
#pragma once

#include <optional>
#include <string>

#include "platform/kernel/whole_file.h"

// Reads standard input to its end into a file held in memory and returns a
// name that opens that file, so that every reader takes it as it takes a
// file on disk, its own size limit included. Null, with why in one line,
// when standard input cannot be read or holds more than limit allows.
std::optional<std::string> standardInputAsFile(const FileLimit& limit, std::string* why);
