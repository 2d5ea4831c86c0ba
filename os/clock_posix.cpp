#include "os/clock.h"

#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <thread>

namespace tulmerok::os {

double clock_now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void clock_sleep(double seconds) {
  if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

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

} // namespace

void clock_wait_until(double t) {
  // The kernel's timer slack would make every sleep late by about 50 microseconds.
  static const bool ready = [] {
    ask_for_a_short_slice();
    return prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0) == 0;
  }();
  (void)ready;
  thread_local SpinMargin spin;
  for (;;) {
    const double left = t - clock_now();
    if (left <= 0) return;
    if (left > spin.seconds) {
      const double wake = t - spin.seconds;
      std::this_thread::sleep_for(std::chrono::duration<double>(left - spin.seconds));
      spin.after_wake(clock_now() - wake);
    }
  }
}

} // namespace tulmerok::os
