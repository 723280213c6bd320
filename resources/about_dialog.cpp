// The version dialog, in dialog units of its 12-point System font.
#include "resources/dialog_ids.h"
#include "resources/resources.h"

// Each control gives class, text, id, style, then x, y, width and height. The version text is
// joined at compile time, so VEXOLT_VERSION must be a string literal. BS_DEFPUSHBUTTON lets Enter
// press the button.
DialogTemplate aboutDialogTemplate() {
    return {
        WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
        40,
        40,
        192,
        75,
        "Vexolt for Windows のバージョン情報",
        12,
        "System",
        {
            {kStaticClass, "Ivexolw", -1, SS_ICON, 16, 13, 18, 20},
            {kStaticClass, "Vexolt for Windows", -1, SS_CENTER, 56, 12, 110, 8},
            {kStaticClass, "Ver. " VEXOLT_VERSION, -1, SS_CENTER, 45, 24, 140, 8},
            {kStaticClass, "(C) 2026 Vexolt for Linux 開発者", dabout::Notice, SS_LEFT, 26, 40, 123,
             8},
            {kButtonClass, "ＯＫ", dabout::OkButton, BS_DEFPUSHBUTTON | WS_TABSTOP, 66, 56, 40, 14},
        }};
}
