// A popup over the whole screen: its size, its invisible class cursor, and
// accelerators translated for the main window while the popup has the focus.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gdi.h"
#include "platform/testing.h"

namespace pt = platform_testing;

namespace {

struct Program {
    HINSTANCE instance = nullptr;
    HWND main = nullptr;
    HWND popup = nullptr;
    std::vector<WPARAM> commands;         // WM_COMMAND ids the main window got
    std::vector<WPARAM> popupKeys;        // WM_KEYDOWN keys the popup got
    std::vector<WPARAM> popupSystemKeys;  // WM_SYSKEYDOWN keys the popup got
    std::vector<std::pair<UINT, LPARAM>> popupClicks;
} program;

LRESULT mainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_COMMAND) program.commands.push_back(wp);
    if (m == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProc(w, m, wp, lp);
}

LRESULT popupProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_KEYDOWN) program.popupKeys.push_back(wp);
    if (m == WM_SYSKEYDOWN) program.popupSystemKeys.push_back(wp);
    if (m >= WM_LBUTTONDOWN && m <= WM_RBUTTONUP) program.popupClicks.push_back({m, lp});
    return DefWindowProc(w, m, wp, lp);
}

// A cursor of 32 × 32 whose AND mask is all ones and XOR mask all zeros.
CursorResource invisibleCursor() {
    return {32, 32, 0, 0, std::vector<BYTE>(128, 0xFF), std::vector<BYTE>(128, 0x00)};
}

ResourceTable resources() {
    ResourceTable r;
    r.cursors["Invisible"] = invisibleCursor();
    r.accelerators["Keys"] = {{FVIRTKEY | FNOINVERT, 'S', 23},
                              {FVIRTKEY | FNOINVERT | FCONTROL, 'S', 130},
                              {FVIRTKEY | FNOINVERT, VK_DELETE, 20},
                              {FVIRTKEY | FNOINVERT, VK_F1, 124},
                              {FVIRTKEY | FNOINVERT | FALT, 'A', 131}};
    return r;
}

int winMain(HINSTANCE instance, HINSTANCE, const char*, int show) {
    program = Program{};
    program.instance = instance;
    WNDCLASS wc{CS_DBLCLKS,
                mainProc,
                0,
                0,
                instance,
                nullptr,
                LoadCursor(nullptr, IDC_ARROW),
                GetStockObject(WHITE_BRUSH),
                nullptr,
                "main"};
    RegisterClass(&wc);
    wc.style = 0;  // no double clicks: a quick second click is one more press
    wc.lpfnWndProc = popupProc;
    wc.hCursor = LoadCursor(instance, "Invisible");
    wc.lpszClassName = "popup";
    RegisterClass(&wc);
    program.main = CreateWindow("main", "main", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0,
                                CW_USEDEFAULT, 0, nullptr, nullptr, instance, nullptr);
    ShowWindow(program.main, show);
    HACCEL keys = LoadAccelerators(instance, "Keys");
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0)) {
        if (TranslateAccelerator(program.main, keys, &m)) continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return int(m.wParam);
}

void openPopup() {
    program.popup = CreateWindow("popup", nullptr, WS_POPUP | WS_VISIBLE | WS_BORDER, 0, 0, 0, 0,
                                 program.main, nullptr, program.instance, nullptr);
    ShowWindow(program.popup, SW_SHOWMAXIMIZED);
    UpdateWindow(program.popup);
    SetFocus(program.popup);
}

