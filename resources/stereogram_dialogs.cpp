// The stereogram settings dialogs Dmake (filter) and Dmat (texture), in
// dialog units of their 12-point System font.
#include "resources/dialog_ids.h"
#include "resources/resources.h"

namespace {

// WS_VISIBLE shows the dialog without a separate ShowWindow call, and WS_SYSMENU gives the caption
// its close button.
constexpr DWORD kDialogStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// CBS_DROPDOWNLIST has no edit field, so the user can pick a listed entry but not type another.
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
// ES_AUTOHSCROLL lets typing go on past the right edge; without it a narrow box takes no more
// characters than fit its width.
constexpr DWORD kEdit = ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr DWORD kCentredEdit = ES_CENTER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// The program checks its radio buttons and check boxes itself.
constexpr DWORD kRadio = BS_RADIOBUTTON | WS_TABSTOP;
constexpr DWORD kCheck = BS_CHECKBOX | WS_TABSTOP;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;

// Text with id -1, as the program has no need to find it again. The height is fixed at 8 units,
// one line of text, so cx must hold the whole caption: a left-aligned static wraps what does not
// fit onto a line below its own rectangle.
DialogControlTemplate label(const char* text, int x, int y, int cx, DWORD align = SS_LEFT) {
    return {kStaticClass, text, -1, align, x, y, cx, 8};
}
// The frame is a sibling of the controls drawn inside it, not their parent. Their positions
// therefore count from the dialog: moving a group means moving its contents too.
DialogControlTemplate group(const char* text, int x, int y, int cx, int cy) {
    return {kButtonClass, text, -1, BS_GROUPBOX, x, y, cx, cy};
}

// Screen size, viewing method, depth and marks: the same controls at the top
// of both dialogs, with each dialog's own ids.
void addSharedControls(std::vector<DialogControlTemplate>& c, const SharedControlIds& id) {
    c.push_back(label("画面の大きさ：", 8, 9, 56));
    // The height of 90 covers the dropped-down list as well as the closed box; cutting it to the
    // visible height would leave no room for the entries.
    c.push_back({kComboBoxClass, "", id.screenSizeList, kList, 66, 7, 96, 90});
    c.push_back(group("立体視", 8, 24, 72, 38));
    // WS_GROUP on the first radio button starts a group for the arrow keys, which then move
    // between the two viewing methods.
    c.push_back({kButtonClass, "平行法(&H)", id.parallel, kRadio | WS_GROUP, 14, 35, 60, 10});
    c.push_back({kButtonClass, "交差法(&K)", id.cross, kRadio, 14, 48, 60, 10});
    c.push_back(group("立体の深さ", 86, 24, 66, 50));
    // A second WS_GROUP ends the group before it, so the arrow keys do not run from the viewing
    // method into the depth.
    c.push_back({kButtonClass, "浅い(&A)", id.shallow, kRadio | WS_GROUP, 92, 35, 54, 10});
    c.push_back({kButtonClass, "中間(&T)", id.middle, kRadio, 92, 47, 54, 10});
    c.push_back({kButtonClass, "深い(&F)", id.deep, kRadio, 92, 59, 54, 10});
    c.push_back({kButtonClass, "合わせマーク有り(&M)", id.marks, kCheck, 160, 35, 92, 10});
}

}  // namespace

