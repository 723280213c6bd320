#include "engine/progress.h"

#include <gtest/gtest.h>

namespace {

TEST(Progress, TitleShowsThePercentage) {
    EXPECT_EQ(progressTitle(0), "３Ｄ作成中　( 0 %)");
    EXPECT_EQ(progressTitle(35), "３Ｄ作成中　( 35 %)");
    EXPECT_EQ(progressTitle(100), "３Ｄ作成中　( 100 %)");
}

}  // namespace