class PopupTest : public ::testing::Test {
  protected:
    void SetUp() override { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
    void TearDown() override { pt::resetWindowSystem(); }
};

// Also once the window system has placed it: what the screen shows of the
// popup is its client area, pixel for pixel, with no border drawn over it.
TEST_F(PopupTest, MaximizedPopupCoversTheScreenWithItsBorderOutside) {
    auto expectScreenCovered = [] {
        RECT client, outer;
        GetClientRect(program.popup, &client);
        GetWindowRect(program.popup, &outer);
        // The offscreen screen of the tests is 800 × 800.
        EXPECT_EQ(client.right, 800);
        EXPECT_EQ(client.bottom, 800);
        EXPECT_EQ(outer.left, 0);
        EXPECT_EQ(outer.right, 800);
    };
    pt::runProgram(winMain, resources(),
                   {[&] {
                        openPopup();
                        expectScreenCovered();
                        EXPECT_EQ(GetParent(program.popup), program.main);
                    },
                    [&] {
                        expectScreenCovered();
                        int width = 0, height = 0;
                        std::vector<std::uint32_t> shown =
                            pt::shownPixels(program.popup, &width, &height);
                        EXPECT_EQ(width, 800);
                        EXPECT_EQ(height, 800);
                        EXPECT_TRUE(shown == pt::windowPixels(program.popup))
                            << "the screen shows other pixels than the client area's";
                    }});
}

TEST_F(PopupTest, ClassCursorHidesThePointerOverThePopupOnly) {
    pt::runProgram(winMain, resources(), {[] {
                       openPopup();
                       EXPECT_FALSE(pt::cursorVisibleOver(program.popup));
                       EXPECT_TRUE(pt::cursorVisibleOver(program.main));
                       EXPECT_EQ(ShowCursor(FALSE), -1);
                       EXPECT_FALSE(pt::cursorVisibleOver(program.main));
                       EXPECT_EQ(ShowCursor(TRUE), 0);
                       HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
                       EXPECT_TRUE(pt::cursorVisibleOver(program.popup));  // the wait cursor shows
                       SetCursor(old);
                       DestroyWindow(program.popup);
                       EXPECT_TRUE(pt::cursorVisibleOver(program.main));
                   }});
}

TEST_F(PopupTest, AcceleratorsReachTheMainWindowFromThePopup) {
    pt::runProgram(winMain, resources(),
                   {
                       [] { openPopup(); },
                       [] {
                           pt::pressKey('S');
                           pt::pressKey('S', MK_CONTROL);
                           pt::pressKey(VK_DELETE);
                           pt::pressKey(VK_F1);
                           pt::pressKey('X');  // no accelerator: the popup's own key
                       },
                   });
    EXPECT_EQ(program.commands, (std::vector<WPARAM>{23, 130, 20, 124}));
    // The Ctrl key itself is a key of the popup's, as is X, which no entry has.
    EXPECT_EQ(program.popupKeys, (std::vector<WPARAM>{VK_CONTROL, 'X'}));
}

// Alt counts as much as Shift and Control: Alt+S is not S, A not Alt+A.
TEST_F(PopupTest, AcceleratorsMatchAltExactly) {
    pt::runProgram(winMain, resources(),
                   {
                       [] { openPopup(); },
                       [] {
                           pt::pressKey('S', pt::altKey);
                           pt::pressKey('A');
                           pt::pressKey('A', pt::altKey);
                       },
                   });
    EXPECT_EQ(program.commands, (std::vector<WPARAM>{131}));
    EXPECT_EQ(program.popupKeys, (std::vector<WPARAM>{'A'}));
    // Alt itself and what is pressed with it are system keys.
    EXPECT_EQ(program.popupSystemKeys, (std::vector<WPARAM>{VK_MENU, 'S', VK_MENU}));
}

TEST_F(PopupTest, ClicksOnThePopupArriveInItsClientCoordinates) {
    pt::runProgram(winMain, resources(),
                   {[] { openPopup(); },
                    [] {
                        pt::click(program.popup, 123, 456);
                        pt::click(program.popup, 7, 8, 2);
                    }});
    using Click = std::pair<UINT, LPARAM>;
    EXPECT_EQ(program.popupClicks, (std::vector<Click>{{WM_LBUTTONDOWN, MAKELPARAM(123, 456)},
                                                       {WM_LBUTTONUP, MAKELPARAM(123, 456)},
                                                       {WM_RBUTTONDOWN, MAKELPARAM(7, 8)},
                                                       {WM_RBUTTONUP, MAKELPARAM(7, 8)}}));
}

TEST_F(PopupTest, ADoubleClickOnAClassWithoutDoubleClicksIsTwoPresses) {
    pt::runProgram(winMain, resources(),
                   {[] { openPopup(); }, [] { pt::doubleClick(program.popup, 5, 5); }});
    std::vector<UINT> messages;
    for (const auto& [message, position] : program.popupClicks) messages.push_back(message);
    EXPECT_EQ(messages,
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

}  // namespace
