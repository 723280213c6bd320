/*
 * Lets the user set the speed of the palette animation and choose between start and stop. Opening
 * the dialog copies app state into its controls; each scroll action then goes the other way, from
 * the bar to app.rotationSpeed and on to the derived timing, without waiting for a button. The
 * buttons only record an outcome and end the dialog, so the speed set here stays whichever one is
 * pressed.
 */
#include "animation/danim_dialog.h"

#include <algorithm>
#include <optional>

#include "animation/palette_animation.h"
#include "platform/user.h"
#include "program/app_state.h"
#include "resources/dialog_ids.h"

namespace {

constexpr int kSlowestSpeed = 300;

void onInitDialog(HWND dialog) {
    SetDlgItemInt(dialog, danim::ColorCountBox, app.colorCount, TRUE);
    SetDlgItemInt(dialog, danim::SpeedNumber, app.rotationSpeed, TRUE);
    HWND bar = GetDlgItem(dialog, danim::SpeedBar);
    SetScrollRange(bar, SB_CTL, 0, kSlowestSpeed, FALSE);
    SetScrollPos(bar, SB_CTL, app.rotationSpeed, FALSE);
}

// The speed a scroll action asks for, before clamping (so it may lie below
// 0); nothing for the codes that change nothing.
std::optional<int> speedAfterScroll(WORD code, int thumb) {
    switch (code) {
        case SB_LINEUP: return app.rotationSpeed - 1;
        case SB_LINEDOWN: return app.rotationSpeed + 1;
        case SB_PAGEUP: return app.rotationSpeed - 10;
        case SB_PAGEDOWN: return app.rotationSpeed + 10;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: return thumb;
        case SB_TOP: return 0;
        case SB_BOTTOM: return kSlowestSpeed;
        // SB_ENDSCROLL lands here: it only marks the end of a scroll and carries no new position.
        default: return std::nullopt;
    }
}

// A running animation follows the bar at once: the tick re-arms its timer.
void onScroll(HWND dialog, WPARAM wParam) {
    std::optional<int> speed = speedAfterScroll(LOWORD(wParam), HIWORD(wParam));
    if (!speed) return;
    // Page up from 5 asks for -5 and gives 0; page down from 295 asks for 305 and gives 300.
    app.rotationSpeed = static_cast<std::int16_t>(std::clamp(*speed, 0, kSlowestSpeed));
    // A scroll bar control does not keep a dragged thumb in place by itself; without this call it
    // would jump back.
    SetScrollPos(GetDlgItem(dialog, danim::SpeedBar), SB_CTL, app.rotationSpeed, TRUE);
    SetDlgItemInt(dialog, danim::SpeedNumber, app.rotationSpeed, FALSE);
    applyRotationSpeed();
}

void endWithOutcome(HWND dialog, std::int16_t outcome) {
    app.generation.dialogOutcome = outcome;
    EndDialog(dialog, 0);
}

}  // namespace

BOOL danimDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: onInitDialog(dialog); return TRUE;
        case WM_HSCROLL:
            if (reinterpret_cast<HWND>(lParam) != GetDlgItem(dialog, danim::SpeedBar)) return FALSE;
            onScroll(dialog, wParam);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case danim::StartButton:
                // The dialog manager sends IDOK for Enter and IDCANCEL for Escape, so the keys act
                // like the two buttons.
                case IDOK: endWithOutcome(dialog, 0); return TRUE;
                case danim::StopButton:
                case IDCANCEL: endWithOutcome(dialog, 1); return TRUE;
                default: return FALSE;
            }
        case WM_CLOSE: endWithOutcome(dialog, 1); return TRUE;
        default: return FALSE;
    }
}
