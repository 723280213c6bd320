// Undo, move, resize and repeat of the most recent shape. Not written yet: the commands do nothing.
#include "picture/picture_commands.h"

void undoLastShape(HWND) {}
