// The two viruses: border turns, who flies, hits on the face, bounces off home and mosque.
#include <string>
#include <utility>
#include <vector>

#include "tests/play_test_util.h"

namespace tulmerok::test {
namespace {

using test::operator<<;

// One axis of the movement rule: virus 48 × 48, k 5, l 6, status bar 40 high.
struct StepCase {
  std::string name;
  // Picks the axis under test; the other one starts at 300 heading +1.
  bool horizontal;
  Int p, ist;
  Int p_after, ist_after;
};

class Movement : public ::testing::TestWithParam<StepCase> {};

TEST_P(Movement, BorderBranchesLookAtThePositionBeforeTheMove) {
  const StepCase& a = GetParam();
  Oyun o;
  // The turning points follow from these sizes: 800 - 48 = 752 on the right, 600 - 48 = 552 at the
  // bottom, and the bar's 40 at the top.
  o.vir_olcu_x = o.vir_olcu_y = 48;
  o.bas_olcu_y = 40;
  o.k = 5;
  o.l = 6;
  Int x = 300, y = 300, xIst = 1, yIst = 1;
  (a.horizontal ? x : y) = a.p;
  (a.horizontal ? xIst : yIst) = a.ist;
  addim::virus_hereketi(o, x, y, xIst, yIst);
  EXPECT_EQ(a.horizontal ? x : y, a.p_after);
  EXPECT_EQ(a.horizontal ? xIst : yIst, a.ist_after);
  // The other axis took its ordinary step.
  EXPECT_EQ(a.horizontal ? y : x, a.horizontal ? 306 : 305);
}

// The border test comes first, then the step in the resulting direction: 752 turns to -1 and moves
// to 747, while 751 is still inside and goes on to 756. At a border the direction is set, not
// negated, so a virus at 752 already heading left keeps -1. Vertical steps use l: 552 - 6 = 546
// and 40 + 6 = 46.
INSTANTIATE_TEST_SUITE_P(
    play_Viruses, Movement,
    ::testing::Values(StepCase{"ExactlyAtRightBorderMovingRight", true, 752, 1, 747, -1},
                      StepCase{"ExactlyAtRightBorderMovingLeft", true, 752, -1, 747, -1},
                      StepCase{"OneStepPastRightBorder", true, 757, 1, 752, -1},
                      StepCase{"JustBeforeRightBorder", true, 751, 1, 756, 1},
                      StepCase{"OvershootByTwo", true, 749, 1, 754, 1},
                      StepCase{"ExactlyAtLeftBorder", true, 0, -1, 5, 1},
                      StepCase{"PastLeftBorder", true, -4, -1, 1, 1},
                      StepCase{"JustRightOfLeftBorder", true, 1, -1, -4, -1},
                      StepCase{"ExactlyAtBottomBorder", false, 552, 1, 546, -1},
                      StepCase{"PastBottomBorder", false, 553, -1, 547, -1},
                      StepCase{"ExactlyOnStatusBarEdge", false, 40, -1, 46, 1},
                      StepCase{"UnderStatusBar", false, 35, -1, 41, 1},
                      StepCase{"JustBelowStatusBarEdge", false, 41, -1, 35, -1}),
    [](const auto& i) { return i.param.name; });

// The speed is not set here, so the test relies on a new Oyun having k 5. The first call sees 749,
// below 752, and steps to 754; the second sees 754, turns and returns to 749.
TEST(play_Movement, TwoPixelOvershootComesBackNextFrame) {
  Oyun o;
  o.vir_olcu_x = o.vir_olcu_y = 48;
  o.bas_olcu_y = 40;
  Int x = 749, y = 300, xIst = 1, yIst = 1;
  addim::virus_hereketi(o, x, y, xIst, yIst);
  EXPECT_EQ(x, 754);
  addim::virus_hereketi(o, x, y, xIst, yIst);
  EXPECT_EQ(x, 749);
  EXPECT_EQ(xIst, -1);
}

class play_Viruses : public PlayScreen {
protected:
  // Viruses in the middle of the field, the face in the lower left, away from both.
  void start_apart(const Veri& v) {
    // Has to come first: oyun_basla resets t and places both viruses itself, so the values below
    // would be lost if set earlier.
    basla(v);
    o.t = 1; // no spawn, no speed-up
    o.x = 300;
    o.y = 100;
    o.x2 = 500;
    o.y2 = 100;
  }
};

struct WhoFliesCase {
  Int b;
  bool first, second;
};

class WhoFlies : public play_Viruses, public ::testing::WithParamInterface<WhoFliesCase> {};

// A virus that flies moves by k, 5 pixels, and is drawn; a hidden one is neither moved nor drawn.
// Checking both the draw list and the position covers the two effects separately.
TEST_P(WhoFlies, ByLives) {
  start_apart(record(5, 6, 0, 0, GetParam().b, 0, 1, 100, 0));
  run_frame(100, 450);
  EXPECT_EQ(draw_position(c, Img::virus).has_value(), GetParam().first);
  EXPECT_EQ(draw_position(c, Img::virus2).has_value(), GetParam().second);
  EXPECT_EQ(o.virus1, GetParam().first);
  EXPECT_EQ(o.x, GetParam().first ? 305 : 300);
  EXPECT_EQ(o.x2, GetParam().second ? 505 : 500);
}

// Covers each number of lives from 0 to 12, with the changes at 5 to 6, where the second replaces
// the first, and at 10 to 11, where both fly.
INSTANTIATE_TEST_SUITE_P(
    play_Viruses, WhoFlies,
    ::testing::Values(WhoFliesCase{0, true, false}, WhoFliesCase{1, true, false},
                      WhoFliesCase{2, true, false}, WhoFliesCase{3, true, false},
                      WhoFliesCase{4, true, false}, WhoFliesCase{5, true, false},
                      WhoFliesCase{6, false, true}, WhoFliesCase{7, false, true},
                      WhoFliesCase{8, false, true}, WhoFliesCase{9, false, true},
                      WhoFliesCase{10, false, true}, WhoFliesCase{11, true, true},
                      WhoFliesCase{12, true, true}));

TEST_F(play_Viruses, HiddenVirusResumesWhereItStopped) {
  start_apart(record(5, 6, 0, 0, 11, 0, 1, 100, 0));
  o.xIst = -1;
  run_frame(100, 450);
  EXPECT_EQ(std::make_pair(o.x, o.y), std::make_pair(Int{295}, Int{106}));
  // Ten lives hide the first virus. Two frames pass to show that its position is kept, not moved
  // on unseen.
  o.b = 10;
  run_frame(100, 450);
  run_frame(100, 450);
  EXPECT_FALSE(draw_position(c, Img::virus).has_value());
  EXPECT_EQ(std::make_pair(o.x, o.y), std::make_pair(Int{295}, Int{106}));
  o.b = 5;
  run_frame(100, 450);
  // One step on from (295, 106) with the old directions: 295 - 5 = 290 and 106 + 6 = 112.
  EXPECT_EQ(draw_position(c, Img::virus), std::make_pair(Int{290}, Int{112}));
}

// The bounce does not move the virus apart: three frames of overlap are three hits, and
// the area used is where the virus was drawn the frame before.
TEST_F(play_Viruses, OverlapInThreeFramesCountsThreeHits) {
  // Two lives let only the first virus fly, so each sound and point comes from it.
  start_apart(record(5, 6, 0, 0, 2, 0, 1, 100, 0));
  o.x = 380;
  o.y = 280;
  for (int n = 0; n < 3; ++n) {
    const FrameResult result = run_frame(400, 300);
    EXPECT_EQ(sound_files(result), std::vector<std::string>{"crash.wav"}) << "frame " << n;
    EXPECT_EQ(result.sounds[0].vaxt, 0.1);
    if (n == 0) {
      // The area is taken before the move and the image is drawn after it, hence (380, 280) here
      // against (385, 286) below. Only the first frame is compared, as the bounce affects later
      // positions.
      EXPECT_EQ(o.vir, from_corner(380, 280, 48, 48));
      EXPECT_EQ(draw_position(c, Img::virus), std::make_pair(Int{385}, Int{286}));
    }
  }
  EXPECT_EQ(o.s, 3);
  // A hit of the first virus adds one to xes, so three frames give 3.
  EXPECT_EQ(o.xes, 3);
  EXPECT_EQ(o.vez, 1);
}

TEST_F(play_Viruses, BothHitInOneFrame) {
  start_apart(record(5, 6, 0, 0, 11, 0, 1, 100, 0));
  o.x = 380;
  o.y = 280;
  // The second virus covers columns 360 to 407 and rows 320 to 367, which meets the face's 368 to
  // 431 and 268 to 331. It overlaps the first virus too, and that adds no sound.
  o.x2 = 360;
  o.y2 = 320;
  const FrameResult result = run_frame(400, 300);
  EXPECT_EQ(sound_files(result), (std::vector<std::string>{"crash.wav", "bite.wav"}));
  EXPECT_EQ(o.s, 2);
  // The first virus adds 1 and the second 2, while s grows by one for each.
  EXPECT_EQ(o.xes, 3);
}

TEST_F(play_Viruses, SecondVirusAreaHasTheFirstVirusSize) {
  start_apart(record(5, 6, 0, 0, 8, 0, 1, 100, 0));
  run_frame(100, 450);
  // The second virus's image is 44 × 44 in test_sizes, but its area uses 48 × 48, the first one's
  // size. The corner is the position before this frame's move.
  EXPECT_EQ(o.vir2, from_corner(500, 100, 48, 48));
}

// Only the second turns; the first keeps its directions.
TEST_F(play_Viruses, WhenTheyMeetOnlyTheSecondTurns) {
  start_apart(record(5, 6, 0, 0, 11, 0, 1, 100, 0));
  o.x = 300;
  o.y = 100;
  o.x2 = 320;
  o.y2 = 120;
  // Trailing column 320 and trailing row 120 both lie inside the first virus, and then the
  // vertical direction turns. Mosque below has only the row inside, which turns the horizontal
  // one.
  run_frame(100, 450);
  EXPECT_EQ(std::make_pair(o.xIst, o.yIst), std::make_pair(Int{1}, Int{1}));
  // Mover [320, 368) × [120, 168) moving (+1, +1) into [300, 348) × [100, 148).
  EXPECT_EQ(std::make_pair(o.x2Ist, o.y2Ist), std::make_pair(Int{1}, Int{-1}));
}

// The virus at [10, 58) × [60, 108) overlaps the enemy at [5, 55) × [40, 90). It bounces, but s
// and xes stay 0: here the face is not involved.
TEST_F(play_Viruses, FirstVirusBouncesOffTheEnemySilently) {
  start_apart(record(5, 6, 0, 0, 2, 0, 1, 100, 0));
  o.x = 10;
  o.y = 60; // the enemy stands at (5, 40) after its move
  const FrameResult result = run_frame(100, 450);
  EXPECT_EQ(result.sound_count, 0u);
  EXPECT_EQ(std::make_pair(o.xIst, o.yIst), std::make_pair(Int{1}, Int{-1}));
  EXPECT_EQ(o.s, 0);
  EXPECT_EQ(o.xes, 0);
}

// Same place as in the test before, but eight lives hide the first virus, so its directions must
// stay as they were.
TEST_F(play_Viruses, HiddenFirstVirusDoesNotBounceOffTheEnemy) {
  start_apart(record(5, 6, 0, 0, 8, 0, 1, 100, 0));
  o.x = 10;
  o.y = 60;
  run_frame(100, 450);
  EXPECT_EQ(std::make_pair(o.xIst, o.yIst), std::make_pair(Int{1}, Int{1}));
}

// The second virus flies with eight lives and overlaps the enemy just as the first did, yet keeps
// its course.
TEST_F(play_Viruses, SecondVirusFliesThroughTheEnemy) {
  start_apart(record(5, 6, 0, 0, 8, 0, 1, 100, 0));
  o.x2 = 10;
  o.y2 = 60;
  run_frame(100, 450);
  EXPECT_EQ(std::make_pair(o.x2Ist, o.y2Ist), std::make_pair(Int{1}, Int{1}));
}

// Both viruses in the home: [314, 486) × [484, 616).
struct HomeCase {
  std::string name;
  Int muk, kred;
  bool bounces;
};

class Home : public play_Viruses, public ::testing::WithParamInterface<HomeCase> {};

// Both viruses start with their columns inside the home and their top row, 470, above it, so a
// bounce turns only the vertical direction. They stand 52 pixels apart, 368 to 420, so that they
// don't meet each other and turn the second for another reason.
TEST_P(Home, BounceOnlyWithoutCreditAndWithMoney) {
  const HomeCase& p = GetParam();
  start_apart(record(5, 6, 0, 0, 11, 0, 1, p.muk, p.kred));
  // Set by hand because basla leaves the home's area empty, and the viruses need it within this
  // single frame.
  o.ev = {{314, 486}, {484, 616}}; // as drawn while there was no credit
  o.x = 320;
  o.y = 470;
  o.x2 = 420;
  o.y2 = 470;
  const FrameResult result = run_frame(100, 300);
  const Int ist = p.bounces ? -1 : 1;
  EXPECT_EQ(std::make_pair(o.xIst, o.yIst), std::make_pair(Int{1}, ist));
  EXPECT_EQ(std::make_pair(o.x2Ist, o.y2Ist), std::make_pair(Int{1}, ist));
  const std::vector<std::string> punch =
      p.bounces ? std::vector<std::string>{"punch.wav", "punch.wav"} : std::vector<std::string>{};
  EXPECT_EQ(sound_files(result), punch);
  // Without a bounce no sound was recorded, so there is no entry to look at.
  if (p.bounces) {
    EXPECT_EQ(result.sounds[0].vaxt, 0.1);
  }
}

// Money decides between 4, which bounces, and 3, which does not. With credit there is no bounce
// however much money there is, as 100 and 300 show.
INSTANTIATE_TEST_SUITE_P(play_Viruses, Home,
                         ::testing::Values(HomeCase{"NoCredit", 100, 0, true},
                                           HomeCase{"MoneyFour", 4, 0, true},
                                           HomeCase{"MoneyThree", 3, 0, false},
                                           HomeCase{"CreditGranted", 100, 500, false},
                                           HomeCase{"CreditPaidOut", 300, 600, false}),
                         [](const auto& i) { return i.param.name; });

// Uses the first virus's position from Home, but leaves o.ev empty as basla set it, so there is
// nothing to turn it and no sound.
TEST_F(play_Viruses, NoHomeToBounceOffBeforeItIsFirstDrawn) {
  start_apart(record(5, 6, 0, 0, 11, 0, 1, 0, 0));
  o.x = 320;
  o.y = 470;
  const FrameResult result = run_frame(100, 300);
  EXPECT_EQ(result.sound_count, 0u);
  EXPECT_EQ(std::make_pair(o.xIst, o.yIst), std::make_pair(Int{1}, Int{1}));
}

// The mosque stands at [710, 800) × [32, 142) from level 7.
struct MosqueCase {
  std::string name;
  Int muk, kred;
  bool bounces;
};

class Mosque : public play_Viruses, public ::testing::WithParamInterface<MosqueCase> {};

TEST_P(Mosque, OnlyTheSecondBouncesSilently) {
  const MosqueCase& p = GetParam();
  start_apart(record(5, 6, 0, 0, 11, 0, 7, p.muk, p.kred));
  // The first covers rows 40 to 87 and the second starts at row 90, so the two do not touch
  // although their columns overlap.
  o.x = 720; // over the mosque but clear of the second virus
  o.y = 40;
  o.x2 = 700;
  o.y2 = 90;
  const FrameResult result = run_frame(100, 300);
  EXPECT_EQ(std::make_pair(o.xIst, o.yIst), std::make_pair(Int{1}, Int{1}))
      << "the first flies through the mosque";
  // Trailing row 90 lies in the mosque's rows, column 700 not in its columns.
  const Int ist = p.bounces ? -1 : 1;
  EXPECT_EQ(std::make_pair(o.x2Ist, o.y2Ist), std::make_pair(ist, Int{1}));
  EXPECT_EQ(result.sound_count, 0u);
}

// The limit is one lower than for the home: money 3 still bounces and 2 does not. Credit switches
// this bounce off as well.
INSTANTIATE_TEST_SUITE_P(play_Viruses, Mosque,
                         ::testing::Values(MosqueCase{"NoCredit", 100, 0, true},
                                           MosqueCase{"MoneyThree", 3, 0, true},
                                           MosqueCase{"MoneyTwo", 2, 0, false},
                                           MosqueCase{"CreditGranted", 100, 500, false}),
                         [](const auto& i) { return i.param.name; });

// The upper ends are 800 - 48 = 752 for the first virus and 800 - 90 - 48 = 662 for the second,
// which then ends at 710, exactly where the mosque begins. Level 1 has to ask for the same ranges
// as level 7.
TEST(play_Start, RandomRangesLeaveRoomForTheMosqueOnEveryLevel) {
  const ImageSizes olc = test_sizes();
  for (Int sev : {1, 7}) {
    // A new source for each level, because it uses up its queue and keeps adding to ranges_asked.
    ScriptedDice zar;
    // The highest allowed answers, in the order asked: vehicle kind, first x, second x, walker
    // kind.
    zar.queued = {3, 752, 662, 2};
    Oyun o;
    oyun_basla(o, record(5, 6, 0, 0, 2, 0, sev, 100, 0), olc, zar);
    EXPECT_EQ(zar.ranges_asked,
              (std::vector<std::pair<Int, Int>>{{0, 3}, {50, 752}, {50, 662}, {0, 2}}));
    EXPECT_EQ(std::make_pair(o.x, o.x2), std::make_pair(Int{752}, Int{662}));
    EXPECT_EQ(std::make_pair(o.y, o.y2), std::make_pair(Int{72}, Int{72}));
  }
}

} // namespace
} // namespace tulmerok::test
