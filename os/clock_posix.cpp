#include "os/clock.h"

#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <ctime>

namespace tulmerok::os {

namespace {

// The argument of sched_getattr/sched_setattr (its kernel header clashes with glibc's).
struct SchedAttr {
  std::uint32_t size;
  std::uint32_t policy;
  std::uint64_t flags;
  std::int32_t nice;
  std::uint32_t priority;
  std::uint64_t runtime; // for the normal policy: the time slice asked for, in ns
  std::uint64_t deadline;
  std::uint64_t period;
};

// On a busy machine a thread woken from its frame sleep waits for the running thread's
// slice to end, often a whole scheduler tick (4 ms). Asking for a short slice lets the
// wake-up preempt at once; it changes nothing about the thread's share of the CPU. Kernels
// without custom slices ignore it; the policy and nice value are kept.
void ask_for_a_short_slice() {
  SchedAttr a{};
  if (syscall(SYS_sched_getattr, 0, &a, sizeof a, 0) != 0 || a.policy != SCHED_OTHER) return;
  a.size = sizeof a;
  a.runtime = 100'000;
  syscall(SYS_sched_setattr, 0, &a, 0);
}

// Once per thread that waits: the kernel's timer slack (50 microseconds by default) would
// make every wake-up that much late.
void prepare_thread() {
  thread_local const bool ready = [] {
    ask_for_a_short_slice();
    return prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0) == 0;
  }();
  (void)ready;
}

// `t` seconds on the monotonic clock, rounded up to its next nanosecond.
timespec at_or_after(double t) {
  const double whole = std::floor(t);
  auto ns = static_cast<long>(std::ceil((t - whole) * 1e9));
  auto s = static_cast<time_t>(whole);
  if (ns >= 1'000'000'000L) {
    ns -= 1'000'000'000L;
    ++s;
  }
  return {s, ns};
}

// Sleeps until the monotonic clock reads `until`, whatever signals come meanwhile.
void sleep_until(const timespec& until) {
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

} // namespace

double clock_now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void clock_sleep(double seconds) {
  if (seconds <= 0) return;
  prepare_thread();
  sleep_until(at_or_after(clock_now() + seconds));
}

void clock_wait_until(double t) {
  prepare_thread();
  // One sleep to the deadline itself: the kernel wakes the thread once its clock has
  // reached it. Another only where clock_now()'s rounding still reads a hair before `t`.
  for (double until = t; clock_now() < t; until += 1e-6) sleep_until(at_or_after(until));
}

} // namespace tulmerok::os
