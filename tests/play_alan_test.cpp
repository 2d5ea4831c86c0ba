// Hit areas, the three tests on them and the bounce rule.
#include <string>
#include <utility>

#include "tests/play_test_util.h"

namespace tulmerok::test {
namespace {

using test::operator<<;

// Takes both x bounds first, then both y bounds, unlike from_corner, which takes a corner and a
// size. Each upper bound is exclusive: alan(100, 150, 0, 10) covers columns 100 to 149 and rows 0
// to 9.
HitArea alan(Int xa, Int xb, Int ya, Int yb) {
  return {{xa, xb}, {ya, yb}};
}

// The name becomes part of the test's name, so Google Test needs it unique within its table and
// made only of letters, digits and underscores. The same holds for the other case structs.
struct TwoAreas {
  std::string name;
  HitArea a;
  HitArea b;
  bool expected;
};

class Overlap : public ::testing::TestWithParam<TwoAreas> {};

// Each pair is tested in both orders, because an overlap may not depend on which area is passed
// first.
TEST_P(Overlap, IsSymmetricAndHalfOpen) {
  const TwoAreas& p = GetParam();
  EXPECT_EQ(intersects(p.a, p.b), p.expected);
  EXPECT_EQ(intersects(p.b, p.a), p.expected);
}

// Areas overlap only if they share a column and a row. Runs 100..150 and 150..200 merely touch,
// since 150 belongs to the second alone; ending the first at 151 makes them share column 150. The
// last row needs a real emptiness check: 30..30 lies within 0..600, so comparing bounds alone (0 <
// 30 and 30 < 600) would report an overlap.
INSTANTIATE_TEST_SUITE_P(
    play_Areas, Overlap,
    ::testing::Values(
        TwoAreas{"RunsMeetingAtBoundary", alan(100, 150, 0, 10), alan(150, 200, 0, 10), false},
        TwoAreas{"RunsSharingOneColumn", alan(100, 151, 0, 10), alan(150, 200, 0, 10), true},
        TwoAreas{"ColumnsSharedRowsNot", alan(0, 10, 0, 10), alan(5, 15, 10, 20), false},
        TwoAreas{"RowsSharedColumnsNot", alan(0, 10, 0, 10), alan(10, 20, 5, 15), false},
        TwoAreas{"OneInsideTheOther", alan(0, 100, 0, 100), alan(40, 50, 40, 50), true},
        TwoAreas{"NegativeCoordinates", alan(-29, 35, -22, 42), alan(0, 50, 40, 90), true},
        TwoAreas{"AbsentMosque", alan(0, 800, 0, 600), kNoArea, false},
        TwoAreas{"OneEmptyAxis", alan(0, 800, 0, 600), alan(10, 20, 30, 30), false}),
    [](const auto& i) { return i.param.name; });

// Order matters here, unlike in TwoAreas: a is the area that must fit, b the one that must hold
// it.
struct InsideCase {
  std::string name;
  HitArea a;
  HitArea b;
  bool expected;
};

class Inside : public ::testing::TestWithParam<InsideCase> {};

TEST_P(Inside, FaceInBuilding) {
  const InsideCase& p = GetParam();
  EXPECT_EQ(area_inside(p.a, p.b), p.expected);
}

// Equal bounds count as inside, while one column or row too many on a side does not. An axis with
// no columns has nothing that could stick out, so 5..5 fits in 100..200 although 5 lies outside
// it; the rows 60..100 must still fit in 50..150. A face with real extent never fits in kNoArea,
// but kNoArea fits in itself.
INSTANTIATE_TEST_SUITE_P(
    play_Areas, Inside,
    ::testing::Values(
        InsideCase{"EqualAreas", alan(100, 200, 50, 150), alan(100, 200, 50, 150), true},
        InsideCase{"OneColumnBeyondLeft", alan(99, 200, 50, 150), alan(100, 200, 50, 150), false},
        InsideCase{"OneColumnBeyondRight", alan(100, 201, 50, 150), alan(100, 200, 50, 150), false},
        InsideCase{"OneRowBeyondBottom", alan(100, 200, 50, 151), alan(100, 200, 50, 150), false},
        InsideCase{"WellInside", alan(120, 180, 60, 100), alan(100, 200, 50, 150), true},
        InsideCase{"BuildingInsideFaceIsNotFaceInside", alan(0, 800, 0, 600),
                   alan(100, 200, 50, 150), false},
        InsideCase{"AbsentMosque", alan(120, 180, 60, 100), kNoArea, false},
        InsideCase{"EmptyAxisOfFaceFitsAnywhere", alan(5, 5, 60, 100), alan(100, 200, 50, 150),
                   true},
        InsideCase{"EmptyFaceInEmptyBuilding", kNoArea, kNoArea, true}),
    [](const auto& i) { return i.param.name; });

// The lower bound belongs to the span and the upper one does not, so 100..150 holds 100 and 149
// but neither 99 nor 150.
TEST(play_Membership, HalfOpenAndEmptyRuns) {
  EXPECT_TRUE(in_span(100, {100, 150}));
  EXPECT_TRUE(in_span(149, {100, 150}));
  EXPECT_FALSE(in_span(150, {100, 150}));
  EXPECT_FALSE(in_span(99, {100, 150}));
  EXPECT_FALSE(in_span(5, {5, 5}));
  // A reversed span holds nothing, just like one whose bounds are equal.
  EXPECT_FALSE(in_span(5, {6, 4}));
}

struct CentreCase {
  std::string name;
  // The centre coordinate and the full size along one axis; the test uses the same pair for x and
  // for y.
  Int c, olcu;
  Span expected;
};

class FaceArea : public ::testing::TestWithParam<CentreCase> {};

// The other axis gets fixed values, so a mix-up of x with y or width with height shows in the
// result.
TEST_P(FaceArea, CentredOnPointerWithHalvesRoundedDown) {
  const CentreCase& p = GetParam();
  EXPECT_EQ(from_centre(p.c, 300, p.olcu, 64).x, p.expected);
  EXPECT_EQ(from_centre(400, p.c, 64, p.olcu).y, p.expected);
}

// Half the size, rounded down, is taken off and added on: 41 / 2 = 20 gives 280..320, which is 40
// columns, the same as for size 40. Nothing is clamped to the screen: centre 3 with size 64 gives
// 3 - 32 = -29 to 35.
INSTANTIATE_TEST_SUITE_P(play_Areas, FaceArea,
                         ::testing::Values(CentreCase{"OddWidthLosesAColumn", 300, 41, {280, 320}},
                                           CentreCase{"EvenWidth", 300, 40, {280, 320}},
                                           CentreCase{"PointerNearLeftEdge", 3, 64, {-29, 35}},
                                           CentreCase{"PointerUnderStatusBar", 10, 64, {-22, 42}},
                                           CentreCase{
                                               "PointerBeyondRightEdge", 790, 64, {758, 822}}),
                         [](const auto& i) { return i.param.name; });

TEST(play_AreaBuilders, CornerAndBuilding) {
  EXPECT_EQ(from_corner(10, 20, 30, 40), alan(10, 40, 20, 60));
  // One axis of zero size makes the whole area empty, even with a height of 40.
  EXPECT_TRUE(from_corner(10, 20, 0, 40).empty());
  // The last argument is a margin added on all four sides: x runs from 330 - 16 = 314 to 330 + 140
  // + 16 = 486, y from 484 to 616, past row 600 without being cut off.
  EXPECT_EQ(from_building(330, 500, 140, 100, 16), alan(314, 486, 484, 616));
  EXPECT_EQ(from_building(700, 520, 100, 80, 0), alan(700, 800, 520, 600));
}

struct BounceCase {
  std::string name;
  HitArea din;
  HitArea sta;
  // The mover's x and y directions before the bounce, each 1 or -1, with positive y pointing down.
  std::pair<Int, Int> ist;
  std::pair<Int, Int> expected;
};

class Toqqusma : public ::testing::TestWithParam<BounceCase> {};

// The expected values follow the mover's trailing edges: its first column when moving right, its
// last when moving left, and likewise for rows. If the trailing column lies within the obstacle's
// columns, only y turns; otherwise, if the trailing row lies within its rows, only x turns;
// otherwise both turn.
TEST_P(Toqqusma, NewDirections) {
  const BounceCase& p = GetParam();
  EXPECT_EQ(toqqusma(p.din, p.sta, p.ist.first, p.ist.second), p.expected);
}

// In the first row, column 100 lies in 50..300, so only y turns. Where the last column matters it
// is 119, not 120: with 60..120 as the obstacle's columns, 120 would miss and x would turn
// instead. Some pairs do not overlap at all, as with columns 100..120 against 0..50, since the
// rule is called directly here without an overlap test.
INSTANTIATE_TEST_SUITE_P(play_Bounce, Toqqusma,
                         ::testing::Values(BounceCase{"TrailingColumnInsideTurnsVertically",
                                                      alan(100, 120, 95, 115),
                                                      alan(50, 300, 110, 200),
                                                      {1, 1},
                                                      {1, -1}},
                                           BounceCase{"TrailingRowInsideTurnsHorizontally",
                                                      alan(40, 60, 100, 120),
                                                      alan(55, 300, 50, 300),
                                                      {1, 1},
                                                      {-1, 1}},
                                           BounceCase{"CornerTurnsBoth",
                                                      alan(40, 60, 40, 60),
                                                      alan(55, 300, 55, 300),
                                                      {1, 1},
                                                      {-1, -1}},
                                           BounceCase{"MovingLeftUpUsesRightColumn",
                                                      alan(100, 120, 100, 120),
                                                      alan(110, 300, 110, 300),
                                                      {-1, -1},
                                                      {-1, 1}},
                                           BounceCase{"SmallerObstacleTurnsBoth",
                                                      alan(100, 200, 100, 200),
                                                      alan(150, 160, 150, 160),
                                                      {1, 1},
                                                      {-1, -1}},
                                           BounceCase{"MovingLeftUpRightColumnIsTheLastOne",
                                                      alan(100, 120, 100, 120),
                                                      alan(60, 120, 110, 300),
                                                      {-1, -1},
                                                      {-1, 1}},
                                           BounceCase{"MovingRightUpUsesBottomRow",
                                                      alan(100, 120, 100, 120),
                                                      alan(0, 50, 110, 120),
                                                      {1, -1},
                                                      {-1, -1}},
                                           BounceCase{"MovingLeftDownUsesTopRow",
                                                      alan(100, 120, 100, 120),
                                                      alan(0, 50, 80, 101),
                                                      {-1, 1},
                                                      {1, 1}},
                                           BounceCase{"BothTrailingInsideTurnsVerticallyOnly",
                                                      alan(100, 120, 100, 120),
                                                      alan(90, 300, 90, 300),
                                                      {1, 1},
                                                      {1, -1}}),
                         [](const auto& i) { return i.param.name; });

// The result depends only on the areas and directions passed in, with no memory of an earlier
// bounce. Moving right, the trailing column is 100 both times and lies in 50..300, so y flips on
// each call: 1, -1, then 1 again.
TEST(play_Toqqusma, StillOverlappingNextFrameBouncesAgainFromNewDirections) {
  const HitArea din = alan(100, 120, 95, 115);
  const HitArea sta = alan(50, 300, 110, 200);
  const auto [x1, y1] = toqqusma(din, sta, 1, 1);
  EXPECT_EQ(std::make_pair(x1, y1), std::make_pair(Int{1}, Int{-1}));
  // Nothing moved the mover: the same areas meet again and it turns back down.
  EXPECT_EQ(toqqusma(din, sta, x1, y1), std::make_pair(Int{1}, Int{1}));
}

} // namespace
} // namespace tulmerok::test
