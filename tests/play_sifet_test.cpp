// The face that follows the pointer, its lives number, and the status bar.
#include <array>
#include <string>

#include "tests/play_test_util.h"

namespace tulmerok::test {
namespace {

using test::operator<<;

// Checks how the face and the status bar are drawn. The table tests call one step, addim::sifet or
// addim::veziyyet_setri, on a bare Oyun in which only the needed fields are set, then read the
// DrawList it filled. The tests on PlayScreen run whole frames instead, so basla has to come
// before run_frame. Two of the status bar tests need no Oyun and check the layout arithmetic of
// status_bar_x alone.
struct FacePositionCase {
  std::string name;
  Int w, h;   // face image
  Int mx, my; // pointer
  Int x, y;   // where the face is drawn
};

class FacePosition : public ::testing::TestWithParam<FacePositionCase> {};

TEST_P(FacePosition, DrawnClampedWithLivesAtItsCorner) {
  const FacePositionCase& p = GetParam();
  ImageSizes olc = test_sizes();
  olc[Img::emo] = {p.w, p.h};
  Oyun o;
  // Oyun holds only a pointer to the sizes, so olc has to outlive the call.
  o.sizes = &olc;
  o.bas_olcu_y = 40;
  o.mou_x = p.mx;
  o.mou_y = p.my;
  DrawList c;
  addim::sifet(o, c);

  // Stops the test here if a draw is absent, since the checks below index both entries.
  ASSERT_EQ(c.ops.size(), 2u);
  EXPECT_EQ(c.ops[0].kind, DrawOp::Kind::image);
  EXPECT_EQ(c.ops[0].img, Img::emo);
  EXPECT_EQ(c.ops[0].x, p.x);
  EXPECT_EQ(c.ops[0].y, p.y);
  // The lives number's top-left corner on the face's.
  const DrawOp& n = c.ops[1];
  EXPECT_EQ(n.kind, DrawOp::Kind::number);
  // The test never sets b, so 2 is the value a new Oyun starts with.
  EXPECT_EQ(n.number, 2);
  EXPECT_EQ(n.font, Font::srift2);
  EXPECT_EQ(n.color, kYellow);
  EXPECT_EQ(n.x, p.x);
  EXPECT_EQ(n.y, p.y);
  EXPECT_EQ(o.sek_olcu_x, p.w);
  EXPECT_EQ(o.sek_olcu_y, p.h);
}

// A face is centred on the pointer, then kept on the field: 400 - 32 = 368, while 790 + 32 passes
// 800 and gives 800 - 64 = 736. The top limit is the bar's 40, so 50 - 32 = 18 becomes 40. Halves
// are dropped only after the subtraction: 100 - 25.5 = 74.5 gives 74.
INSTANTIATE_TEST_SUITE_P(
    play_Face, FacePosition,
    ::testing::Values(FacePositionCase{"Centre", 64, 64, 400, 300, 368, 268},
                      FacePositionCase{"NearRightEdge", 64, 64, 790, 300, 736, 268},
                      FacePositionCase{"NearLeftEdge", 64, 64, 10, 300, 0, 268},
                      FacePositionCase{"NearBottom", 64, 64, 400, 590, 368, 536},
                      FacePositionCase{"UnderStatusBar", 64, 64, 400, 50, 368, 40},
                      FacePositionCase{"ExactlyOnBarEdge", 64, 64, 400, 72, 368, 40},
                      FacePositionCase{"ExactlyHalfFromRight", 64, 64, 768, 300, 736, 268},
                      FacePositionCase{"WideFaceBelowBar", 80, 60, 400, 75, 360, 45},
                      FacePositionCase{"WideFaceOnBar", 80, 60, 400, 65, 360, 40},
                      FacePositionCase{"OddWidthDropsHalf", 51, 64, 100, 300, 74, 268},
                      // 775 + 25.5 passes 800 although 775 + 25 does not.
                      FacePositionCase{"OddWidthHalfPixelPastRight", 51, 64, 775, 300, 749, 268},
                      FacePositionCase{"OddHeightHalfPixelPastBottom", 64, 51, 400, 575, 368, 549}),
    [](const auto& i) { return i.param.name; });

// With vez 4 the crying face is drawn. Its 70 × 56 differs from the usual 64 × 64, so a position
// worked out from the wrong image would show: 400 - 35 = 365 and 300 - 28 = 272.
TEST(play_Face, ImageAndSizeFollowTheMood) {
  ImageSizes olc = test_sizes();
  olc[Img::emo_cry] = {70, 56};
  Oyun o;
  o.sizes = &olc;
  o.bas_olcu_y = 40;
  o.mou_x = 400;
  o.mou_y = 300;
  o.vez = 4;
  o.b = 7;
  DrawList c;
  addim::sifet(o, c);
  ASSERT_EQ(draw_position(c, Img::emo_cry), std::make_pair(Int{365}, Int{272}));
  EXPECT_EQ(c.ops[1].number, 7);
  EXPECT_EQ(o.sek_olcu_x, 70);
  EXPECT_EQ(o.sek_olcu_y, 56);
}

class play_FaceInPlay : public PlayScreen {};

// Near the edges the drawn face stops while its area keeps following the pointer.
TEST_F(play_FaceInPlay, HitAreaFollowsThePointerNotTheDrawnFace) {
  basla();
  run_frame(400, 10);
  EXPECT_EQ(draw_position(c, Img::emo), std::make_pair(Int{368}, Int{40}));
  // The area is the pointer plus and minus 32, unclamped: rows 10 - 32 = -22 to 10 + 32 = 42,
  // although the face is drawn at 40.
  EXPECT_EQ(o.smi, (HitArea{{368, 432}, {-22, 42}}));

  run_frame(3, 300);
  EXPECT_EQ(draw_position(c, Img::emo), std::make_pair(Int{0}, Int{268}));
  EXPECT_EQ(o.smi, (HitArea{{-29, 35}, {268, 332}}));

  run_frame(790, 590);
  EXPECT_EQ(draw_position(c, Img::emo), std::make_pair(Int{736}, Int{536}));
  EXPECT_EQ(o.smi, (HitArea{{758, 822}, {558, 622}}));
}

TEST_F(play_FaceInPlay, AnOddFaceGivesAnAreaOneColumnNarrower) {
  olc[Img::emo] = {41, 63};
  basla();
  run_frame(300, 300);
  // Here the half size is cut before use: 41 gives 20 on both sides, 280 to 320, and 63 gives 31,
  // 269 to 331.
  EXPECT_EQ(o.smi, (HitArea{{280, 320}, {269, 331}}));
}

TEST(play_StatusBar, EachItemTwentyPixelsAfterTheOneBefore) {
  const std::array<Int, 11> w = {30, 52, 30, 17, 30, 24, 30, 13, 30, 13, 110};
  const std::array<Int, 11> x = {0, 50, 122, 172, 209, 259, 303, 353, 386, 436, 469};
  // Ten gaps of 20 make the 200: the widths add up to 269, and 269 + 200 = 469.
  EXPECT_EQ(status_bar_x(w), x);
  // The hearts row starts at the sum of the ten widths before it plus 200.
  Int sum = 0;
  for (std::size_t n = 0; n < 10; ++n) sum += w[n];
  EXPECT_EQ(status_bar_x(w)[10], sum + 200);
}

TEST(play_StatusBar, WiderMoneyMovesEveryLaterItem) {
  std::array<Int, 11> w = {30, 40, 30, 17, 30, 24, 30, 13, 30, 13, 110};
  const auto before = status_bar_x(w);
  w[1] += 15; // "-60" instead of "60"
  const auto after = status_bar_x(w);
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[1], before[1]);
  // An item's own width moves only the items after it, so the shift starts at item 2.
  for (std::size_t n = 2; n < 11; ++n) EXPECT_EQ(after[n], before[n] + 15) << "item " << n;
}

struct HeartsRowCase {
  Int ur;
  Int hearts;
};

class HeartsRow : public ::testing::TestWithParam<HeartsRowCase> {};

// The row shows 10 - ur % 10 hearts: 23 gives 7, and a full ten starts again at 10 instead of 0.
TEST_P(HeartsRow, CountsDownToTheNextLevel) {
  Oyun o;
  o.ur = GetParam().ur;
  o.muk = -60;
  o.s = 3;
  o.k = 9;
  o.sev = 4;
  DrawList c;
  addim::veziyyet_setri(o, c);
  ASSERT_EQ(c.ops.size(), 1u);
  EXPECT_EQ(c.ops[0].kind, DrawOp::Kind::status_bar);
  EXPECT_EQ(c.bar.hearts, GetParam().hearts);
  // The order is muk, s, ur, k, sev; money may be negative.
  EXPECT_EQ(c.bar.numbers, (std::array<Int, 5>{-60, 3, GetParam().ur, 9, 4}));
}

INSTANTIATE_TEST_SUITE_P(play_StatusBar, HeartsRow,
                         ::testing::Values(HeartsRowCase{0, 10}, HeartsRowCase{9, 1},
                                           HeartsRowCase{10, 10}, HeartsRowCase{23, 7}));

TEST_F(play_FaceInPlay, StatusBarIsTheLastDrawingOfTheFrame) {
  basla();
  run_frame(400, 300);
  ASSERT_FALSE(c.ops.empty());
  EXPECT_EQ(c.ops.back().kind, DrawOp::Kind::status_bar);
  // The speed is 6, not the record's 5, because the first frame speeds the viruses up before the
  // bar is drawn.
  EXPECT_EQ(c.bar.numbers, (std::array<Int, 5>{100, 0, 0, 6, 1}));
}

} // namespace
} // namespace tulmerok::test
