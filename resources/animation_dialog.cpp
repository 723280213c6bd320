// The palette animation dialog Danim.
#include "resources/resources.h"

DialogTemplate animationDialogTemplate() { return {}; }
