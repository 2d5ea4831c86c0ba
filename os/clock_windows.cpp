#include "os/clock.h"

#include <windows.h>

#include <avrt.h>
#include <timeapi.h>

#include <algorithm>
#include <cmath>

namespace tulmerok::os {

namespace {

double counter_period() {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f); // never fails on XP and later
  return 1.0 / static_cast<double>(f.QuadPart);
}

// CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, which mingw-w64's headers do not have yet.
constexpr DWORD kHighResolution = 0x00000002;

// A timer whose sleeps end within about half a millisecond where Windows has them (10,
// version 1803 on); elsewhere a plain one, as fine as the timer resolution asked for below.
struct FrameTimer {
  HANDLE handle = nullptr;

  FrameTimer() {
    // The system's timer ticks every 15.6 ms unless a program asks for 1 ms.
    timeBeginPeriod(1);
    // A game thread: the scheduler wakes it promptly and does not park it behind
    // background work.
    DWORD task = 0;
    AvSetMmThreadCharacteristicsW(L"Games", &task);
    handle = CreateWaitableTimerExW(nullptr, nullptr, kHighResolution, TIMER_ALL_ACCESS);
    if (handle == nullptr) handle = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
  }

  void sleep(double seconds) const {
    // At least one tick of the timer (100 ns): a due time of 0 would not sleep at all.
    const auto ticks = (std::max)(LONGLONG{1}, static_cast<LONGLONG>(std::ceil(seconds * 1e7)));
    if (handle != nullptr) {
      LARGE_INTEGER due;
      due.QuadPart = -ticks; // relative, in 100 ns
      if (SetWaitableTimer(handle, &due, 0, nullptr, nullptr, FALSE) != 0) {
        WaitForSingleObject(handle, INFINITE);
        return;
      }
    }
    Sleep(static_cast<DWORD>(std::ceil(seconds * 1000)));
  }
};

const FrameTimer& frame_timer() {
  static const FrameTimer timer;
  return timer;
}

} // namespace

double clock_now() {
  static const double period = counter_period();
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  return static_cast<double>(c.QuadPart) * period;
}

void clock_sleep(double seconds) {
  if (seconds > 0) frame_timer().sleep(seconds);
}

// No spinning: one sleep to the deadline, measured on the performance counter just before
// it; another only where the timer's own clock ran a little ahead of the counter's.
void clock_wait_until(double t) {
  const FrameTimer& timer = frame_timer();
  for (double left = t - clock_now(); left > 0; left = t - clock_now()) timer.sleep(left);
}

} // namespace tulmerok::os
