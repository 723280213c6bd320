// The text dialog Dtxt.
#include "resources/resources.h"

DialogTemplate textDialogTemplate() { return {}; }
