// The queue rules the program relies on: direct sends, ranges that leave the
// rest queued, painting and timers behind everything else. Time is the test
// driver's clock, moved by the tests alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/qt/testing/test_input.h"
#include "platform/testing.h"
#include "platform/user.h"
#include "platform/user/window_system.h"

namespace {

// One logged message. For WM_USER + 1 the procedure uses wParam for its own purpose: 0 on entry,
// the inner reply on the way out.
struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
};
std::vector<Seen> seen;
// While this is null, WM_USER + 1 gets no special handling in the procedure.
HWND sendTarget = nullptr;

LRESULT recordingProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    // Only these are logged, so that other messages a window receives cannot upset the exact lists
    // the tests compare.
    if (m == WM_PAINT || m == WM_TIMER || m == WM_USER || m == WM_DESTROY || m == WM_SIZE ||
        m == WM_CREATE)
        seen.push_back({w, m, wp});
    // An entry is written before and after the inner send. If that send were merely queued, the
    // target's entry could not stand between the two.
    if (m == WM_USER + 1 && sendTarget) {
        seen.push_back({w, m, 0});
        LRESULT r = SendMessage(sendTarget, WM_USER + 2, 0, 0);
        seen.push_back({w, m, WPARAM(r)});
        return r + 1;
    }
    if (m == WM_USER + 2) {
        seen.push_back({w, m, 0});
        return 41;
    }
    // A non-null creation parameter makes the window refuse its own creation. The message is
    // tested first, because lParam points to a CREATESTRUCT only in WM_CREATE.
    if (m == WM_CREATE && reinterpret_cast<CREATESTRUCT*>(lp)->lpCreateParams) return -1;
    return DefWindowProc(w, m, wp, lp);
}

class QueueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        seen.clear();
        sendTarget = nullptr;
        WNDCLASS wc{};
        // These styles redraw the whole window when its size changes; the test that moves a child
        // counts on the painting that follows.
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = recordingProc;
        wc.lpszClassName = "queue";
        ASSERT_TRUE(RegisterClass(&wc));
        window = CreateWindow("queue", "q", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150,
                              nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        // The messages of creation and the first painting are worked off here, so a test starts
        // with an empty queue and an empty log.
        drain();
        seen.clear();
    }
    void TearDown() override { platform_testing::resetWindowSystem(); }

    // Dispatches whatever is waiting now, painting included.
    void drain() {
        // Peeking ends the loop when nothing waits, where GetMessage would sleep. Dispatching
        // matters for WM_PAINT: it returns until DefWindowProc has validated the window.
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    }
    std::vector<UINT> messagesSeen() {
        std::vector<UINT> out;
        for (const Seen& s : seen) out.push_back(s.message);
        return out;
    }

    HWND window = nullptr;
};

TEST_F(QueueTest, SendMessageCallsTheProcedureAtOnceAndNests) {
    HWND other = CreateWindow("queue", "", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr,
                              nullptr, nullptr);
    // Creating the second window has logged messages of its own, which would shift the indices
    // below.
    seen.clear();
    sendTarget = other;
    // The inner send returns 41 and the outer procedure adds 1.
    EXPECT_EQ(SendMessage(window, WM_USER + 1, 0, 0), 42);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].message, WM_USER + 1u);
    EXPECT_EQ(seen[1].window, other);  // the inner send ran inside the outer one
    EXPECT_EQ(seen[2].wParam, 41u);
}

TEST_F(QueueTest, RangeLeavesKeysTimersAndPaintingQueued) {
    PostMessage(window, WM_KEYDOWN, 'S', 0);
    PostMessage(window, WM_MOUSEMOVE, 0, MAKELPARAM(5, 6));
    PostMessage(window, WM_USER, 7, 0);
    // An interval of 0 means one tick of 55 ms, so the clock step below makes this timer due.
    SetTimer(window, 3, 0, nullptr);
    InvalidateRect(window, nullptr, FALSE);
    platform_testing::advanceClock(55);

    MSG m;
    // Both filters apply, the window and the range of mouse messages. The key posted earlier is
    // passed over and stays in the queue.
    ASSERT_TRUE(PeekMessage(&m, window, WM_MOUSEMOVE, WM_MBUTTONDBLCLK, PM_REMOVE));
    EXPECT_EQ(m.message, WM_MOUSEMOVE);
    EXPECT_EQ(m.lParam, MAKELPARAM(5, 6));
    EXPECT_FALSE(PeekMessage(&m, window, WM_MOUSEMOVE, WM_MBUTTONDBLCLK, PM_REMOVE));

    // Everything else is still there, in its order.
    std::vector<UINT> order;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        order.push_back(m.message);
        DispatchMessage(&m);
    }
    // The posted messages keep their order. Painting comes next and the timer last, although the
    // timer was set before the window was invalidated.
    EXPECT_EQ(order, (std::vector<UINT>{WM_KEYDOWN, WM_USER, WM_PAINT, WM_TIMER}));
}

