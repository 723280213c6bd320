// The stereogram settings dialogs Dmake (filter) and Dmat (texture).
#include "resources/resources.h"

DialogTemplate filterDialogTemplate() { return {}; }
DialogTemplate textureDialogTemplate() { return {}; }
