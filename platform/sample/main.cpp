/*
 * Runs the sample program's WinMain with its resources and returns its result.
 */
#include "platform/sample/sample.h"

int main() {
    return runWinMain(sampleWinMain, sampleResources());
}
