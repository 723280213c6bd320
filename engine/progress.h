// How a generator tells how far it has got, so that the program can show it
// without the engine knowing how.
#pragma once

#include <functional>

struct GenerationProgress {
    // After rowsDone of the picture's height rows (height > 0), counting from
    // 0 before the first row; a count comes again when a source row adds no
    // output row. May be empty.
    std::function<void(int rowsDone, int height)> rowsMade;
    // Once every row is made, before the picture is finished off and
    // returned. May be empty.
    std::function<void()> finished;
};

void reportRowsMade(const GenerationProgress& progress, int rowsDone, int height);
void reportFinished(const GenerationProgress& progress);
