// A window's own scroll bars: shown only while the range holds more than a
// page, the client area narrowed by them at once (with WM_SIZE), the position
// kept in its range, and the user's actions reaching the window as
// WM_HSCROLL and WM_VSCROLL with no scroll bar window.
#include <gtest/gtest.h>

#include <vector>

#include "platform/testing.h"

namespace pt = platform_testing;

namespace {

// The code is the low word of wParam and the position its high word. The bar is the whole lParam,
// which is 0 for a window's own scroll bars.
struct ScrollMessage {
    UINT message;
    WORD code;
    WORD position;
    LPARAM bar;
    bool operator==(const ScrollMessage&) const = default;
};

// Window procedures get no context argument, so what they record goes through this one global.
// winMain sets it back, which keeps handles and messages of an earlier test out of the next.
struct Program {
    HWND main = nullptr;
    HWND child = nullptr;
    std::vector<POINT> sizes;  // WM_SIZE of the child
    std::vector<ScrollMessage> scrolls;
} program;

LRESULT mainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProc(w, m, wp, lp);
}

// The messages are only recorded. Nothing here calls SetScrollInfo in answer, and the last test
// relies on that when it expects the position to stay at 40.
LRESULT childProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_SIZE) program.sizes.push_back({LOWORD(lp), HIWORD(lp)});
    if (m == WM_HSCROLL || m == WM_VSCROLL)
        program.scrolls.push_back({m, LOWORD(wp), HIWORD(wp), lp});
    return DefWindowProc(w, m, wp, lp);
}

int winMain(HINSTANCE instance, HINSTANCE, const char*, int show) {
    program = Program{};
    WNDCLASS wc{0,       mainProc, 0,     0, instance, nullptr, LoadCursor(nullptr, IDC_ARROW),
                nullptr, nullptr,  "main"};
    RegisterClass(&wc);
    // The same structure serves both classes, because RegisterClass copies the values and the
    // name. Only the procedure and the name differ.
    wc.lpfnWndProc = childProc;
    wc.lpszClassName = "child";
    RegisterClass(&wc);
    program.main = CreateWindow("main", "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr, instance, nullptr);
    // The one-pixel border on each side leaves a client area of 200 by 150, the numbers that the
    // tests start from.
    program.child = CreateWindow("child", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 202, 152,
                                 program.main, nullptr, instance, nullptr);
    ShowWindow(program.main, show);
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return int(m.wParam);
}

// SIF_ALL sets range, page and position together, so a case does not depend on what the one before
// it left. The result is the position actually kept, which may differ from the one asked for.
int setBar(int bar, int maximum, UINT page, int position) {
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    info.nMin = 0;
    info.nMax = maximum;
    info.nPage = page;
    info.nPos = position;
    return SetScrollInfo(program.child, bar, &info, TRUE);
}

RECT clientRect() {
    RECT r{};
    GetClientRect(program.child, &r);
    return r;
}

class ScrollBarTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        pt::resetWindowSystem();
    }
    void TearDown() override { pt::resetWindowSystem(); }
};

TEST_F(ScrollBarTest, ABarShowsOnlyWhileTheRangeHoldsMoreThanAPage) {
    pt::runProgram(winMain, {}, {[] {
                       EXPECT_EQ(clientRect().right, 200);
                       EXPECT_EQ(clientRect().bottom, 150);
                       // A range from 0 to maximum holds maximum + 1 positions. With a page of
                       // 200, a maximum of 199 gives 200 positions and no bar, while 200 gives 201
                       // and a bar. A page of 0 weighs as one position, so {0, 0} shows nothing
                       // and {5, 0} shows a bar. Hidden and shown cases alternate, so hiding is
                       // tested on a bar that was there.
                       struct Case {
                           int maximum;
                           UINT page;
                           bool shown;
                           const char* why;
                       } cases[] = {
                           {199, 200, false, "the range is one page"},
                           {200, 200, true, "one position more than a page"},
                           {0, 0, false, "a single position and no page"},
                           {5, 0, true, "no page, a range of six"},
                           {99, 200, false, "less than a page"},
                       };
                       for (const Case& c : cases) {
                           setBar(SB_HORZ, c.maximum, c.page, 0);
                           pt::settle();
                           EXPECT_EQ(pt::shownWindowScrollBar(program.child, SB_HORZ), c.shown)
                               << c.why;
                           // A horizontal bar takes its room from the height, so the width has to
                           // stay at 200 in both outcomes.
                           EXPECT_EQ(clientRect().bottom < 150, c.shown) << c.why;
                           EXPECT_EQ(clientRect().right, 200) << c.why;
                           EXPECT_FALSE(pt::shownWindowScrollBar(program.child, SB_VERT)) << c.why;
                       }
                   }});
}

