// A window's own scroll bars: SetScrollInfo, GetScrollInfo and the
// WM_HSCROLL and WM_VSCROLL they send. (Scroll bar controls: controls.cpp.)
#include <algorithm>

#include "platform/user/window_system.h"

namespace user {
namespace {

// Guards the index into the window's bars, so both public calls must check it before they touch
// the array.
bool isOwnBar(int bar) {
    return bar == SB_HORZ || bar == SB_VERT;
}

// "More than a page": with no page, any range wider than one position.
bool needsShowing(const Window::OwnScrollBar& b) {
    // Both ends of the range are positions: 0 to 99 spans 100, so a page of 100 hides the bar and
    // a page of 99 shows it.
    const long span = long(b.maximum) - b.minimum + 1;
    return b.page == 0 ? span > 1 : span > long(b.page);
}

// The last position that still shows a full page: 0 to 99 with a page of 10 gives 90. A page of 0
// counts as 1 and gives 99; a page larger than the range gives the minimum.
int highestPosition(const Window::OwnScrollBar& b) {
    const long highest = long(b.maximum) - std::max<long>(long(b.page), 1) + 1;
    return int(std::max<long>(b.minimum, highest));
}

void showNatively(HWND window, int bar, const Window::OwnScrollBar& b) {
    native::WindowScrollBar shown;
    shown.vertical = bar == SB_VERT;
    shown.shown = b.shown;
    shown.minimum = b.minimum;
    // The native bar is given the highest reachable position, not the range's end that
    // GetScrollInfo reports.
    shown.maximum = highestPosition(b);
    shown.page = int(b.page);
    shown.position = b.position;
    native::setWindowScrollBar(window, shown);
}

}  // namespace

// The stored position is not touched here; it changes only when SetScrollInfo is called.
void handleWindowScroll(HWND window, const native::NativeEvent& e) {
    const UINT message = e.id == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    SendMessage(window, message, MAKEWPARAM(WORD(e.code), WORD(e.value)), 0);
}

}  // namespace user

using namespace user;

int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL) {
    Window* w = findWindow(window);
    if (!w || !info || !isOwnBar(bar)) return 0;
    Window::OwnScrollBar& b = w->bars[bar];
    if (info->fMask & SIF_RANGE) {
        b.minimum = info->nMin;
        // Keeps the maximum from falling below the minimum, which the clamp below relies on.
        b.maximum = std::max(info->nMin, info->nMax);
    }
    if (info->fMask & SIF_PAGE) b.page = info->nPage;
    if (info->fMask & SIF_POS) b.position = info->nPos;
    // Done even when no position was passed, since a new range or page can move the limit:
    // position 95 in 0 to 99 drops to 90 once the page is 10.
    b.position = std::clamp(b.position, b.minimum, highestPosition(b));
    const bool wasShown = b.shown;
    b.shown = needsShowing(b);
    const DWORD style = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    w->style = b.shown ? w->style | style : w->style & ~style;
    // Copied before the calls below, so the result is the position this call settled on.
    const int position = b.position;
    showNatively(window, bar, b);
    if (b.shown != wasShown) fitClientSize(*w);
    return position;
}

BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info) {
    Window* w = findWindow(window);
    if (!w || !info || !isOwnBar(bar)) return FALSE;
    const Window::OwnScrollBar& b = w->bars[bar];
    if (info->fMask & SIF_RANGE) {
        info->nMin = b.minimum;
        info->nMax = b.maximum;
    }
    if (info->fMask & SIF_PAGE) info->nPage = b.page;
    if (info->fMask & SIF_POS) info->nPos = b.position;
    return TRUE;
}
