// Menus from resource tables, their checks and greying, and accelerators.
#include "platform/user/window_system.h"

namespace user {
namespace {

// Each menu has its own copy of the template, so checks, greying and inserted items do not change
// the resource or other menus loaded from it.
struct Menu {
    MenuTemplate layout;
    HWND window = nullptr;  // the window it is the menu bar of
};

// All menus and accelerator tables.
std::map<std::uintptr_t, Menu> menus;
std::map<std::uintptr_t, std::vector<AcceleratorEntry>> acceleratorTables;

Menu* findMenu(HMENU menu) {
    auto it = menus.find(handleNumber(menu));
    return it == menus.end() ? nullptr : &it->second;
}

// Separators are passed over, so one that shares an id with a command is not taken for it. The
// pointer leads into the popup's vector and is no longer valid once InsertMenu or DeleteMenu
// changes that popup.
MenuItemTemplate* findItem(Menu& menu, UINT id) {
    for (MenuPopupTemplate& popup : menu.layout.popups)
        for (MenuItemTemplate& item : popup.items)
            if (!(item.flags & MF_SEPARATOR) && item.id == id) return &item;
    return nullptr;
}

// Where the item with the id sits, separators with ids included.
struct Place {
    // Null means that no item has the id; InsertMenu and DeleteMenu test this.
    std::vector<MenuItemTemplate>* items = nullptr;
    std::size_t index = 0;
};
Place placeOf(Menu& menu, UINT id) {
    for (MenuPopupTemplate& popup : menu.layout.popups)
        for (std::size_t i = 0; i < popup.items.size(); ++i)
            if (popup.items[i].id == id) return {&popup.items, i};
    return {};
}

std::vector<native::MenuPopupSetup> setupsOf(const MenuTemplate& layout) {
    std::vector<native::MenuPopupSetup> out;
    for (const MenuPopupTemplate& popup : layout.popups) {
        native::MenuPopupSetup setup;
        // A title that starts with a backspace goes to the right end of the bar.
        setup.atRight = !popup.title.empty() && popup.title[0] == '\b';
        // The backspace is only a mark and is cut off: "\bHelp" is shown as "Help".
        setup.title = setup.atRight ? popup.title.substr(1) : popup.title;
        for (const MenuItemTemplate& item : popup.items)
            setup.items.push_back({item.text, item.id, bool(item.flags & MF_SEPARATOR),
                                   bool(item.flags & MF_CHECKED),
                                   !(item.flags & (MF_GRAYED | MF_DISABLED))});
        out.push_back(std::move(setup));
    }
    return out;
}

// Hands the whole bar to the widget again, as is needed when items come or go. A menu not yet on a
// window shows nothing; its changes wait in the layout until attachMenu.
void showLayout(const Menu& menu) {
    if (menu.window) native::setMenu(menu.window, setupsOf(menu.layout));
}

// For a change of check or greying the one item is enough. An item with either MF_GRAYED or
// MF_DISABLED is shown as not enabled.
void showItem(const Menu& menu, const MenuItemTemplate& item) {
    if (menu.window)
        native::setMenuItemState(menu.window, item.id, item.flags & MF_CHECKED,
                                 !(item.flags & (MF_GRAYED | MF_DISABLED)));
}

// Alt comes as the message itself: a key pressed with it is WM_SYSKEYDOWN.
bool matchesKey(const AcceleratorEntry& entry, const MSG& message) {
    // GetKeyState sets the top bit of its short while the key is down, which makes the value
    // negative.
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool control = GetKeyState(VK_CONTROL) < 0;
    bool alt = message.message == WM_SYSKEYDOWN;
    // Modifiers must match exactly, both ways: an entry for Ctrl+S does not answer Ctrl+Shift+S.
    // Entries without FVIRTKEY never match here.
    return (entry.flags & FVIRTKEY) && entry.key == message.wParam &&
           bool(entry.flags & FSHIFT) == shift && bool(entry.flags & FCONTROL) == control &&
           bool(entry.flags & FALT) == alt;
}

// An accelerator of a greyed menu item is swallowed without a command.
bool commandGreyed(HWND window, UINT id) {
    // An id that is in no menu item, or a window without a menu, counts as not greyed, so
    // accelerators work for commands the menu does not list.
    Menu* menu = findMenu(GetMenu(window));
    MenuItemTemplate* item = menu ? findItem(*menu, id) : nullptr;
    return item && (item->flags & (MF_GRAYED | MF_DISABLED));
}

}  // namespace

// Links both ways: the window knows its menu for GetMenu, and the menu knows its window so that
// later changes reach the bar. An unknown handle leaves the window as it was.
void attachMenu(Window& w, HMENU menu) {
    Menu* m = findMenu(menu);
    if (!m) return;
    w.menu = menu;
    m->window = w.handle;
    native::setMenu(w.handle, setupsOf(m->layout));
}

// Menus that were loaded but never attached stay until resetMenus.
void destroyMenusOf(HWND window) {
    std::erase_if(menus, [window](const auto& entry) { return entry.second.window == window; });
}

void resetMenus() {
    menus.clear();
    acceleratorTables.clear();
}

}  // namespace user

