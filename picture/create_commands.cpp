// Rendering the depth picture and making a stereogram from it. Not written yet: the commands do
// nothing.
#include "picture/picture_commands.h"

void createFilterStereogram(HWND) {}

void createTextureStereogram(HWND) {}
