// Solids drawn with the mouse in the running program, read back from the
// rendered depth bitmap: the nested levels of both profiles, rings and
// polygons, at the precision their arithmetic gives.
#include "picture/drawing_test_fixture.h"

namespace {

struct ProfileCase {
    SolidProfile profile;
    int insets[4];  // of steps 0..3 from the outline, levels 0 -> 3
};

class SolidProfileTest : public DrawingTest, public ::testing::WithParamInterface<ProfileCase> {};

// A 200 x 200 ellipse at (100, 100) in levels 0 -> 3: along its middle row
// and column each level starts at the inset of its step and ends at the
// mirror of it (right and bottom edges exclusive).
TEST_P(SolidProfileTest, EllipseStepsLieAtTheProfilesInsets) {
    const ProfileCase c = GetParam();
    runDrawing(then({[&] {
                        app.currentTool = ToolEllipse;
                        app.profile = c.profile;
                        app.edgeLevel = 0;
                        app.centerLevel = 3;
                    }},
                    then(drag({100, 100}, {300, 300}), {[&] {
                             const int* in = c.insets;
                             const Changes expected{{100 + in[1], 1}, {100 + in[2], 2},
                                                    {100 + in[3], 3}, {300 - in[3], 2},
                                                    {300 - in[2], 1}, {300 - in[1], 0}};
                             const DepthLevels levels = renderedLevels();
                             EXPECT_EQ(levels.changesAlongRow(200), expected);
                             EXPECT_EQ(levels.changesAlongColumn(200), expected);
                         }})));
}

INSTANTIATE_TEST_SUITE_P(BothProfiles, SolidProfileTest,
                         ::testing::Values(ProfileCase{ProfileBowl, {0, 3, 13, 33}},
                                           ProfileCase{ProfilePyramid, {0, 25, 50, 75}}));

// The ring of width 10 around a 200 x 200 bowl, levels 0 -> 3: outer steps
// at the scaled insets 1, 6, 16; hole steps in levels 2, 1, 0 from 84, 94, 99
// to the far edges 115, 105, 100 (exclusive), which the single-precision
// 0.05 brings one unit in. Row 99 crosses the one-pixel level-0 hole. The
// ring stands at (100, 100), a whole number of units that leaves every
// truncation as it is at (0, 0).
TEST_F(DrawingTest, RingOfWidthTenHasItsHoleEdgesWhereSinglePrecisionPutsThem) {
    runDrawing(then({[] {
                        app.currentTool = ToolRectangle;
                        app.profile = ProfileBowl;
                        app.donutWidth = 10;
                        app.edgeLevel = 0;
                        app.centerLevel = 3;
                    }},
                    then(drag({100, 100}, {300, 300}), {[] {
                             Changes expected{{1, 1},   {6, 2},   {16, 3},  {84, 2},
                                              {94, 1},  {99, 0},  {100, 1}, {105, 2},
                                              {115, 3}, {184, 2}, {194, 1}, {199, 0}};
                             for (auto& [at, level] : expected) at += 100;
                             const DepthLevels levels = renderedLevels();
                             EXPECT_EQ(levels.changesAlongRow(199), expected);
                             EXPECT_EQ(levels.changesAlongColumn(199), expected);
                         }})));
}

struct FlatCase {
    Tool tool;
    int donutWidth;
    Changes middleRow;
};

class FlatSolidTest : public DrawingTest, public ::testing::WithParamInterface<FlatCase> {};

// Equal levels give one step: a flat shape in that level, or with a ring
// width a flat ring around a level-0 hole of half size 100 * (1 - 5/10).
TEST_P(FlatSolidTest, EqualLevelsGiveOneFlatShape) {
    const FlatCase c = GetParam();
    runDrawing(then({[&] {
                        app.currentTool = c.tool;
                        app.donutWidth = static_cast<std::int16_t>(c.donutWidth);
                        app.edgeLevel = 5;
                        app.centerLevel = 5;
                    }},
                    then(drag({100, 100}, {300, 300}), {[&] {
                             const DepthLevels levels = renderedLevels();
                             EXPECT_EQ(levels.changesAlongRow(200), c.middleRow);
                             EXPECT_EQ(levels.changesAlongColumn(200), c.middleRow);
                         }})));
}

INSTANTIATE_TEST_SUITE_P(
    SolidAndRing, FlatSolidTest,
    ::testing::Values(FlatCase{ToolEllipse, 0, {{100, 5}, {300, 0}}},
                      FlatCase{ToolRectangle, 5, {{100, 5}, {150, 0}, {249, 5}, {300, 0}}}));

// Ridges change level only across their middle line: every step of a
// horizontal ridge spans the full width, every step of a vertical one the
// full height.
TEST_F(DrawingTest, RidgesRiseTowardTheirMiddleLineOnly) {
    const Changes across{{100, 1}, {125, 2}, {150, 3}, {175, 4},
                         {225, 3}, {250, 2}, {275, 1}, {300, 0}};
    const Changes alongMiddle{{100, 4}, {300, 0}};
    const Changes alongEdge{{100, 1}, {300, 0}};
    runDrawing(then({[] {
                        app.currentTool = ToolHorizontalRidge;
                        app.profile = ProfilePyramid;
                        app.edgeLevel = 1;
                        app.centerLevel = 4;
                    }},
                    then(drag({100, 100}, {300, 300}), {[&] {
                             const DepthLevels levels = renderedLevels();
                             EXPECT_EQ(levels.changesAlongColumn(200), across);
                             EXPECT_EQ(levels.changesAlongColumn(101), across);
                             EXPECT_EQ(levels.changesAlongRow(200), alongMiddle);
                             EXPECT_EQ(levels.changesAlongRow(110), alongEdge);
                         }})));
}

// A diamond whose bounding box is centred on (320, 240), bowl in levels
// 1 -> 4: its right vertex, 300 units from the centre, lies at 290, 259 and
// 198 units from it in steps 1 to 3; its left vertex at -291, -260, -199,
// truncation toward zero taking it one unit further out. Each step's
// vertices are the outermost pixels of its level on the vertices' row.
TEST_F(DrawingTest, PolygonBowlShrinksEachVertexAlongItsRay) {
    runDrawing({[] {
                    app.currentTool = ToolPolygon;
                    app.profile = ProfileBowl;
                    app.edgeLevel = 1;
                    app.centerLevel = 4;
                },
                clickAt({320, 40}), clickAt({620, 240}), clickAt({320, 440}), clickAt({20, 240}),
                clickAt({322, 42}),
                [] {
                    const DepthLevels levels = renderedLevels();
                    EXPECT_EQ(levels.extentAlongRow(240, 1), std::pair(20, 620));
                    EXPECT_EQ(levels.extentAlongRow(240, 2), std::pair(29, 610));
                    EXPECT_EQ(levels.extentAlongRow(240, 3), std::pair(60, 579));
                    EXPECT_EQ(levels.extentAlongRow(240, 4), std::pair(121, 518));
                    EXPECT_EQ(app.lastVertexCount, 4);
                    EXPECT_EQ(app.lastBounds.left, 20);
                    EXPECT_EQ(app.lastBounds.top, 40);
                    EXPECT_EQ(app.lastBounds.right, 620);
                    EXPECT_EQ(app.lastBounds.bottom, 440);
                }});
}

}  // namespace
