// The settings file editor Dconf.
#include "resources/resources.h"

DialogTemplate settingsEditorDialogTemplate() { return {}; }
