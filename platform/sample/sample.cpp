// The sample program's window and dialog procedures.
#include "platform/sample/sample.h"

#include <cstdio>
#include <cstdlib>

#include "platform/gdi.h"

// Both window procedures and the dialog share this record. The dialog fills its controls from it
// and writes back to it, so a second opening shows the earlier choices.
SampleState sampleState;

namespace {

// SetTimer and KillTimer must name the same id, or the clock could not be stopped.
constexpr UINT kClockTimer = 1;
HINSTANCE instance = nullptr;
HACCEL keys = nullptr;

// --- The canvas: a drag with the mouse captured draws a rectangle. --------

void drawBand(HDC dc, POINT a, POINT b) {
    // The corners are sorted because a drag may go in any direction: (30,10) and (5,40) give 5,
    // 10, 30, 40.
    Rectangle(dc, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

// The coordinates are signed: with the mouse captured, a point left of or above the canvas is
// negative, so a low word of 0xFFFB means x = -5.
POINT pointOf(LPARAM lParam) {
    return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

// The program's own modal drag loop: it polls only mouse messages, so keys
// and timers wait until the drag is over.
void runDrag(HWND canvas, POINT start) {
    // Capture brings moves and the release here even when the pointer is outside the canvas;
    // without it the loop could miss the release that ends it.
    SetCapture(canvas);
    HDC dc = GetDC(canvas);
    // R2_NOT inverts the pixels under the outline, so drawing the same band a second time restores
    // them. The null brush keeps the inside untouched.
    SetROP2(dc, R2_NOT);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    POINT end = start;
    // The first move begins by erasing a band, so one must already be on the screen.
    drawBand(dc, start, end);
    for (bool dragging = true; dragging;) {
        MSG m;
        if (!PeekMessage(&m, canvas, WM_MOUSEMOVE, WM_MBUTTONDBLCLK, PM_REMOVE)) continue;
        if (m.message == WM_MOUSEMOVE) {
            // This erases the band at the old end point and so has to come before end changes.
            drawBand(dc, start, end);
            end = pointOf(m.lParam);
            drawBand(dc, start, end);
        } else if (m.message == WM_LBUTTONUP) {
            end = pointOf(m.lParam);
            dragging = false;
        }
    }
    // The DC gets its own brush back before it is released.
    SelectObject(dc, oldBrush);
    ReleaseDC(canvas, dc);
    ReleaseCapture();
    // The corners are stored sorted, so left <= right and top <= bottom. A press and release
    // without movement still counts as a drag and leaves an empty rectangle.
    sampleState.dragged = {std::min(start.x, end.x), std::min(start.y, end.y),
                           std::max(start.x, end.x), std::max(start.y, end.y)};
    ++sampleState.drags;
    // Erasing the background removes the last inverted band, which the loop leaves on the screen,
    // and the previous rectangle; paintCanvas then draws the new one.
    InvalidateRect(canvas, nullptr, TRUE);
}

void paintCanvas(HWND canvas) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(canvas, &ps);
    const RECT& r = sampleState.dragged;
    HGDIOBJ brush = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ old = SelectObject(dc, brush);
    if (sampleState.drags) Rectangle(dc, r.left, r.top, r.right, r.bottom);
    // A brush must not be deleted while a DC still has it selected, so the old one goes back
    // first.
    SelectObject(dc, old);
    DeleteObject(brush);
    EndPaint(canvas, &ps);
}

LRESULT canvasProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
        case WM_LBUTTONDOWN: runDrag(w, pointOf(lp)); return 0;
        // The second press of a double click arrives as this message instead of WM_LBUTTONDOWN, so
        // it starts no drag. The class needs CS_DBLCLKS for that.
        case WM_LBUTTONDBLCLK: ++sampleState.doubleClicks; return 0;
        case WM_PAINT: paintCanvas(w); return 0;
        default: return DefWindowProc(w, m, wp, lp);
    }
}

// --- The dialog. -----------------------------------------------------------

void showScrollValue(HWND dialog) {
    SetScrollPos(GetDlgItem(dialog, kSampleScroll), SB_CTL, sampleState.scrollValue, TRUE);
    SetDlgItemInt(dialog, kSampleScrollValue, UINT(sampleState.scrollValue), FALSE);
}

BOOL onInitDialog(HWND dialog) {
    // The radio ids are consecutive, so the choice is an offset from the first: choice 1 checks
    // 401 + 1 = 402. onDialogCommand reverses this.
    CheckRadioButton(dialog, kSampleRadioA, kSampleRadioB, kSampleRadioA + sampleState.choice);
    CheckDlgButton(dialog, kSampleCheck, sampleState.checked);
    SetDlgItemText(dialog, kSampleEdit, sampleState.text.c_str());
    for (const char* item : {"赤", "緑", "青"})
        SendDlgItemMessage(dialog, kSampleList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendDlgItemMessage(dialog, kSampleList, CB_SETCURSEL, WPARAM(sampleState.listIndex), 0);
    for (const char* item : {"ゴシック", "明朝"})
        SendDlgItemMessage(dialog, kSampleCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    // The range must match the limits 0 and 20 in onScroll. It is set without a redraw because
    // showScrollValue redraws the bar next.
    SetScrollRange(GetDlgItem(dialog, kSampleScroll), SB_CTL, 0, 20, FALSE);
    showScrollValue(dialog);
    return TRUE;
}

// Each text is cut to what fits in 100 bytes with its terminating null. Only OK comes here, so
// Cancel leaves both stored texts as they were, while the other controls store their changes at
// once.
void readTexts(HWND dialog) {
    char buffer[100];
    GetDlgItemText(dialog, kSampleEdit, buffer, sizeof buffer);
    sampleState.text = buffer;
    GetDlgItemText(dialog, kSampleCombo, buffer, sizeof buffer);
    sampleState.comboText = buffer;
}

BOOL onDialogCommand(HWND dialog, WORD id, WORD code) {
    switch (id) {
        case kSampleRadioA:
        case kSampleRadioB:
            sampleState.choice = id - kSampleRadioA;
            CheckRadioButton(dialog, kSampleRadioA, kSampleRadioB, id);
            return TRUE;
        case kSampleCheck:
            // A BS_CHECKBOX button does not toggle itself, so the state is flipped here and then
            // shown.
            sampleState.checked = !sampleState.checked;
            CheckDlgButton(dialog, kSampleCheck, sampleState.checked);
            return TRUE;
        case kSampleEdit: {
            ++sampleState.changes;
            char buffer[100];
            GetDlgItemText(dialog, kSampleEdit, buffer, sizeof buffer);
            SetDlgItemText(dialog, kSampleEcho, buffer);
            return TRUE;
        }
        case kSampleList:
            if (code == CBN_SELCHANGE)
                sampleState.listIndex =
                    int(SendDlgItemMessage(dialog, kSampleList, CB_GETCURSEL, 0, 0));
            return TRUE;
        // The default button has its own id, so both it and a plain IDOK end the dialog with IDOK.
        case kSampleDefault:
        case IDOK:
            readTexts(dialog);
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        default: return FALSE;
    }
}

// Line and page steps are clamped to the range: from 18 a page right gives min(23, 20) = 20. Thumb
// codes take the position from the message. Other codes, such as the end of a scroll, change
// nothing.
BOOL onScroll(HWND dialog, WORD code, WORD position) {
    int& v = sampleState.scrollValue;
    switch (code) {
        case SB_LINELEFT: v = std::max(v - 1, 0); break;
        case SB_LINERIGHT: v = std::min(v + 1, 20); break;
        case SB_PAGELEFT: v = std::max(v - 5, 0); break;
        case SB_PAGERIGHT: v = std::min(v + 5, 20); break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: v = position; break;
        case SB_TOP: v = 0; break;
        case SB_BOTTOM: v = 20; break;
        default: return FALSE;
    }
    showScrollValue(dialog);
    return TRUE;
}

BOOL sampleDialogProc(HWND dialog, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
        case WM_INITDIALOG: return onInitDialog(dialog);
        case WM_COMMAND: return onDialogCommand(dialog, LOWORD(wp), HIWORD(wp));
        case WM_HSCROLL: return onScroll(dialog, LOWORD(wp), HIWORD(wp));
        default: return FALSE;
    }
}

// --- The main window. --------------------------------------------------------

void toggleClock(HWND w) {
    // The tick count is not reset here, so a restarted clock goes on from the number it had
    // reached.
    sampleState.clockRunning = !sampleState.clockRunning;
    if (sampleState.clockRunning)
        SetTimer(w, kClockTimer, 550, nullptr);
    else
        KillTimer(w, kClockTimer);
    CheckMenuItem(GetMenu(w), kSampleClock, sampleState.clockRunning ? MF_CHECKED : MF_UNCHECKED);
}

void onTimer(HWND w) {
    char title[64];
    wsprintf(title, "サンプル (%d)", ++sampleState.ticks);
    SetWindowText(w, title);
}

void onCommand(HWND w, UINT id) {
    switch (id) {
        case kSampleDialog:
            // DialogBox returns only after the dialog has ended, with the value given to
            // EndDialog.
            sampleState.dialogResult = DialogBox(instance, "SampleDialog", w, sampleDialogProc);
            break;
        // WM_CLOSE takes the same way out as the title bar's close button: DefWindowProc destroys
        // the window, WM_DESTROY posts the quit message, and the main loop ends.
        case kSampleExit: SendMessage(w, WM_CLOSE, 0, 0); break;
        case kSampleClock: toggleClock(w); break;
        case kSampleAbout:
            MessageBox(w, "プラットフォームのサンプルです。", "情報", MB_OK | MB_ICONEXCLAMATION);
            break;
        default: break;
    }
}

LRESULT mainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
        case WM_CREATE:
            // The canvas starts with no size; WM_SIZE then fits it to the client area, so it must
            // exist before the first WM_SIZE.
            sampleState.canvas =
                CreateWindow("sample_canvas", nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 0,
                             0, w, nullptr, instance, nullptr);
            return 0;
        case WM_SIZE: MoveWindow(sampleState.canvas, 0, 0, LOWORD(lp), HIWORD(lp), TRUE); return 0;
        case WM_COMMAND: onCommand(w, LOWORD(wp)); return 0;
        case WM_TIMER: onTimer(w); return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return DefWindowProc(w, m, wp, lp);
    }
}

