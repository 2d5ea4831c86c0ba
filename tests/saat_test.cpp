// The frame clock's rule on a virtual clock: a wait at N lasts until 1/N s after the end of
// the previous wait, whichever rate that one had; time already spent counts, and frames
// that fell behind are not made up. How close the real wait comes is bench/saat_bench.cpp.
#include <gtest/gtest.h>

#include "os/clock.h"
#include "tests/scripted_host.h"

namespace tulmerok::test {
namespace {

TEST(saat, WaitsFromTheEndOfThePreviousWait) {
  struct Addim {
    const char* ad;
    double is; // seconds spent before the wait: drawing, a sound effect
    double fps;
    double gozlenen; // when the wait ends, after the end of the previous one
  };
  const Addim addimlar[] = {
      {"first wait at 60", 0, 60, 1.0 / 60},
      {"5 ms of drawing count toward the frame", 0.005, 60, 1.0 / 60},
      {"a rate change is measured from the last wait too", 0, 31, 1.0 / 31},
      {"a sound effect longer than the frame: no wait", 0.5, 30, 0.5},
      {"and the lost frames are not made up", 0, 30, 1.0 / 30},
      {"a frame exactly used up: no wait", 1.0 / 30, 30, 1.0 / 30},
      {"title rate", 0.01, 30, 1.0 / 30},
  };
  ScriptedHost h;
  Saat saat;
  saat.start_at(h.t);
  double son = h.t;
  for (const Addim& a : addimlar) {
    SCOPED_TRACE(a.ad);
    h.t += a.is;
    saat.wait(h, a.fps);
    EXPECT_NEAR(h.t - son, a.gozlenen, 1e-9);
    son = h.t;
  }
}

// Whatever the machine's timing, the real wait never returns before its deadline, whether
// the deadline has passed, falls inside the final spin or needs a sleep first.
TEST(saat, RealWaitNeverReturnsEarly) {
  for (const double ireli : {-1.0, 0.0, 0.0001, 0.001, 0.004}) {
    const double t = os::clock_now() + ireli;
    os::clock_wait_until(t);
    EXPECT_GE(os::clock_now(), t) << ireli;
  }
}

// The spin margin on made-up wake-up delays: small where the machine wakes on time, at its
// cap where it does not, and about one wake-up in two hundred past the deadline.
TEST(saat, SpinMarginFollowsHowLateWakeUpsCome) {
  struct Case {
    const char* machine;
    double usual, rare;  // delays in seconds; every hundredth wake-up is the rare one
    double from, lo, hi; // where the margin starts and where it must end
  };
  const Case cases[] = {
      {"quiet", 0.00007, 0.00007, os::SpinMargin::kMax, 0.00007, 0.00015},
      {"quiet with a rare slow wake-up", 0.00006, 0.0001, os::SpinMargin::kMin, 0.0001,
       os::SpinMargin::kMax},
      {"busy", 0.002, 0.004, os::SpinMargin::kMin, os::SpinMargin::kMax, os::SpinMargin::kMax},
  };
  for (const Case& c : cases) {
    os::SpinMargin m;
    m.seconds = c.from;
    int late = 0;
    const int n = 20000;
    for (int i = 1; i <= n; ++i) {
      const double delay = i % 100 == 0 ? c.rare : c.usual;
      if (delay > m.seconds) ++late;
      m.after_wake(delay);
    }
    EXPECT_GE(m.seconds, c.lo) << c.machine;
    EXPECT_LE(m.seconds, c.hi) << c.machine;
    if (c.rare < os::SpinMargin::kMax) {
      EXPECT_LE(late, n / 150) << c.machine;
    }
  }
}

} // namespace
} // namespace tulmerok::test
