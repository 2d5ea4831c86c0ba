#include "app/sdl_host.h"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace tulmerok {

double saat_indi() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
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
void kisa_dilim_iste() {
  SchedAttr a{};
  if (syscall(SYS_sched_getattr, 0, &a, sizeof a, 0) != 0 || a.policy != SCHED_OTHER) return;
  a.size = sizeof a;
  a.runtime = 100'000;
  syscall(SYS_sched_setattr, 0, &a, 0);
}

} // namespace

void saat_gozle_qeder(double t) {
  // The kernel's timer slack would make every sleep late by about 50 microseconds.
  static const bool hazir = [] {
    kisa_dilim_iste();
    return prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0) == 0;
  }();
  (void)hazir;
  constexpr double kSpin = 0.0003; // sleep up to this close to the deadline, then spin
  for (;;) {
    const double left = t - saat_indi();
    if (left <= 0) return;
    if (left > kSpin) {
      std::this_thread::sleep_for(std::chrono::duration<double>(left - kSpin));
    }
  }
}

namespace {

std::string cwd() {
  std::error_code ec;
  auto p = std::filesystem::current_path(ec);
  return ec ? std::string(".") : p.string();
}

const char* dugme(Uint8 b) {
  switch (b) {
  case SDL_BUTTON_LEFT:
    return "left";
  case SDL_BUTTON_MIDDLE:
    return "middle";
  case SDL_BUTTON_RIGHT:
    return "right";
  default:
    return "other";
  }
}

const char* pencere(Uint8 ev) {
  switch (ev) {
  case SDL_WINDOWEVENT_SHOWN:
    return "shown";
  case SDL_WINDOWEVENT_HIDDEN:
    return "hidden";
  case SDL_WINDOWEVENT_EXPOSED:
    return "exposed";
  case SDL_WINDOWEVENT_MOVED:
    return "moved";
  case SDL_WINDOWEVENT_RESIZED:
    return "resized";
  case SDL_WINDOWEVENT_SIZE_CHANGED:
    return "size changed";
  case SDL_WINDOWEVENT_MINIMIZED:
    return "minimized";
  case SDL_WINDOWEVENT_MAXIMIZED:
    return "maximized";
  case SDL_WINDOWEVENT_RESTORED:
    return "restored";
  case SDL_WINDOWEVENT_ENTER:
    return "pointer entered";
  case SDL_WINDOWEVENT_LEAVE:
    return "pointer left";
  case SDL_WINDOWEVENT_FOCUS_GAINED:
    return "focus gained";
  case SDL_WINDOWEVENT_FOCUS_LOST:
    return "focus lost";
  case SDL_WINDOWEVENT_CLOSE:
    return "close requested";
  case SDL_WINDOWEVENT_TAKE_FOCUS:
    return "take focus";
  default:
    return "event";
  }
}

std::string tesvir(const SDL_Event& e) {
  char buf[160];
  switch (e.type) {
  case SDL_QUIT:
    return "quit";
  case SDL_MOUSEMOTION:
    std::snprintf(buf, sizeof buf, "mouse motion pos=(%d, %d) rel=(%d, %d) buttons=%u", e.motion.x,
                  e.motion.y, e.motion.xrel, e.motion.yrel, static_cast<unsigned>(e.motion.state));
    return buf;
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP:
    std::snprintf(buf, sizeof buf, "mouse button %s %s pos=(%d, %d)",
                  e.type == SDL_MOUSEBUTTONDOWN ? "down" : "up", dugme(e.button.button), e.button.x,
                  e.button.y);
    return buf;
  case SDL_MOUSEWHEEL:
    std::snprintf(buf, sizeof buf, "mouse wheel x=%d y=%d", e.wheel.x, e.wheel.y);
    return buf;
  case SDL_KEYDOWN:
  case SDL_KEYUP:
    std::snprintf(buf, sizeof buf, "key %s %s", e.type == SDL_KEYDOWN ? "down" : "up",
                  SDL_GetKeyName(e.key.keysym.sym));
    return buf;
  case SDL_TEXTINPUT:
    std::snprintf(buf, sizeof buf, "text input \"%s\"", e.text.text);
    return buf;
  case SDL_WINDOWEVENT:
    std::snprintf(buf, sizeof buf, "window %s data=(%d, %d)", pencere(e.window.event),
                  e.window.data1, e.window.data2);
    return buf;
  case SDL_KEYMAPCHANGED:
    return "keymap changed";
  case SDL_AUDIODEVICEADDED:
  case SDL_AUDIODEVICEREMOVED:
    std::snprintf(buf, sizeof buf, "audio device %s index=%u",
                  e.type == SDL_AUDIODEVICEADDED ? "added" : "removed", e.adevice.which);
    return buf;
  case SDL_TEXTEDITING:
    return "text editing";
  case SDL_CLIPBOARDUPDATE:
    return "clipboard update";
  default:
    std::snprintf(buf, sizeof buf, "event type=0x%x", static_cast<unsigned>(e.type));
    return buf;
  }
}

} // namespace

