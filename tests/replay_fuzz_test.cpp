// Random records and pointer paths through the play rules, with the real image sizes: any
// record a save file can hold (every field up to 10^9) and any pointer position, however far
// outside the window, must run without a crash, undefined behaviour or a runaway value, and
// a run ends at a hand-over only for the reason the state shows. Part of the runs is drawn
// with the real pen, which has to place sprites at any coordinate the rules produce.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "draw/pen.h"
#include "play/oyun.h"
#include "save/progress.h"

namespace tulmerok {
namespace {

// The random source of the game, checking the contract the rules rely on.
class CheckedDice : public Dice {
public:
  explicit CheckedDice(std::uint64_t seed) : zar_(seed) {}
  Int uniform(Int lo, Int hi) override {
    EXPECT_LE(lo, hi) << "an empty range reached the random source";
    const Int v = zar_.uniform(lo, hi);
    EXPECT_TRUE(lo <= v && v <= hi) << v << " outside [" << lo << ", " << hi << "]";
    return v;
  }

private:
  MtDice zar_;
};

class Fuzz {
public:
  explicit Fuzz(std::uint64_t seed) : gen_(seed) {}

  Int in(Int lo, Int hi) { return std::uniform_int_distribution<Int>(lo, hi)(gen_); }

  // One field: mostly values a game reaches, often the extremes a save file allows.
  Int field(Int realistic_hi) {
    switch (in(0, 5)) {
    case 0:
      return in(0, kRecordBound);
    case 1:
      return kRecordBound - in(0, 2);
    case 2:
      return in(0, 2);
    default:
      return in(0, realistic_hi);
    }
  }

  Veri record() {
    Veri v;
    v.k = field(60);
    v.l = field(60);
    v.j = field(50);
    v.ur = in(0, 1) == 0 ? 10 * in(0, 20) + 9 : field(200); // often one heart from a level
    v.b = field(15);
    v.s = field(300);
    // Mostly levels that play on; the win hand-over comes with the rest.
    v.sev = in(0, 9) == 0 ? field(30) : in(1, 19);
    v.muk = field(3000);
    const Int kred[] = {0, 0, 500, 600};
    v.kred = in(0, 7) == 0 ? field(1000) : kred[in(0, 3)];
    return v;
  }

  // A pointer that wanders, jumps, parks, and now and then leaves the window by far. A
  // chaser also goes for every bonus it sees, so that hearts are bought and levels end.
  std::pair<Int, Int> next_mouse(const Oyun& o, bool chaser) {
    if (chaser && o.bonus && in(0, 3) != 0) {
      x_ = o.bon_x + in(0, o.ur_olcu_x);
      y_ = o.bon_y + in(0, o.ur_olcu_y);
      return {x_, y_};
    }
    switch (in(0, 19)) {
    case 0:
      x_ = in(-1'000'000, 1'000'000), y_ = in(-1'000'000, 1'000'000);
      break;
    case 1:
      x_ = in(0, kOlcu.w), y_ = in(0, kOlcu.h);
      break;
    case 2:
      x_ = in(0, 1) * kOlcu.w, y_ = in(0, 1) * kOlcu.h;
      break; // corners and edges
    case 3:
      break; // stays
    default:
      x_ += in(-25, 25);
      y_ += in(-25, 25);
    }
    return {x_, y_};
  }

private:
  std::mt19937_64 gen_;
  Int x_ = 400, y_ = 300;
};

TEST(ReplayFuzz, AnyRecordAndPointerRunsThroughTheRules) {
  const SurfacePtr surface = screen_surface();
  ASSERT_NE(surface, nullptr) << SDL_GetError();
  Pen pen(surface.get(), TULMEROK_ASSETS);
  const ImageSizes olc = pen.game_sizes();

  // Drawing a frame costs far more than its rules: every 24th run is drawn.
  constexpr int kRuns = 240;
  constexpr Int kFramesPerRun = 600; // a bound: every run ends, whatever the record
  Int frames = 0;
  int drawn_runs = 0;
  int levels = 0, wins = 0, losses = 0;
  DrawList cizim;
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    Fuzz fuzz(static_cast<std::uint64_t>(run) * 7919U + 1U);
    CheckedDice zar(static_cast<std::uint64_t>(run));
    const bool draw = run % 24 == 0;
    const bool chaser = run % 3 != 0;
    drawn_runs += draw;
    Veri start = fuzz.record();
    Oyun o;
    oyun_basla(o, start, olc, zar);
    for (Int f = 0; f < kFramesPerRun; ++f) {
      const auto [mx, my] = fuzz.next_mouse(o, chaser);
      const Veri before = o.veri();
      const Int tmr_before = o.tmr;
      const FrameResult result = oyun_kadr(o, mx, my, zar, cizim);
      ++frames;
      if (draw) pen.draw(cizim);
      ASSERT_LE(result.sound_count, result.sounds.size());
      ASSERT_TRUE(o.t >= 0 && o.t < 1'000'000) << o.t;
      if (result.son == Son::seviyye) {
        // A completed level hands over in the frame after the tenth heart, with the record
        // the level screen passes on to the next play screen.
        ASSERT_EQ(tmr_before, 0);
        ASSERT_EQ(o.veri(), before);
        ++levels;
        oyun_basla(o, o.veri(), olc, zar);
      } else if (result.son == Son::qalib) {
        ASSERT_GE(o.sev, 20);
        ++wins;
        break;
      } else if (result.son == Son::meglub) {
        ASSERT_LT(o.b, 0);
        ASSERT_LT(o.sev, 20);
        ++losses;
        break;
      }
    }
    if (HasFatalFailure()) return;
  }
  // Enough frames, and every kind of ending took part.
  EXPECT_GE(frames, 100'000);
  EXPECT_GE(drawn_runs, 10);
  EXPECT_GT(levels, 0);
  EXPECT_GT(wins, 0);
  EXPECT_GT(losses, 0);
  RecordProperty("frames", std::to_string(frames));
  RecordProperty("levels", std::to_string(levels));
  RecordProperty("wins", std::to_string(wins));
  RecordProperty("losses", std::to_string(losses));
}

} // namespace
} // namespace tulmerok
