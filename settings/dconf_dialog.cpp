// The settings file editor Dconf.
#include "app/dialog_commands.h"

void runDconfDialog(HWND) {}
