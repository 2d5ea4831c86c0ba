// The browser: every wait hands the thread back to the page (ASYNCIFY turns emscripten_sleep
// into a return to the browser's event loop), or nothing would be drawn, heard or clicked.
// The time is the page's clock (web/pre.js), which stands still while the page is paused.
#include <emscripten.h>

#include <cmath>

#include "os/clock.h"

namespace tulmerok::os {

namespace {

// clang-format off
EM_JS(double, page_clock_ms, (), {
  return Module.pageClock ? Module.pageClock() : performance.now();
});
EM_JS(int, page_paused, (), {
  return Module.pausedAt !== null && Module.pausedAt !== undefined ? 1 : 0;
});
// clang-format on

// A paused page looks again this often whether it goes on.
constexpr unsigned kPausedPollMs = 100;

void sleep_ms(unsigned ms) {
  emscripten_sleep(ms);
}

} // namespace

double clock_now() {
  return page_clock_ms() / 1000.0;
}

void clock_sleep(double seconds) {
  if (seconds > 0) sleep_ms(static_cast<unsigned>(std::ceil(seconds * 1000.0)));
}

// No spinning: a page timer fires a millisecond or so late and never early, so a sleep to
// the whole millisecond at or after the deadline ends the wait within that much. A spin to
// the deadline would cost a tenth of a core for nothing a player can see.
void clock_wait_until(double t) {
  for (;;) {
    const double left = t - clock_now();
    if (left <= 0) return;
    sleep_ms(page_paused() != 0 ? kPausedPollMs : static_cast<unsigned>(std::ceil(left * 1000.0)));
  }
}

} // namespace tulmerok::os
