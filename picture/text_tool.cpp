// The text tool: Dtxt, the text stretched into its area, and the font command.
#include "picture/text_tool.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "picture/depth_picture.h"
#include "picture/picture_commands.h"
#include "platform/commdlg.h"
#include "platform/encoding/code_page.h"
#include "platform/gdi.h"
#include "platform/user.h"
#include "program/app_state.h"
#include "resources/dialog_ids.h"

namespace {

constexpr std::size_t kMaxTextBytes = kTextBufferBytes - 1;
// 99 Shift-JIS bytes are at most 99 characters, each at most 4 UTF-8 bytes.
constexpr int kEditReadBytes = 4 * kMaxTextBytes + 1;

// Bytes of the UTF-8 character that starts with lead.
std::size_t utf8CharLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// The longest start of text whose Shift-JIS form fits the 99-byte text
// buffer. A character Shift-JIS cannot hold could never be drawn from that
// buffer, so it is left out.
std::string fitTextBuffer(std::string_view text) {
    std::string kept;
    std::size_t bytes = 0;
    while (!text.empty()) {
        const std::string_view ch =
            text.substr(0, utf8CharLength(static_cast<unsigned char>(text.front())));
        text.remove_prefix(ch.size());
        const auto encoded = utf8ToShiftJis(ch);
        if (!encoded) continue;
        if (bytes + encoded->size() > kMaxTextBytes) break;
        bytes += encoded->size();
        kept += ch;
    }
    return kept;
}

void copyEditText(HWND dialog) {
    char text[kEditReadBytes];
    GetDlgItemText(dialog, dtxt::TextEdit, text, sizeof text);
    app.textBuffer = fitTextBuffer(text);
}

BOOL textDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: app.textBuffer.clear(); return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case dtxt::TextEdit: copyEditText(dialog); return TRUE;
                case IDOK:
                case IDCANCEL: EndDialog(dialog, 0); return TRUE;
                default: return FALSE;
            }
        case WM_CLOSE: EndDialog(dialog, 0); return TRUE;
        default: return FALSE;
    }
}

// The same text operations go to the screen and into the recording.
void drawTextIn(HDC dc, HGDIOBJ font, const std::string& bytes, int x, int y) {
    SelectObject(dc, font);
    SetTextColor(dc, levelColor(app.edgeLevel));
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, x, y, bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

void askForText(HWND pictureWindow) {
    DialogBox(app.instance, "Dtxt", pictureWindow, textDialogProc);
}

void drawTextShape(HDC screen, int x0, int y0, int x1, int y1) {
    // The buffer only ever holds text that Shift-JIS can store. Its bytes go
    // out as they are, whatever character set the chosen font has.
    const std::string bytes = utf8ToShiftJis(app.textBuffer).value_or("");
    if (bytes.empty()) return;
    app.textFont.lfHeight = static_cast<std::int16_t>(std::abs(y1 - y0));
    app.textFont.lfWidth = static_cast<std::int16_t>(static_cast<unsigned>(std::abs(x1 - x0)) /
                                                     static_cast<unsigned>(bytes.size()));
    HGDIOBJ font = CreateFontIndirect(&app.textFont);
    drawTextIn(screen, font, bytes, x0, y0);
    drawTextIn(app.lastShapePicture, font, bytes, x0, y0);
    SelectObject(app.lastShapePicture, GetStockObject(SYSTEM_FONT));
    SelectObject(screen, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

// The chooser rewrites textFont only when the user confirms; its size is
// replaced at the next drawing and its colour is never used.
void chooseTextFont(HWND) {
    ChooseFont(&app.fontDialog);
}
