// Files dragged from other programs: which drags a window takes, the
// WM_DROPFILES that a drop becomes, and what DragQueryFile gives of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/testing.h"
#include "platform/user.h"

namespace pt = platform_testing;

namespace {

// One WM_DROPFILES as it arrived: the window that got it and the handle, which stays usable until
// DragFinish.
struct Drop {
    HWND window;
    HDROP drop;
};
// Filled by the window procedure and read by the tests. It outlives the windows, so SetUp empties
// it.
std::vector<Drop> drops;

LRESULT droppingProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    // The handle is only stored here; the tests query it later, after the message has been
    // handled.
    if (m == WM_DROPFILES) drops.push_back({w, reinterpret_cast<HDROP>(wp)});
    return DefWindowProc(w, m, wp, lp);
}

// What a file manager offers for files: their URLs, one a line.
pt::DraggedData uriList(const std::vector<std::string>& urls) {
    std::string list;
    // Each line ends in CR LF, the last one too, as the text/uri-list format has it.
    for (const std::string& url : urls) list += url + "\r\n";
    return {{"text/uri-list", list}};
}

std::vector<std::string> droppedFiles(HDROP drop) {
    std::vector<std::string> files;
    // The index 0xFFFFFFFF asks for the number of files instead of a path.
    UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // A null buffer asks for the length without the NUL. The second call offers one byte more,
        // because the copy ends in a NUL and a std::string has room for it behind its last
        // character.
        std::string path(DragQueryFile(drop, i, nullptr, 0), '\0');
        DragQueryFile(drop, i, path.data(), UINT(path.size() + 1));
        files.push_back(path);
    }
    return files;
}

// Both windows have the same class and procedure, so which one takes a drop depends on
// DragAcceptFiles alone. The child covers the client area from y = 100 down.
class DroppedFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        drops.clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = droppingProc;
        wc.lpszClassName = "dropping";
        ASSERT_TRUE(RegisterClass(&wc));
        window = CreateWindow("dropping", "d", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200,
                              nullptr, nullptr, nullptr, nullptr);
        child = CreateWindow("dropping", "", WS_CHILD | WS_VISIBLE, 0, 100, 300, 100, window,
                             nullptr, nullptr, nullptr);
        ASSERT_NE(child, nullptr);
        pt::settle();
    }
    void TearDown() override { pt::resetWindowSystem(); }

    HWND window = nullptr;
    HWND child = nullptr;
};

// Files offered among other URLs: only the local files are dropped, in their
// order, and on the child the drop goes to the window that takes it.
TEST_F(DroppedFilesTest, ADropOfLocalFilesBecomesOneWmDropFilesToTheWindowThatTakesThem) {
    // Only the parent takes files; the child is never told to.
    DragAcceptFiles(window, TRUE);
    // %E9%A1%94 are the three UTF-8 bytes of 顔 and %20 is a blank, so the paths must come out
    // decoded.
    const pt::DraggedData offered = uriList(
        {"file:///tmp/a.wmf", "https://example.com/b.bmp", "file:///tmp/%E9%A1%94%20c.bmp"});
    for (HWND target : {window, child}) {
        drops.clear();
        EXPECT_TRUE(pt::dragAndDrop(target, 20, 20, offered));
        pt::settle();
        // Two files still make one message; their number is found by querying the handle.
        ASSERT_EQ(drops.size(), 1u);
        EXPECT_EQ(drops[0].window, window);
        EXPECT_EQ(droppedFiles(drops[0].drop),
                  (std::vector<std::string>{"/tmp/a.wmf", "/tmp/顔 c.bmp"}));
        DragFinish(drops[0].drop);
    }
}

struct RefusedCase {
    const char* why;
    bool accepting;
    pt::DraggedData offered;
};

TEST_F(DroppedFilesTest, DragsWithoutLocalFilesOrOverWindowsThatDoNotTakeThemAreRefused) {
    // The first case offers a string that looks like a path, but as plain text: the offered type
    // decides, not the content.
    const RefusedCase cases[] = {
        {"text, not files", true, {{"text/plain", "/tmp/a.wmf"}}},
        {"a URL that is no local file", true, uriList({"https://example.com/a.wmf"})},
        {"nothing at all", true, {}},
        {"the window does not take files", false, uriList({"file:///tmp/a.wmf"})},
    };
    for (const RefusedCase& c : cases) {
        // Set anew for each case, as acceptance stays with the window until it is changed.
        DragAcceptFiles(window, c.accepting);
        EXPECT_FALSE(pt::dragAndDrop(window, 20, 20, c.offered)) << c.why;
        pt::settle();
        EXPECT_TRUE(drops.empty()) << c.why;
    }
}

// size counts the buffer's bytes with room for the NUL, while result is the number of bytes copied
// without it.
struct QueryCase {
    const char* why;
    UINT index;
    UINT size;
    UINT result;
    const char* copied;
};

// "顔" is three bytes in UTF-8: a buffer that cuts it keeps none of it.
TEST_F(DroppedFilesTest, DragQueryFileCopiesWholeCharactersAndFinishedDropsAreUnknown) {
    DragAcceptFiles(window, TRUE);
    ASSERT_TRUE(pt::dragAndDrop(window, 20, 20, uriList({"file:///%E9%A1%94.wmf"})));
    pt::settle();
    ASSERT_EQ(drops.size(), 1u);
    const HDROP drop = drops[0].drop;
    // The path takes 1 + 3 + 4 = 8 bytes. A size of 4 leaves 3 beside the NUL: the slash fits, but
    // only two of the three bytes of 顔 would, so 1 is returned.
    const QueryCase cases[] = {
        {"the whole path", 0, 100, 8, "/顔.wmf"},   {"cut after the slash", 0, 4, 1, "/"},
        {"cut inside the character", 0, 3, 1, "/"}, {"room for the NUL only", 0, 1, 0, ""},
        {"no such file", 1, 100, 0, "untouched"},
    };
    for (const QueryCase& c : cases) {
        // The filling tells two zero results apart: with room for the NUL only, the buffer becomes
        // empty, while an unknown index leaves it alone.
        char buffer[100] = "untouched";
        EXPECT_EQ(DragQueryFile(drop, c.index, buffer, c.size), c.result) << c.why;
        EXPECT_STREQ(buffer, c.copied) << c.why;
    }
    EXPECT_EQ(DragQueryFile(drop, 0, nullptr, 0), 8u);
    DragFinish(drop);
    // After DragFinish the handle answers like a drop without files: a count of 0 and a length of
    // 0.
    EXPECT_EQ(DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0), 0u);
    EXPECT_EQ(DragQueryFile(drop, 0, nullptr, 0), 0u);
}

}  // namespace
