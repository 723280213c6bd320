/*
 * Centres a dialog over its parent, keeping the arithmetic in a function that needs no window.
 */
#include "program/center_dialog.h"

#include "platform/user.h"

POINT centeredDialogOrigin(const RECT& dialog, const RECT& parent) {
    LONG width = dialog.right - dialog.left;
    LONG height = dialog.bottom - dialog.top;
    LONG x = parent.left + (parent.right - parent.left - width) / 2 + 4;
    LONG y = parent.top + (parent.bottom - parent.top - height) / 2;
    return {x & ~6, y};
}

void centerDialog(HWND dialog) {
    RECT own, parent;
    // Neither rectangle is initialised, so a failed read must leave the dialog where it is.
    if (!GetWindowRect(dialog, &own) || !GetWindowRect(GetParent(dialog), &parent)) return;
    POINT origin = centeredDialogOrigin(own, parent);
    MoveWindow(dialog, origin.x, origin.y, own.right - own.left, own.bottom - own.top, FALSE);
}
