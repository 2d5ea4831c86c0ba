// The vehicle and the walker that takes turns with it.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/play_test_util.h"

namespace tulmerok::test {
namespace {

using test::operator<<;

using Place = std::pair<Int, Int>;
using RangesAsked = std::vector<std::pair<Int, Int>>;

// Checks the vehicle that crosses from left to right, what a hit by it costs, and the walker shown
// while it is away. The vehicle and walker steps each judge lives, level and money at their own
// moment, so a change of money between them can put both in one frame. The vehicle step writes
// avtb and avt, which masin_vurur then compares with the face. play_Vehicle and play_Walker drive
// single steps, play_Traffic whole frames.
bool vehicle_drawn(const DrawList& c) {
  for (Img i : kMasinlar) {
    if (!draw_positions(c, i).empty()) return true;
  }
  return false;
}

class play_Traffic : public PlayScreen {};

// The vehicle needs at least 8 lives, at least level 3 and more than 300 money together; each
// failing row breaks just one of these.
struct ConditionCase {
  std::string name;
  Int b, sev, muk;
  bool drives;
};

class Condition : public play_Traffic, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(Condition, VehicleOrWalker) {
  const ConditionCase& p = GetParam();
  basla(record(5, 6, 0, 0, p.b, 0, p.sev, p.muk, 0));
  // Clear of the bus, and it fixes the spawn ranges: right of the middle gives x 40 to 360, above
  // it y 340 to 560.
  run_frame(700, 150);
  EXPECT_EQ(o.avtb, p.drives);
  EXPECT_EQ(walker_drawn(c), !p.drives);
  if (p.drives) {
    EXPECT_EQ(draw_position(c, Img::bus), Place(0, 300));
    EXPECT_EQ(o.avt, from_corner(0, 300, 120, 60));
    // The vehicle's draws come before the spawn's.
    EXPECT_EQ(zar.ranges_asked, (RangesAsked{{1, 4}, {40, 360}, {340, 560}}));
    run_frame(700, 150);
    EXPECT_EQ(draw_position(c, Img::bus), Place(10, 300));
  } else {
    EXPECT_FALSE(vehicle_drawn(c));
    EXPECT_TRUE(o.avt.empty());
    // Parked out of sight with a fresh y: no vehicle read yet, so its size counts as 0.
    EXPECT_EQ(o.av_x, -200);
    EXPECT_EQ(zar.ranges_asked, (RangesAsked{{150, 400}, {1, 4}, {40, 360}, {340, 560}}));
  }
}

INSTANTIATE_TEST_SUITE_P(play_Traffic, Condition,
                         ::testing::Values(ConditionCase{"Drives", 8, 3, 301, true},
                                           ConditionCase{"SevenLives", 7, 3, 301, false},
                                           ConditionCase{"LevelTwo", 8, 2, 301, false},
                                           ConditionCase{"MoneyThreeHundred", 8, 3, 300, false}),
                         [](const auto& i) { return i.param.name; });

class play_Vehicle : public ::testing::Test {
protected:
  ImageSizes olc = test_sizes();
  ScriptedDice zar;
  Oyun o;
  DrawList c;
  // Lives, level and money are the smallest that let the vehicle drive. The status bar's 40 and
  // the mosque's 110 add up to 150, the smallest y asked of the dice.
  void SetUp() override {
    o.sizes = &olc;
    o.bas_olcu_y = 40;
    o.mes_olcu_y = 110;
    o.b = 8;
    o.sev = 3;
    o.muk = 301;
  }
  void adim() {
    c.clear();
    addim::masin(o, zar, c);
  }
};

// A 120-wide bus is drawn up to x 920; at 930 it has left and the next starts at −320,
// first drawn at −310, whatever its own width.
TEST_F(play_Vehicle, LeavesAndTheNextComesFromTheLeft) {
  o.ms = 0;
  o.av_x = 920;
  o.av_y = 300;
  adim();
  EXPECT_EQ(draw_position(c, Img::bus), Place(920, 300));
  EXPECT_EQ(o.av_x, 930);

  // Kind 1 is the car and 200 its y. The range asked ends at 400 - 60 = 340, from the height of
  // the bus that has just left, not from the car's 50.
  zar.queued = {1, 200};
  adim();
  EXPECT_TRUE(c.ops.empty());
  EXPECT_EQ(zar.ranges_asked, (RangesAsked{{0, 3}, {150, 340}}));
  EXPECT_EQ(o.avt, from_corner(930, 300, 120, 60)) << "the area is where it stood";
  EXPECT_EQ(o.ms, 1);
  EXPECT_EQ(Place(o.av_x, o.av_y), Place(-310, 200));

  adim();
  EXPECT_EQ(draw_position(c, Img::car), Place(-310, 200));
  EXPECT_EQ(o.avt, from_corner(-310, 200, 100, 50));
}

TEST_F(play_Vehicle, ParkedWithTheSizeOfTheLastVehicleRead) {
  o.ms = 2; // truck 140 × 70
  // This step reads the truck's size, which parking then uses: x becomes -200 - 140 = -340 and y
  // is asked up to 400 - 70 = 330.
  adim();
  o.b = 7;
  zar.queued = {250};
  adim();
  EXPECT_FALSE(o.avtb);
  EXPECT_TRUE(c.ops.empty());
  EXPECT_TRUE(o.avt.empty());
  EXPECT_EQ(zar.ranges_asked, (RangesAsked{{150, 330}}));
  EXPECT_EQ(Place(o.av_x, o.av_y), Place(-340, 250));
  EXPECT_EQ(o.ms, 2) << "the parked vehicle keeps its kind";
}

// The face covers 28 to 92 by 298 to 362. A vehicle starting at column 92 only shares an edge and
// doesn't hit, and avtb false blocks the hit even where the areas overlap.
struct HitCase {
  std::string name;
  bool avtb;
  HitArea avt;
  bool hits;
};

class Hit : public ::testing::TestWithParam<HitCase> {};

TEST_P(Hit, CostsALifeAndAHundred) {
  Oyun o;
  o.b = 8;
  o.muk = 500;
  o.avtb = GetParam().avtb;
  o.avt = GetParam().avt;
  o.smi = from_centre(60, 330, 64, 64);
  FrameResult result;
  addim::masin_vurur(o, result);
  if (GetParam().hits) {
    EXPECT_EQ(o.b, 7);
    EXPECT_EQ(o.muk, 400);
    EXPECT_EQ(o.vez, 4);
    ASSERT_EQ(sound_files(result), std::vector<std::string>{"horn.wav"});
    EXPECT_EQ(result.sounds[0].vaxt, 0.5);
  } else {
    EXPECT_EQ(o.b, 8);
    EXPECT_EQ(o.muk, 500);
    EXPECT_EQ(result.sound_count, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    play_Traffic, Hit,
    ::testing::Values(HitCase{"Overlap", true, from_corner(0, 300, 120, 60), true},
                      HitCase{"MeetsAtEdgeOnly", true, from_corner(92, 300, 120, 60), false},
                      HitCase{"NotTakingPart", false, from_corner(0, 300, 120, 60), false},
                      HitCase{"Parked", false, kNoArea, false}),
    [](const auto& i) { return i.param.name; });

TEST_F(play_Traffic, ContactInThreeFramesCostsThreeLives) {
  // Enough to keep the vehicle driving through three hits: 9 lives and 700 money still meet its
  // conditions.
  basla(record(5, 6, 0, 0, 12, 0, 3, 1000, 0));
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(sound_files(run_frame(60, 330)), std::vector<std::string>{"horn.wav"})
        << "frame " << n;
  }
  EXPECT_EQ(o.b, 9);
  EXPECT_EQ(o.muk, 700);
  EXPECT_EQ(draw_position(c, Img::bus), Place(20, 300));
}

TEST_F(play_Traffic, AHitBelowEightParksTheVehicleFromTheNextFrame) {
  basla(record(5, 6, 0, 0, 8, 0, 3, 1000, 0));
  run_frame(60, 330);
  EXPECT_EQ((std::array<Int, 3>{o.b, o.vez, o.muk}), (std::array<Int, 3>{7, 4, 900}));
  EXPECT_FALSE(walker_drawn(c));
  // The face showed the lives before the hit.
  const auto lives = std::find_if(c.ops.begin(), c.ops.end(),
                                  [](const DrawOp& op) { return op.kind == DrawOp::Kind::number; });
  ASSERT_NE(lives, c.ops.end());
  EXPECT_EQ(lives->number, 8);
  // Drops the first frame's rolls, so that front() below is the first roll of the parking frame.
  zar.ranges_asked.clear();
  const FrameResult result = run_frame(60, 330);
  EXPECT_EQ(result.sound_count, 0u);
  EXPECT_FALSE(vehicle_drawn(c));
  EXPECT_TRUE(walker_drawn(c));
  EXPECT_EQ(o.av_x, -320);
  ASSERT_FALSE(zar.ranges_asked.empty());
  EXPECT_EQ(zar.ranges_asked.front(), std::make_pair(Int{150}, Int{340}));
}

// The repayment at step 17 takes the money to 40: the walker is drawn in the same frame
// in which the vehicle drove, and the hit takes the money below zero.
TEST_F(play_Traffic, RepaymentFrameHasBothVehicleAndWalker) {
  // The vehicle step sees 640 and drives; repayment leaves 40, too little for the vehicle, so the
  // walker step draws; the hit then gives 40 - 100 = -60.
  basla(record(5, 6, 0, 0, 8, 0, 3, 640, 600));
  run_frame(60, 330);
  EXPECT_EQ(draw_position(c, Img::bus), Place(0, 300));
  EXPECT_TRUE(walker_drawn(c));
  EXPECT_EQ(o.muk, -60);
  EXPECT_EQ(o.kred, 0);
  EXPECT_EQ(o.b, 7);
  run_frame(60, 330);
  EXPECT_FALSE(vehicle_drawn(c));
}

TEST_F(play_Traffic, RespawnDrawsComeBeforeTheSpawnDraws) {
  basla(record(5, 6, 0, 0, 8, 0, 3, 1000, 0));
  // 1000 is past the right limit, so a new vehicle is rolled, and t at 450 makes a bonus spawn in
  // the same frame.
  o.av_x = 1000;
  o.t = 450;
  run_frame(700, 150);
  EXPECT_EQ(zar.ranges_asked, (RangesAsked{{0, 3}, {150, 340}, {1, 4}, {40, 360}, {340, 560}}));
}

// Kind 0 walks along the bottom at y 510, while kinds 1 and 2 come down by 10 with a step. The
// step's length is half the walker's width, here 80 / 2 = 40.
struct WalkerCase {
  Int tes;
  Img img;
  Place place;
};

class FirstWalker : public play_Traffic, public ::testing::WithParamInterface<WalkerCase> {};

// t is 1 at step 23 of the first frame: animation frame 0 and a step sized 80 × 80.
TEST_P(FirstWalker, StepsFromTheStart) {
  basla(kDefaultRecord, {0, 600, 600, GetParam().tes});
  run_frame(400, 300);
  EXPECT_EQ(draw_position(c, GetParam().img), GetParam().place);
}

INSTANTIATE_TEST_SUITE_P(play_Traffic, FirstWalker,
                         ::testing::Values(WalkerCase{1, Img::k1, {40, 190}},
                                           WalkerCase{2, Img::o1, {40, 190}},
                                           WalkerCase{0, Img::q1, {40, 510}}));

class play_Walker : public ::testing::Test {
protected:
  ImageSizes olc = test_sizes();
  ScriptedDice zar;
  Oyun o;
  DrawList c;
  void SetUp() override {
    o.sizes = &olc;
    o.tes = 1;
    o.qiz_kor = 800;
    o.qiz2_kor = 200;
    o.qiz_x = 50;
    o.qiz_y = 80;
  }
  // Runs the walker step at a chosen t on the state the previous call left, and returns where its
  // first drawing stands, or nullopt if nothing is drawn.
  std::optional<Place> adim(Int t) {
    o.t = t;
    c.clear();
    addim::piyada(o, zar, c);
    for (const DrawOp& op : c.ops) return Place(op.x, op.y);
    return std::nullopt;
  }
};

// At 800 it is not beyond 800 and steps on; beyond it, it starts over without a step.
TEST_F(play_Walker, AtEightHundredStepsAndPastItStartsOver) {
  // 800 + 50 / 2 = 825 and 200 + 10 = 210. By the next step, at t 48, 825 is past 800, so a new
  // kind is rolled and the walker stands at (0, 180).
  EXPECT_EQ(adim(24), Place(825, 210));
  EXPECT_EQ(adim(25), Place(825, 210)) << "one step per cycle";
  EXPECT_EQ(adim(27), Place(825, 210));
  EXPECT_EQ(c.ops[0].img, Img::k2);
  zar.queued = {2};
  EXPECT_EQ(adim(48), Place(0, 180));
  EXPECT_EQ(zar.ranges_asked, (RangesAsked{{0, 2}}));
  EXPECT_EQ(c.ops[0].img, Img::o1);
}

TEST_F(play_Walker, KindZeroStaysOnTheBottomEdge) {
  o.tes = 0;
  zar.queued = {0};
  // Kind 0 doesn't use the 200 in qiz2_kor: it stands at 510 before and after starting over.
  EXPECT_EQ(adim(24), Place(825, 510));
  adim(27);
  EXPECT_EQ(adim(48), Place(0, 510));
  adim(51);
  EXPECT_EQ(adim(72), Place(30, 510));
}

TEST_F(play_Walker, FrozenWhileTheVehicleDrives) {
  o.b = 8;
  o.sev = 3;
  o.muk = 301;
  // masin is not called here, so the walker step itself finds from lives, level and money that the
  // vehicle drives. Otherwise t 24 would have moved it to (825, 210).
  EXPECT_EQ(adim(24), std::nullopt);
  EXPECT_EQ(Place(o.qiz_kor, o.qiz2_kor), Place(800, 200));
  EXPECT_FALSE(o.ireli);
}

} // namespace
} // namespace tulmerok::test
