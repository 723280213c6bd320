// The menu bar and its keys. The texts are stored as the menu shows them,
// trailing blanks included: they set the width of each popup. A tab separates
// an item's text from its key label.
#include "resources/resources.h"

MenuTemplate mainMenuTemplate() {
    return {{
        {"ファイル(&F)  ",
         {
             {"新規作成(&N)         ", 10},
             {"ファイルを開く(&O)...", 11},
             {"BMP保存(&B)...       ", 12},
             {"WMF保存(&W)...       ", 13},
             {"終了(&X)　　　　   　", 14},
         }},
        {"原画編集(&E)  ",
         {
             {"取消し(&D)\tDel", 20},
             {"移動(&M)\tM", 21},
             {"ｻｲｽﾞ変更(&R)\tR", 28},
             {"その他の多角形(&P)...", 29},
             {"ﾌｫﾝﾄ変更(&F)...　    ", 25},
             {"作図設定(&D)...　　  ", 26},
         }},
        {"ｽﾃﾚｵｸﾞﾗﾑ作成(&M)  ",
         {
             {"ｽﾃﾚｵｸﾞﾗﾑ作成(ﾌｨﾙﾀｰ)(&F)... \tF", 22},
             {"ｽﾃﾚｵｸﾞﾗﾑ作成(ﾃｸｽﾁｬｰ)(&T)...\tT", 30},
             {"設定ファイル編集(&E)...", 27},
         }},
        {"画面切替(&W)  ",
         {
             {"原画画面(&O)\tO", 24, MF_CHECKED},
             {"ｽﾃﾚｵｸﾞﾗﾑ画面(&S)\tS", 23},
             {"ﾊﾟﾚｯﾄｱﾆﾒｰｼｮﾝ(&P)...\tP", 123},
             {"全画面表示(&Z)\tZ", 126},
         }},
        // The backspace puts Help at the right end of the menu bar.
        {"\bヘルプ(&H) ",
         {
             {"目次(&C)\tF1", 124},
             {"バージョン情報(&V)...", 125},
         }},
    }};
}

// Plain letters are accelerators too: the message loop translates every key
// for the main window, whichever of the program's windows has the focus.
std::vector<AcceleratorEntry> acceleratorTable() {
    constexpr BYTE plain = FVIRTKEY | FNOINVERT;
    return {
        {plain, 'F', 22},
        {plain, 'M', 21},
        {plain, 'O', 24},
        {plain, 'P', 123},
        {plain, 'R', 28},
        {plain, 'S', 23},
        {plain | FCONTROL, 'S', 130},
        {plain, 'T', 30},
        {plain, VK_DELETE, 20},
        {plain, VK_F1, 124},
        {plain, 'Z', 126},
    };
}