using namespace user;

HMENU LoadMenu(HINSTANCE instance, const char* name) {
    Instance* in = findInstance(instance);
    if (!in || !name) return nullptr;
    auto it = in->resources.menus.find(name);
    if (it == in->resources.menus.end()) return nullptr;
    auto n = newHandleNumber();
    // Every call makes a new menu under a new handle, even for the same name, unlike LoadIcon and
    // LoadCursor.
    menus[n] = Menu{it->second};
    return makeHandle<HMENU>(n);
}

HMENU GetMenu(HWND window) {
    Window* w = findWindow(window);
    return w ? w->menu : nullptr;
}

DWORD CheckMenuItem(HMENU menu, UINT id, UINT flags) {
    Menu* m = findMenu(menu);
    MenuItemTemplate* item = m ? findItem(*m, id) : nullptr;
    // All bits set cannot be mistaken for an earlier state, which is either 0 or MF_CHECKED.
    if (!item) return DWORD(-1);
    DWORD previous = item->flags & MF_CHECKED;
    // Only the check bit is replaced, so greying survives; flags without MF_CHECKED clear the
    // check.
    item->flags = (item->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    showItem(*m, *item);
    return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT id, UINT flags) {
    Menu* m = findMenu(menu);
    MenuItemTemplate* item = m ? findItem(*m, id) : nullptr;
    if (!item) return -1;
    BOOL previous = BOOL(item->flags & (MF_GRAYED | MF_DISABLED));
    // Both bits are cleared before the new ones go in, so flags with neither of them enable the
    // item.
    item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    showItem(*m, *item);
    return previous;
}

// The last argument is not read: the item is always looked up by id. Separators are not found and
// give the same -1 as a missing item.
UINT GetMenuState(HMENU menu, UINT id, UINT) {
    Menu* m = findMenu(menu);
    MenuItemTemplate* item = m ? findItem(*m, id) : nullptr;
    return item ? item->flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED) : UINT(-1);
}

BOOL InsertMenu(HMENU menu, UINT before, UINT flags, UINT id, const char* text) {
    Menu* m = findMenu(menu);
    // placeOf looks at separators too, so an id of 0 would hit the first separator that has none
    // of its own; 0 is refused instead.
    const Place place = m && before != 0 ? placeOf(*m, before) : Place{};
    if (!place.items) return FALSE;
    MenuItemTemplate item{flags & MF_SEPARATOR ? ""
                          : text               ? text
                                               : "",
                          id, flags & (MF_SEPARATOR | MF_CHECKED | MF_GRAYED | MF_DISABLED)};
    // The new item takes the place of the one found, which moves down: inserting 15 before 20
    // turns 10, 20 into 10, 15, 20.
    place.items->insert(place.items->begin() + static_cast<std::ptrdiff_t>(place.index),
                        std::move(item));
    showLayout(*m);
    return TRUE;
}

// Removes a single item, separators with ids included. A popup that loses its last item keeps its
// title in the bar.
BOOL DeleteMenu(HMENU menu, UINT id, UINT) {
    Menu* m = findMenu(menu);
    const Place place = m && id != 0 ? placeOf(*m, id) : Place{};
    if (!place.items) return FALSE;
    place.items->erase(place.items->begin() + static_cast<std::ptrdiff_t>(place.index));
    showLayout(*m);
    return TRUE;
}

HACCEL LoadAccelerators(HINSTANCE instance, const char* name) {
    Instance* in = findInstance(instance);
    if (!in || !name) return nullptr;
    auto it = in->resources.accelerators.find(name);
    if (it == in->resources.accelerators.end()) return nullptr;
    auto n = newHandleNumber();
    // The table is a copy and stays until resetMenus.
    acceleratorTables[n] = it->second;
    return makeHandle<HACCEL>(n);
}

// Returns 1 if the key was used up, in which case the message loop should not pass it on, and 0
// otherwise. Releases are never translated.
int TranslateAccelerator(HWND window, HACCEL table, const MSG* message) {
    auto it = acceleratorTables.find(handleNumber(table));
    if (it == acceleratorTables.end() || !message ||
        (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN) ||
        !findWindow(window))
        return 0;
    for (const AcceleratorEntry& entry : it->second) {
        if (!matchesKey(entry, *message)) continue;
        // The command is sent, so its handler has finished before this returns. The first matching
        // entry decides, and later ones for the same key are not tried.
        if (!commandGreyed(window, entry.id)) SendMessage(window, WM_COMMAND, entry.id, 0);
        return 1;
    }
    return 0;
}
