// The real clock: steady, high-resolution time and a precise wait. One implementation per
// platform; no SDL.
#pragma once

#include <algorithm>

namespace tulmerok::os {

// Seconds on a monotonic clock.
double clock_now();

// Returns once clock_now() has reached `t` (at once when it has already passed). Sleeps
// for most of the time and spins only for the last fraction of a millisecond (in the browser
// it does not spin: it sleeps to the millisecond after `t`).
void clock_wait_until(double t);

// Sleeps about `seconds` (later on a busy machine, never earlier), without the final spin.
void clock_sleep(double seconds);

// How long before a deadline the wait stops sleeping and spins. It follows the 99.5th
// percentile of how late the machine's wake-ups come (a step up after a wake-up later than
// the margin, 1/199 of a step down after any other), so about one frame in two hundred
// ends late while a quiet machine spins next to nothing. Never more than 0.12 ms: where
// wake-ups come later than that (a virtual machine, a busy one), spinning longer would keep
// a few more frames from ending a fraction of a millisecond late at the price of a third of
// the whole game's CPU.
struct SpinMargin {
  static constexpr double kMin = 0.00005, kMax = 0.00012, kStep = 0.00001;
  double seconds = 0.0001;
  // `late`: how long after the time it asked for a sleep woke up.
  void after_wake(double late) {
    const double step = late + kSafety > seconds ? kStep : -kStep / 199;
    seconds = std::clamp(seconds + step, kMin, kMax);
  }

private:
  static constexpr double kSafety = 0.00002; // the spin's own first reading of the clock
};

} // namespace tulmerok::os
