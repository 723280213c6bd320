/*
 * Checks the centring arithmetic on plain rectangles, so no window is created.
 */
#include "program/center_dialog.h"

#include <gtest/gtest.h>

namespace {

struct CenterCase {
    RECT dialog, parent;
    POINT origin;
    const char* why;
};

TEST(CenterDialog, HalvesTruncateTowardZeroAndXLosesBitsTwoAndFour) {
    // The oversized dialog gives (100 - 201) / 2 = -50, plus 4 is -46, and clearing bit 2 leaves
    // -48; rounding down would start at -51 and end at -47.
    const CenterCase cases[] = {
        {{0, 0, 200, 100}, {100, 50, 740, 530}, {320, 240}, "324 & ~6"},
        {{0, 0, 201, 151}, {0, 0, 100, 100}, {-48, -25}, "a dialog larger than its parent"},
        {{5, 5, 10, 10}, {0, 0, 11, 20}, {1, 7}, "of 7 only the bit of value 1 stays"},
        {{0, 0, 50, 50}, {-300, -200, -100, 0}, {-223, -125}, "a parent left of the screen"},
    };
    for (const CenterCase& c : cases) {
        POINT p = centeredDialogOrigin(c.dialog, c.parent);
        EXPECT_EQ(p.x, c.origin.x) << c.why;
        EXPECT_EQ(p.y, c.origin.y) << c.why;
    }
}

}  // namespace
