// The drawing settings dialog Dsakuzu and the other-polygon dialog Dsonota.
#include "resources/resources.h"

DialogTemplate drawingSettingsDialogTemplate() { return {}; }
DialogTemplate otherPolygonDialogTemplate() { return {}; }
