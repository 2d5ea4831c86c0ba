// The real clock: steady, high-resolution time and a precise wait. One implementation per
// platform; no SDL.
#pragma once

namespace tulmerok::os {

// Seconds on a monotonic clock.
double clock_now();

// Returns once clock_now() has reached `t` (at once when it has already passed). Sleeps
// for most of the time and spins only for the last fraction of a millisecond.
void clock_wait_until(double t);

// Sleeps about `seconds` (later on a busy machine, never earlier), without the final spin.
void clock_sleep(double seconds);

} // namespace tulmerok::os
