// One step of the palette animation. Not written yet: the commands do nothing.
#include "picture/picture_commands.h"

void stepPaletteAnimation(HWND) {}
