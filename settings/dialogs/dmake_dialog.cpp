/*
 * Runs the modal dialog that edits app.generation in place. Opening loads the parameter line and
 * the list names from the settings file, and after that each control message changes a parameter
 * and, where needed, redraws the control from it. The parameters are therefore the single state,
 * and the controls only mirror them. Closing sets dialogOutcome, which carries the result because
 * the return value of DialogBox is dropped; the file is written only on the two outcomes that make
 * something. The functions outside the anonymous namespace take their control ids as arguments, so
 * another dialog can use them.
 */
#include "settings/dialogs/dmake_dialog.h"

#include <algorithm>
#include <optional>

#include "platform/user.h"
#include "program/app_state.h"
#include "program/center_dialog.h"
#include "program/failure_messages.h"
#include "resources/dialog_ids.h"
#include "settings/settings_file.h"

namespace {

// Box kBoxOffset + p shows position p of the generation parameters.
constexpr int kBoxOffset = dmake::BaseColorBox - kFirstFilterPosition;
// The boxes must have consecutive ids in parameter order, one for each filter value; the loops
// here and the range test in onCommand depend on it.
static_assert(dmake::LeadInRowsBox == kBoxOffset + kFirstFilterPosition + kFilterValueCount - 1);
constexpr int kMinStereoBase = 40, kMaxStereoBase = 240;

GenerationParameters& params() {
    return app.generation;
}

void selectEntry(HWND dialog, int list, int position) {
    SendDlgItemMessage(dialog, list, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
}

void showValue(HWND dialog, int position) {
    // The cast and TRUE belong together: -3 becomes a large UINT and is printed as -3 again.
    // Setting the text makes the edit box notify the dialog, so readValueBox runs on the new text;
    // the parameter must already hold the value.
    SetDlgItemInt(dialog, kBoxOffset + position, static_cast<UINT>(parameterAt(params(), position)),
                  TRUE);
}

void showStereoBase(HWND dialog, BOOL redraw) {
    SetDlgItemInt(dialog, dmake::StereoBaseText, static_cast<std::uint16_t>(params().stereoBase),
                  FALSE);
    SetScrollPos(GetDlgItem(dialog, dmake::StereoBaseBar), SB_CTL, params().stereoBase, redraw);
}

// Every control as the parameters say; the lists keep their entries.
void showEverything(HWND dialog, BOOL redraw) {
    // CB_SETCURSEL sends no CBN_SELCHANGE, so selecting a filter here does not load its record
    // over the parameters just read.
    selectEntry(dialog, dmake::ScreenSizeList, params().screenSizeIndex);
    selectEntry(dialog, dmake::PaletteList, params().paletteIndex);
    selectEntry(dialog, dmake::FilterList, params().filterIndex);
    showSharedControls(dialog, dmake::kShared);
    for (int p = kFirstFilterPosition; p < kFirstFilterPosition + kFilterValueCount; ++p)
        showValue(dialog, p);
    showStereoBase(dialog, redraw);
}

void onInitDialog(HWND dialog) {
    centerDialog(dialog);
    RecordNames names;
    // Both reads come before any control is filled; if either fails, the dialog ends while still
    // initialising and does not appear.
    if (!readParameterLine(app.settingsPath, params()) ||
        !readRecordNames(app.settingsPath, names)) {
        endForSettingsFileError(dialog);
        return;
    }
    params().dialogOutcome = 0;
    fillList(dialog, dmake::ScreenSizeList, names.screenSizes);
    fillList(dialog, dmake::PaletteList, names.palettes);
    fillList(dialog, dmake::FilterList, names.filters);
    // The range must be set before showEverything, because SetScrollPos clamps the position to the
    // current range.
    SetScrollRange(GetDlgItem(dialog, dmake::StereoBaseBar), SB_CTL, kMinStereoBase, kMaxStereoBase,
                   FALSE);
    showEverything(dialog, FALSE);
}

// The box's number into its parameter, corrected where the parameter has
// limits; a corrected value is shown at once.
void readValueBox(HWND dialog, int id) {
    char text[100];
    GetDlgItemText(dialog, id, text, sizeof text);
    const std::int16_t typed = readNumber(text);
    std::int16_t value = typed;
    // Only these three boxes have limits. For example, a base colour of 256 becomes 0, an
    // animation speed of 301 becomes 0 and a divisor of 0 becomes 1.
    if (id == dmake::BaseColorBox) value = correctedBaseColor(typed);
    if (id == dmake::AnimationBox) value = correctedAnimationSpeed(typed);
    if (id == dmake::DivisorBox) value = correctedDivisor(typed);
    const int position = id - kBoxOffset;
    parameterAt(params(), position) = value;
    // Rewriting only on a correction leaves half-typed text such as "-" alone, so -7 can be typed.
    // The rewrite re-enters this function, but the corrected number passes unchanged and the
    // recursion ends there.
    if (value != typed) showValue(dialog, position);
}

// Loads the filter's eleven values and, when it names one, its palette.
void chooseFilter(HWND dialog) {
    std::optional<SettingsRecord> filter;
    // A false result ends the dialog as a file error, while an empty filter keeps the present
    // values.
    if (!findRecord(app.settingsPath, RecordKind::Filter, params().filterIndex, filter)) {
        endForSettingsFileError(dialog);
        return;
    }
    if (!filter) return;
    for (int i = 0; i < kFilterValueCount; ++i) {
        parameterAt(params(), kFirstFilterPosition + i) = recordValue(*filter, i);
        showValue(dialog, kFirstFilterPosition + i);
    }
    const std::int16_t palette = recordValue(*filter, kFilterPaletteField);
    // Records count palettes from 1 and use 0 for none, whereas the list counts from 0: palette 2
    // selects position 1.
    if (palette == 0) return;
    params().paletteIndex = static_cast<std::int16_t>(palette - 1);
    selectEntry(dialog, dmake::PaletteList, params().paletteIndex);
}

std::int16_t selectedPosition(HWND dialog, int list) {
    return static_cast<std::int16_t>(SendDlgItemMessage(dialog, list, CB_GETCURSEL, 0, 0));
}

// Replaces the parameters in memory only; the file's parameter line changes when the dialog is
// executed.
void resetToDefaults(HWND dialog) {
    if (!readDefaultsLine(app.settingsPath, params())) {
        endForSettingsFileError(dialog);
        return;
    }
    params().dialogOutcome = 0;
    showEverything(dialog, TRUE);
}

void onCommand(HWND dialog, int id, WORD code) {
    // The notification code is not looked at, so every message from a value box reads it again.
    // That is harmless to repeat, since the same text gives the same parameter.
    if (id >= dmake::BaseColorBox && id <= dmake::LeadInRowsBox) {
        readValueBox(dialog, id);
        return;
    }
    if (onSharedControl(dialog, dmake::kShared, id, code)) return;
    switch (id) {
        case dmake::PaletteList:
            if (code == CBN_SELCHANGE) params().paletteIndex = selectedPosition(dialog, id);
            break;
        case dmake::FilterList:
            if (code != CBN_SELCHANGE) break;
            params().filterIndex = selectedPosition(dialog, id);
            chooseFilter(dialog);
            break;
        case dmake::ExecuteButton:
        // Enter can arrive as IDOK and Escape as IDCANCEL, so both share the branch of the
        // matching button.
        case IDOK: endWritingParameterLine(dialog, 1); break;
        case dmake::ColorChangeButton: endWritingParameterLine(dialog, 2); break;
        case dmake::CancelButton:
        case IDCANCEL: endWithoutOutcome(dialog); break;
        case dmake::ResetButton: resetToDefaults(dialog); break;
        default: break;
    }
}

// The stereo base after a scroll-bar action; nothing for SB_ENDSCROLL and
// codes the bar does not send.
std::optional<int> scrolledStereoBase(WORD code, WORD thumb, int v) {
    switch (code) {
        // Steps are clamped one by one: a page right from 235 gives min(245, 240) = 240.
        case SB_LINELEFT: return std::max(v - 1, kMinStereoBase);
        case SB_LINERIGHT: return std::min(v + 1, kMaxStereoBase);
        case SB_PAGELEFT: return std::max(v - 10, kMinStereoBase);
        case SB_PAGERIGHT: return std::min(v + 10, kMaxStereoBase);
        case SB_THUMBPOSITION:
        // The bar reports thumb positions within the range set in onInitDialog, so they are used
        // directly.
        case SB_THUMBTRACK: return thumb;
        case SB_TOP: return kMinStereoBase;
        case SB_BOTTOM: return kMaxStereoBase;
        default: return std::nullopt;
    }
}

void onStereoBaseScroll(HWND dialog, WORD code, WORD thumb) {
    const std::optional<int> base = scrolledStereoBase(code, thumb, params().stereoBase);
    if (!base) return;
    params().stereoBase = static_cast<std::int16_t>(*base);
    // A scroll bar control does not move its own thumb; without this call it would spring back
    // after the action.
    showStereoBase(dialog, TRUE);
}

}  // namespace

void endWithoutOutcome(HWND dialog) {
    // Edited values stay in app.generation, but the next opening reads the parameter line again.
    params().dialogOutcome = 0;
    EndDialog(dialog, 0);
}

void endForSettingsFileError(HWND dialog) {
    reportCannotOpen(dialog, app.settingsPath);
    endWithoutOutcome(dialog);
}

void endWritingParameterLine(HWND dialog, int outcome) {
    // EndDialog only marks the dialog as ending, so the window can still own the error message
    // below.
    EndDialog(dialog, outcome);
    // Set before writing because the outcome is the first number of the line; a failed write takes
    // it back to 0.
    params().dialogOutcome = static_cast<std::int16_t>(outcome);
    if (writeParameterLine(app.settingsPath, params())) return;
    reportCannotOpen(dialog, app.settingsPath);
    params().dialogOutcome = 0;
}

void fillList(HWND dialog, int id, const std::vector<std::string>& names) {
    SendDlgItemMessage(dialog, id, CB_RESETCONTENT, 0, 0);
    for (const std::string& name : names)
        SendDlgItemMessage(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

void showSharedControls(HWND dialog, const SharedControlIds& ids) {
    CheckRadioButton(dialog, ids.parallel, ids.cross, ids.parallel + params().viewingMethod);
    // The ones digit is the depth and the tens digit the marks: 12 checks the third depth button
    // and the mark box.
    CheckRadioButton(dialog, ids.shallow, ids.deep, ids.shallow + params().depthAndMarks % 10);
    CheckDlgButton(dialog, ids.marks, static_cast<UINT>(params().depthAndMarks / 10));
}

bool onSharedControl(HWND dialog, const SharedControlIds& ids, int id, WORD code) {
    GenerationParameters& g = params();
    if (id == ids.screenSizeList) {
        // Other notifications of the list still count as handled, so the caller does not go on to
        // its own switch.
        if (code != CBN_SELCHANGE) return true;
        g.screenSizeIndex = selectedPosition(dialog, id);
        std::optional<SettingsRecord> size;
        if (!findRecord(app.settingsPath, RecordKind::ScreenSize, g.screenSizeIndex, size))
            endForSettingsFileError(dialog);
        else if (size) {
            // Fields 0 and 1 are width and height; without a record the former size stays.
            g.outputWidth = recordValue(*size, 0);
            g.outputHeight = recordValue(*size, 1);
        }
        return true;
    }
    if (id == ids.parallel || id == ids.cross) {
        g.viewingMethod = static_cast<std::int16_t>(id - ids.parallel);
        CheckRadioButton(dialog, ids.parallel, ids.cross, id);
        return true;
    }
    if (id >= ids.shallow && id <= ids.deep) {
        // Replaces the ones digit only, so 10 with the third depth button becomes 12 and the marks
        // stay on.
        g.depthAndMarks = withDepth(g.depthAndMarks, id - ids.shallow);
        CheckRadioButton(dialog, ids.shallow, ids.deep, id);
        return true;
    }
    if (id == ids.marks) {
        g.depthAndMarks = withMarksToggled(g.depthAndMarks);
        CheckDlgButton(dialog, ids.marks, static_cast<UINT>(g.depthAndMarks / 10));
        return true;
    }
    return false;
}

BOOL dmakeDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: onInitDialog(dialog); return TRUE;
        case WM_COMMAND: onCommand(dialog, LOWORD(wParam), HIWORD(wParam)); return TRUE;
        case WM_HSCROLL: onStereoBaseScroll(dialog, LOWORD(wParam), HIWORD(wParam)); return FALSE;
        case WM_CLOSE: endWithoutOutcome(dialog); return TRUE;
        default: return FALSE;
    }
}

void runDmakeDialog(HWND pictureWindow) {
    DialogBox(app.instance, "Dmake", pictureWindow, dmakeDialogProc);
}
