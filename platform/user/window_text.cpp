#include "platform/user.h"

// Until a window system is running there are no windows: every handle is
// unknown, so titles go nowhere and nothing has a parent.
BOOL SetWindowText(HWND, const char*) { return FALSE; }
HWND GetParent(HWND) { return nullptr; }
