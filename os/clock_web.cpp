// The browser: every wait hands the thread back to the page (ASYNCIFY turns emscripten_sleep
// into a return to the browser's event loop), or nothing would be drawn, heard or clicked.
#include <emscripten.h>

#include "os/clock.h"

namespace tulmerok::os {

namespace {

// Page timers fire a millisecond or more late and never early, and a timer set from a timer
// waits at least 4 ms: sleep up to this close to the deadline, then spin.
constexpr double kSpin = 0.002;

void sleep_ms(double seconds) {
  emscripten_sleep(static_cast<unsigned>(seconds * 1000.0));
}

} // namespace

double clock_now() {
  return emscripten_get_now() / 1000.0;
}

void clock_sleep(double seconds) {
  if (seconds > 0) sleep_ms(seconds);
}

void clock_wait_until(double t) {
  for (;;) {
    const double left = t - clock_now();
    if (left <= 0) return;
    if (left > kSpin + 0.001) sleep_ms(left - kSpin);
  }
}

} // namespace tulmerok::os
