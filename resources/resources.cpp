#include "resources/resources.h"

const ResourceTable& programResources() {
    static const ResourceTable table = [] {
        ResourceTable t;
        t.menus["Mvexolw"] = mainMenuTemplate();
        t.accelerators["VXLACCELERATOR"] = acceleratorTable();
        t.dialogs["Dabout"] = aboutDialogTemplate();
        t.icons["Ivexolw"] = programIcon();
        t.cursors["Cvexolw"] = invisibleCursor();
        return t;
    }();
    return table;
}
