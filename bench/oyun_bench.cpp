// The play screen against its frame budget: the rules of one busy frame, the same frame
// drawn onto the 800 x 600 surface with the real images, start-up to the first title frame,
// and the peak resident memory of a busy play screen.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "app/sdl_host.h"
#include "draw/pen.h"
#include "play/oyun.h"
#include "play/play_frames.h"
#include "screens/oyna.h"

namespace tulmerok {
namespace {

struct FirstPresent {};

// Stops the title screen at its first present.
class FirstPresentHost : public SdlHost {
public:
  using SdlHost::SdlHost;
  void present() override {
    SdlHost::present();
    throw FirstPresent{};
  }
};

void BM_StartupToFirstTitleFrame(benchmark::State& st) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (chdir(TULMEROK_ASSETS) != 0) st.SkipWithError("no assets directory");
  double first = -1;
  for (auto _ : st) {
    const auto t0 = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point t1;
    {
      Resources res;
      FirstPresentHost h(res);
      try {
        oyna(h, res);
      } catch (const FirstPresent&) {
        t1 = std::chrono::steady_clock::now(); // the first title frame is presented
      }
    }
    const double s = std::chrono::duration<double>(t1 - t0).count();
    st.SetIterationTime(s);
    if (first < 0) first = s;
  }
  // The first start in a process also reads the font configuration, as a player's start does.
  st.counters["first_ms"] = first * 1000;
}
// Registered first, so that its first iteration is a cold start.
BENCHMARK(BM_StartupToFirstTitleFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseManualTime();

// Level 8 with twelve lives and money to spare: the mosque stands, both viruses fly, the
// vehicle drives and the bonus of the first frame is shown.
struct BusyPlay {
  SurfacePtr surface = screen_surface();
  Pen pen{surface.get(), TULMEROK_ASSETS};
  MtDice zar{8};
  PlayFrames play{Veri{10, 11, 0, 70, 12, 0, 8, 1000, 0}, pen.game_sizes(), zar};

  BusyPlay() {
    // Into the middle of the bonus's showing, pointer in a quiet spot.
    for (int n = 0; n < 20; ++n) play.run(420, 200, zar);
  }
  bool busy() const {
    const Oyun& o = play.state();
    return o.mesc && o.avtb && o.virus1 && o.b > 5 && o.bonus;
  }
};

void BM_PlayFrameRules(benchmark::State& st) {
  BusyPlay m;
  if (!m.busy()) st.SkipWithError("the frame is not busy");
  const Oyun start = m.play.state();
  for (auto _ : st) {
    m.play.state() = start;
    FrameResult result = m.play.run(420, 200, m.zar);
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(m.play.draw_list().ops.data());
  }
}
BENCHMARK(BM_PlayFrameRules);

// Two frames in turn, one step of play apart: each drawing differs from the last as a
// real frame does. `changed_px`: the pixels the pen reports changed per frame (what a present
// copies).
void BM_PlayFrameDrawn(benchmark::State& st) {
  BusyPlay m;
  if (!m.busy()) st.SkipWithError("the frame is not busy");
  const Oyun first = m.play.state();
  m.play.run(420, 200, m.zar);
  const Oyun second = m.play.state();
  std::vector<SDL_Rect> changes;
  double changed = 0;
  bool odd = false;
  for (auto _ : st) {
    m.play.state() = odd ? second : first;
    odd = !odd;
    FrameResult result = m.play.run(420, 200, m.zar);
    m.pen.draw(m.play.draw_list());
    changes.clear();
    if (m.pen.take_changes(changes)) changes = {{0, 0, 800, 600}};
    for (const SDL_Rect& r : changes) changed += r.w * r.h;
    benchmark::DoNotOptimize(result);
    benchmark::ClobberMemory();
  }
  st.counters["changed_px"] = benchmark::Counter(changed, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlayFrameDrawn);

// The floor: clearing the surface and copying the background.
void BM_ClearAndBackground(benchmark::State& st) {
  BusyPlay m;
  for (auto _ : st) {
    m.pen.fill(kBlack);
    m.pen.image(Img::fon, -200, -800);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ClearAndBackground);

void BM_BusyPlayPeakMemory(benchmark::State& st) {
  for (auto _ : st) {
    BusyPlay m;
    for (int n = 0; n < 2000; ++n) {
      m.play.run((n * 7) % 800, 40 + (n * 13) % 560, m.zar);
      m.pen.draw(m.play.draw_list());
    }
  }
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  st.counters["peak_rss_MB"] = static_cast<double>(ru.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_BusyPlayPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace tulmerok
