// The message queue: posted messages and input, then painting, then timers.
#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <limits>
#include <optional>
#include <thread>

#include "platform/kernel.h"
#include "platform/user/window_system.h"

namespace user {
namespace {

using Milliseconds = std::int64_t;

struct Queued {
    MSG message;          // mouse input: its time and the window under the pointer
    WPARAM keyModifiers;  // MK_SHIFT / MK_CONTROL as they were when the input came
    std::optional<native::NativeEvent> mouse{};
};

struct Timer {
    HWND window;
    UINT id;
    Milliseconds period;
    Milliseconds due;
    bool pending = false;
};

// All state of the queue.
std::deque<Queued> queue;
std::vector<Timer> timers;
bool quitPosted = false;
int quitCode = 0;
WPARAM keyModifiersNow = 0;
IdleHook idleHook;
// Timers and message times run on the system's steady clock, or, once a test
// driver has asked for it, on a clock that stands still until it is moved.
bool onDriverClock = false;
Milliseconds driverTime = 0;
const std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();

// How long a polling PeekMessage waits on the window system when nothing is there.
constexpr int kPollWaitMs = 5;

Milliseconds now() {
    if (onDriverClock) return driverTime;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 started)
        .count();
}

bool inRange(UINT message, UINT first, UINT last) {
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

bool matches(const MSG& m, HWND filter, UINT first, UINT last) {
    return (!filter || m.hwnd == filter) && inRange(m.message, first, last);
}

MSG makeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return MSG{window, message, wParam, lParam, currentTime(), {0, 0}};
}

void markDueTimers() {
    Milliseconds time = now();
    for (Timer& t : timers)
        if (t.due <= time) t.pending = true;
}

bool takeTimer(HWND filter, MSG* out, bool remove) {
    markDueTimers();
    for (Timer& t : timers) {
        if (!t.pending || (filter && t.window != filter)) continue;
        *out = makeMessage(t.window, WM_TIMER, t.id, 0);
        if (remove) {
            t.pending = false;
            t.due = now() + t.period;
        }
        return true;
    }
    return false;
}

MSG messageOf(const Queued& q) {
    return q.mouse ? mouseMessageOf(*q.mouse, q.message.time) : q.message;
}

bool isMouseMove(const Queued& q) {
    return q.mouse && q.mouse->kind == native::NativeEvent::Kind::MouseMove;
}

bool retrieve(MSG* out, HWND filter, UINT first, UINT last, bool remove, bool allowQuit) {
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        MSG m = messageOf(*it);
        if (!matches(m, filter, first, last)) continue;
        *out = m;
        keyModifiersNow = it->keyModifiers;
        if (remove) queue.erase(it);
        return true;
    }
    if (allowQuit && quitPosted && !filter && inRange(WM_QUIT, first, last)) {
        *out = makeMessage(nullptr, WM_QUIT, WPARAM(quitCode), 0);
        if (remove) quitPosted = false;
        return true;
    }
    if (inRange(WM_PAINT, first, last) && findPaintMessage(filter, out)) return true;
    return inRange(WM_TIMER, first, last) && takeTimer(filter, out, remove);
}

// How long a loop with nothing to do waits on the window system: until
// something comes or the next timer is due. A timer already due is waiting
// only for a loop that takes it, and the driver's clock does not move while a
// loop waits, so neither ends a wait.
int idleWaitMs() {
    Milliseconds wait = -1;
    if (!onDriverClock)
        for (const Timer& t : timers) {
            if (t.pending) continue;
            Milliseconds left = std::max<Milliseconds>(1, t.due - now());
            if (wait < 0 || left < wait) wait = left;
        }
    if (wait < 0) return native::kUntilSomethingComes;
    return int(std::min<Milliseconds>(wait, std::numeric_limits<int>::max()));
}

bool runIdleHook() {
    return idleHook && idleHook();
}

}  // namespace

DWORD currentTime() {
    return DWORD(now());
}

void useDriverClock() {
    onDriverClock = true;
}

void advanceDriverClock(int ms) {
    driverTime += std::max(0, ms);
}

int msUntilNextTimer() {
    Milliseconds next = -1;
    for (const Timer& t : timers) {
        Milliseconds wait = std::max<Milliseconds>(0, t.due - now());
        if (next < 0 || wait < next) next = wait;
    }
    return int(next);
}

void postInput(const MSG& message, WPARAM keyModifiers) {
    queue.push_back({message, keyModifiers});
}

void postMouseInput(const native::NativeEvent& event) {
    Queued input{{event.window, 0, 0, 0, currentTime(), event.screen},
                 event.buttons & (MK_SHIFT | MK_CONTROL),
                 event};
    // The pointer's latest place is all that matters: one move waits at a time.
    if (isMouseMove(input) && !queue.empty() && isMouseMove(queue.back()) &&
        queue.back().message.hwnd == event.window) {
        queue.back() = input;
        return;
    }
    queue.push_back(input);
}