SdlHost::SdlHost(Resources& res, const CommandLine& options) {
  (void)options;
  // 1. The media library. Sound is optional: without a device the game plays silently.
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0)
    throw std::runtime_error(std::string("cannot open a display: ") + SDL_GetError());
  // Without a display SDL falls back to its invisible offscreen driver, and the game would
  // run on where nobody can see or end it. Only a driver asked for by name may be one.
  if (SDL_getenv("SDL_VIDEODRIVER") == nullptr &&
      SDL_strcmp(SDL_GetCurrentVideoDriver(), "offscreen") == 0) {
    SDL_Quit();
    throw std::runtime_error("cannot open a display: no X11 or Wayland display found");
  }
  IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
      Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
    audio_ = true;
    Mix_AllocateChannels(16);
  }
  if (TTF_Init() != 0)
    throw std::runtime_error(std::string("cannot start fonts: ") + TTF_GetError());
  // 2 to 5: size, the two shared fonts, the window.
  res.olcu = {800, 600};
  window_ = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             static_cast<int>(res.olcu.w), static_cast<int>(res.olcu.h),
                             SDL_WINDOW_SHOWN);
  if (window_ == nullptr)
    throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr)
    throw std::runtime_error(std::string("cannot draw in the window: ") + SDL_GetError());
  pen_ = std::make_unique<Pen>(surface);
  pen_->font_ac(Font::srift);
  pen_->font_ac(Font::srift2);
  // 6 to 13: background, caption, clock, the second background, the defeat picture,
  // the buttons and their size.
  res.fon_x = pen_->yukle(Img::fon).w;
  SDL_SetWindowTitle(window_, "Tulmerok");
  res.saat.sifirla(now());
  pen_->yukle(Img::fon_w);
  pen_->yukle(Img::meg);
  const Olcu but = pen_->yukle(Img::bb_but);
  for (Img b : {Img::b_but, Img::br_but, Img::r_but, Img::bg_but, Img::g_but}) pen_->yukle(b);
  res.en = but.w;
  res.hun = but.h;
  res.veri = kDefaultRecord;
  // The sounds are looked up when they play; a missing one is found here, not mid-game.
  for (const char* s : kSesler) {
    std::ifstream f(s, std::ios::binary);
    if (!f) throw AssetError(std::string("cannot read '") + s + "' in " + cwd());
    if (audio_ && chunk(s) == nullptr)
      throw AssetError(std::string("cannot read '") + s + "' in " + cwd() + ": " + Mix_GetError());
  }
}

SdlHost::~SdlHost() {
  shut_down();
}

void SdlHost::shut_down() {
  if (is_shut_down_) return;
  is_shut_down_ = true;
  if (audio_) {
    Mix_HaltChannel(-1);
    for (auto& [name, c] : chunks_) Mix_FreeChunk(c);
    chunks_.clear();
    Mix_CloseAudio();
  }
  pen_.reset();
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;
  TTF_Quit();
  IMG_Quit();
  Mix_Quit();
  SDL_Quit();
}

std::vector<Event> SdlHost::events() {
  std::vector<Event> out;
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    const bool close = e.type == SDL_QUIT ||
                       (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE);
    out.push_back({close, tesvir(e)});
  }
  return out;
}

Mouse SdlHost::poll_mouse() {
  Mouse f;
  const Uint32 b = SDL_GetMouseState(&f.x, &f.y);
  f.left = (b & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0;
  f.middle = (b & SDL_BUTTON(SDL_BUTTON_MIDDLE)) != 0;
  f.right = (b & SDL_BUTTON(SDL_BUTTON_RIGHT)) != 0;
  return f;
}

void SdlHost::present() {
  SDL_UpdateWindowSurface(window_);
}

Mix_Chunk* SdlHost::chunk(const std::string& fayl) {
  if (auto it = chunks_.find(fayl); it != chunks_.end()) return it->second;
  Mix_Chunk* c = Mix_LoadWAV(fayl.c_str());
  if (c != nullptr) chunks_[fayl] = c;
  return c;
}

int SdlHost::start_sound(const char* fayl) {
  if (!audio_) return -1;
  Mix_Chunk* c = chunk(fayl);
  if (c == nullptr) return -1;
  return Mix_PlayChannel(-1, c, 0);
}

void SdlHost::stop_sound(int handle) {
  if (audio_ && handle >= 0) Mix_HaltChannel(handle);
}

void SdlHost::print_line(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

} // namespace tulmerok