void registerClasses() {
    WNDCLASS main{};
    main.style = CS_HREDRAW | CS_VREDRAW;
    main.lpfnWndProc = mainProc;
    main.hInstance = instance;
    main.hCursor = LoadCursor(nullptr, IDC_ARROW);
    main.hbrBackground = GetStockObject(WHITE_BRUSH);
    main.lpszMenuName = "SampleMenu";
    main.lpszClassName = "sample_main";
    RegisterClass(&main);
    // The canvas class copies the main one, including its cursor and white background, and then
    // drops the menu, which a child window cannot have.
    WNDCLASS canvas = main;
    canvas.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    canvas.lpfnWndProc = canvasProc;
    canvas.lpszMenuName = nullptr;
    canvas.lpszClassName = "sample_canvas";
    RegisterClass(&canvas);
}

}  // namespace

int sampleWinMain(HINSTANCE in, HINSTANCE previous, const char*, int show) {
    instance = in;
    // The reset comes before the window is made, because WM_CREATE already stores the canvas here.
    // It also lets a later run in the same process start afresh.
    sampleState = SampleState{};
    if (!previous) registerClasses();
    sampleState.mainWindow =
        CreateWindow("sample_main", "サンプル", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                     CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    ShowWindow(sampleState.mainWindow, show);
    UpdateWindow(sampleState.mainWindow);
    keys = LoadAccelerators(instance, "SampleKeys");
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0)) {
        // A translated key has already been sent as a command, so it must not be dispatched as a
        // key too.
        if (TranslateAccelerator(sampleState.mainWindow, keys, &m)) continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    // GetMessage returned 0 for WM_QUIT, whose wParam holds the code given to PostQuitMessage.
    return int(m.wParam);
}
