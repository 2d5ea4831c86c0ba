// Buildings: placement, captions and hit areas; money: payouts, gates and the bank credit.
#include <optional>
#include <string>

#include "tests/play_test_util.h"

namespace tulmerok::test {
namespace {

using test::operator<<;

// Checks how buildings are placed, captioned and turned into hit areas, and how money moves while
// the face stands in them. The placement cases call addim::obyekt directly, most money cases call
// single frame steps on the state play_Money prepares, and the last group plays whole frames,
// where the order of the steps shows. Building steps write hit areas into the game state; the
// payout, cost and credit steps then compare the face with those areas, so a building has to be
// set up before money can move in it.
struct BuildingCase {
  std::string name;
  // In x, -1 centres the image; in x and y, -2 puts it flush with the right or bottom edge, and
  // the other values used here are plain pixels. z widens the hit area on all four sides: the
  // house, 140 × 100 with z 16, stands at x (800 - 140) / 2 = 330 and covers 314 to 486 by 484 to
  // 616.
  Int code, x, y, z;
  const char* yazi;
  Img img;
  Int xbas, ybas;
  HitArea alan;
};

class Obyekt : public ::testing::TestWithParam<BuildingCase> {};

TEST_P(Obyekt, PlacesDrawsAndReturnsItsArea) {
  const BuildingCase& p = GetParam();
  ImageSizes olc = test_sizes();
  olc[Img::hospital] = {801, 100}; // wider than the window: centring goes below zero
  DrawList c;
  const HitArea a = addim::obyekt(olc, p.code, p.x, p.y, p.z, p.yazi, c);
  EXPECT_EQ(a, p.alan);
  ASSERT_FALSE(c.ops.empty());
  EXPECT_EQ(c.ops[0].img, p.img);
  EXPECT_EQ(c.ops[0].x, p.xbas);
  EXPECT_EQ(c.ops[0].y, p.ybas);
  if (std::string(p.yazi).empty()) {
    EXPECT_EQ(c.ops.size(), 1u) << "an empty caption shows nothing";
    return;
  }
  // A caption adds two texts after the image: black at the image's own corner, then white one
  // pixel right and down.
  ASSERT_EQ(c.ops.size(), 3u);
  const DrawOp& shadow = c.ops[1];
  const DrawOp& ag = c.ops[2];
  EXPECT_EQ(shadow.kind, DrawOp::Kind::text);
  EXPECT_STREQ(shadow.text, p.yazi);
  EXPECT_EQ(shadow.font, Font::srift2);
  EXPECT_EQ(shadow.color, kBlack);
  EXPECT_EQ(shadow.x, p.xbas);
  EXPECT_EQ(shadow.y, p.ybas);
  EXPECT_EQ(ag.kind, DrawOp::Kind::text);
  EXPECT_STREQ(ag.text, p.yazi);
  EXPECT_EQ(ag.font, Font::srift2);
  EXPECT_EQ(ag.color, kWhite);
  EXPECT_EQ(ag.x, p.xbas + 1);
  EXPECT_EQ(ag.y, p.ybas + 1);
}

INSTANTIATE_TEST_SUITE_P(
    play_Buildings, Obyekt,
    ::testing::Values(
        BuildingCase{
            "Office", 0, 0, 32, 0, "Doğma ofisim", Img::office, 0, 32, {{0, 160}, {32, 132}}},
        BuildingCase{
            "MosqueFlushRight", 1, -2, 32, 0, "", Img::mescid, 710, 32, {{710, 800}, {32, 142}}},
        BuildingCase{"HouseCentredOnBottomWithMargin",
                     2,
                     -1,
                     -2,
                     16,
                     "Evim",
                     Img::ev,
                     330,
                     500,
                     {{314, 486}, {484, 616}}},
        BuildingCase{"VillaOddWidthRoundsDown",
                     3,
                     -1,
                     -2,
                     16,
                     "Evim",
                     Img::villa,
                     319,
                     480,
                     {{303, 496}, {464, 616}}},
        BuildingCase{"BankFlushBottomRight",
                     5,
                     -2,
                     -2,
                     0,
                     "ZEK Bank",
                     Img::bank,
                     700,
                     520,
                     {{700, 800}, {520, 600}}},
        BuildingCase{"CentringBelowZeroRoundsDown",
                     4,
                     -1,
                     0,
                     0,
                     "",
                     Img::hospital,
                     -1,
                     0,
                     {{-1, 800}, {0, 100}}},
        BuildingCase{"LiteralPixels", 4, 7, 9, 3, "", Img::hospital, 7, 9, {{4, 811}, {6, 112}}}),
    [](const auto& i) { return i.param.name; });

// olc lives in the fixture because o keeps a pointer to it for the whole test. SetUp draws into c
// as well, so a test that inspects drawings has to clear c first. Money of 100 without credit is
// what lets the house be built here.
class play_Money : public ::testing::Test {
protected:
  ImageSizes olc = test_sizes();
  Oyun o;
  DrawList c;

