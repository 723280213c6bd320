// The drawing settings dialog Dsakuzu and the other-polygon dialog Dsonota,
// in dialog units of their 12-point System font.
#include "resources/dialog_ids.h"
#include "resources/resources.h"

namespace {

// WS_VISIBLE makes a dialog appear on creation, with no separate show call.
constexpr DWORD kDialogStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

}  // namespace

// The order of the controls is the Tab order. WS_GROUP on the first radio button opens their group
// and WS_GROUP on the line-width bar closes it, so arrow keys move between the two shapes only.
// Radio buttons and check boxes are not the AUTO kinds: a click only sends the command, and the
// dialog procedure has to set the marks.
DialogTemplate drawingSettingsDialogTemplate() {
    return {
        kDialogStyle,
        30,
        30,
        168,
        136,
        "作図設定",
        12,
        "System",
        {
            {kButtonClass, "立体形状", -1, BS_GROUPBOX, 8, 4, 152, 32},
            {kButtonClass, "お椀(&W)", dsakuzu::BowlButton, BS_RADIOBUTTON | WS_TABSTOP | WS_GROUP,
             16, 17, 56, 12},
            {kButtonClass, "ピラミッド(&P)", dsakuzu::PyramidButton, BS_RADIOBUTTON | WS_TABSTOP,
             80, 17, 72, 12},
            {kStaticClass, "線の太さ", -1, SS_LEFT, 8, 46, 60, 10},
            {kScrollBarClass, "", dsakuzu::LineWidthBar, SBS_HORZ | WS_TABSTOP | WS_GROUP, 70, 45,
             64, 10},
            {kStaticClass, "", dsakuzu::LineWidthText, SS_RIGHT, 138, 46, 22, 10},
            {kStaticClass, "ドーナツの太さ", -1, SS_LEFT, 8, 62, 60, 10},
            {kScrollBarClass, "", dsakuzu::DonutWidthBar, SBS_HORZ | WS_TABSTOP, 70, 61, 64, 10},
            {kStaticClass, "", dsakuzu::DonutWidthText, SS_RIGHT, 138, 62, 22, 10},
            {kButtonClass, "サイズ表示有り(&S)", dsakuzu::ShowSizeBox, BS_CHECKBOX | WS_TABSTOP, 8,
             78, 110, 12},
            {kButtonClass, "グリッド表示有り(&G)", dsakuzu::ShowGridBox, BS_CHECKBOX | WS_TABSTOP,
             8, 94, 110, 12},
            {kButtonClass, "ＯＫ", dsakuzu::OkButton, BS_DEFPUSHBUTTON | WS_TABSTOP, 64, 114, 40,
             14},
        }};
}

// IDOK and IDCANCEL are also what Enter and Esc send. The list's height of 80 counts its dropped
// part, so it may reach past the buttons at 40 and the dialog's own 64.
DialogTemplate otherPolygonDialogTemplate() {
    return {kDialogStyle,
            40,
            40,
            160,
            64,
            "その他の多角形",
            12,
            "System",
            {
                {kComboBoxClass, "", dsonota::PolygonList,
                 CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 12, 10, 136, 80},
                {kButtonClass, "ＯＫ", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 28, 40, 44, 14},
                {kButtonClass, "キャンセル", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 88, 40, 44, 14},
            }};
}
