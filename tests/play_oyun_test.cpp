// The play loop: start, hit points and lives, level completion, the end checks, the
// background, the frame counter and the pacing.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "tests/play_test_util.h"

namespace tulmerok::test {
namespace {

using test::operator<<;

class play_Loop : public PlayScreen {};

TEST_F(play_Loop, StartTakesTheRecordAndDrawsInOrder) {
  const Veri v = record(9, 10, 4, 13, 3, 17, 2, 35, 500);
  zar.queued = {2, 300, 400, 1};
  oyun_basla(o, v, olc, zar);
  EXPECT_EQ(o.veri(), v);
  // Vehicle kind, first virus x, second virus x (room for the mosque), walker kind.
  EXPECT_EQ(zar.ranges_asked,
            (std::vector<std::pair<Int, Int>>{{0, 3}, {50, 752}, {50, 662}, {0, 2}}));
  EXPECT_EQ(o.ms, 2);
  EXPECT_EQ(o.tes, 1);
  EXPECT_EQ((std::array<Int, 4>{o.x, o.y, o.xIst, o.yIst}), (std::array<Int, 4>{300, 72, 1, 1}));
  EXPECT_EQ((std::array<Int, 4>{o.x2, o.y2, o.x2Ist, o.y2Ist}),
            (std::array<Int, 4>{400, 72, 1, 1}));
  EXPECT_EQ((std::array<Int, 4>{o.evx, o.evy, o.uf, o.saq}), (std::array<Int, 4>{0, 40, 7, 0}));
  EXPECT_EQ((std::array<Int, 6>{o.tmr, o.t, o.xes, o.i, o.vez, o.tm}),
            (std::array<Int, 6>{30, 0, 0, 10, 0, 0}));
  EXPECT_EQ(o.bas_olcu_y, 40);
  EXPECT_TRUE(o.ev.empty());
  EXPECT_FALSE(o.bonus);
  EXPECT_EQ(o.fps(), 32);
}

TEST_F(play_Loop, FirstFrameSpeedsTheVirusesUpOnce) {
  basla();
  run_frame(400, 300);
  EXPECT_EQ((std::array<Int, 3>{o.k, o.l, o.j}), (std::array<Int, 3>{6, 7, 1}));
  run_frame(400, 300);
  EXPECT_EQ((std::array<Int, 3>{o.k, o.l, o.j}), (std::array<Int, 3>{6, 7, 1}));
  EXPECT_EQ(o.t, 2);
}

// Frame F: xes 9 plus a hit of the second virus makes 11. F + 1 works out i; F + 2 takes
// the life and drops the surplus together with what F + 1 added.
TEST_F(play_Loop, HitPointsCostALifeTwoFramesLater) {
  basla(record(5, 6, 0, 0, 6, 0, 1, 100, 0));
  o.xes = 9;
  o.x2 = 380;
  o.y2 = 280;
  run_frame(400, 300); // F
  EXPECT_EQ(o.xes, 11);
  EXPECT_EQ(o.b, 6);
  run_frame(400, 300); // F + 1: the virus still overlaps the face
  EXPECT_EQ(o.i, -1);
  EXPECT_EQ(o.b, 6);
  EXPECT_EQ(o.xes, 13);
  // In F + 2 the second virus stops (b 5) and the first is far away.
  const FrameResult result = run_frame(400, 300); // F + 2
  EXPECT_EQ(result.son, Son::yox);
  EXPECT_EQ(o.b, 5);
  EXPECT_EQ(o.xes, 0);
  EXPECT_EQ(o.i, 10);
}

TEST_F(play_Loop, HitPointsTakingTheLastLifeLoseInThatFrame) {
  basla(record(5, 6, 0, 0, 0, 0, 1, 100, 0));
  o.xes = 10;
  o.i = 0;
  const FrameResult result = run_frame(400, 300);
  EXPECT_EQ(result.son, Son::meglub);
  EXPECT_EQ(o.b, -1);
  ASSERT_EQ(c.ops.size(), 1u) << "only the black fill before the hand-over";
  EXPECT_EQ(c.ops[0].kind, DrawOp::Kind::fill);
  EXPECT_EQ(c.ops[0].color, kBlack);
  EXPECT_EQ(o.t, 0);
}

struct EndCase {
  std::string name;
  Int b, sev;
  Son son;
};

class EndCheck : public play_Loop, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndCheck, FirstFrame) {
  basla(record(5, 6, 0, 0, GetParam().b, 0, GetParam().sev, 100, 0));
  EXPECT_EQ(run_frame(400, 300).son, GetParam().son);
}

INSTANTIATE_TEST_SUITE_P(play_Loop, EndCheck,
                         ::testing::Values(EndCase{"WinAtTwenty", 2, 20, Son::qalib},
                                           EndCase{"WinWhateverTheLives", -3, 20, Son::qalib},
                                           EndCase{"WinWithNoLives", 0, 25, Son::qalib},
                                           EndCase{"GoesOnWithNoLives", 0, 19, Son::yox},
                                           EndCase{"LoseBelowZero", -1, 19, Son::meglub},
                                           EndCase{"LoseAtLevelOne", -1, 1, Son::meglub}),
                         [](const auto& i) { return i.param.name; });

// The tenth heart is bought in frame 2; frame 3 hands over at step 6 with the new record.
TEST_F(play_Loop, LevelCompletedHandsOverAtStepSixOfTheNextFrame) {
  basla(record(5, 6, 0, 9, 2, 4, 1, 100, 0));
  zar.queued = {300, 1, 100, 150}; // parked vehicle's y, then kind, x, y of the bonus
  run_frame(600, 450);
  EXPECT_EQ(draw_position(c, Img::heart), std::make_pair(Int{100}, Int{150}));
  const FrameResult second = run_frame(120, 170);
  EXPECT_EQ(second.son, Son::yox);
  EXPECT_EQ(o.sev, 2);
  EXPECT_EQ(o.tmr, 0);
  EXPECT_EQ(o.fps(), 2) << "the next frame waits at the new level's rate";
  EXPECT_EQ(c.bar.hearts, 10);

  const Int t = o.t;
  const FrameResult third = run_frame(120, 170);
  EXPECT_EQ(third.son, Son::seviyye);
  ASSERT_EQ(c.ops.size(), 1u);
  EXPECT_EQ(c.ops[0].kind, DrawOp::Kind::fill);
  EXPECT_EQ(o.t, t);
  EXPECT_EQ(o.veri(), record(6, 7, 1, 10, 3, 4, 2, 100 - 21, 0));
}

TEST_F(play_Loop, CompletionGoesBeforeTheEndChecks) {
  basla(record(5, 6, 0, 0, -1, 0, 20, 100, 0));
  o.tmr = 0;
  EXPECT_EQ(run_frame(400, 300).son, Son::seviyye);
}

struct BackgroundCase {
  Int en, sev, x, y;
};

class Background : public play_Loop, public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(Background, CentredWithFloorAndLowerEachLevel) {
  olc[Img::fon] = {GetParam().en, 2600};
  basla(record(5, 6, 0, 0, 2, 0, GetParam().sev, 100, 0));
  run_frame(400, 300);
  EXPECT_EQ(draw_position(c, Img::fon), std::make_pair(GetParam().x, GetParam().y));
  EXPECT_EQ(draw_index(c, Img::fon), 1u) << "drawn right after the black fill";
}

INSTANTIATE_TEST_SUITE_P(play_Loop, Background,
                         ::testing::Values(BackgroundCase{1000, 1, -100, -100},
                                           BackgroundCase{1201, 1, -201, -100},
                                           BackgroundCase{1201, 7, -201, -700},
                                           BackgroundCase{800, 19, 0, -1900},
                                           BackgroundCase{601, 2, 99, -200}));

TEST_F(play_Loop, FrameCounterWrapsAtAMillion) {
  basla();
  o.t = 999999;
  run_frame(400, 300);
  EXPECT_EQ(o.t, 0);
  EXPECT_EQ(o.k, 5);
  run_frame(400, 300); // step 14 sees 0 again: a speed-up and a spawn
  EXPECT_EQ(o.k, 6);
  EXPECT_EQ(o.t, 1);
  EXPECT_TRUE(draw_position(c, Img::heart).has_value());
}

TEST_F(play_Loop, SpawnEveryFourHundredFiftyFrames) {
  basla();
  o.t = 449;
  run_frame(400, 300);
  EXPECT_EQ(o.k, 5);
  run_frame(400, 300);
  EXPECT_EQ(o.k, 6);
}

// An enemy touch gives one frame at 1 + sev, then 30 + 2 × sev from then on.
TEST_F(play_Loop, PacingAfterAnEnemyTouch) {
  basla(record(5, 6, 0, 0, 5, 0, 1, 100, 0));
  EXPECT_EQ(o.fps(), 31);
  run_frame(30, 60); // the enemy at (5, 40) meets the face
  EXPECT_EQ(o.b, 4);
  EXPECT_EQ(o.fps(), 2);
  run_frame(400, 300);
  EXPECT_EQ(o.fps(), 32);
  run_frame(400, 300);
  EXPECT_EQ(o.fps(), 32);
}

TEST_F(play_Loop, PacingAtLevelThree) {
  basla(record(5, 6, 0, 0, 5, 0, 3, 100, 0));
  EXPECT_EQ(o.fps(), 33);
  run_frame(35, 60); // first stretch at 9 a frame: the enemy at (9, 40)
  EXPECT_EQ(o.fps(), 4);
  run_frame(400, 300);
  EXPECT_EQ(o.fps(), 36);
}

// Vehicle over the office, under the other buildings; the walker over the enemy and
// under the viruses; the status bar last.
TEST_F(play_Loop, LayersOfAFrame) {
  basla(record(5, 6, 0, 0, 12, 0, 7, 100, 0));
  run_frame(400, 300);
  const std::vector<Img> order = {Img::fon,  Img::office, Img::mescid, Img::ev,
                                  Img::bank, Img::heart,  Img::emo,    Img::evil,
                                  Img::k1,   Img::virus,  Img::virus2};
  for (std::size_t n = 0; n + 1 < order.size(); ++n) {
    EXPECT_LT(draw_index(c, order[n]), draw_index(c, order[n + 1]))
        << static_cast<int>(order[n]) << " before " << static_cast<int>(order[n + 1]);
  }
  EXPECT_LT(draw_index(c, Img::virus2), c.ops.size() - 1);
  EXPECT_EQ(c.ops.back().kind, DrawOp::Kind::status_bar);

  basla(record(5, 6, 0, 0, 12, 0, 7, 1000, 0));
  run_frame(400, 300);
  EXPECT_LT(draw_index(c, Img::office), draw_index(c, Img::bus));
  EXPECT_LT(draw_index(c, Img::bus), draw_index(c, Img::mescid));
}

} // namespace
} // namespace tulmerok::test
