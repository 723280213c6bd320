/*
 * Registers four window classes through one helper, then creates the main window and feeds it
 * messages. The classes must exist before CreateWindow names one, and a picture from the command
 * line is opened only after the window has been shown and updated. In the loop a message is first
 * tried as an accelerator key, and only if it is none does it go on to its window's procedure.
 */
#include "app/win_main.h"

#include "app/full_screen_window.h"
#include "app/main_window.h"
#include "picture/picture_window.h"
#include "picture/preview_window.h"
#include "platform/gdi.h"
#include "platform/user.h"

namespace {

void registerClass(HINSTANCE instance, const char* name, WNDPROC procedure, HICON icon,
                   HCURSOR cursor, const char* menu) {
    WNDCLASS windowClass{};
    // Without CS_DBLCLKS Windows would send a second plain press instead of WM_LBUTTONDBLCLK,
    // which the tool strip handles differently. The redraw styles repaint the whole client area
    // when its size changes.
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hCursor = cursor;
    windowClass.hbrBackground = GetStockObject(WHITE_BRUSH);
    windowClass.lpszMenuName = menu;
    windowClass.lpszClassName = name;
    RegisterClass(&windowClass);
}

void registerClasses(HINSTANCE instance) {
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    registerClass(instance, kMainWindowClass, mainWindowProc, LoadIcon(instance, "Ivexolw"), arrow,
                  "Mvexolw");
    registerClass(instance, kPictureWindowClass, pictureWindowProc, nullptr, arrow, nullptr);
    registerClass(instance, kFullScreenWindowClass, fullScreenWindowProc, nullptr,
                  LoadCursor(instance, "Cvexolw"), nullptr);
    registerClass(instance, kPreviewWindowClass, previewWindowProc, LoadIcon(instance, "Ivexolw"),
                  arrow, nullptr);
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int showCommand) {
    // A second instance uses the classes of the first.
    if (!previous) registerClasses(instance);
    HWND mainWindow = CreateWindow(kMainWindowClass, kFirstTitle, WS_OVERLAPPEDWINDOW,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                   nullptr, nullptr, instance, nullptr);
    if (!mainWindow) return 1;
    ShowWindow(mainWindow, showCommand);
    UpdateWindow(mainWindow);
    if (commandLine && *commandLine) openPictureFile(mainWindow, commandLine);
    HACCEL keys = LoadAccelerators(instance, "VXLACCELERATOR");
    MSG message;
    // GetMessage returns 0 for WM_QUIT, which leaves that message's wParam, the exit code, to be
    // returned below.
    while (GetMessage(&message, nullptr, 0, 0)) {
        // Keys are translated for the main window whichever window has the
        // focus, so that the letters work over the picture and full screen.
        if (TranslateAccelerator(mainWindow, keys, &message)) continue;
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    return int(message.wParam);
}
