/*
 * Gathers the menu, keys, dialogs, icon and cursor from their builder functions into one table,
 * each under the name it is looked up by.
 */
#include "resources/resources.h"

const ResourceTable& programResources() {
    // Built on the first call and kept until exit; concurrent first callers wait for it to be
    // complete.
    static const ResourceTable table = [] {
        ResourceTable t;
        t.menus["Mvexolw"] = mainMenuTemplate();
        t.accelerators["VXLACCELERATOR"] = acceleratorTable();
        t.dialogs["Dabout"] = aboutDialogTemplate();
        t.dialogs["Dtxt"] = textDialogTemplate();
        t.dialogs["Dsakuzu"] = drawingSettingsDialogTemplate();
        t.dialogs["Dsonota"] = otherPolygonDialogTemplate();
        t.dialogs["Dmake"] = filterDialogTemplate();
        t.dialogs["Dmat"] = textureDialogTemplate();
        t.dialogs["Dconf"] = settingsEditorDialogTemplate();
        t.dialogs["Danim"] = animationDialogTemplate();
        t.icons["Ivexolw"] = programIcon();
        t.cursors["Cvexolw"] = invisibleCursor();
        return t;
    }();
    return table;
}
