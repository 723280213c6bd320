// Dialog controls: buttons, statics, edit boxes, combo boxes, scroll bars.
// The state the program sees lives here; the native widget shows it, and what
// the user does to the widget comes back as notifications to the parent.
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/user/window_system.h"

namespace user {
namespace {

using K = native::WidgetKind;

// Group boxes and pushes on other kinds are left out, so handleControlEvent drops a ButtonClicked
// event for them.
bool isButton(const Window& w) {
    return w.kind == K::PushButton || w.kind == K::DefaultPushButton || w.kind == K::CheckBox ||
           w.kind == K::RadioButton;
}
bool isCombo(const Window& w) {
    return w.kind == K::DropDownList || w.kind == K::DropDownCombo;
}

void setText(Window& w, std::string text) {
    w.text = std::move(text);
    native::setText(w.handle, w.text);
}

void showItems(Window& w) {
    native::setComboItems(w.handle, w.items, w.selection);
}

// An index outside the list, -1 included, clears the selection and returns CB_ERR, so CB_ERR here
// does not mean that nothing changed. The text stays as it was in that case. The parent gets no
// CBN_SELCHANGE, which is sent for the user's own choices alone.
LRESULT selectItem(Window& w, WPARAM wParam) {
    // The cast goes through a signed type so that a WPARAM made from -1 is negative again and
    // fails the range check below.
    int index = int(static_cast<std::intptr_t>(wParam));
    if (index < 0 || index >= int(w.items.size())) {
        w.selection = -1;
        native::setComboSelection(w.handle, -1);
        return CB_ERR;
    }
    w.selection = index;
    w.text = w.items[index];
    native::setComboSelection(w.handle, index);
    return index;
}

LRESULT comboMessage(Window& w, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case CB_ADDSTRING:
            w.items.push_back(lParam ? reinterpret_cast<const char*>(lParam) : "");
            // The widget is given the whole list again. New items go to the end, so the index in
            // w.selection still means the same item.
            showItems(w);
            return LRESULT(w.items.size() - 1);
        case CB_RESETCONTENT:
            w.items.clear();
            // This has to precede showItems, which hands the selection to the widget along with
            // the now empty list.
            w.selection = -1;
            w.text.clear();
            showItems(w);
            native::setText(w.handle, w.text);
            return TRUE;
        case CB_SETCURSEL: return selectItem(w, wParam);
        case CB_GETCURSEL: return w.selection;
        case CB_GETCOUNT: return LRESULT(w.items.size());
        case CB_GETLBTEXT: {
            // The index stays unsigned here, so a WPARAM made from -1 is a huge number and fails
            // the size test.
            std::size_t index = wParam;
            if (index >= w.items.size() || !lParam) return CB_ERR;
            // The caller's buffer must have room for the item and its closing zero; the length
            // returned leaves the zero out. CB_GETLBTEXT has no size argument.
            std::strcpy(reinterpret_cast<char*>(lParam), w.items[index].c_str());
            return LRESULT(w.items[index].size());
        }
        default: return 0;
    }
}

// Radio buttons of style BS_AUTORADIOBUTTON check themselves and clear the
// others of their group (up to the next WS_GROUP control).
void checkAutoRadio(Window& button) {
    // From the clicked button the walk goes back to the nearest WS_GROUP control, or to the first
    // sibling, and then forward to the next WS_GROUP control. With siblings A (WS_GROUP), B, C and
    // D (WS_GROUP), a click on C starts at A, clears A and B, checks C and stops at D.
    std::vector<HWND> siblings = childrenOf(button.parent);
    auto self = std::find(siblings.begin(), siblings.end(), button.handle);
    auto first = self;
    while (first != siblings.begin() && !(findWindow(*first)->style & WS_GROUP)) --first;
    for (auto it = first; it != siblings.end(); ++it) {
        Window* w = findWindow(*it);
        // The first control usually carries WS_GROUP itself, so it is exempt; otherwise the loop
        // would end before it cleared anything.
        if (it != first && (w->style & WS_GROUP)) break;
        if (w->kind == K::RadioButton) {
            w->checked = (w == &button);
            native::setChecked(w->handle, w->checked);
        }
    }
}

void clickButton(Window& w) {
    // The low four bits of the style hold the button type. The widget kind cannot replace it, as
    // controlKind gives automatic and plain check boxes the same kind.
    DWORD type = w.style & 0xF;
    if (type == BS_AUTOCHECKBOX) w.checked = !w.checked;
    if (type == BS_AUTORADIOBUTTON) checkAutoRadio(w);
    // Other buttons keep their state: the program checks them itself.
    if (w.kind == K::CheckBox || w.kind == K::RadioButton) native::setChecked(w.handle, w.checked);
    // This comes last: the parent's handler then finds the new check state, and nothing here
    // touches w after the handler, which may destroy the control.
    notifyParent(w, BN_CLICKED);
}

Window* dialogItem(HWND dialog, int id) {
    return findWindow(GetDlgItem(dialog, id));
}

}  // namespace

