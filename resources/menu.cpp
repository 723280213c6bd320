// The menu bar and its keys. The texts are stored as the menu shows them,
// trailing blanks included: they set the width of each popup. A tab separates
// an item's text from its key label.
#include "resources/command_ids.h"
#include "resources/resources.h"

MenuTemplate mainMenuTemplate() {
    return {{
        {"ファイル(&F)  ",
         {
             {"新規作成(&N)         ", CmdNewPicture},
             {"ファイルを開く(&O)...", CmdOpenPicture},
             {"BMP保存(&B)...       ", CmdSaveBmp},
             {"WMF保存(&W)...       ", CmdSaveWmf},
             {"終了(&X)　　　　   　", CmdExit},
         }},
        {"原画編集(&E)  ",
         {
             {"取消し(&D)\tDel", CmdUndo},
             {"移動(&M)\tM", CmdMoveShape},
             {"ｻｲｽﾞ変更(&R)\tR", CmdResizeShape},
             {"その他の多角形(&P)...", CmdOtherPolygon},
             {"ﾌｫﾝﾄ変更(&F)...　    ", CmdChooseFont},
             {"作図設定(&D)...　　  ", CmdDrawingSettings},
             {"元に戻す(&U)\tCtrl+Z", CmdUndoChange, MF_GRAYED},
             {"やり直し(&Y)\tCtrl+Y", CmdRedoChange, MF_GRAYED},
         }},
        {"ｽﾃﾚｵｸﾞﾗﾑ作成(&M)  ",
         {
             {"ｽﾃﾚｵｸﾞﾗﾑ作成(ﾌｨﾙﾀｰ)(&F)... \tF", CmdFilterStereogram},
             {"ｽﾃﾚｵｸﾞﾗﾑ作成(ﾃｸｽﾁｬｰ)(&T)...\tT", CmdTextureStereogram},
             {"設定ファイル編集(&E)...", CmdEditSettingsFile},
         }},
        {"画面切替(&W)  ",
         {
             {"原画画面(&O)\tO", ViewDepthPicture, MF_CHECKED},
             {"ｽﾃﾚｵｸﾞﾗﾑ画面(&S)\tS", ViewStereogram},
             {"ﾊﾟﾚｯﾄｱﾆﾒｰｼｮﾝ(&P)...\tP", CmdPaletteAnimation},
             {"全画面表示(&Z)\tZ", CmdFullScreen},
             {"立体プレビュー(&V)\tV", CmdLivePreview},
         }},
        // The backspace puts Help at the right end of the menu bar.
        {"\bヘルプ(&H) ",
         {
             {"目次(&C)\tF1", CmdHelpContents},
             {"バージョン情報(&V)...", CmdAbout},
         }},
    }};
}

// Plain letters are accelerators too: the message loop translates every key
// for the main window, whichever of the program's windows has the focus.
std::vector<AcceleratorEntry> acceleratorTable() {
    constexpr BYTE plain = FVIRTKEY | FNOINVERT;
    return {
        {plain, 'F', CmdFilterStereogram},
        {plain, 'M', CmdMoveShape},
        {plain, 'O', ViewDepthPicture},
        {plain, 'P', CmdPaletteAnimation},
        {plain, 'R', CmdResizeShape},
        {plain, 'S', ViewStereogram},
        {plain | FCONTROL, 'S', CmdShowPaletteNumber},
        {plain, 'T', CmdTextureStereogram},
        {plain, 'V', CmdLivePreview},
        {plain, VK_DELETE, CmdUndo},
        {plain, VK_F1, CmdHelpContents},
        {plain, 'Z', CmdFullScreen},
        {plain | FCONTROL, 'Z', CmdUndoChange},
        {plain | FCONTROL, 'Y', CmdRedoChange},
        {plain | FCONTROL | FSHIFT, 'Z', CmdRedoChange},
    };
}
