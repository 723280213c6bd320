/*
 * Forwards a generator's progress to its callbacks, skipping empty ones, since calling an empty
 * std::function throws.
 */
#include "engine/progress.h"

void reportRowsMade(const GenerationProgress& progress, int rowsDone, int height) {
    if (progress.rowsMade) progress.rowsMade(rowsDone, height);
}

void reportFinished(const GenerationProgress& progress) {
    if (progress.finished) progress.finished();
}
