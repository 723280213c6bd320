// Modal dialogs from templates: layout in dialog units, the dialog's own
// message loop, and the keys every dialog answers.
#include "platform/user/dialogs.h"

#include "platform/user/window_system.h"

namespace user {
namespace {

using K = native::WidgetKind;

// Empty until setDialogHook fills it, so DialogBox tests it before the call.
DialogHook dialogHook;

// Horizontal units are quarters of u.x and vertical ones eighths of u.y. Multiplying before
// dividing keeps the fraction: with u.x = 7, x = 10 gives 70 / 4 = 17, while dividing first would
// give 10. Width and height are rounded apart from the position, so equal sizes in a template stay
// equal in pixels.
RECT pixelRect(const DialogUnits& u, int x, int y, int cx, int cy) {
    int left = x * u.x / 4;
    int top = y * u.y / 8;
    return {left, top, left + cx * u.x / 4, top + cy * u.y / 8};
}

// Reads the low two bits whatever the control's class is; a value that is neither SS_CENTER nor
// SS_RIGHT, such as SS_ICON, means left.
native::Alignment alignmentOf(const DialogControlTemplate& c) {
    DWORD type = c.style & 3;
    if (type == SS_CENTER) return native::Alignment::Center;
    if (type == SS_RIGHT) return native::Alignment::Right;
    return native::Alignment::Left;
}

void addControl(HWND dialog, HINSTANCE instance, const DialogControlTemplate& c,
                const DialogUnits& units) {
    Window w;
    w.kind = controlKind(c.className, c.style);
    w.parent = dialog;
    w.id = c.id;
    w.style = c.style | WS_CHILD | WS_VISIBLE;
    // For an icon the template's text is the name of the resource, used by LoadIcon below, and
    // must not appear as text.
    w.text = w.kind == K::IconStatic ? "" : c.text;
    w.visible = true;
    w.rect = pixelRect(units, c.x, c.y, c.cx, c.cy);
    // A combo box's height in the template includes its dropped list.
    if (w.kind == K::DropDownList || w.kind == K::DropDownCombo)
        w.rect.bottom = w.rect.top + units.y + 8;
    // Taken after the combo box correction above, so that the client height is that of the closed
    // box.
    w.clientWidth = w.rect.right - w.rect.left;
    w.clientHeight = w.rect.bottom - w.rect.top;
    native::WidgetSetup setup;
    setup.kind = w.kind;
    setup.parent = dialog;
    // The setup takes what it needs from w here, before addWindow moves w away.
    setup.text = w.text;
    setup.alignment = alignmentOf(c);
    setup.border = c.style & WS_BORDER;
    setup.tabStop = c.style & WS_TABSTOP;
    Window& added = addWindow(std::move(w), setup);
    if (added.kind == K::HorizontalScrollBar)
        native::setScrollBar(added.handle, added.scrollMin, added.scrollMax, added.scrollPos);
    if (added.kind == K::IconStatic)
        if (const IconResource* icon = findIcon(LoadIcon(instance, c.text.c_str())))
            native::setIcon(added.handle, *icon);
    native::setVisible(added.handle, true);
}

HWND createDialog(HINSTANCE instance, const std::string& name, const DialogTemplate& t, HWND owner,
                  DLGPROC procedure) {
    DialogUnits units = dialogUnitsOf(t.pointSize, t.faceName);
    // The template's position counts from the owner's client area, or from the screen's corner if
    // there is no owner.
    POINT origin = owner ? native::clientOrigin(owner) : POINT{0, 0};
    Window w;
    w.kind = K::Dialog;
    w.owner = owner;
    // WS_VISIBLE is held back because DialogBox shows the dialog itself, after WM_INITDIALOG has
    // filled it in.
    w.style = t.style & ~WS_VISIBLE;
    w.text = t.caption;
    w.dialogProcedure = procedure;
    w.templateName = name;
    w.rect = pixelRect(units, t.x, t.y, t.cx, t.cy);
    OffsetRect(&w.rect, origin.x, origin.y);
    w.clientWidth = w.rect.right - w.rect.left;
    w.clientHeight = w.rect.bottom - w.rect.top;
    native::WidgetSetup setup;
    setup.kind = K::Dialog;
    setup.parent = owner;
    setup.text = t.caption;
    setup.fontPixelHeight = units.y;
    // The dialog is added before its controls, which need its handle as their parent.
    HWND dialog = addWindow(std::move(w), setup).handle;
    for (const DialogControlTemplate& c : t.controls) addControl(dialog, instance, c, units);
    return dialog;
}

// Returns null if no enabled child has WS_TABSTOP; DialogBox then sets no focus.
HWND firstTabStop(HWND dialog) {
    for (HWND child : childrenOf(dialog)) {
        Window* w = findWindow(child);
        if ((w->style & WS_TABSTOP) && w->enabled) return child;
    }
    return nullptr;
}

// Enter: the focused push button, else the default push button, else IDOK.
int enterCommand(Window& dialog) {
    // The focus may be in another window, so a focused button counts only if its parent is this
    // dialog.
    Window* focused = findWindow(GetFocus());
    if (focused && focused->parent == dialog.handle &&
        (focused->kind == K::PushButton || focused->kind == K::DefaultPushButton))
        return focused->id;
    for (HWND child : childrenOf(dialog.handle))
        if (findWindow(child)->kind == K::DefaultPushButton) return findWindow(child)->id;
    return IDOK;
}

// Looks to the dialog procedure like a click on the button with this id. The id need not belong to
// a control: Escape sends IDCANCEL to a dialog without a Cancel button too, with a null lParam.
void sendCommand(HWND dialog, int id) {
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(WORD(id), BN_CLICKED),
                reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// A dialog counts as closed both when it is marked ended but not yet destroyed and when its window
// is gone.
bool isOpen(HWND dialog) {
    Window* w = findWindow(dialog);
    return w && !w->ended;
}

}  // namespace

void setDialogHook(DialogHook hook) {
    dialogHook = std::move(hook);
}

// Returns true if the key is used up, so that handleKey posts no message for it. The command may
// end the dialog, so nothing touches it after sendCommand.
bool handleDialogKey(Window& dialog, const native::NativeEvent& e) {
    if (dialog.ended) return true;  // keys still on their way to a closed dialog
    if (e.virtualKey == VK_RETURN) {
        sendCommand(dialog.handle, enterCommand(dialog));
        return true;
    }
    if (e.virtualKey == VK_ESCAPE) {
        sendCommand(dialog.handle, IDCANCEL);
        return true;
    }
    return false;
}

LRESULT defaultDialogProcedure(Window& dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // The procedure may destroy the dialog, so after the call only this copy of the handle is
    // used.
    HWND handle = dialog.handle;
    BOOL handled =
        dialog.dialogProcedure ? dialog.dialogProcedure(handle, message, wParam, lParam) : FALSE;
    // Nonzero means the program dealt with the message. For WM_INITDIALOG its answer goes back as
    // it is, since DialogBox sets the focus only on a nonzero one.
    if (handled || message == WM_INITDIALOG) return handled;
    switch (message) {
        // Closing the window only sends IDCANCEL; the dialog stays open unless the program answers
        // that with EndDialog.
        case WM_CLOSE: sendCommand(handle, IDCANCEL); return 0;
        case WM_PAINT:
        case WM_SETTEXT:
        case WM_GETTEXT: return DefWindowProc(handle, message, wParam, lParam);
        default: return 0;
    }
}

// Only marks the dialogs. Each running DialogBox then finds its dialog closed, leaves its loop and
// does its own cleaning up.
void endAllDialogs() {
    for (HWND h : allWindows())
        if (Window* w = findWindow(h); w->kind == K::Dialog) w->ended = true;
}

}  // namespace user

using namespace user;

// Returns only when the dialog has ended, with the result given to EndDialog, or -1 if it could
// not be opened.
int DialogBox(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC procedure) {
    Instance* in = findInstance(instance);
    if (!in || !templateName || !ensureWindowSystem()) return -1;
    auto it = in->resources.dialogs.find(templateName);
    if (it == in->resources.dialogs.end()) return -1;
    // A dialog belongs to the top-level window of whatever window it is run on.
    HWND topOwner = topLevelOf(owner);
    // Remembered so that an owner that was already disabled, for instance by an outer dialog, is
    // not enabled when this one closes.
    bool ownerWasEnabled = topOwner && findWindow(topOwner)->enabled;
    HWND dialog = createDialog(instance, templateName, it->second, topOwner, procedure);
    if (topOwner) findWindow(topOwner)->enabled = false;

    HWND focus = firstTabStop(dialog);
    // The message goes out even if there is no control to focus. Its handler may already call
    // EndDialog, so each step from here on asks isOpen again.
    if (SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), 0) && focus &&
        isOpen(dialog))
        SetFocus(focus);
    if (isOpen(dialog)) ShowWindow(dialog, SW_SHOW);
    if (isOpen(dialog) && dialogHook) dialogHook(dialog, templateName);
    while (isOpen(dialog)) runModalTurn();

    // Read before DestroyWindow takes the record away; it is -1 if the dialog was destroyed
    // without waiting for this function.
    int result = findWindow(dialog) ? findWindow(dialog)->result : -1;
    // The owner may have gone while the loop ran, so it is looked up again rather than kept as a
    // pointer.
    if (Window* o = findWindow(topOwner)) o->enabled = ownerWasEnabled;
    DestroyWindow(dialog);
    if (findWindow(topOwner)) native::raise(topOwner);
    return result;
}

// Only marks and hides the dialog. The handle stays valid for the rest of the program's handler,
// and DialogBox destroys the window once its loop sees the mark.
BOOL EndDialog(HWND dialog, int result) {
    Window* w = findWindow(dialog);
    if (!w || w->kind != K::Dialog) return FALSE;
    w->ended = true;
    w->result = result;
    native::setVisible(dialog, false);
    return TRUE;
}
