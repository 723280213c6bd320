// The palette animation dialog Danim, in dialog units of its 12-point System
// font.
#include "resources/dialog_ids.h"
#include "resources/resources.h"

// The Tab key follows the order of this list: start, stop, then the speed bar; the read-only
// colour count has no WS_TABSTOP and is passed over. The black frame at 71, 17 begins one unit
// left of and above the speed number at 72, 18, so moving one means moving both.
DialogTemplate animationDialogTemplate() {
    return {
        WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
        24,
        24,
        107,
        82,
        "パレットアニメーション",
        12,
        "System",
        {
            {kButtonClass, "開始", danim::StartButton, BS_PUSHBUTTON | WS_TABSTOP, 14, 64, 30, 14},
            {kButtonClass, "停止", danim::StopButton, BS_PUSHBUTTON | WS_TABSTOP, 62, 64, 30, 14},
            {kStaticClass, "スピード：", -1, SS_LEFT, 6, 6, 65, 8},
            {kScrollBarClass, "", danim::SpeedBar, SBS_HORZ | WS_TABSTOP, 7, 17, 58, 11},
            {kStaticClass, "", danim::SpeedNumber, SS_CENTER, 72, 18, 20, 8},
            {kStaticClass, "", -1, SS_BLACKFRAME, 71, 17, 22, 11},
            {kEditClass, "", danim::ColorCountBox, ES_LEFT | ES_READONLY, 51, 41, 31, 12},
            {kStaticClass, "使用色数：", -1, SS_LEFT, 10, 41, 42, 8},
        }};
}
