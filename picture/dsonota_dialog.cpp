// The Dsonota dialog. Not written yet; choosing the tool afterwards is.
#include "app/app_state.h"
#include "picture/drawing_settings_dialogs.h"

void chooseOtherPolygon(HWND) {
    app.currentTool = ToolOtherPolygon;
    app.editMode = EditNone;
}