// Controls are pushed in the order the Tab key visits them, so moving a push_back changes the
// keyboard order even when the positions stay the same.
DialogTemplate filterDialogTemplate() {
    std::vector<DialogControlTemplate> c;
    addSharedControls(c, dmake::kShared);
    c.push_back(label("ステレオベース：", 8, 82, 62));
    c.push_back(
        {kScrollBarClass, "", dmake::StereoBaseBar, SBS_HORZ | WS_TABSTOP, 72, 81, 140, 10});
    // The frame is one unit larger on every side than the text that follows: 217, 81, 30 x 10
    // around 218, 82, 28 x 8. Change both together.
    c.push_back({kStaticClass, "", -1, SS_BLACKFRAME, 217, 81, 30, 10});
    c.push_back({kStaticClass, "", dmake::StereoBaseText, SS_CENTER, 218, 82, 28, 8});
    c.push_back(label("カラー：", 8, 99, 32));
    c.push_back({kComboBoxClass, "", dmake::PaletteList, kList, 42, 97, 110, 100});

    c.push_back(group("フィルター", 8, 114, 244, 70));
    c.push_back({kComboBoxClass, "", dmake::FilterList, kList, 14, 125, 110, 100});
    c.push_back(label("回数", 132, 127, 20));
    c.push_back({kEditClass, "", dmake::LeadInRowsBox, kCentredEdit, 156, 125, 30, 12});
    c.push_back(label("乱数", 196, 127, 18));
    c.push_back({kEditClass, "", dmake::RandomnessBox, kEdit, 216, 125, 30, 12});
    c.push_back(label("基準色", 14, 145, 28));
    c.push_back({kEditClass, "", dmake::BaseColorBox, kEdit, 44, 143, 26, 12});
    c.push_back(label("ｱﾆﾒｰｼｮﾝ", 78, 145, 36));
    c.push_back({kEditClass, "", dmake::AnimationBox, kEdit, 116, 143, 26, 12});
    c.push_back(label("重みづけ", 14, 163, 34));
    // The ids from FirstWeightBox to LastWeightBox must be consecutive, as the position comes from
    // the id. Boxes are 20 wide at a pitch of 22: the third starts at 50 + 44 = 94, and a fifth
    // would end at 158, just short of the next label at 162.
    for (int id = dmake::FirstWeightBox; id <= dmake::LastWeightBox; ++id)
        c.push_back(
            {kEditClass, "", id, kEdit, 50 + 22 * (id - dmake::FirstWeightBox), 161, 20, 12});
    c.push_back(label("割数", 162, 145, 18));
    c.push_back({kEditClass, "", dmake::DivisorBox, kEdit, 182, 143, 24, 12});
    c.push_back(label("増分", 162, 163, 18));
    c.push_back({kEditClass, "", dmake::IncrementBox, kEdit, 182, 161, 24, 12});

    // BS_DEFPUSHBUTTON makes this the button that Return presses from the edit boxes.
    c.push_back({kButtonClass, "実行", dmake::ExecuteButton, BS_DEFPUSHBUTTON | WS_TABSTOP, 8, 192,
                 44, 14});
    c.push_back({kButtonClass, "取消", dmake::CancelButton, kButton, 56, 192, 44, 14});
    c.push_back({kButtonClass, "色変更(&C)", dmake::ColorChangeButton, kButton, 104, 192, 52, 14});
    c.push_back(
        {kButtonClass, "最初の設定に戻す(&D)", dmake::ResetButton, kButton, 160, 192, 92, 14});
    return {kDialogStyle, 20, 20, 260, 214, "ステレオグラム設定（フィルター）", 12, "System", c};
}

DialogTemplate textureDialogTemplate() {
    std::vector<DialogControlTemplate> c;
    addSharedControls(c, dmat::kShared);
    c.push_back(group("テクスチャーファイル（ＢＭＰ）", 8, 80, 244, 104));
    // This frame leaves two units around the file name, which has 228 of its 232 units.
    c.push_back({kStaticClass, "", -1, SS_BLACKFRAME, 14, 92, 232, 12});
    c.push_back({kStaticClass, "", dmat::FileNameText, SS_LEFT, 16, 94, 228, 8});
    c.push_back({kStaticClass, "", dmat::Preview, SS_LEFT, 14, 110, 67, 57});
    c.push_back(label("横：", 90, 112, 16));
    // Right-aligned, so that numbers of any length end at 132, beside their unit at 134. The "0"
    // stands until the program sets another text.
    c.push_back({kStaticClass, "0", dmat::WidthText, SS_RIGHT, 108, 112, 24, 8});
    c.push_back(label("ドット", 134, 112, 24));
    c.push_back(label("縦：", 90, 126, 16));
    c.push_back({kStaticClass, "0", dmat::HeightText, SS_RIGHT, 108, 126, 24, 8});
    c.push_back(label("ドット", 134, 126, 24));
    c.push_back(label("色：", 90, 140, 16));
    c.push_back({kStaticClass, "0", dmat::ColorsText, SS_RIGHT, 108, 140, 24, 8});
    c.push_back(label("色", 134, 140, 12));
    c.push_back({kButtonClass, "参照(&B)", dmat::ChooseButton, kButton, 90, 154, 48, 14});
    c.push_back(label("ステレオベース：", 166, 112, 62));
    c.push_back({kEditClass, "", dmat::StereoBaseBox, kCentredEdit, 180, 124, 40, 12});
    c.push_back(label("調整値：", 166, 142, 36));
    c.push_back({kEditClass, "", dmat::AdjustBox, kEdit, 180, 154, 40, 12});
    c.push_back({kButtonClass, "実行", dmat::ExecuteButton, BS_DEFPUSHBUTTON | WS_TABSTOP, 60, 192,
                 50, 14});
    c.push_back({kButtonClass, "取消", dmat::CancelButton, kButton, 150, 192, 50, 14});
    return {kDialogStyle, 20, 20, 260, 214, "ステレオグラム設定（テクスチャー）", 12, "System", c};
}
