// The Dsakuzu dialog. Not written yet.
#include "picture/drawing_settings_dialogs.h"

void editDrawingSettings(HWND) {}