// Class names are compared as whole strings. A name that matches none of the four known classes
// ends up as a horizontal scroll bar.
native::WidgetKind controlKind(const char* className, DWORD style) {
    std::string name = className ? className : "";
    if (name == kButtonClass) {
        switch (style & 0xF) {
            case BS_DEFPUSHBUTTON: return K::DefaultPushButton;
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX: return K::CheckBox;
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON: return K::RadioButton;
            case BS_GROUPBOX: return K::GroupBox;
            // Button types not listed above are shown as plain push buttons.
            default: return K::PushButton;
        }
    }
    if (name == kStaticClass) {
        DWORD type = style & 0x1F;
        if (type == SS_ICON) return K::IconStatic;
        // SS_LEFT, SS_CENTER and SS_RIGHT are 0, 1 and 2, so these become text; every type above
        // them except SS_ICON is drawn as a black frame.
        return type <= SS_RIGHT ? K::Static : K::BlackFrame;
    }
    if (name == kEditClass) return K::Edit;
    if (name == kComboBoxClass)
        return (style & 3) == CBS_DROPDOWNLIST ? K::DropDownList : K::DropDownCombo;
    return K::HorizontalScrollBar;
}

// Answers the messages sent to a control. Messages not named here reach comboMessage if the
// control is a combo box and otherwise return 0.
LRESULT controlProcedure(Window& w, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETTEXT: {
            // The handle is kept so that the control can be looked up anew after the widget was
            // changed; the parent is notified only if the control still exists.
            HWND handle = w.handle;
            setText(w, lParam ? reinterpret_cast<const char*>(lParam) : "");
            // An edit box tells its dialog of every change, the program's own too.
            if (Window* again = findWindow(handle); again && again->kind == K::Edit)
                notifyParent(*again, EN_CHANGE);
            return TRUE;
        }
        case WM_GETTEXT:
            return GetWindowText(w.handle, reinterpret_cast<char*>(lParam), int(wParam));
        case WM_PAINT: return DefWindowProc(w.handle, message, wParam, lParam);
        default: return isCombo(w) ? comboMessage(w, message, wParam, lParam) : 0;
    }
}

// Packs the control's id into the low word of wParam and the code into the high word: id 5 with
// EN_CHANGE (0x0300) gives 0x03000005. SendMessage runs the parent's handler before it returns, so
// callers should not count on the control still being there.
void notifyParent(Window& control, WORD code) {
    HWND parent = control.parent;
    HWND handle = control.handle;
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(WORD(control.id), code),
                reinterpret_cast<LPARAM>(handle));
}

// Brings the window's state up to date with the widget first and notifies the parent second, so
// that a handler asking for the text or selection gets the new one.
void handleControlEvent(Window& w, const native::NativeEvent& e) {
    using E = native::NativeEvent::Kind;
    switch (e.kind) {
        case E::ButtonClicked:
            if (isButton(w)) clickButton(w);
            break;
        case E::EditChanged:
            w.text = e.text;
            // Combo boxes report typing through the same event, so the kind decides which code the
            // parent gets.
            notifyParent(w, w.kind == K::Edit ? EN_CHANGE : CBN_EDITCHANGE);
            break;
        case E::ComboSelected:
            // An index that no longer fits the list is dropped without a notification.
            if (e.value < 0 || e.value >= int(w.items.size())) break;
            w.selection = e.value;
            w.text = w.items[e.value];
            notifyParent(w, CBN_SELCHANGE);
            break;
        case E::Scroll:
            // The position travels in the high word, cut to 16 bits. scrollPos is not changed
            // here; the program moves the thumb by calling SetScrollPos.
            SendMessage(w.parent, WM_HSCROLL, MAKEWPARAM(WORD(e.code), WORD(e.value)),
                        reinterpret_cast<LPARAM>(w.handle));
            break;
        default: break;
    }
}

}  // namespace user

using namespace user;