bool pumpWindowSystem(int waitMs) {
    if (native::running()) {
        native::processEvents(waitMs);
    } else if (waitMs != 0) {
        // Nothing comes without a window system: the loop only must not spin.
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs > 0 ? waitMs : kPollWaitMs));
    }
    std::vector<native::NativeEvent> events = native::takeEvents();
    for (const native::NativeEvent& event : events) handleNativeEvent(event);
    showChangedSurfaces();
    return !events.empty();
}

void runModalTurn() {
    MSG m;
    bool cameNow = pumpWindowSystem(0);
    if (!retrieve(&m, nullptr, 0, 0, true, false)) {
        // What came may have ended the modal loop (a dialog key): the loop
        // looks before the idle hook counts it as waiting.
        if (cameNow) return;
        if (!runIdleHook()) pumpWindowSystem(idleWaitMs());
        if (!retrieve(&m, nullptr, 0, 0, true, false)) return;
    }
    TranslateMessage(&m);
    DispatchMessage(&m);
}

void forgetWindowMessages(HWND window) {
    std::erase_if(queue, [window](const Queued& q) { return q.message.hwnd == window; });
    std::erase_if(timers, [window](const Timer& t) { return t.window == window; });
}

void resetQueue() {
    queue.clear();
    timers.clear();
    quitPosted = false;
    quitCode = 0;
    keyModifiersNow = 0;
    idleHook = nullptr;
}

void setIdleHook(IdleHook hook) {
    idleHook = std::move(hook);
}

}  // namespace user

using namespace user;

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window && !findWindow(window)) return FALSE;
    queue.push_back({makeMessage(window, message, wParam, lParam), keyModifiersNow});
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    quitPosted = true;
    quitCode = exitCode;
}

BOOL GetMessage(MSG* message, HWND window, UINT first, UINT last) {
    if (!message) return FALSE;
    for (;;) {
        pumpWindowSystem(0);
        if (retrieve(message, window, first, last, true, true)) return message->message != WM_QUIT;
        if (!runIdleHook()) pumpWindowSystem(idleWaitMs());
    }
}

BOOL PeekMessage(MSG* message, HWND window, UINT first, UINT last, UINT remove) {
    if (!message) return FALSE;
    bool take = remove & PM_REMOVE;
    pumpWindowSystem(0);
    if (retrieve(message, window, first, last, take, true)) return TRUE;
    if (!runIdleHook())
        pumpWindowSystem(kPollWaitMs);
    else
        pumpWindowSystem(0);
    return retrieve(message, window, first, last, take, true);
}

BOOL TranslateMessage(const MSG* message) {
    if (!message || message->message != WM_KEYDOWN) return FALSE;
    WPARAM key = message->wParam;
    bool shift = keyModifiersNow & MK_SHIFT;
    char c = 0;
    if (key >= 'A' && key <= 'Z')
        c = char(shift ? key : key + ('a' - 'A'));
    else if ((key >= '0' && key <= '9') || key == VK_SPACE)
        c = char(key);
    else if (key == VK_RETURN || key == VK_BACK || key == VK_ESCAPE || key == VK_TAB)
        c = char(key);
    if (!c || (keyModifiersNow & MK_CONTROL)) return FALSE;
    PostMessage(message->hwnd, WM_CHAR, WPARAM(BYTE(c)), message->lParam);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* message) {
    if (!message || !findWindow(message->hwnd)) return 0;
    return callProcedure(message->hwnd, message->message, message->wParam, message->lParam);
}

short GetKeyState(int virtualKey) {
    WPARAM flag = virtualKey == VK_SHIFT ? MK_SHIFT : virtualKey == VK_CONTROL ? MK_CONTROL : 0;
    return (keyModifiersNow & flag) ? short(0x8000) : 0;
}

UINT SetTimer(HWND window, UINT id, UINT interval, void*) {
    if (!findWindow(window) || id == 0) return 0;
    Milliseconds period = timerPeriod(interval);
    for (Timer& t : timers)
        if (t.window == window && t.id == id) {
            t.period = period;
            t.due = now() + period;
            t.pending = false;
            return id;
        }
    timers.push_back({window, id, period, now() + period});
    return id;
}

BOOL KillTimer(HWND window, UINT id) {
    auto removed =
        std::erase_if(timers, [&](const Timer& t) { return t.window == window && t.id == id; });
    return removed ? TRUE : FALSE;
}

int wsprintf(char* buffer, const char* format, ...) {
    if (!buffer || !format) return 0;
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, 1024, format, args);
    va_end(args);
    return std::min(n, 1023);
}
