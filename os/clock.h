// The real clock: steady, high-resolution time and a precise wait. One implementation per
// platform; no SDL.
#pragma once

namespace tulmerok::os {

// Seconds on a monotonic clock.
double clock_now();

// Returns once clock_now() has reached `t` (at once when it has already passed). Sleeps to
// the deadline and never spins: on Linux one absolute-deadline sleep with the thread's
// timer slack lowered, on Windows a high-resolution waitable timer, in the browser a sleep
// to the millisecond after `t`.
void clock_wait_until(double t);

// Sleeps about `seconds` (later on a busy machine, never earlier).
void clock_sleep(double seconds);

} // namespace tulmerok::os