// Searches the direct children only. If two share an id, the first in the list is found; if none
// has it, the result is null.
HWND GetDlgItem(HWND dialog, int id) {
    for (HWND child : childrenOf(dialog))
        if (findWindow(child)->id == id) return child;
    return nullptr;
}

BOOL SetDlgItemText(HWND dialog, int id, const char* text) {
    return SetWindowText(GetDlgItem(dialog, id), text);
}

int GetDlgItemText(HWND dialog, int id, char* buffer, int size) {
    return GetWindowText(GetDlgItem(dialog, id), buffer, size);
}

// With 65535 the text is "-1" if signed and "65535" if not; 65536 gives "0" either way, since only
// the low 16 bits count.
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The value is a 16-bit one, shown with or without its sign.
    long shown = isSigned ? long(std::int16_t(value)) : long(WORD(value));
    return SetDlgItemText(dialog, id, std::to_string(shown).c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    // Failure is set up front, so each early return below reports it. The returned 0 alone cannot
    // tell a failure from the text "0".
    if (translated) *translated = FALSE;
    Window* w = dialogItem(dialog, id);
    if (!w) return 0;
    const char* s = w->text.c_str();
    while (*s == ' ') ++s;
    bool negative = isSigned && *s == '-';
    if (negative || (isSigned && *s == '+')) ++s;
    // strtoul would itself skip white space and take a sign, so "+-5", or "-5" read as unsigned,
    // must be turned away here.
    if (*s < '0' || *s > '9') return 0;
    char* end = nullptr;
    // strtoul sets errno on overflow but does not clear it on success, so an old error would spoil
    // the test below.
    errno = 0;
    unsigned long magnitude = std::strtoul(s, &end, 10);
    while (*end == ' ') ++end;
    // The limits are those of a 16-bit value: signed text may run from "-32768" to "32767",
    // unsigned text up to "65535".
    long limit = isSigned ? (negative ? 32768 : 32767) : 65535;
    if (*end || errno || magnitude > static_cast<unsigned long>(limit)) return 0;
    if (translated) *translated = TRUE;
    // A negative number comes back in two's complement: "-1" gives a UINT with all bits set, which
    // the caller casts to int.
    return negative ? UINT(-static_cast<long>(magnitude)) : UINT(magnitude);
}

// Both ends of the range are included and ids without a control are skipped. If check lies outside
// the range, every button in it is cleared. The parent is not notified.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
    for (int id = first; id <= last; ++id)
        if (Window* w = dialogItem(dialog, id)) {
            w->checked = (id == check);
            native::setChecked(w->handle, w->checked);
        }
    return TRUE;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    Window* w = dialogItem(dialog, id);
    if (!w) return FALSE;
    w->checked = check != 0;
    native::setChecked(w->handle, w->checked);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    Window* w = dialogItem(dialog, id);
    return w && w->checked ? 1 : 0;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}

// Serves scroll bar controls only; any other window gets FALSE.
int SetScrollRange(HWND scrollBar, int, int minimum, int maximum, BOOL) {
    Window* w = findWindow(scrollBar);
    if (!w || w->kind != K::HorizontalScrollBar) return FALSE;
    w->scrollMin = minimum;
    w->scrollMax = maximum;
    // A position outside the new range is pulled in: 80 becomes 50 when the range shrinks to
    // 0..50. std::clamp needs its upper bound not below the lower, hence the max; a reversed range
    // of 10..5 puts the position at 10.
    w->scrollPos = std::clamp(w->scrollPos, minimum, std::max(minimum, maximum));
    native::setScrollBar(scrollBar, w->scrollMin, w->scrollMax, w->scrollPos);
    return TRUE;
}

// Returns the position before the call, and also 0 if the handle is no scroll bar control.
int SetScrollPos(HWND scrollBar, int, int position, BOOL) {
    Window* w = findWindow(scrollBar);
    if (!w || w->kind != K::HorizontalScrollBar) return 0;
    int previous = w->scrollPos;
    // The thumb stays inside the range; the program's value may lie outside it.
    w->scrollPos = std::clamp(position, w->scrollMin, std::max(w->scrollMin, w->scrollMax));
    native::setScrollBar(scrollBar, w->scrollMin, w->scrollMax, w->scrollPos);
    return previous;
}

int GetScrollPos(HWND window, int which) {
    Window* w = findWindow(window);
    if (!w) return 0;
    // SB_HORZ and SB_VERT serve as indexes into the window's own bars; any other value reads the
    // position of a scroll bar control.
    if (which == SB_HORZ || which == SB_VERT) return w->bars[which].position;
    return w->scrollPos;
}
