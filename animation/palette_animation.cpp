// Palette animation: the speed rule, the timer and the rotation.
#include "app/dialog_commands.h"

void runPaletteAnimationCommand(HWND) {}