// A tap gives the press and the release at once. Handling the press, the
// program takes the capture; the release already waiting goes to it, in its
// client coordinates, as if it had come after.
TEST_F(QueueTest, MouseInputWaitingGoesToTheCaptureTakenMeanwhile) {
    HWND child = CreateWindow("queue", "", WS_CHILD | WS_VISIBLE, 50, 40, 100, 80, window, nullptr,
                              nullptr, nullptr);
    drain();
    platform_testing::click(window, 20, 30);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
    EXPECT_EQ(m.hwnd, window);
    // The press has been taken from the queue, but the release still waits there, addressed to the
    // parent until now.
    SetCapture(child);
    ASSERT_TRUE(PeekMessage(&m, child, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE));
    // The child starts at (50, 40) in the parent, so the click at (20, 30) becomes 20 − 50 = −30
    // and 30 − 40 = −10. WORD keeps the low 16 bits of each.
    EXPECT_EQ(m.lParam, MAKELPARAM(WORD(-30), WORD(-10)));
    ReleaseCapture();
}

TEST_F(QueueTest, NoRemoveLeavesTheMessage) {
    PostMessage(window, WM_USER, 1, 0);
    MSG m;
    // The same message must be found twice, first left and then removed, and not a third time.
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER);
    EXPECT_FALSE(PeekMessage(&m, nullptr, WM_USER, WM_USER, PM_REMOVE));
}

TEST_F(QueueTest, PaintComesOnceForManyInvalidations) {
    RECT a{0, 0, 10, 10}, b{50, 40, 60, 70};
    InvalidateRect(window, &a, FALSE);
    InvalidateRect(window, &b, TRUE);
    // Posted after both invalidations and yet handled first, because painting waits until the
    // queue is empty.
    PostMessage(window, WM_USER, 0, 0);
    drain();
    EXPECT_EQ(messagesSeen(), (std::vector<UINT>{WM_USER, WM_PAINT}));
}

TEST_F(QueueTest, BeginPaintGivesTheUnitedUpdateRectangle) {
    RECT a{0, 0, 10, 10}, b{50, 40, 60, 70};
    InvalidateRect(window, &a, FALSE);
    InvalidateRect(window, &b, TRUE);
    PAINTSTRUCT ps;
    BeginPaint(window, &ps);
    EXPECT_EQ(ps.rcPaint.left, 0);
    EXPECT_EQ(ps.rcPaint.top, 0);
    // The union of (0, 0, 10, 10) and (50, 40, 60, 70) is (0, 0, 60, 70), which takes in areas
    // that neither call named.
    EXPECT_EQ(ps.rcPaint.right, 60);
    EXPECT_EQ(ps.rcPaint.bottom, 70);
    EndPaint(window, &ps);
    MSG m;
    // BeginPaint has validated the window, so no WM_PAINT is left.
    EXPECT_FALSE(PeekMessage(&m, window, WM_PAINT, WM_PAINT, PM_REMOVE));
}

TEST_F(QueueTest, LateTimerComesOnceAndAfterPainting) {
    SetTimer(window, 1, 55, nullptr);
    // 250 ms hold four whole periods of 55, but a timer has at most one message waiting.
    platform_testing::advanceClock(250);  // several periods
    InvalidateRect(window, nullptr, FALSE);
    drain();
    EXPECT_EQ(messagesSeen(), (std::vector<UINT>{WM_PAINT, WM_TIMER}));
    EXPECT_EQ(seen.back().wParam, 1u);
}

