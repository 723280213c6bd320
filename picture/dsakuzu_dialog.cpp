// The Dsakuzu dialog: profile of solids, line width, ring width, the drag
// size display and the grid. Every change takes effect at once.
#include <algorithm>
#include <optional>

#include "picture/drawing_settings_dialogs.h"
#include "platform/user.h"
#include "program/app_state.h"
#include "resources/dialog_ids.h"

namespace {

constexpr int kMaxLineWidth = 30;
constexpr int kMaxDonutWidth = 10;
constexpr int kPageStep = 5;

// The value after a scroll action on a bar of range 0..maximum, or nothing
// for the codes that change nothing. Steps down start from the value as it
// is, even above the maximum (the tool strip goes up to 50).
std::optional<int> scrolledValue(WORD code, WORD thumb, int value, int maximum) {
    switch (code) {
        case SB_LINEUP: return std::max(value - 1, 0);
        case SB_LINEDOWN: return std::min(value + 1, maximum);
        case SB_PAGEUP: return std::max(value - kPageStep, 0);
        case SB_PAGEDOWN: return std::min(value + kPageStep, maximum);
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: return thumb;
        case SB_TOP: return 0;
        case SB_BOTTOM: return maximum;
        default: return std::nullopt;
    }
}

// A scroll bar, the static that shows its number, and the setting behind them.
struct ScrollSetting {
    int bar;
    int text;
    int maximum;
    std::int16_t& value;
};

ScrollSetting lineWidthSetting() {
    return {dsakuzu::LineWidthBar, dsakuzu::LineWidthText, kMaxLineWidth, app.lineWidth};
}
ScrollSetting donutWidthSetting() {
    return {dsakuzu::DonutWidthBar, dsakuzu::DonutWidthText, kMaxDonutWidth, app.donutWidth};
}

void showSetting(HWND dialog, const ScrollSetting& setting, BOOL redraw) {
    SetScrollPos(GetDlgItem(dialog, setting.bar), SB_CTL, setting.value, redraw);
    SetDlgItemInt(dialog, setting.text, static_cast<UINT>(setting.value), FALSE);
}

void initSetting(HWND dialog, const ScrollSetting& setting) {
    SetScrollRange(GetDlgItem(dialog, setting.bar), SB_CTL, 0, setting.maximum, FALSE);
    showSetting(dialog, setting, FALSE);
}

// The profile buttons are in the order of the profiles.
void checkProfileButton(HWND dialog) {
    CheckRadioButton(dialog, dsakuzu::BowlButton, dsakuzu::PyramidButton,
                     dsakuzu::BowlButton + int{app.profile});
}

void onInitDialog(HWND dialog) {
    checkProfileButton(dialog);
    CheckDlgButton(dialog, dsakuzu::ShowSizeBox, app.showSize);
    CheckDlgButton(dialog, dsakuzu::ShowGridBox, app.showGrid);
    initSetting(dialog, lineWidthSetting());
    initSetting(dialog, donutWidthSetting());
}

void toggle(HWND dialog, int box, std::int16_t& setting) {
    setting = static_cast<std::int16_t>((setting + 1) % 2);
    CheckDlgButton(dialog, box, setting);
}

void chooseProfile(HWND dialog, SolidProfile profile) {
    app.profile = profile;
    checkProfileButton(dialog);
}

void onCommand(HWND dialog, WORD id) {
    switch (id) {
        case dsakuzu::BowlButton: chooseProfile(dialog, ProfileBowl); break;
        case dsakuzu::PyramidButton: chooseProfile(dialog, ProfilePyramid); break;
        case dsakuzu::ShowSizeBox: toggle(dialog, dsakuzu::ShowSizeBox, app.showSize); break;
        case dsakuzu::ShowGridBox: toggle(dialog, dsakuzu::ShowGridBox, app.showGrid); break;
        case dsakuzu::OkButton:
        case IDOK:
        case IDCANCEL: EndDialog(dialog, 0); break;
        default: break;
    }
}

// The line-width bar is told by its window; any other is the ring width's.
void onScroll(HWND dialog, WPARAM wParam, HWND bar) {
    const ScrollSetting setting =
        bar == GetDlgItem(dialog, dsakuzu::LineWidthBar) ? lineWidthSetting() : donutWidthSetting();
    const auto value =
        scrolledValue(LOWORD(wParam), HIWORD(wParam), setting.value, setting.maximum);
    if (!value) return;
    setting.value = static_cast<std::int16_t>(*value);
    showSetting(dialog, setting, TRUE);
}

BOOL dsakuzuDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: onInitDialog(dialog); return TRUE;
        case WM_COMMAND: onCommand(dialog, LOWORD(wParam)); return TRUE;
        case WM_HSCROLL: onScroll(dialog, wParam, reinterpret_cast<HWND>(lParam)); return TRUE;
        case WM_CLOSE: EndDialog(dialog, 0); return TRUE;
        default: return FALSE;
    }
}

}  // namespace

void editDrawingSettings(HWND owner) {
    const std::int16_t gridBefore = app.showGrid;
    DialogBox(app.instance, "Dsakuzu", owner, dsakuzuDialogProc);
    if (app.showGrid != gridBefore) InvalidateRect(app.pictureWindow, nullptr, TRUE);
}
