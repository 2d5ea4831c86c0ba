// BM_BackgroundCopy (bench/oyun_bench.cpp) for the Windows build, which has no Google
// Benchmark: the background's copy by SDL_BlitSurface beside copy_pixels, in rounds that take
// the four ways in turn, so that a machine's load falls on each alike. Prints each way's
// median time a copy and SDL's time over copy_pixels's. A benchmark, run by hand
// (bench/copy_wine.sh), never a test.
//   copy_timing.exe BACKGROUND.jpg [rounds]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/background_copy.h"

int main(int argc, char** argv) {
  using tulmerok::BackgroundCopy;
  if (argc < 2) {
    std::fprintf(stderr, "usage: copy_timing BACKGROUND.jpg [rounds]\n");
    return 2;
  }
  const BackgroundCopy c(argv[1]);
  if (!c.ready()) {
    std::fprintf(stderr, "copy_timing: %s\n", SDL_GetError());
    return 1;
  }
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 30;
  constexpr int kCopies = 200; // a round's copies of each way
  std::vector<double> us[2][2];
  for (int r = 0; r < rounds; ++r)
    for (int by_sdl = 0; by_sdl < 2; ++by_sdl)
      for (int same = 0; same < 2; ++same) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int n = 0; n < kCopies; ++n) c.copy(by_sdl == 1, same == 1);
        const std::chrono::duration<double, std::micro> t = std::chrono::steady_clock::now() - t0;
        us[by_sdl][same].push_back(t.count() / kCopies);
      }
  const auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  for (int same = 0; same < 2; ++same) {
    const double sdl = median(us[1][same]), ours = median(us[0][same]);
    std::printf("%s: SDL_BlitSurface %.1f us, copy_pixels %.1f us a copy: SDL %.2f times as long\n",
                same == 1 ? "in the screen's format" : "decoded RGB24", sdl, ours, sdl / ours);
  }
  return 0;
}
