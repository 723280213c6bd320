// The sample program's menu, accelerators, dialog, icon and cursor.
#include "platform/sample/sample.h"

namespace {

IconResource sampleIcon() {
    IconResource icon{32, 32, std::vector<std::uint32_t>(32 * 32, 0xFF3366CC)};
    // Row i whitens columns i and 31 - i, so two diagonals cross: row 0 sets pixels 0 and 31, row
    // 31 sets 1023 and 992, the last row of the 1024.
    for (int i = 0; i < 32; ++i)
        icon.pixels[i * 32 + i] = icon.pixels[i * 32 + 31 - i] = 0xFFFFFFFF;
    return icon;
}

DialogTemplate sampleDialog() {
    DialogTemplate t{WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                     20,
                     20,
                     220,
                     150,
                     "サンプル設定",
                     12,
                     "System",
                     {}};
    const DWORD tab = WS_TABSTOP;
    // Controls with id -1 are ones the dialog procedure never addresses. The SS_ICON control's
    // text is the key of its icon in makeResources. The black frame leaves 2 units around the echo
    // text: 94 to 210 across against 96 to 208.
    t.controls = {
        {kButtonClass, "種類", -1, BS_GROUPBOX, 6, 4, 80, 40},
        {kButtonClass, "甲(&A)", kSampleRadioA, BS_RADIOBUTTON | tab | WS_GROUP, 12, 14, 60, 10},
        {kButtonClass, "乙(&B)", kSampleRadioB, BS_RADIOBUTTON, 12, 28, 60, 10},
        {kButtonClass, "有効(&C)", kSampleCheck, BS_CHECKBOX | tab, 96, 8, 80, 10},
        {kStaticClass, "名前：", -1, SS_LEFT, 96, 24, 30, 8},
        {kEditClass, "", kSampleEdit, ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | tab, 128, 22, 80, 12},
        {kStaticClass, "", kSampleEcho, SS_CENTER, 96, 38, 112, 8},
        {kStaticClass, "", -1, SS_BLACKFRAME, 94, 36, 116, 12},
        {kComboBoxClass, "", kSampleList, CBS_DROPDOWNLIST | WS_VSCROLL | tab, 6, 52, 80, 60},
        {kComboBoxClass, "", kSampleCombo, CBS_DROPDOWN | WS_VSCROLL | tab, 96, 52, 112, 60},
        {kScrollBarClass, "", kSampleScroll, SBS_HORZ | tab, 6, 74, 150, 10},
        {kStaticClass, "", kSampleScrollValue, SS_RIGHT, 160, 75, 40, 8},
        {kStaticClass, "SampleIcon", -1, SS_ICON, 6, 96, 18, 20},
        {kButtonClass, "ＯＫ", kSampleDefault, BS_DEFPUSHBUTTON | tab, 60, 124, 50, 14},
        {kButtonClass, "キャンセル", IDCANCEL, BS_PUSHBUTTON | tab, 120, 124, 50, 14},
    };
    return t;
}

ResourceTable makeResources() {
    ResourceTable r;
    // The text after \t only shows the shortcut; the accelerator table below makes the key work,
    // so the two must be changed together.
    r.menus["SampleMenu"] = MenuTemplate{{
        {"ファイル(&F)",
         {{"ダイアログ(&D)...\tD", kSampleDialog, 0},
          {"", 0, MF_SEPARATOR},
          {"終了(&X)\tCtrl+Q", kSampleExit, 0}}},
        {"表示(&V)", {{"時計(&T)\tT", kSampleClock, 0}, {"灰色(&G)", kSampleGrey, MF_GRAYED}}},
        {"\bヘルプ(&H)", {{"情報(&A)...", kSampleAbout, 0}}},
    }};
    // G names the greyed menu item's command; onCommand has no case for it, so it would do nothing
    // there.
    r.accelerators["SampleKeys"] = {
        {FVIRTKEY | FNOINVERT, 'D', kSampleDialog},
        {FVIRTKEY | FNOINVERT, 'T', kSampleClock},
        {FVIRTKEY | FNOINVERT | FCONTROL, 'Q', kSampleExit},
        {FVIRTKEY | FNOINVERT, 'G', kSampleGrey},
    };
    r.dialogs["SampleDialog"] = sampleDialog();
    r.icons["SampleIcon"] = sampleIcon();
    return r;
}

}  // namespace

// The table is built on the first call and lives until the process ends, so the returned reference
// stays valid for callers that keep it.
const ResourceTable& sampleResources() {
    static const ResourceTable resources = makeResources();
    return resources;
}
