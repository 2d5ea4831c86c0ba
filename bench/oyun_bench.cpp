// The play screen against its frame budget: the rules of one busy frame, the same frame
// drawn onto the 800 x 600 surface with the real images, the same frame drawn and presented
// by the game's own host (dummy video driver) with the allocations it makes, start-up to the
// first title frame, and the peak resident memory of a busy play screen.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>

#include "app/scaling.h"
#include "app/sdl_host.h"
#include "bench/background_copy.h"
#include "draw/pen.h"
#include "play/oyun.h"
#include "play/play_frames.h"
#include "screens/screen_loop.h"

// Every allocation of the program, C++'s and SDL's (SDL_ttf's and SDL_image's included),
// counted.
namespace {
std::atomic<long> allocations{0};

void* counted_malloc(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n);
}
void* counted_calloc(std::size_t n, std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::calloc(n, size);
}
void* counted_realloc(void* p, std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::realloc(p, n);
}

// SDL's allocations go to the same malloc, so memory taken before these are set can be
// given back after.
const bool sdl_counted =
    SDL_SetMemoryFunctions(counted_malloc, counted_calloc, counted_realloc, std::free) == 0;
} // namespace

[[gnu::noinline]] void* operator new(std::size_t n) {
  if (void* p = counted_malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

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
        run_screens(h, res);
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

// A busy frame as the play screen runs it between two waits, in the game's own host: its
// events, its present, its rules and its drawing. Out of line, so that
// bench/callgrind_frame.sh counts its instructions alone.
[[gnu::noinline]] void busy_frame(SdlHost& h, PlayFrames& play, MtDice& zar) {
  benchmark::DoNotOptimize(h.events());
  h.present();
  const FrameResult result = play.run(420, 200, zar);
  h.pen().draw(play.draw_list());
  benchmark::DoNotOptimize(result);
}

// Two busy frames in turn, as BM_PlayFrameDrawn, each drawn and presented by the SDL host
// (dummy video driver: the window's framebuffer is plain memory). `allocs_per_frame`: what
// a frame allocates once both frames have been drawn once (target 0).
void BM_PlayFramePresented(benchmark::State& st) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (chdir(TULMEROK_ASSETS) != 0) st.SkipWithError("no assets directory");
  if (!sdl_counted) st.SkipWithError("SDL's allocations cannot be counted");
  Resources res;
  SdlHost h(res);
  MtDice zar{8};
  PlayFrames play{Veri{10, 11, 0, 70, 12, 0, 8, 1000, 0}, h.pen().game_sizes(), zar};
  for (int n = 0; n < 20; ++n) {
    play.run(420, 200, zar);
    h.pen().draw(play.draw_list());
    h.present();
  }
  const Oyun& o = play.state();
  if (!(o.mesc && o.avtb && o.virus1 && o.b > 5 && o.bonus)) st.SkipWithError("not busy");
  const Oyun first = o;
  play.run(420, 200, zar);
  const Oyun second = o;
  for (const Oyun* s : {&first, &second, &first}) { // each drawn once: its texts rendered
    play.state() = *s;
    benchmark::DoNotOptimize(h.events());
    h.present();
    play.run(420, 200, zar);
    h.pen().draw(play.draw_list());
  }
  bool odd = false;
  const long before = allocations.load();
  for (auto _ : st) {
    play.state() = odd ? first : second;
    odd = !odd;
    busy_frame(h, play, zar);
  }
  st.counters["allocs_per_frame"] = benchmark::Counter(
      static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlayFramePresented);
// The same with a fixed number of frames, for bench/callgrind_frame.sh.
BENCHMARK(BM_PlayFramePresented)->Name("BM_PlayFramePresented/frames:1000")->Iterations(1000);

// The whole picture smoothed onto a window of twice its size and onto a full 1920 x 1080
// screen: what a frame's changed areas cost at those sizes, per window pixel.
void BM_PictureScaled(benchmark::State& st) {
  BusyPlay m;
  m.pen.draw(m.play.draw_list());
  const int w = static_cast<int>(st.range(0)), h = static_cast<int>(st.range(1));
  SurfacePtr window(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888));
  const PictureFit fit(static_cast<int>(kOlcu.w), static_cast<int>(kOlcu.h), w, h);
  for (auto _ : st) {
    fit.draw(m.surface.get(), window.get(), fit.place());
    benchmark::ClobberMemory();
  }
  st.SetItemsProcessed(st.iterations() * fit.place().w * fit.place().h);
}
BENCHMARK(BM_PictureScaled)->Args({1600, 1200})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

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

// The background's copy by SDL_BlitSurface (by_sdl:1) beside copy_pixels (by_sdl:0), from
// the picture as decoded (RGB24, screen_format:0) and in the screen's own format (1).
void BM_BackgroundCopy(benchmark::State& st) {
  const BackgroundCopy c(TULMEROK_ASSETS "/fon.jpg");
  if (!c.ready()) st.SkipWithError(SDL_GetError());
  const bool by_sdl = st.range(0) == 1, in_screen_format = st.range(1) == 1;
  for (auto _ : st) {
    c.copy(by_sdl, in_screen_format);
    benchmark::DoNotOptimize(c.screen->pixels);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BackgroundCopy)
    ->ArgNames({"by_sdl", "screen_format"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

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
