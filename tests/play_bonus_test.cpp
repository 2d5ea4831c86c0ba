// Bonuses: speed-up and spawn, 89 frames of showing, pickup and the tenth heart.
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/play_test_util.h"

namespace tulmerok::test {
namespace {

using test::operator<<;

using Range = std::pair<Int, Int>;

struct SpawnCase {
  std::string name;
  Int mx, my;
  Range x, y;
};

class Spawn : public ::testing::TestWithParam<SpawnCase> {};

// Heart 40 × 40, status bar 40: right half 440..760, left 40..360, lower 340..560,
// upper 80..260.
TEST_P(Spawn, AwayFromThePointerOnEachAxis) {
  const SpawnCase& p = GetParam();
  Oyun o;
  o.ur_olcu_x = o.ur_olcu_y = 40;
  o.bas_olcu_y = 40;
  o.mou_x = p.mx;
  o.mou_y = p.my;
  ScriptedDice zar;
  // The dice are asked for the kind, then x, then y; 2 makes it a heart. Taking the largest x and
  // the smallest y checks both ends of a range.
  zar.queued = {2, p.x.second, p.y.first};
  addim::bonus_yarat(o, zar);
  EXPECT_EQ(zar.ranges_asked, (std::vector<Range>{{1, 4}, p.x, p.y}));
  EXPECT_EQ(std::make_pair(o.bon_x, o.bon_y), std::make_pair(p.x.second, p.y.first));
  EXPECT_TRUE(o.bonus);
}

// The right half is chosen for a pointer strictly between 0 and the middle: 1 and 399 give 440 to
// 760, while 0, 400 and -5 give 40 to 360. The y axis works the same way around 300.
INSTANTIATE_TEST_SUITE_P(
    play_Bonuses, Spawn,
    ::testing::Values(SpawnCase{"LeftHalfUpperHalf", 399, 299, {440, 760}, {340, 560}},
                      SpawnCase{"ExactlyMiddle", 400, 300, {40, 360}, {80, 260}},
                      SpawnCase{"TopLeftCorner", 0, 0, {40, 360}, {80, 260}},
                      SpawnCase{"OneInFromCorner", 1, 1, {440, 760}, {340, 560}},
                      SpawnCase{"UpperLeftQuarter", 100, 100, {440, 760}, {340, 560}},
                      SpawnCase{"LowerRightQuarter", 600, 450, {40, 360}, {80, 260}},
                      SpawnCase{"OffScreenNegative", -5, -5, {40, 360}, {80, 260}}),
    [](const auto& i) { return i.param.name; });

// A roll of 3 is a mask, r 0, with or without credit. Other rolls give a heart, r 1, unless kred
// is 500, which makes them an ATM, r 2; at 600 hearts are back.
struct KindCase {
  Int zar, kred, r;
  Img img;
};

class Kind : public ::testing::TestWithParam<KindCase> {};

TEST_P(Kind, OneInFourIsAMaskAndHeartsBecomeAtmsWhileCreditWaits) {
  Oyun o;
  o.ur_olcu_x = o.ur_olcu_y = 40;
  o.kred = GetParam().kred;
  ScriptedDice zar;
  zar.queued = {GetParam().zar};
  addim::bonus_yarat(o, zar);
  EXPECT_EQ(o.r, GetParam().r);
  EXPECT_EQ(o.urek, GetParam().img);
}

INSTANTIATE_TEST_SUITE_P(
    play_Bonuses, Kind,
    ::testing::Values(KindCase{1, 0, 1, Img::heart}, KindCase{2, 0, 1, Img::heart},
                      KindCase{3, 0, 0, Img::blu}, KindCase{4, 0, 1, Img::heart},
                      KindCase{1, 500, 2, Img::atm}, KindCase{3, 500, 0, Img::blu},
                      KindCase{4, 500, 2, Img::atm}, KindCase{2, 600, 1, Img::heart}));

TEST(play_SpeedUp, StopsAtFiftyAndResumesAfterAMask) {
  ScriptedDice zar;
  for (const auto& [k, k_after, j_after] :
       std::vector<std::tuple<Int, Int, Int>>{{5, 6, 1}, {49, 50, 1}, {50, 50, 0}, {60, 60, 0}}) {
    // k and l rise together by 1 while k is below 50. Each row starts with a fresh state, so j is
    // 1 only if this call sped up.
    Oyun o;
    o.k = k;
    o.l = k + 1;
    o.j = 0;
    addim::bonus_yarat(o, zar);
    EXPECT_EQ(o.k, k_after) << "k " << k;
    EXPECT_EQ(o.l, k_after + 1) << "k " << k;
    EXPECT_EQ(o.j, j_after) << "k " << k;
  }
}

class play_Bonus : public PlayScreen {};

// Shown in the spawn frame and the 88 after it; gone, and untouchable, in the 90th.
TEST_F(play_Bonus, ShownForEightyNineFrames) {
  basla(record(5, 6, 0, 0, 1000, 0, 1, 100, 0));
  std::vector<int> shown;
  for (int n = 1; n <= 100; ++n) {
    // A pointer right of and below the middle sends the heart to the upper left, so the face can't
    // collect it and shorten the showing.
    run_frame(600, 450);
    if (draw_position(c, Img::heart)) shown.push_back(n);
  }
  ASSERT_EQ(shown.size(), 89u);
  EXPECT_EQ(shown.front(), 1);
  EXPECT_EQ(shown.back(), 89);
  EXPECT_FALSE(o.bonus);
  // Where it stood, the face now finds nothing.
  run_frame(o.bon_x + 20, o.bon_y + 20);
  EXPECT_EQ(o.ur, 0);
  EXPECT_NE(o.vez, 2);
}

// The bonus's area is heart-sized whatever image it shows.
TEST_F(play_Bonus, AreaIsHeartSizedForEveryKind) {
  basla();
  // In frame order the dice give 300 for the parked vehicle's y, 3 for a mask, then 100 and 150
  // for its corner.
  zar.queued = {300, 3, 100, 150};
  run_frame(600, 450);
  EXPECT_EQ(draw_position(c, Img::blu), std::make_pair(Int{100}, Int{150}));
  EXPECT_EQ(o.bon, from_corner(100, 150, 40, 40));
}

// An ATM with kred 500 adds 500 money and sets kred to 600. A mask costs 22 at level 1 and resets
// k to 5. A mask or ATM that can't do this is tried as a heart, which costs 21 and adds a life and
// a heart, so a mask met with 21 leaves 0 money and one heart. With less than that the bonus
// vanishes and nothing is paid.
struct PickupCase {
  std::string name;
  Int r, muk, kred, ur;
  // after
  Int muk_after, kred_after, b_after, ur_after, k_after, vez;
  bool ses;
};

class Pickup : public ::testing::TestWithParam<PickupCase> {};

TEST_P(Pickup, FirstRowThatApplies) {
  const PickupCase& p = GetParam();
  Oyun o;
  o.sev = 1;
  o.b = 2;
  o.k = 9;
  o.l = 10;
  o.j = 4;
  o.r = p.r;
  o.muk = p.muk;
  o.kred = p.kred;
  o.ur = p.ur;
  o.bonus = true;
  o.bon = from_corner(100, 100, 40, 40);
  o.smi = from_centre(130, 130, 64, 64);
  FrameResult result;
  addim::bonus_al(o, result);
  EXPECT_FALSE(o.bonus);
  EXPECT_EQ(o.muk, p.muk_after);
  EXPECT_EQ(o.kred, p.kred_after);
  EXPECT_EQ(o.b, p.b_after);
  EXPECT_EQ(o.ur, p.ur_after);
  EXPECT_EQ(o.k, p.k_after);
  EXPECT_EQ(o.l, p.k_after + 1);
  // k starts at 9, so 5 afterwards means the mask's reset, which clears j too.
  EXPECT_EQ(o.j, p.k_after == 5 ? 0 : 4);
  EXPECT_EQ(o.vez, p.vez);
  EXPECT_EQ(o.sev, 1);
  EXPECT_EQ(o.tmr, 30);
  if (p.ses) {
    ASSERT_EQ(sound_files(result), std::vector<std::string>{"laugh.wav"});
    EXPECT_EQ(result.sounds[0].vaxt, 0.3);
  } else {
    EXPECT_EQ(result.sound_count, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    play_Bonuses, Pickup,
    ::testing::Values(
        PickupCase{"MaskBought", 0, 22, 0, 0, 0, 0, 2, 0, 5, 3, true},
        PickupCase{"MaskTooDearBoughtAsHeart", 0, 21, 0, 0, 0, 0, 3, 1, 9, 2, true},
        PickupCase{"MaskNothing", 0, 20, 0, 0, 20, 0, 2, 0, 9, 1, false},
        PickupCase{"HeartExactPrice", 1, 21, 0, 3, 0, 0, 3, 4, 9, 2, true},
        PickupCase{"HeartTooDear", 1, 20, 0, 3, 20, 0, 2, 3, 9, 1, false},
        PickupCase{"AtmPaysOutCredit", 2, 5, 500, 0, 505, 600, 2, 0, 9, 3, true},
        PickupCase{"AtmWhileGrantedEvenRich", 2, 1000, 500, 0, 1500, 600, 2, 0, 9, 3, true},
        PickupCase{"AtmWithoutGrantedCredit", 2, 100, 600, 0, 79, 600, 3, 1, 9, 2, true}),
    [](const auto& i) { return i.param.name; });

TEST(play_Pickup, NotWithoutOverlapOrWhenWithdrawn) {
  Oyun o;
  o.r = 1;
  o.muk = 100;
  o.bon = from_corner(100, 100, 40, 40);
  o.smi = from_centre(172, 130, 64, 64); // [140, 204): meets the bonus only at its edge
  o.bonus = true;
  FrameResult result;
  addim::bonus_al(o, result);
  EXPECT_TRUE(o.bonus);
  EXPECT_EQ(o.muk, 100);

  o.smi = from_centre(130, 130, 64, 64);
  o.bonus = false;
  addim::bonus_al(o, result);
  EXPECT_EQ(o.muk, 100);
  EXPECT_EQ(o.vez, 0);
}

struct TenthHeartCase {
  Int ur, sev;
  bool seviyye;
};

class TenthHeart : public ::testing::TestWithParam<TenthHeartCase> {};

TEST_P(TenthHeart, CompletesTheLevel) {
  const TenthHeartCase& p = GetParam();
  Oyun o;
  o.r = 1;
  o.sev = p.sev;
  o.muk = 100;
  o.ur = p.ur;
  o.bonus = true;
  o.bon = from_corner(100, 100, 40, 40);
  o.smi = from_centre(130, 130, 64, 64);
  FrameResult result;
  addim::bonus_al(o, result);
  EXPECT_EQ(o.ur, p.ur + 1);
  EXPECT_EQ(o.b, 3);
  // The price uses the level before completion: 21 at level 1, although sev is 2 afterwards.
  EXPECT_EQ(o.muk, 100 - 20 - p.sev);
  EXPECT_EQ(o.sev, p.seviyye ? p.sev + 1 : p.sev);
  EXPECT_EQ(o.tmr, p.seviyye ? 0 : 30);
}

// New totals of 10, 20 and 190 complete levels 1, 2 and 19; totals of 9 and 11 complete nothing.
INSTANTIATE_TEST_SUITE_P(play_Bonuses, TenthHeart,
                         ::testing::Values(TenthHeartCase{9, 1, true}, TenthHeartCase{19, 2, true},
                                           TenthHeartCase{10, 2, false},
                                           TenthHeartCase{8, 1, false},
                                           TenthHeartCase{189, 19, true}));

// Step 33 sets tmr to 1, step 34 then to 0: the level is completed, and the heart gives
// back the life the touch took.
TEST_F(play_Bonus, TouchAndTenthHeartInTheSameFrame) {
  basla(record(5, 6, 0, 9, 0, 0, 1, 100, 0));
  // Past the first frame's spawn, so the heart placed below isn't replaced and k goes from 5 to 6
  // through the touch alone.
  o.t = 5;
  o.bonus = true;
  o.r = 1;
  o.urek = Img::heart;
  o.bon_x = 10;
  o.bon_y = 50;
  const FrameResult result =
      run_frame(30, 60); // the enemy at (5, 40) and the heart both meet the face
  EXPECT_EQ(sound_files(result), (std::vector<std::string>{"cry.wav", "laugh.wav"}));
  EXPECT_EQ(o.b, 0);
  EXPECT_EQ(o.tmr, 0);
  EXPECT_EQ(o.sev, 2);
  EXPECT_EQ(o.vez, 2);
  EXPECT_EQ(run_frame(30, 60).son, Son::seviyye);
  EXPECT_EQ(o.veri(), record(6, 7, 0, 10, 0, 0, 2, 79, 0));
}

} // namespace
} // namespace tulmerok::test
