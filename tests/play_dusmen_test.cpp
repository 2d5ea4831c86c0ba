// The enemy's patrol round the border, its detour round the mosque, and its touch.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/play_test_util.h"

namespace tulmerok::test {
namespace {

using test::operator<<;

using Place = std::pair<Int, Int>;

// Runs frame step 22 alone from the start position and records where the enemy is drawn
// in the frames asked for.
std::map<int, Place> patrol_path(Int sev, int frames, const ImageSizes& olc = test_sizes()) {
  ScriptedDice zar;
  Oyun o;
  oyun_basla(o, record(5, 6, 0, 0, 2, 0, sev, 100, 0), olc, zar);
  DrawList buildings;
  addim::mescid(o, buildings); // mesc as frame step 16 leaves it
  std::map<int, Place> v;
  for (int n = 1; n <= frames; ++n) {
    DrawList c;
    addim::dusmen(o, c);
    const auto y = draw_position(c, Img::evil);
    EXPECT_TRUE(y.has_value());
    EXPECT_EQ(*y, std::make_pair(o.evx, o.evy));
    v[n] = *y;
  }
  return v;
}

// R = 750, B = 550, T = 40; the first stretch at 5 a frame, every later move 4.
TEST(play_Patrol, LevelOneTurnsDownAtTheRightBorder) {
  const auto p = patrol_path(1, 280);
  EXPECT_EQ(p.at(1), Place(5, 40));
  EXPECT_EQ(p.at(149), Place(745, 40));
  EXPECT_EQ(p.at(150), Place(750, 40));
  // The turning frame moves 4 down and, by the line rule at exactly R, 4 right.
  EXPECT_EQ(p.at(151), Place(754, 44));
  EXPECT_EQ(p.at(152), Place(754, 48));
  EXPECT_EQ(p.at(200), Place(754, 240));
  // Bottom-right: the step down to 552 also moves it left; the next frame again both.
  EXPECT_EQ(p.at(277), Place(754, 548));
  EXPECT_EQ(p.at(278), Place(750, 552));
  EXPECT_EQ(p.at(279), Place(746, 556));
  EXPECT_EQ(p.at(280), Place(742, 556));
}

// With the mosque (90 × 110): R − MW = 660, T + MH = 150; the first stretch at 17, then 10.
TEST(play_Patrol, LevelSevenDetoursRoundTheMosque) {
  const auto p = patrol_path(7, 61);
  EXPECT_EQ(p.at(39), Place(663, 40));
  EXPECT_EQ(p.at(40), Place(663, 50)); // turned down in front of the mosque
  EXPECT_EQ(p.at(50), Place(663, 150));
  EXPECT_EQ(p.at(51), Place(673, 160)); // below the band: turned right in the same frame
  EXPECT_EQ(p.at(58), Place(743, 160));
  EXPECT_EQ(p.at(59), Place(753, 160));
  EXPECT_EQ(p.at(60), Place(753, 170)); // down the right side
  EXPECT_EQ(p.at(61), Place(753, 180));
}

// A mosque 87 wide puts R − MW at 663, where the first stretch lands exactly.
TEST(play_Patrol, TurnsAtExactlyTheMosqueEdge) {
  ImageSizes olc = test_sizes();
  olc[Img::mescid] = {87, 110};
  const auto p = patrol_path(7, 40, olc);
  EXPECT_EQ(p.at(39), Place(663, 40));
  EXPECT_EQ(p.at(40), Place(663, 50));
}

TEST(play_Patrol, LevelSixHasNoDetour) {
  const auto p = patrol_path(6, 80);
  // 15 a frame: 750 after 50 frames, then down the right side at 9 a frame.
  EXPECT_EQ(p.at(50), Place(750, 40));
  EXPECT_EQ(p.at(51), Place(759, 49));
  EXPECT_EQ(p.at(52), Place(759, 58));
}

// Left and top: the left test turns it up, the step above T turns it right.
TEST(play_Patrol, BottomLeftAndTopLeftCorners) {
  static const ImageSizes olc = test_sizes();
  Oyun o;
  o.sizes = &olc;
  o.sev = 1;
  o.evil_olcu_x = o.evil_olcu_y = 50;
  o.bas_olcu_y = 40;
  o.evx = -2;
  o.evy = 556;
  o.uf = -4;
  o.saq = 0;
  DrawList c;
  addim::dusmen(o, c); // turned up; still at or below B after the step: left as well
  EXPECT_EQ(Place(o.evx, o.evy), Place(-6, 552));
  addim::dusmen(o, c); // above B now: straight up
  EXPECT_EQ(Place(o.evx, o.evy), Place(-6, 548));

  o.evy = 42;
  addim::dusmen(o, c); // the step up to 38 turns it right in the same frame
  EXPECT_EQ(Place(o.evx, o.evy), Place(-2, 38));
  addim::dusmen(o, c); // still left of 0: up and right
  EXPECT_EQ(Place(o.evx, o.evy), Place(2, 34));
  addim::dusmen(o, c);
  EXPECT_EQ(Place(o.evx, o.evy), Place(6, 34));
}

class play_Touch : public PlayScreen {};

// Nothing separates the two: every frame of overlap costs a life.
TEST_F(play_Touch, ThreeFramesOfOverlapCostThreeLives) {
  basla(record(5, 6, 0, 0, 5, 0, 1, 100, 0));
  for (int n = 0; n < 3; ++n) {
    const FrameResult result = run_frame(30, 60);
    ASSERT_EQ(sound_files(result), std::vector<std::string>{"cry.wav"}) << "frame " << n;
    EXPECT_EQ(result.sounds[0].vaxt, 0.3);
    EXPECT_EQ(o.tmr, 1);
  }
  EXPECT_EQ(o.b, 2);
  EXPECT_EQ(o.k, 5 + 1 + 3); // one speed-up in the first frame
  EXPECT_EQ(o.l, 6 + 1 + 3);
  EXPECT_EQ(o.vez, 4);
}

TEST_F(play_Touch, SpeedsGrowPastFifty) {
  basla(record(55, 60, 0, 0, 5, 0, 1, 100, 0));
  run_frame(30, 60);
  EXPECT_EQ(o.k, 56);
  EXPECT_EQ(o.l, 61);
}

TEST_F(play_Touch, WithNoLivesLeftLosesInTheNextFrame) {
  basla(record(5, 6, 0, 0, 0, 0, 1, 100, 0));
  EXPECT_EQ(run_frame(30, 60).son, Son::yox);
  EXPECT_EQ(o.b, -1);
  EXPECT_EQ(run_frame(400, 300).son, Son::meglub);
}

TEST_F(play_Touch, EnemyAreaIsWhereItIsDrawnThisFrame) {
  basla();
  run_frame(400, 300);
  EXPECT_EQ(o.evil, from_corner(5, 40, 50, 50));
}

} // namespace
} // namespace tulmerok::test
