// The real frame clock at the play screen's 31 frames per second and the message screens'
// 60: how close each period comes to 1/N and what the waiting costs in CPU.
//
// Counters: mean_err_pct, the mean period's error against 1/N in percent; median_ms, the
// median period's error against 1/N in milliseconds (target within 0.1: the wait never
// spins, so this is how late the machine wakes a sleeping thread); p99_ms, the 99th
// percentile of |period - 1/N| in milliseconds (target 0.5 or less on a quiet machine);
// within_1ms_pct, the share of periods within 1 ms of 1/N; cpu_pct, user + system time over
// wall time while waiting, in percent of one core.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "os/clock.h"
#include "screens/host.h"

namespace {

using namespace tulmerok;

// Only the clock of the real host; a frame wait needs nothing else.
class ClockOnlyHost : public Host {
public:
  double now() override { return os::clock_now(); }
  void wait_until(double t) override { os::clock_wait_until(t); }
  std::vector<Event> events() override { return {}; }
  Mouse poll_mouse() override { return {}; }
  void present() override {}
  Pen& pen() override { std::abort(); }
  int start_sound(Sound) override { return -1; }
  void stop_sound(int) override {}
  void print_line(const std::string&) override {}
  void shut_down() override {}
};

double thread_cpu_seconds() {
  rusage r{};
  getrusage(RUSAGE_THREAD, &r);
  const auto s = [](const timeval& v) { return static_cast<double>(v.tv_sec) + v.tv_usec * 1e-6; };
  return s(r.ru_utime) + s(r.ru_stime);
}

void BM_FrameClockWait(benchmark::State& state) {
  const double fps = static_cast<double>(state.range(0));
  const auto frames = static_cast<std::size_t>(state.range(1));
  const double period = 1.0 / fps;
  ClockOnlyHost h;
  std::vector<double> periods(frames);
  double cpu = 0;
  double wall = 0;
  for (auto _ : state) {
    Saat saat;
    saat.wait(h, 0); // start the period from now
    double previous = os::clock_now();
    const double cpu0 = thread_cpu_seconds();
    const double t0 = previous;
    for (std::size_t n = 0; n < frames; ++n) {
      saat.wait(h, fps);
      const double now = os::clock_now();
      periods[n] = now - previous;
      previous = now;
    }
    cpu = thread_cpu_seconds() - cpu0;
    wall = previous - t0;
    state.SetIterationTime(wall);
  }
  const double mean = std::accumulate(periods.begin(), periods.end(), 0.0) / frames;
  std::vector<double> sorted = periods;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted[frames / 2];
  std::vector<double> errors(frames);
  std::transform(periods.begin(), periods.end(), errors.begin(),
                 [&](double p) { return std::abs(p - period); });
  std::sort(errors.begin(), errors.end());
  const double p99 = errors[std::min(frames - 1, (frames * 99 + 99) / 100 - 1)];
  const double mean_err_pct = (mean - period) / period * 100.0;
  const auto within =
      std::count_if(errors.begin(), errors.end(), [](double e) { return e <= 0.001; });
  const double within_pct = static_cast<double>(within) * 100.0 / static_cast<double>(frames);
  const double cpu_pct = cpu / wall * 100.0;
  state.counters["mean_err_pct"] = mean_err_pct;
  state.counters["median_ms"] = (median - period) * 1e3;
  state.counters["p99_ms"] = p99 * 1e3;
  state.counters["within_1ms_pct"] = within_pct;
  state.counters["max_ms"] = errors.back() * 1e3;
  state.counters["cpu_pct"] = cpu_pct;
  std::printf("%g fps, %zu frames: mean period error %+.4f %%, median %+.4f ms, p99 |error| "
              "%.4f ms, max %.4f ms, within 1 ms %.1f %%, CPU %.2f %% of a core\n",
              fps, frames, mean_err_pct, (median - period) * 1e3, p99 * 1e3, errors.back() * 1e3,
              within_pct, cpu_pct);
}

BENCHMARK(BM_FrameClockWait)
    ->Args({31, 400})
    ->Args({60, 400})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
