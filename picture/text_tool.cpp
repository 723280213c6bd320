// The text tool and its font. Not written yet: the commands do nothing.
#include "picture/picture_commands.h"

void chooseTextFont(HWND) {}
