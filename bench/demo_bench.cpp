// Reading the largest demo the game accepts: kMaxDemoSteps steps of a pointer moving in every
// frame, the lines that cost the most memory for their bytes.
//
// Counters: file_mb, the demo's size; steps_mb, what its steps hold once read; peak_mb, how
// far the process's peak resident memory rose while reading it (the file's text was in memory
// already); peak_per_file_byte, that rise over the file's size.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "save/demo.h"

namespace {

using namespace tulmerok;

double peak_mb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void BM_ReadLargestAcceptedDemo(benchmark::State& state) {
  std::string text = DemoWriter("1.0.0", ImageSizes{}).take() + "title\n";
  for (std::size_t n = 1; n < kMaxDemoSteps; ++n) text += n % 2 == 0 ? "1 0\n" : "-1 0\n";
  const double before = peak_mb();
  std::size_t steps_bytes = 0;
  for (auto _ : state) {
    const Demo d = read_demo(text);
    steps_bytes = d.steps.bytes();
    benchmark::DoNotOptimize(d.steps.size());
  }
  const double mb = 1024.0 * 1024.0;
  const double rise = peak_mb() - before;
  state.counters["file_mb"] = static_cast<double>(text.size()) / mb;
  state.counters["steps_mb"] = static_cast<double>(steps_bytes) / mb;
  state.counters["peak_mb"] = rise;
  state.counters["peak_per_file_byte"] = rise * mb / static_cast<double>(text.size());
}
BENCHMARK(BM_ReadLargestAcceptedDemo)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
