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
    const char* name;
    double is; // seconds spent before the wait: drawing, a sound effect
    double fps;
    double expected; // when the wait ends, after the end of the previous one
  };
  const Addim steps[] = {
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
  double last = h.t;
  for (const Addim& a : steps) {
    SCOPED_TRACE(a.name);
    h.t += a.is;
    saat.wait(h, a.fps);
    EXPECT_NEAR(h.t - last, a.expected, 1e-9);
    last = h.t;
  }
}

// Whatever the machine's timing, the real wait never returns before its deadline, whether
// the deadline has passed, lies less than a microsecond ahead or needs a longer sleep.
TEST(saat, RealWaitNeverReturnsEarly) {
  for (const double ireli : {-1.0, 0.0, 1e-9, 3e-7, 0.0001, 0.001, 0.004}) {
    const double t = os::clock_now() + ireli;
    os::clock_wait_until(t);
    EXPECT_GE(os::clock_now(), t) << ireli;
  }
}

} // namespace
} // namespace tulmerok::test
