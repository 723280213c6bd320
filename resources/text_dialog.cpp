// The text dialog Dtxt, in dialog units of its 12-point System font. It has
// no button: Return and Esc end it.
#include "resources/dialog_ids.h"
#include "resources/resources.h"

DialogTemplate textDialogTemplate() {
    return {WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
            20,
            30,
            216,
            46,
            "文字入力ボックス",
            12,
            "System",
            {
                {kStaticClass, "文字を入力し、最後にリターンキーを押して下さい。", -1, SS_LEFT, 8,
                 6, 200, 10},
                {kEditClass, "", dtxt::TextEdit, WS_BORDER | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL,
                 8, 22, 200, 14},
            }};
}
