// Opening and saving depth pictures and stereograms. Not written yet: the commands do nothing.
#include "picture/picture_commands.h"

void openPicture(HWND) {}

void savePictureBmp(HWND) {}

void savePictureWmf(HWND) {}
