/*
 * Centres the version dialog when it opens and ends it on OK, Cancel, its own button or WM_CLOSE;
 * a FALSE return leaves other messages to the dialog manager.
 */
#include "app/about_dialog.h"

#include "platform/user.h"
#include "program/center_dialog.h"
#include "resources/dialog_ids.h"

BOOL aboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: centerDialog(dialog); return TRUE;
        case WM_COMMAND: {
            WORD id = LOWORD(wParam);
            if (id != IDOK && id != IDCANCEL && id != dabout::OkButton) return FALSE;
        }
            EndDialog(dialog, 0);
            return TRUE;
        case WM_CLOSE: EndDialog(dialog, 0); return TRUE;
        default: return FALSE;
    }
}