// An interval is rounded up to whole ticks of 55 ms; 0 is one tick.
TEST_F(QueueTest, TimersFireOnWholeTicks) {
    struct Case {
        UINT interval;
        int period;
    };
    // 56 needs a second tick, which makes 110; 200 lies between 3 and 4 ticks and becomes 4 × 55 =
    // 220; 551 needs 11 ticks, 605.
    const Case cases[] = {{0, 55},    {1, 55},    {55, 55},  {56, 110},
                          {200, 220}, {550, 550}, {551, 605}};
    MSG m;
    for (const Case& c : cases) {
        // Setting the same id again replaces the timer and starts a new period. The case before
        // stopped 1 ms short of its next tick, which must not leak into this one.
        SetTimer(window, 2, c.interval, nullptr);
        // One millisecond short of the period nothing may come; the next millisecond brings the
        // message.
        platform_testing::advanceClock(c.period - 1);
        EXPECT_FALSE(PeekMessage(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) << c.interval;
        platform_testing::advanceClock(1);
        ASSERT_TRUE(PeekMessage(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) << c.interval;
        EXPECT_EQ(m.wParam, 2u);
        platform_testing::advanceClock(c.period - 1);  // the next one a whole period later
        EXPECT_FALSE(PeekMessage(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) << c.interval;
    }
    EXPECT_TRUE(KillTimer(window, 2));
    platform_testing::advanceClock(1000);
    EXPECT_FALSE(PeekMessage(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    // The timer is already gone, so a second kill reports failure.
    EXPECT_FALSE(KillTimer(window, 2));
}

// Advancing the timers lets the program keep up with each tick; moving the
// clock alone leaves one late tick.
TEST_F(QueueTest, AdvancingTheTimersHandlesEveryTick) {
    SetTimer(window, 4, 0, nullptr);
    // 549 / 55 leaves 9 whole ticks; one more millisecond makes 550, the tenth.
    platform_testing::advanceTimers(549);
    EXPECT_EQ(messagesSeen(), std::vector<UINT>(9, WM_TIMER));
    platform_testing::advanceTimers(1);
    EXPECT_EQ(seen.size(), 10u);
    seen.clear();
    // The same ten periods in one jump of the clock, without handling between them, give a single
    // message.
    platform_testing::advanceClock(550);
    drain();
    EXPECT_EQ(messagesSeen(), (std::vector<UINT>{WM_TIMER}));
}

TEST_F(QueueTest, SetTimerRefusesUnknownWindows) {
    // 0 means that no timer was set; on success the timer's own id comes back.
    EXPECT_EQ(SetTimer(reinterpret_cast<HWND>(0x7777), 1, 10, nullptr), 0u);
    EXPECT_EQ(SetTimer(window, 9, 10, nullptr), 9u);
}

TEST_F(QueueTest, CloseDestroysAndQuitEndsTheLoop) {
    HWND child = CreateWindow("queue", "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, window, nullptr,
                              nullptr, nullptr);
    seen.clear();
    // Nothing is dispatched after this: the default handling of WM_CLOSE destroys the window, and
    // its child with it, before the send returns.
    SendMessage(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(IsWindow(child));
    std::vector<HWND> destroyed;
    for (const Seen& s : seen)
        if (s.message == WM_DESTROY) destroyed.push_back(s.window);
    EXPECT_EQ(destroyed, (std::vector<HWND>{window, child}));  // parent first

    // Asked for by hand, as this window procedure does not quit on WM_DESTROY. GetMessage answers
    // a quit with FALSE and puts the exit code in wParam.
    PostQuitMessage(5);
    MSG m;
    EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 5u);
}

TEST_F(QueueTest, CreateSendsCreateThenSizeAndMayRefuse) {
    HWND child = CreateWindow("queue", "", WS_CHILD | WS_BORDER, 0, 0, 30, 20, window, nullptr,
                              nullptr, nullptr);
    // Both messages were sent from inside CreateWindow, since nothing has been drained. The child
    // is not visible, so no painting joins them.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, WM_CREATE);
    EXPECT_EQ(seen[1].message, WM_SIZE);
    RECT client;
    GetClientRect(child, &client);
    EXPECT_EQ(client.right, 28);  // the border takes a pixel on each side
    EXPECT_EQ(client.bottom, 18);

    // Only the address matters: any non-null parameter makes the procedure answer WM_CREATE with
    // −1, and CreateWindow then returns null.
    int refuse = 1;
    EXPECT_EQ(CreateWindow("queue", "", WS_CHILD, 0, 0, 5, 5, window, nullptr, nullptr, &refuse),
              nullptr);
}

TEST_F(QueueTest, MovingSendsSizeOnlyWhenTheClientSizeChanges) {
    HWND child = CreateWindow("queue", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 30, 20, window,
                              nullptr, nullptr, nullptr);
    drain();
    seen.clear();
    // The log is checked without draining, which is enough because WM_SIZE is sent directly and
    // never waits in the queue.
    MoveWindow(child, 5, 5, 30, 20, FALSE);  // moved, same size
    EXPECT_TRUE(seen.empty());
    // The border takes a pixel on each side, so 52 × 42 outside gives 50 × 40 inside. Painting
    // follows although the last argument asks for none, because of the class's redraw styles.
    MoveWindow(child, 5, 5, 52, 42, FALSE);
    drain();
    ASSERT_EQ(messagesSeen(), (std::vector<UINT>{WM_SIZE, WM_PAINT}));  // the class redraws
    RECT client;
    GetClientRect(child, &client);
    EXPECT_EQ(client.right, 50);
    EXPECT_EQ(client.bottom, 40);
}

TEST_F(QueueTest, UnknownWindowsAreHarmless) {
    HWND bogus = reinterpret_cast<HWND>(0x4242);
    EXPECT_FALSE(SetWindowText(bogus, "x"));
    EXPECT_FALSE(SetWindowText(nullptr, "x"));
    EXPECT_EQ(GetParent(bogus), nullptr);
    // Sending to a window that does not exist returns 0; the other calls report failure, and
    // nothing is queued.
    EXPECT_EQ(SendMessage(bogus, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessage(bogus, WM_USER, 0, 0));
    EXPECT_FALSE(DestroyWindow(bogus));
    EXPECT_FALSE(InvalidateRect(bogus, nullptr, TRUE));
}

// A loop with nothing to do sleeps until something comes, in GetMessage as
// in a modal loop: no wake-up of its own ends the wait, with no timer or with
// one that is due only when the driver's clock moves.
TEST_F(QueueTest, ALoopWithNothingToDoWaitsUntilSomethingComes) {
    // Runs one of the two loops until WM_USER is in the log. It looks there and not at a returned
    // message, because a modal turn dispatches without handing its message back.
    auto untilUserMessage = [this](bool modal) {
        auto came = [] {
            return std::any_of(seen.begin(), seen.end(),
                               [](const Seen& s) { return s.message == WM_USER; });
        };
        MSG m;
        while (!came()) {
            if (modal)
                user::runModalTurn();
            else if (GetMessage(&m, nullptr, 0, 0))
                DispatchMessage(&m);
        }
    };
    for (bool modal : {false, true}) {
        for (bool timer : {false, true}) {
            seen.clear();
            if (timer) {
                // The driver's clock stands still in this test, so this timer never comes due and
                // cannot end the wait.
                ASSERT_TRUE(SetTimer(window, 1, 100, nullptr));
            }
            int waits = 0;
            bool timed = false;
            // The hook runs when the loop has found nothing to do. Only its first call arranges
            // the callback, so exactly one WM_USER is posted in each round.
            user::setIdleHook([&] {
                if (waits++ == 0)
                    native::testing::duringNextWait([&](bool t) {
                        timed = t;
                        // Posted from within the wait itself, so the loop has to have gone to
                        // sleep before there is anything to find.
                        PostMessage(window, WM_USER, 0, 0);
                    });
                return false;
            });
            untilUserMessage(modal);
            // The hook refers to waits and timed, which end with this round, so it must be taken
            // out before they do.
            user::setIdleHook(nullptr);
            // In the rounds without a timer there is nothing to kill, so the result is not
            // checked.
            KillTimer(window, 1);
            EXPECT_FALSE(timed) << "modal " << modal << ", timer " << timer;
        }
    }
}

}  // namespace