  // Areas as frame steps 12, 18 and 19 build them; the mosque only from level 7.
  void SetUp() override {
    o.sizes = &olc;
    o.muk = 100;
    addim::ofis(o, c);
    addim::ev(o, c);
    addim::bank(o, c);
  }
  void at_office() { o.smi = {{40, 104}, {50, 114}}; }
  void at_home() { o.smi = {{368, 432}, {528, 592}}; } // pointer (400, 560)
  void at_bank() { o.smi = {{720, 784}, {530, 594}}; }
  void at_mosque() { o.smi = {{720, 784}, {50, 114}}; }
};

TEST_F(play_Money, FaceAtHomeMayReachBelowTheWindowWithinTheMargin) {
  EXPECT_EQ(o.ev, (HitArea{{314, 486}, {484, 616}}));
  // Bottom edges may coincide: 552 + 64 = 616 is still inside, one row lower is not.
  o.smi = {{314, 378}, {552, 616}};
  EXPECT_TRUE(area_inside(o.smi, o.ev));
  o.smi = {{314, 378}, {553, 617}};
  EXPECT_FALSE(area_inside(o.smi, o.ev));
}

// N = tmr + sev: 31 at level 1, 32 after an enemy touch.
TEST_F(play_Money, OfficePaysOnEveryNthFrameInside) {
  // The default tmr of 30 and level 1 give N = 31. A payout leaves tm as it is, so the second 5
  // comes at tm 62, the next multiple of 31.
  at_office();
  for (int n = 1; n <= 30; ++n) addim::mescid_ve_ofis(o);
  EXPECT_EQ(o.muk, 100);
  addim::mescid_ve_ofis(o);
  EXPECT_EQ(o.muk, 105);
  for (int n = 1; n <= 31; ++n) addim::mescid_ve_ofis(o);
  EXPECT_EQ(o.muk, 110);

  o.tmr = 31;
  // tm has to go back to 0: from 62, the next multiple of the new N = 32 would be only two frames
  // away.
  o.tm = 0;
  for (int n = 1; n <= 31; ++n) addim::mescid_ve_ofis(o);
  EXPECT_EQ(o.muk, 110);
  addim::mescid_ve_ofis(o);
  EXPECT_EQ(o.muk, 115);
}

TEST_F(play_Money, OneCounterServesEveryBuilding) {
  at_office();
  for (int n = 1; n <= 30; ++n) addim::mescid_ve_ofis(o);
  EXPECT_EQ(o.muk, 100);
  // Moving from office to home keeps the 30 frames already counted, so the first frame at home is
  // the 31st and costs 3 at once.
  at_home();
  addim::evde_xerc(o);
  EXPECT_EQ(o.tm, 31);
  EXPECT_EQ(o.muk, 97);
}

TEST_F(play_Money, OutsideEveryBuildingNothingCounts) {
  o.smi = {{368, 432}, {268, 332}};
  for (int n = 1; n <= 40; ++n) {
    addim::evde_xerc(o);
    addim::mescid_ve_ofis(o);
  }
  EXPECT_EQ(o.tm, 0);
  EXPECT_EQ(o.muk, 100);
}

// A cost applies only while money exceeds it: home takes 3 and needs at least 4, the mosque takes
// 2 and needs at least 3. Below that the frame is not counted either, so tm stays where it was.
struct GateCase {
  std::string name;
  bool mescid; // else home
  Int muk;
  Int tm_after;
  Int muk_after;
};

class CostGate : public play_Money, public ::testing::WithParamInterface<GateCase> {};

TEST_P(CostGate, MoneyLimitGatesTheCountingToo) {
  const GateCase& p = GetParam();
  o.muk = p.muk;
  o.tm = 30; // the next counted frame pays
  if (p.mescid) {
    o.sev = 7;
    // Level 7 makes N 37, so 36 replaces the 30 set above. The mosque is built here because SetUp
    // leaves it out.
    o.tm = 36;
    addim::mescid(o, c);
    at_mosque();
    addim::mescid_ve_ofis(o);
  } else {
    at_home();
    addim::evde_xerc(o);
  }
  EXPECT_EQ(o.tm, p.tm_after);
  EXPECT_EQ(o.muk, p.muk_after);
}

INSTANTIATE_TEST_SUITE_P(play_Money, CostGate,
                         ::testing::Values(GateCase{"HomeAtFour", false, 4, 31, 1},
                                           GateCase{"HomeAtThree", false, 3, 30, 3},
                                           GateCase{"HomeAtZero", false, 0, 30, 0},
                                           GateCase{"MosqueAtThree", true, 3, 37, 1},
                                           GateCase{"MosqueAtTwo", true, 2, 36, 2}),
                         [](const auto& i) { return i.param.name; });

// Inside home, mosque and office at once: each counts, each tested right after its own
// increment, in that order. N is 37 at level 7, so only the mosque's count pays.
TEST_F(play_Money, FaceInsideThreeBuildingsCountsThreeTimesInOrder) {
  const HitArea everywhere{{0, 800}, {0, 600}};
  o.sev = 7;
  o.mesc = true;
  o.ev = o.mes = o.of = everywhere;
  at_office();
  // The counts run 36 at home, 37 at the mosque and 38 at the office. 37 is the multiple of N, so
  // the mosque's 2 is taken and neither the home's 3 nor the office's 5 moves.
  o.tm = 35;
  addim::evde_xerc(o);
  addim::mescid_ve_ofis(o);
  EXPECT_EQ(o.tm, 38);
  EXPECT_EQ(o.muk, 98);
}

TEST_F(play_Money, MosqueOnlyFromLevelSeven) {
  // A mosque from an earlier frame is planted first: below level 7 the step has to clear both flag
  // and area, or the face would go on being counted there.
  o.mes = {{710, 800}, {32, 142}};
  o.mesc = true;
  o.sev = 6;
  c.clear();
  addim::mescid(o, c);
  EXPECT_TRUE(c.ops.empty());
  EXPECT_FALSE(o.mesc);
  EXPECT_TRUE(o.mes.empty());
  at_mosque();
  o.tm = 36;
  addim::mescid_ve_ofis(o);
  EXPECT_EQ(o.tm, 36);

  o.sev = 7;
  c.clear();
  addim::mescid(o, c);
  EXPECT_TRUE(o.mesc);
  EXPECT_EQ(draw_position(c, Img::mescid), std::make_pair(Int{710}, Int{32}));
  EXPECT_EQ(o.mes, (HitArea{{710, 800}, {32, 142}}));
}

// kred is a state as well as an amount: 0 is no credit, 500 is granted and waiting for an ATM, 600
// is paid out and owed. Granting needs kred 0 and money below 20, debt included.
struct CreditCase {
  Int muk, kred, kred_after;
};

class Credit : public play_Money, public ::testing::WithParamInterface<CreditCase> {};

TEST_P(Credit, GrantedInsideTheBankBelowTwenty) {
  o.muk = GetParam().muk;
  o.kred = GetParam().kred;
  at_bank();
  addim::kredit_ver(o);
  EXPECT_EQ(o.kred, GetParam().kred_after);
  EXPECT_EQ(o.muk, GetParam().muk) << "no money moves at the bank";
}

INSTANTIATE_TEST_SUITE_P(play_Money, Credit,
                         ::testing::Values(CreditCase{19, 0, 500}, CreditCase{20, 0, 0},
                                           CreditCase{-40, 0, 500}, CreditCase{5, 600, 600},
                                           CreditCase{5, 500, 500}));

TEST_F(play_Money, NoCreditWithTheFaceOutsideTheBank) {
  o.muk = 5;
  // The face still overlaps the bank in columns 700 to 754, so overlap is not enough: the whole
  // face has to be inside.
  o.smi = {{690, 754}, {530, 594}}; // ten columns left of the bank
  addim::kredit_ver(o);
  EXPECT_EQ(o.kred, 0);
}

// Repayment takes 600 in one go and needs kred 600 and money above 600, so 601 becomes 1 while 600
// stays untouched.
struct RepaymentCase {
  Int muk, kred, muk_after, kred_after;
};

class Repayment : public play_Money, public ::testing::WithParamInterface<RepaymentCase> {};

TEST_P(Repayment, OnlyAboveSixHundred) {
  o.muk = GetParam().muk;
  o.kred = GetParam().kred;
  addim::kredit_qaytar(o);
  EXPECT_EQ(o.muk, GetParam().muk_after);
  EXPECT_EQ(o.kred, GetParam().kred_after);
}

INSTANTIATE_TEST_SUITE_P(play_Money, Repayment,
                         ::testing::Values(RepaymentCase{601, 600, 1, 0},
                                           RepaymentCase{600, 600, 600, 600},
                                           RepaymentCase{900, 500, 900, 500},
                                           RepaymentCase{900, 0, 900, 0}));

// A home stands only with money above 0 and kred 0; up to 2000 it is the house, from 2001 the
// villa. An empty img means that no home is drawn.
struct HomeCase {
  std::string name;
  Int muk, kred;
  std::optional<Img> img;
};

class Home : public play_Money, public ::testing::WithParamInterface<HomeCase> {};

TEST_P(Home, HouseOrVillaOrNone) {
  const HomeCase& p = GetParam();
  const HitArea before{{1, 2}, {3, 4}};
  o.ev = before;
  o.muk = p.muk;
  o.kred = p.kred;
  c.clear();
  addim::ev(o, c);
  if (!p.img) {
    EXPECT_TRUE(c.ops.empty());
    EXPECT_EQ(o.ev, before) << "the home keeps its last area while it is absent";
    return;
  }
  const Img other = *p.img == Img::ev ? Img::villa : Img::ev;
  EXPECT_TRUE(draw_positions(c, other).empty());
  ASSERT_TRUE(draw_position(c, *p.img).has_value());
  const Size w = olc[*p.img];
  // Integer division rounds as the placement does: the 161 wide villa gives 639 / 2 = 319.
  EXPECT_EQ(o.ev, from_building((800 - w.w) / 2, 600 - w.h, w.w, w.h, 16));
  EXPECT_STREQ(c.ops[1].text, "Evim");
}

INSTANTIATE_TEST_SUITE_P(
    play_Money, Home,
    ::testing::Values(HomeCase{"HouseAt2000", 2000, 0, Img::ev},
                      HomeCase{"VillaAt2001", 2001, 0, Img::villa},
                      HomeCase{"HouseAtOne", 1, 0, Img::ev},
                      HomeCase{"NoneAtZero", 0, 0, std::nullopt},
                      HomeCase{"NoneInDebt", -5, 0, std::nullopt},
                      HomeCase{"NoneWhileCreditGranted", 2001, 500, std::nullopt},
                      HomeCase{"NoneWhileCreditPaidOut", 300, 600, std::nullopt}),
    [](const auto& i) { return i.param.name; });

class play_MoneyInPlay : public PlayScreen {};

TEST_F(play_MoneyInPlay, HomeAreaStaysEmptyUntilTheHomeIsFirstDrawn) {
  basla(record(5, 6, 0, 0, 2, 0, 1, 0, 0));
  run_frame(400, 560);
  EXPECT_TRUE(draw_positions(c, Img::ev).empty());
  EXPECT_TRUE(o.ev.empty());
}

// The repayment comes before the home, so the house is back in the same frame.
TEST_F(play_MoneyInPlay, RepaymentBringsTheHouseBackInTheSameFrame) {
  basla(record(5, 6, 0, 0, 2, 0, 1, 601, 600));
  run_frame(100, 300);
  EXPECT_EQ(o.muk, 1);
  EXPECT_EQ(o.kred, 0);
  EXPECT_EQ(draw_position(c, Img::ev), std::make_pair(Int{330}, Int{500}));
}

// Step 30 is skipped in the very frame the credit is granted, although the home was drawn.
// A home as wide as the window puts the bank inside it.
TEST_F(play_MoneyInPlay, CreditGrantedAtTheBankActsAtOnce) {
  olc[Img::ev] = {800, 200};
  // Money 10 is under the credit limit of 20 but enough for the home cost. Had that cost run in
  // the first frame, tm would be 31 and money 7.
  basla(record(5, 6, 0, 0, 2, 0, 1, 10, 0));
  o.tm = 30; // the next frame at home would cost 3
  run_frame(750, 560);
  EXPECT_EQ(draw_position(c, Img::ev), std::make_pair(Int{0}, Int{400}));
  EXPECT_TRUE(area_inside(o.smi, o.ev));
  EXPECT_EQ(o.kred, 500);
  EXPECT_EQ(o.muk, 10);
  EXPECT_EQ(o.tm, 30);
  run_frame(750, 560);
  EXPECT_TRUE(draw_positions(c, Img::ev).empty());
}

TEST_F(play_MoneyInPlay, HomeCostsThreeEveryThirtyFirstFrameInside) {
  basla(record(5, 6, 0, 0, 2, 0, 1, 100, 0));
  for (int n = 1; n <= 30; ++n) run_frame(400, 560);
  EXPECT_EQ(o.muk, 100);
  run_frame(400, 560);
  EXPECT_EQ(o.muk, 97);
}

TEST_F(play_MoneyInPlay, CreditSkipsTheHomeCost) {
  basla(record(5, 6, 0, 0, 2, 0, 1, 100, 600));
  // With kred 600 the home is not drawn but its old area stays, so it is the credit, not a missing
  // area, that keeps tm at 0.
  o.ev = {{314, 486}, {484, 616}}; // as drawn before the credit
  for (int n = 1; n <= 31; ++n) run_frame(400, 560);
  EXPECT_EQ(o.muk, 100);
  EXPECT_EQ(o.tm, 0);
}

} // namespace
} // namespace tulmerok::test
