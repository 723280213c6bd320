// The settings file editor Dconf, in dialog units of its 12-point System
// font: the palette half on the left, the filter half on the right.
#include "resources/dialog_ids.h"
#include "resources/resources.h"

namespace {

// Without ES_NUMBER a box takes any character, so code that reads one must expect text that is no
// number.
constexpr DWORD kBox = ES_LEFT | WS_BORDER | WS_TABSTOP;
constexpr DWORD kLabel = SS_LEFT;

// Appends to the list in Tab order, so moving a push_back also moves the control in the keyboard's
// path.
void addPaletteHalf(std::vector<DialogControlTemplate>& c) {
    c.push_back({kButtonClass, "カラーパレット", -1, BS_GROUPBOX, 4, 4, 200, 184});
    // CBS_DROPDOWN has an edit field, so a name that is not in the list can be typed.
    c.push_back({kComboBoxClass, "", dconf::PaletteList, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 10,
                 16, 120, 80});
    c.push_back({kStaticClass, "指定色数", -1, kLabel, 10, 34, 34, 8});
    c.push_back({kEditClass, "", dconf::SpecifiedBox, kBox, 46, 32, 20, 12});
    c.push_back({kStaticClass, "補間色数", -1, kLabel, 72, 34, 34, 8});
    c.push_back({kEditClass, "", dconf::InterpolationBox, kBox, 108, 32, 20, 12});
    c.push_back({kStaticClass, "総色数：", -1, kLabel, 136, 34, 32, 8});
    // Read-only, with neither border nor tab stop: it looks like a label and Tab passes it by.
    c.push_back({kEditClass, "", dconf::TotalBox, ES_LEFT | ES_READONLY, 168, 34, 26, 10});
    // Two columns of eight colours, each a row of red, green and blue.
    for (int column = 0; column < 2; ++column) {
        // The columns start at 10 and 106; the second one's blue boxes end at 106 + 66 + 24 = 196,
        // inside the frame's edge at 204.
        int left = 10 + 96 * column;
        c.push_back({kStaticClass, "赤", -1, SS_CENTER, left + 14, 50, 24, 8});
        c.push_back({kStaticClass, "緑", -1, SS_CENTER, left + 40, 50, 24, 8});
        c.push_back({kStaticClass, "青", -1, SS_CENTER, left + 66, 50, 24, 8});
        for (int row = 0; row < 8; ++row) {
            // Colours count down the first column, then the second. Column 1, row 1 is colour 10
            // at top 73, and its green box gets id 301 + 3 * 9 + 1 = 329. Colour 16's blue box
            // gets 348, which must stay equal to LastColorBox.
            int color = 8 * column + row + 1, top = 60 + 13 * row;
            c.push_back(
                {kStaticClass, std::to_string(color), -1, SS_RIGHT, left - 2, top + 2, 12, 8});
            for (int component = 0; component < 3; ++component)
                c.push_back({kEditClass, "", dconf::FirstColorBox + 3 * (color - 1) + component,
                             kBox, left + 14 + 26 * component, top, 24, 12});
        }
    }
    c.push_back({kButtonClass, "追加(&T)", dconf::AddPaletteButton, BS_PUSHBUTTON | WS_TABSTOP, 10,
                 168, 40, 14});
    c.push_back({kButtonClass, "上書き(&U)", dconf::OverwritePaletteButton,
                 BS_PUSHBUTTON | WS_TABSTOP, 56, 168, 44, 14});
    c.push_back({kButtonClass, "削除(&S)", dconf::DeletePaletteButton, BS_PUSHBUTTON | WS_TABSTOP,
                 106, 168, 40, 14});
    c.push_back({kButtonClass, "カラー選択", dconf::ChooseColorsButton, BS_PUSHBUTTON | WS_TABSTOP,
                 152, 168, 46, 14});
}

// A label and its box.
void addValue(std::vector<DialogControlTemplate>& c, const char* label, int id, int x, int y) {
    // The label sits 2 units lower than its box, so that its text lines up with the text inside
    // the border.
    c.push_back({kStaticClass, label, -1, kLabel, x, y + 2, 36, 8});
    c.push_back({kEditClass, "", id, kBox, x + 38, y, 30, 12});
}

// Both halves share one dialog, so the buttons here use the Alt keys A, M and D, apart from the
// palette half's T, U and S.
void addFilterHalf(std::vector<DialogControlTemplate>& c) {
    c.push_back({kButtonClass, "フィルター", -1, BS_GROUPBOX, 210, 4, 168, 184});
    c.push_back({kComboBoxClass, "", dconf::FilterList, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 216,
                 16, 120, 80});
    // These boxes are placed by meaning, not in id order, so each id is named. A label and box
    // take 68 units, which leaves 12 between the columns at 216 and 296.
    addValue(c, "回数", dconf::LeadInRowsBox, 216, 34);
    addValue(c, "基準色", dconf::BaseColorBox, 296, 34);
    addValue(c, "ｱﾆﾒｰｼｮﾝ", dconf::AnimationBox, 216, 50);
    addValue(c, "割数", dconf::DivisorBox, 296, 50);
    addValue(c, "増分", dconf::IncrementBox, 216, 66);
    addValue(c, "乱数", dconf::RandomnessBox, 296, 66);
    c.push_back({kStaticClass, "重みづけ", -1, kLabel, 216, 84, 40, 8});
    // Relies on the weight ids being consecutive: 355 to 359 give five boxes, from left 216 to
    // left 340, the last ending at 368.
    for (int id = dconf::FirstWeightBox; id <= dconf::LastWeightBox; ++id)
        c.push_back(
            {kEditClass, "", id, kBox, 216 + 31 * (id - dconf::FirstWeightBox), 94, 28, 12});
    c.push_back({kStaticClass, "カラーパレット", -1, kLabel, 216, 116, 56, 8});
    // CBS_DROPDOWNLIST has no edit field, so only a palette already in the list can be picked.
    c.push_back({kComboBoxClass, "", dconf::FilterPaletteList,
                 CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 274, 114, 98, 80});
    c.push_back({kButtonClass, "追加(&A)", dconf::AddFilterButton, BS_PUSHBUTTON | WS_TABSTOP, 216,
                 168, 40, 14});
    c.push_back({kButtonClass, "上書き(&M)", dconf::OverwriteFilterButton,
                 BS_PUSHBUTTON | WS_TABSTOP, 262, 168, 44, 14});
    c.push_back({kButtonClass, "削除(&D)", dconf::DeleteFilterButton, BS_PUSHBUTTON | WS_TABSTOP,
                 312, 168, 40, 14});
}

}  // namespace

// Starts with an empty control list that the two halves fill in turn; Tab thus runs through the
// palette half, then the filter half, then the close button.
DialogTemplate settingsEditorDialogTemplate() {
    DialogTemplate t{WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                     20,
                     20,
                     382,
                     212,
                     "設定ファイル編集",
                     12,
                     "System",
                     {}};
    addPaletteHalf(t.controls);
    addFilterHalf(t.controls);
    // Added last and placed at 194, below both frames, which end at 188.
    t.controls.push_back(
        {kButtonClass, "終了", dconf::CloseButton, BS_PUSHBUTTON | WS_TABSTOP, 322, 194, 50, 14});
    return t;
}
