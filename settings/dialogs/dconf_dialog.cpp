/*
 * Runs a modal editor in which list and button commands pass from the dialog procedure to a
 * handler that asks, checks, writes the file and reloads the controls from it. Palette values are
 * taken from their boxes when needed, while filter values live in app.generation and the boxes
 * write into it as they change. Palettes and filters are addressed by zero-based number, which is
 * also their list position; a filter record stores its palette one higher. Handlers return false
 * just when the file could not be opened, and endUnless turns that into a message and the end of
 * the dialog. The parameter line must be read before the filter boxes are filled.
 */
#include "settings/dialogs/dconf_dialog.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/commdlg.h"
#include "platform/user.h"
#include "program/app_state.h"
#include "program/center_dialog.h"
#include "program/failure_messages.h"
#include "resources/dialog_ids.h"
#include "settings/settings_file.h"

namespace {

// Box kFilterBoxBase + p shows parameter position p.
constexpr int kFilterBoxBase = dconf::BaseColorBox - kFirstFilterPosition;
// The mapping between box ids and parameter positions is plain arithmetic, so the filter boxes
// must have consecutive ids in the order of the parameters. This stops the build when the last box
// no longer falls on the last position.
static_assert(dconf::LeadInRowsBox ==
              kFilterBoxBase + kFirstFilterPosition + kFilterValueCount - 1);

// Positions count the fields of the parameter line from zero.
constexpr int kBaseColorPosition = 6;
constexpr int kAnimationSpeedPosition = 7;
constexpr int kDivisorPosition = 13;

// The editor's state for the run of the program: the palette shown, and the
// colour chooser with its custom colours, which carry a palette's colours
// into and out of the chooser.
std::int16_t editorPaletteIndex = 0;
// ChooseColor requires exactly 16 entries and keeps a pointer to them in colorDialog, so the array
// must outlive the dialog.
std::array<COLORREF, 16> customColors{};
CHOOSECOLOR colorDialog{};

const std::string& settingsPath() {
    return app.settingsPath;
}

// The text of a combo box is that of its edit field, which is how a typed record name is read.
// Text beyond 511 bytes is cut off.
std::string boxText(HWND dialog, int id) {
    char text[512];
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

std::int16_t boxNumber(HWND dialog, int id) {
    return readNumber(boxText(dialog, id));
}

// TRUE makes the number signed: -1 is shown as "-1", not as a large unsigned value. Setting a box
// also notifies the dialog as typing does, so onCommand runs for it.
void showNumber(HWND dialog, int id, int value) {
    SetDlgItemInt(dialog, id, value, TRUE);
}

// Emptying the list drops its selection, so callers select an entry again afterwards. Names go in
// by record order, which lets a list position serve as the record number.
void fillList(HWND dialog, int id, const std::vector<std::string>& names) {
    SendDlgItemMessage(dialog, id, CB_RESETCONTENT, 0, 0);
    for (const std::string& name : names)
        SendDlgItemMessage(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

// A position past the last entry leaves nothing selected and the edit field empty.
void selectEntry(HWND dialog, int id, int position) {
    SendDlgItemMessage(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
}

// Gives -1 when no entry is selected.
int selectedEntry(HWND dialog, int id) {
    return static_cast<int>(SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0));
}

// The name in a list's edit field is the caption of the questions about it.
bool confirmed(HWND dialog, int list, const char* question) {
    return MessageBox(dialog, question, boxText(dialog, list).c_str(), MB_OKCANCEL) == IDOK;
}

// --- Palette half --------------------------------------------------------------

int totalColors(int specified, int interpolation) {
    // The total depends on the two counts alone, so the colours are left empty. For 3 colours with
    // 2 between neighbours it is 3 + 2 * 2 = 7.
    return paletteTotalColors({specified, interpolation, {}});
}

// Narrowed to 16 bits for display only; paletteRefusal compares the full int, so a wrapped total
// in the box cannot let a palette through.
void showTotal(HWND dialog) {
    int total = totalColors(boxNumber(dialog, dconf::SpecifiedBox),
                            boxNumber(dialog, dconf::InterpolationBox));
    showNumber(dialog, dconf::TotalBox, static_cast<std::int16_t>(total));
}

// Colours beyond the 16 boxes have nowhere to be shown.
int shownColors(int specified) {
    // Also keeps indexes within the colour boxes and customColors: -1 gives 0 and 17 gives 16.
    return std::clamp(specified, 0, kMaxSpecifiedColors);
}

// Keeps the low byte, so a value outside 0 to 255 wraps: 256 becomes 0 and -1 becomes 255.
std::uint8_t low8(std::int16_t value) {
    return static_cast<std::uint8_t>(value);
}

// Values 0 and 1 are the two counts and the colours follow in threes, so colour k, from zero,
// starts at 2 + 3k. For the third colour that is 8, 9 and 10. Boxes beyond the palette's colours
// are not touched: the caller blanks them first.
void showPaletteRecord(HWND dialog, const SettingsRecord& record) {
    int specified = recordValue(record, 0);
    showNumber(dialog, dconf::SpecifiedBox, specified);
    showNumber(dialog, dconf::InterpolationBox, recordValue(record, 1));
    // The total is worked out from the boxes, so both counts must be in place.
    showTotal(dialog);
    for (int i = 0; i < 3 * shownColors(specified); ++i)
        showNumber(dialog, dconf::FirstColorBox + i, recordValue(record, 2 + i));
    // Entries past the palette's last colour keep what an earlier palette or the chooser left in
    // them.
    for (int k = 0; k < shownColors(specified); ++k) {
        customColors[k] =
            RGB(low8(recordValue(record, 2 + 3 * k)), low8(recordValue(record, 3 + 3 * k)),
                low8(recordValue(record, 4 + 3 * k)));
    }
}

// Each reload returns false when the file could not be read; the dialog is
// to say so and end.
bool reloadPalettes(HWND dialog) {
    // Both reads come before any control changes, so a failure leaves the dialog as it was. A
    // record that is not there is no failure: the colours are blanked, the counts stay, and the
    // result is true.
    RecordNames names;
    std::optional<SettingsRecord> record;
    if (!readRecordNames(settingsPath(), names) ||
        !findRecord(settingsPath(), RecordKind::Palette, editorPaletteIndex, record))
        return false;
    // Must come before the record is shown, or a palette of 2 colours would leave the third colour
    // of the previous one standing.
    for (int id = dconf::FirstColorBox; id <= dconf::LastColorBox; ++id)
        SetDlgItemText(dialog, id, " ");
    fillList(dialog, dconf::PaletteList, names.palettes);
    if (record) showPaletteRecord(dialog, *record);
    // After the last palette was deleted this number is past the end, and the list then shows no
    // selection.
    selectEntry(dialog, dconf::PaletteList, editorPaletteIndex);
    return true;
}

// This list chooses the palette of the filter half, so it follows app.generation and not
// editorPaletteIndex. Both lists hold the same names.
bool reloadFilterPaletteList(HWND dialog) {
    RecordNames names;
    if (!readRecordNames(settingsPath(), names)) return false;
    fillList(dialog, dconf::FilterPaletteList, names.palettes);
    selectEntry(dialog, dconf::FilterPaletteList, app.generation.paletteIndex);
    return true;
}

bool reloadPaletteLists(HWND dialog) {
    return reloadPalettes(dialog) && reloadFilterPaletteList(dialog);
}

// n, m and the 3 × n colour values after the name, as the boxes hold them.
std::vector<std::int16_t> paletteValuesOfControls(HWND dialog) {
    // The count is stored as typed but the colours are limited to the 16 boxes: 17 gives 2 + 48
    // values, and paletteRefusal then turns the record down.
    std::int16_t specified = boxNumber(dialog, dconf::SpecifiedBox);
    std::vector<std::int16_t> values = {specified, boxNumber(dialog, dconf::InterpolationBox)};
    for (int i = 0; i < 3 * shownColors(specified); ++i)
        values.push_back(boxNumber(dialog, dconf::FirstColorBox + i));
    return values;
}

const char* nameRefusal(const std::string& name) {
    return isStorableName(name)
               ? nullptr
               : "名前は１～９９バイトで、コンマ「,」を含まないものにしてください！";
}

// Why a record cannot be written, or null. The readers of the file refuse
// the records that break these limits, so the editor never writes one.
const char* paletteRefusal(const std::string& name, const std::vector<std::int16_t>& values) {
    // The first broken rule decides the message. 16 colours with 16 between fail on the total,
    // 256, while 17 with 3 between make 65 and fail on the count.
    int specified = values[0], interpolation = values[1];
    if (totalColors(specified, interpolation) > kMaxPaletteColors)
        return "総色数を２５５以下にしてください！";
    if (specified < 1 || specified > kMaxSpecifiedColors)
        return "指定色数を１から１６にしてください！";
    if (interpolation < 0) return "補間色数を０以上にしてください！";
    // Starts past the two counts. A blank box counts as 0 and so passes.
    for (std::size_t i = 2; i < values.size(); ++i)
        if (values[i] < 0 || values[i] > 255) return "赤・緑・青の値を０から２５５にしてください！";
    return nameRefusal(name);
}

// True tells the caller to stop before writing. The caller itself still returns true, since a
// refusal must not end the dialog as a file failure does.
bool refused(HWND dialog, const char* refusal) {
    if (refusal) MessageBox(dialog, refusal, "エラー", MB_OK);
    return refusal != nullptr;
}

// Each button returns false when the file could not be opened.
bool addPalette(HWND dialog) {
    // Cancel also counts as success here: nothing was written and the dialog stays open.
    if (!confirmed(dialog, dconf::PaletteList, "新しいパレットを追加しますか？")) return true;
    std::string name = boxText(dialog, dconf::PaletteList);
    std::vector<std::int16_t> values = paletteValuesOfControls(dialog);
    if (refused(dialog, paletteRefusal(name, values))) return true;
    std::optional<int> number = appendRecord(settingsPath(), RecordKind::Palette, name, values);
    if (!number) return false;
    // The new record becomes the palette shown; the filter half keeps its own choice.
    editorPaletteIndex = static_cast<std::int16_t>(*number);
    return reloadPaletteLists(dialog);
}

// The record is found by number, so a name typed into the list renames it instead of making a
// second one.
bool overwritePalette(HWND dialog) {
    if (!confirmed(dialog, dconf::PaletteList, "このパレットを変更しますか？")) return true;
    std::string name = boxText(dialog, dconf::PaletteList);
    std::vector<std::int16_t> values = paletteValuesOfControls(dialog);
    if (refused(dialog, paletteRefusal(name, values))) return true;
    return replaceRecord(settingsPath(), RecordKind::Palette, editorPaletteIndex, name, values) &&
           reloadPaletteLists(dialog);
}

// The later palettes move up one number; filter records keep theirs, which
// is what the question warns of.
bool deletePalette(HWND dialog) {
    if (!confirmed(dialog, dconf::PaletteList,
                   "自分で追加したパレット以外は、削除しないで下さい。\n"
                   "順番が変わりフィルターから正常に呼び出せなくなります。\n削除しますか？"))
        return true;
    // The number stays, so the next palette moves into view: deleting 0 of three shows the former
    // 1. With the last one deleted nothing is selected.
    return deleteRecord(settingsPath(), RecordKind::Palette, editorPaletteIndex) &&
           reloadPaletteLists(dialog);
}

// The chooser starts from the custom colours; what it leaves there becomes
// colours 1 to n, whatever button closed it.
void chooseColors(HWND dialog) {
    // The result is ignored because custom colours can change even when the chooser is cancelled.
    // They were filled when the palette was loaded, so numbers typed into the boxes since then are
    // not offered and get overwritten.
    ChooseColor(&colorDialog);
    int specified = shownColors(boxNumber(dialog, dconf::SpecifiedBox));
    for (int k = 0; k < specified; ++k) {
        showNumber(dialog, dconf::FirstColorBox + 3 * k, GetRValue(customColors[k]));
        showNumber(dialog, dconf::FirstColorBox + 3 * k + 1, GetGValue(customColors[k]));
        showNumber(dialog, dconf::FirstColorBox + 3 * k + 2, GetBValue(customColors[k]));
    }
}

// --- Filter half ---------------------------------------------------------------

void showFilterValues(HWND dialog) {
    // Each box set here runs onFilterBox for its own position, so showing a value can also correct
    // it.
    for (int p = kFirstFilterPosition; p < kFirstFilterPosition + kFilterValueCount; ++p)
        showNumber(dialog, kFilterBoxBase + p, parameterAt(app.generation, p));
}

// Loads the selected filter into app.generation as well as the boxes, replacing edits not yet
// stored in a record. When there is no such record, the parameters stay as they are.
bool reloadFilters(HWND dialog) {
    RecordNames names;
    std::optional<SettingsRecord> record;
    if (!readRecordNames(settingsPath(), names) ||
        !findRecord(settingsPath(), RecordKind::Filter, app.generation.filterIndex, record))
        return false;
    fillList(dialog, dconf::FilterList, names.filters);
    if (record) {
        for (int i = 0; i < kFilterValueCount; ++i)
            parameterAt(app.generation, kFirstFilterPosition + i) = recordValue(*record, i);
        showFilterValues(dialog);
        // Palette numbers in the file start at 1: a 3 selects list position 2. With 0 the filter
        // names no palette and the present choice stands.
        if (std::int16_t palette = recordValue(*record, kFilterPaletteField); palette != 0) {
            app.generation.paletteIndex = static_cast<std::int16_t>(palette - 1);
            selectEntry(dialog, dconf::FilterPaletteList, app.generation.paletteIndex);
        }
    }
    selectEntry(dialog, dconf::FilterList, app.generation.filterIndex);
    return true;
}

// Positions 6 to 16 and the palette number, from the generation parameters.
std::vector<std::int16_t> filterValues() {
    // Taken from app.generation, not from the boxes, which have already put their corrected values
    // there. That is why the filter handlers check nothing but the name.
    std::vector<std::int16_t> values;
    for (int p = kFirstFilterPosition; p < kFirstFilterPosition + kFilterValueCount; ++p)
        values.push_back(parameterAt(app.generation, p));
    // The reverse of the step in reloadFilters: list position 0 is stored as 1.
    values.push_back(static_cast<std::int16_t>(app.generation.paletteIndex + 1));
    return values;
}

bool addFilter(HWND dialog) {
    if (!confirmed(dialog, dconf::FilterList, "新しいフィルターを追加しますか？")) return true;
    std::string name = boxText(dialog, dconf::FilterList);
    if (refused(dialog, nameRefusal(name))) return true;
    std::optional<int> number =
        appendRecord(settingsPath(), RecordKind::Filter, name, filterValues());
    if (!number) return false;
    app.generation.filterIndex = static_cast<std::int16_t>(*number);
    return reloadFilters(dialog);
}

bool overwriteFilter(HWND dialog) {
    if (!confirmed(dialog, dconf::FilterList, "このフィルターを変更しますか？")) return true;
    std::string name = boxText(dialog, dconf::FilterList);
    if (refused(dialog, nameRefusal(name))) return true;
    return replaceRecord(settingsPath(), RecordKind::Filter, app.generation.filterIndex, name,
                         filterValues()) &&
           reloadFilters(dialog);
}

// Reloading under the same number brings the next filter's values into app.generation, so the
// generation parameters change along with the file.
bool deleteFilter(HWND dialog) {
    if (!confirmed(dialog, dconf::FilterList, "本当に、このフィルターを削除しますか？"))
        return true;
    return deleteRecord(settingsPath(), RecordKind::Filter, app.generation.filterIndex) &&
           reloadFilters(dialog);
}

// The same corrections as the filter dialog's boxes make.
std::int16_t correctedFilterValue(int position, std::int16_t value) {
    switch (position) {
        case kBaseColorPosition: return correctedBaseColor(value);
        case kAnimationSpeedPosition: return correctedAnimationSpeed(value);
        case kDivisorPosition: return correctedDivisor(value);
        default: return value;
    }
}

// Stores the value on every change, with no button needed. BaseColorBox gives position 6, and the
// third weight box gives 10.
void onFilterBox(HWND dialog, int id) {
    int position = id - kFilterBoxBase;
    std::int16_t typed = boxNumber(dialog, id);
    std::int16_t corrected = correctedFilterValue(position, typed);
    parameterAt(app.generation, position) = corrected;
    // Setting the text notifies this function again. Rewriting just on a difference ends that
    // round and leaves the text alone while valid digits are typed.
    if (corrected != typed) showNumber(dialog, id, corrected);
}

// --- Opening and closing ---------------------------------------------------------

void setUpColorDialog(HWND dialog) {
    colorDialog = {};
    colorDialog.lStructSize = sizeof colorDialog;
    colorDialog.hwndOwner = dialog;
    colorDialog.rgbResult = RGB(128, 128, 128);
    // The chooser reads and writes customColors directly through this pointer.
    colorDialog.lpCustColors = customColors.data();
    // CC_RGBINIT makes the chooser start on rgbResult; CC_FULLOPEN opens it with the part for
    // defining custom colours shown.
    colorDialog.Flags = CC_RGBINIT | CC_FULLOPEN;
}

// The boxes show the parameter line's values, which need not be those of
// the filter selected in the list.
bool onInitDialog(HWND dialog) {
    setUpColorDialog(dialog);
    centerDialog(dialog);
    editorPaletteIndex = 0;
    RecordNames names;
    if (!readParameterLine(settingsPath(), app.generation)) return false;
    // Reset after the read, as the line's first field is this outcome and holds 1 after an earlier
    // saving close.
    app.generation.dialogOutcome = 0;
    if (!readRecordNames(settingsPath(), names)) return false;
    // The list is filled here without reloadFilters, which would replace the parameter line's
    // values with those of the selected filter.
    fillList(dialog, dconf::FilterList, names.filters);
    selectEntry(dialog, dconf::FilterList, app.generation.filterIndex);
    showFilterValues(dialog);
    return reloadPaletteLists(dialog);
}

// The outcome is part of the line written, so it is set to 1 beforehand and taken back if writing
// fails. The dialog closes in both cases.
void closeSaving(HWND dialog) {
    app.generation.dialogOutcome = 1;
    if (!writeParameterLine(settingsPath(), app.generation)) {
        reportCannotOpen(dialog, settingsPath());
        app.generation.dialogOutcome = 0;
    }
    EndDialog(dialog, 0);
}

void closeWithoutSaving(HWND dialog) {
    app.generation.dialogOutcome = 0;
    EndDialog(dialog, 0);
}

// A button or reload whose file could not be opened says so and ends the
// dialog; what was already written stays written.
BOOL endUnless(HWND dialog, bool fileOpened) {
    // TRUE in both cases, since the message was handled either way.
    if (fileOpened) return TRUE;
    reportCannotOpen(dialog, settingsPath());
    EndDialog(dialog, 0);
    return TRUE;
}

BOOL onCommand(HWND dialog, int id, WORD notification) {
    // The boxes are handled before any notification code is looked at, so the total is refreshed
    // on focus changes too; doing it again has no effect.
    if (id == dconf::SpecifiedBox || id == dconf::InterpolationBox) {
        showTotal(dialog);
        return TRUE;
    }
    if (id >= dconf::BaseColorBox && id <= dconf::LeadInRowsBox) {
        onFilterBox(dialog, id);
        return TRUE;
    }
    switch (id) {
        case dconf::PaletteList:
            // Typing in the edit field also notifies. Reloading then would wipe out a new name
            // before a button could use it.
            if (notification != CBN_SELCHANGE) return FALSE;
            editorPaletteIndex =
                static_cast<std::int16_t>(selectedEntry(dialog, dconf::PaletteList));
            return endUnless(dialog, reloadPalettes(dialog));
        case dconf::FilterList:
            if (notification != CBN_SELCHANGE) return FALSE;
            app.generation.filterIndex =
                static_cast<std::int16_t>(selectedEntry(dialog, dconf::FilterList));
            return endUnless(dialog, reloadFilters(dialog));
        case dconf::FilterPaletteList:
            // No file is read here: the choice just goes into app.generation and reaches the file
            // with a filter record or the parameter line.
            app.generation.paletteIndex =
                static_cast<std::int16_t>(selectedEntry(dialog, dconf::FilterPaletteList));
            selectEntry(dialog, dconf::FilterPaletteList, app.generation.paletteIndex);
            return TRUE;
        // Reading the palette again discards whatever was typed into its boxes and not written.
        case dconf::ReloadPalettes: return endUnless(dialog, reloadPalettes(dialog));
        case dconf::ReloadFilterPaletteList:
            return endUnless(dialog, reloadFilterPaletteList(dialog));
        case dconf::ReloadFilters: return endUnless(dialog, reloadFilters(dialog));
        case dconf::AddPaletteButton: return endUnless(dialog, addPalette(dialog));
        case dconf::OverwritePaletteButton: return endUnless(dialog, overwritePalette(dialog));
        case dconf::DeletePaletteButton: return endUnless(dialog, deletePalette(dialog));
        case dconf::ChooseColorsButton: chooseColors(dialog); return TRUE;
        case dconf::AddFilterButton: return endUnless(dialog, addFilter(dialog));
        case dconf::OverwriteFilterButton: return endUnless(dialog, overwriteFilter(dialog));
        case dconf::DeleteFilterButton: return endUnless(dialog, deleteFilter(dialog));
        case dconf::CloseButton:
        // Return sends IDOK when no other button is the default, so it saves like the close
        // button; Esc arrives as IDCANCEL.
        case IDOK: closeSaving(dialog); return TRUE;
        case IDCANCEL: closeWithoutSaving(dialog); return TRUE;
        default: return FALSE;
    }
}

}  // namespace

BOOL dconfDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        // A failed opening ends the dialog from within its own initialisation, before the user can
        // work with it.
        case WM_INITDIALOG: return endUnless(dialog, onInitDialog(dialog));
        case WM_COMMAND: return onCommand(dialog, LOWORD(wParam), HIWORD(wParam));
        case WM_CLOSE: closeWithoutSaving(dialog); return TRUE;
        default: return FALSE;
    }
}

// Returns once EndDialog has been called. Whether the user saved is left in
// app.generation.dialogOutcome, as the result of DialogBox is 0 for both ways of closing.
void runDconfDialog(HWND mainWindow) {
    DialogBox(app.instance, "Dconf", mainWindow, dconfDialogProc);
}
