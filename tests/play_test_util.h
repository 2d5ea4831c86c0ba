// Fixtures for the play screen's rules: images of chosen sizes, a scripted random source,
// a play screen ready to run frames, and look-ups in the draw list.
// The tests' suite names start with play_ so that `ctest -R play_` selects them: ctest
// knows them by suite and test name only, not by program.
#pragma once

#include <concepts>
#include <cstddef>
#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "play/addimlar.h"
#include "play/oyun.h"

namespace tulmerok::test {

// The sizes the examples talk about: face 64 × 64, status bar 40 high, virus 48, enemy 50,
// heart 40. The rest are picked so that no two buildings share an edge.
inline ImageSizes test_sizes() {
  ImageSizes o;
  auto set = [&o](Img i, Int w, Int h) { o[i] = {w, h}; };
  set(Img::fon, 1000, 1400);
  set(Img::fon_w, 1000, 1400);
  set(Img::virus, 48, 48);
  set(Img::virus2, 44, 44); // only drawn: its size must be used nowhere
  set(Img::evil, 50, 50);
  set(Img::office, 160, 100);
  set(Img::mescid, 90, 110);
  set(Img::ev, 140, 100);
  set(Img::villa, 161, 120);
  set(Img::hospital, 100, 100);
  set(Img::bank, 100, 80);
  set(Img::blu, 50, 50);
  set(Img::heart, 40, 40);
  set(Img::atm, 36, 36);
  set(Img::bus, 120, 60);
  set(Img::car, 100, 50);
  set(Img::truck, 140, 70);
  set(Img::pick, 110, 55);
  for (Int n = 0; n < 8; ++n) {
    set(Img::q1 + n, 60, 90);
    set(Img::k1 + n, 50, 80);
    set(Img::o1 + n, 70, 100);
  }
  for (Img face : kSekiller) set(face, 64, 64);
  set(Img::bell, 30, 40);
  set(Img::virus_ico, 30, 30);
  set(Img::heart_ico, 30, 30);
  set(Img::speed, 30, 30);
  set(Img::lev, 30, 30);
  return o;
}

// Hands out queued values in order and records every range it was asked for. With the
// queue empty it answers the low end of the range.
class ScriptedDice : public Dice {
public:
  std::deque<Int> queued;
  std::vector<std::pair<Int, Int>> ranges_asked;

  Int uniform(Int lo, Int hi) override {
    ranges_asked.emplace_back(lo, hi);
    Int v = lo;
    if (!queued.empty()) {
      v = queued.front();
      queued.pop_front();
    }
    EXPECT_LE(lo, v) << "queued value below the range asked";
    EXPECT_LE(v, hi) << "queued value above the range asked";
    return v;
  }
};

// Table rows print as their name instead of their bytes. Each test file brings this into
// its own namespace with `using test::operator<<;` so that the rows find it.
template <class T>
requires requires(const T& row) {
  { row.name } -> std::convertible_to<std::string>;
}
std::ostream& operator<<(std::ostream& os, const T& row) {
  return os << row.name;
}

// Every place where `img` is drawn, in draw order.
inline std::vector<std::pair<Int, Int>> draw_positions(const DrawList& c, Img img) {
  std::vector<std::pair<Int, Int>> v;
  for (const DrawOp& op : c.ops) {
    if (op.kind == DrawOp::Kind::image && op.img == img) v.emplace_back(op.x, op.y);
  }
  return v;
}

inline std::optional<std::pair<Int, Int>> draw_position(const DrawList& c, Img img) {
  const auto v = draw_positions(c, img);
  if (v.empty()) return std::nullopt;
  EXPECT_EQ(v.size(), 1u) << "image drawn more than once";
  return v.front();
}

// Index in the draw list of the first draw of `img`, or npos.
inline std::size_t draw_index(const DrawList& c, Img img) {
  for (std::size_t n = 0; n < c.ops.size(); ++n) {
    if (c.ops[n].kind == DrawOp::Kind::image && c.ops[n].img == img) return n;
  }
  return std::string::npos;
}

inline bool walker_drawn(const DrawList& c) {
  for (const DrawOp& op : c.ops) {
    if (op.kind == DrawOp::Kind::image && op.img >= Img::q1 && op.img <= Img::o8) return true;
  }
  return false;
}

inline std::vector<std::string> sound_files(const FrameResult& result) {
  std::vector<std::string> v;
  for (std::size_t n = 0; n < result.sound_count; ++n)
    v.emplace_back(file_name(result.sounds[n].fayl));
  return v;
}

inline Veri record(Int k, Int l, Int j, Int ur, Int b, Int s, Int sev, Int muk, Int kred) {
  return Veri{k, l, j, ur, b, s, sev, muk, kred};
}

// A play screen run frame by frame. By default both viruses start at x 600 (far from the
// face positions the tests use), the vehicle is a bus and the walker of kind 1.
class PlayScreen : public ::testing::Test {
protected:
  ImageSizes olc = test_sizes();
  ScriptedDice zar;
  Oyun o;
  DrawList c;

  void basla(const Veri& v = kDefaultRecord, std::deque<Int> draws = {0, 600, 600, 1}) {
    zar.queued = std::move(draws);
    oyun_basla(o, v, olc, zar);
    zar.queued.clear();
    zar.ranges_asked.clear();
  }
  FrameResult run_frame(Int mx, Int my) { return oyun_kadr(o, mx, my, zar, c); }
};

} // namespace tulmerok::test