// The client area is narrowed as SetScrollInfo returns, and the window is
// told with WM_SIZE; hiding the bars gives the area back.
TEST_F(ScrollBarTest, ShownBarsNarrowTheClientAreaAtOnce) {
    pt::runProgram(winMain, {}, {[] {
                       // Creating the child has already recorded a WM_SIZE, which would satisfy
                       // the check for a new one below.
                       program.sizes.clear();
                       setBar(SB_VERT, 999, 150, 0);
                       const RECT narrowed = clientRect();
                       EXPECT_LT(narrowed.right, 200);
                       EXPECT_EQ(narrowed.bottom, 150);
                       ASSERT_FALSE(program.sizes.empty());
                       EXPECT_EQ(program.sizes.back().x, narrowed.right);

                       setBar(SB_HORZ, 999, UINT(narrowed.right), 0);
                       // Both bars have the same thickness, so the width lost to the vertical bar
                       // gives the height lost to the horizontal one. If it were 16, the client
                       // area would be 184 wide and 134 high.
                       EXPECT_EQ(clientRect().bottom, 150 - (200 - narrowed.right));
                       pt::settle();
                       EXPECT_TRUE(pt::shownWindowScrollBar(program.child, SB_HORZ));
                       EXPECT_TRUE(pt::shownWindowScrollBar(program.child, SB_VERT));

                       setBar(SB_HORZ, 0, 0, 0);
                       setBar(SB_VERT, 0, 0, 0);
                       pt::settle();
                       EXPECT_EQ(clientRect().right, 200);
                       EXPECT_EQ(clientRect().bottom, 150);
                       EXPECT_EQ(program.sizes.back().x, 200);
                       EXPECT_EQ(program.sizes.back().y, 150);
                   }});
}

TEST_F(ScrollBarTest, ThePositionStaysWithinTheRangeLessAPage) {
    pt::runProgram(
        winMain, {}, {[] {
            // The highest position is maximum - page + 1, here 999 - 200 + 1 = 800, where the last
            // page ends exactly at the end of the range. So 800 is kept and 801 falls back to 800.
            struct Case {
                int asked, kept;
            } cases[] = {{-5, 0}, {0, 0}, {300, 300}, {800, 800}, {801, 800}, {5000, 800}};
            for (const Case& c : cases) {
                EXPECT_EQ(setBar(SB_HORZ, 999, 200, c.asked), c.kept) << c.asked;
                EXPECT_EQ(GetScrollPos(program.child, SB_HORZ), c.kept) << c.asked;
                // No case keeps a negative position, so -1 would show that the call had not filled
                // in the value.
                int shown = -1;
                pt::settle();
                EXPECT_TRUE(pt::shownWindowScrollBar(program.child, SB_HORZ, &shown));
                EXPECT_EQ(shown, c.kept) << c.asked;
            }
            SCROLLINFO info;
            info.fMask = SIF_ALL;
            ASSERT_TRUE(GetScrollInfo(program.child, SB_HORZ, &info));
            EXPECT_EQ(info.nMax, 999);
            EXPECT_EQ(info.nPage, 200u);
            EXPECT_EQ(info.nPos, 800);
        }});
}

// The window gets the code with lParam 0; the thumb stays where the program
// put it until the program moves it, except while it is dragged.
TEST_F(ScrollBarTest, TheUsersActionsReachTheWindow) {
    pt::runProgram(
        winMain, {}, {[] {
            setBar(SB_VERT, 999, 100, 40);
            pt::settle();
            program.scrolls.clear();
            pt::scrollWindow(program.child, SB_VERT, SB_LINEDOWN);
            pt::scrollWindow(program.child, SB_VERT, SB_THUMBPOSITION, 300);
            pt::settle();
            // The line-down message carries 41, one past the stored 40, although the program's own
            // position does not change. Letting go of the thumb at 300 gives a track message, then
            // the final position, and each action closes with SB_ENDSCROLL.
            const std::vector<ScrollMessage> expected = {
                {WM_VSCROLL, SB_LINEDOWN, 41, 0},    {WM_VSCROLL, SB_ENDSCROLL, 0, 0},
                {WM_VSCROLL, SB_THUMBTRACK, 300, 0}, {WM_VSCROLL, SB_THUMBPOSITION, 300, 0},
                {WM_VSCROLL, SB_ENDSCROLL, 0, 0},
            };
            EXPECT_EQ(program.scrolls, expected);
            EXPECT_EQ(GetScrollPos(program.child, SB_VERT), 40);
        }});
}

}  // namespace
