#include "app/sdl_host.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <stdexcept>

#include "app/window_flags.h"
#include "draw/draw_cache.h"
#include "os/files.h"
#include "os/messages.h"

namespace tulmerok {

namespace {

// A pause pumps the window system's events at least this often (a window manager takes a
// window that leaves its ping unanswered for seconds for a hung one).
constexpr double kPumpEvery = 0.04;

volatile std::sig_atomic_t end_signalled = 0;

extern "C" void note_end_signal(int /*signal*/) {
  end_signalled = 1;
}

// Where the host waits: ends the game when a signal asked for it.
void end_if_signalled() {
  if (end_signalled != 0) throw EndSignalled{};
}

} // namespace

void end_on_signals() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  std::signal(SIGTERM, note_end_signal);
  std::signal(SIGINT, note_end_signal);
}

SdlHost::SdlHost(Resources& res, const CommandLine& options) {
  // The window's own framebuffer (on X11 a shared-memory image): no texture upload and
  // redraw of the whole window per frame through a GL driver, which without a GPU costs
  // ten times the rest of the game. The environment variable still decides when set.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // On Windows the window is sized in real pixels and the game scales its picture itself,
  // crisp, on a 150 % screen too (the manifest says so as well); elsewhere ignored.
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  // A playback writes no file: the window's size and keys act, and are forgotten.
  writes_settings_ = !options.playback;
  start_media_library();
  check_files();
  // 2 to 5: size, the two shared fonts, the window.
  open_window(options);
  static_cast<WindowSettings&>(settings_) = window_.state();
  if (options.mute) settings_.mute = true;
  if (options.no_sound_pauses) settings_.sound_pauses = false;
  if (options.game_speed) settings_.game_speed = *options.game_speed;
  if (options.no_title_wait) settings_.title_wait = false;
  noted_ = settings_;
  noted_at_ = os::clock_now();
  follow_settings();
  window_.make_pictures();
  pen_ = std::make_unique<Pen>(window_.canvas(), assets_);
  pen_->open_font(Font::srift);
  pen_->open_font(Font::srift2);
  // 6 to 13: the caption; then background, clock, the second background, the defeat
  // picture, the buttons and their size.
  SDL_SetWindowTitle(window_.get(), "Tulmerok");
  start_resources(*this, res);
  // The sounds are looked up when they play, the title's font and the play screen's images
  // when they are first drawn: each is opened or decoded here, so a missing or damaged one
  // ends the start, not a game.
  pen_->open_font(Font::title);
  pen_->game_sizes();
}

// Every file the game needs, read before the window opens: a start that fails shows the
// player its reason at once, with no black window before it. The images are decoded again
// for the window's own pixel layout later.
void SdlHost::check_files() {
  sound_.check();
  const std::unique_ptr<SDL_PixelFormat, void (*)(SDL_PixelFormat*)> layout(
      SDL_AllocFormat(SDL_PIXELFORMAT_RGB888), SDL_FreeFormat);
  if (!layout) throw std::runtime_error(os::formatted("cannot make a surface: %s", SDL_GetError()));
  DrawCache files(assets_, layout.get());
  for (Font f : {Font::srift, Font::srift2, Font::title}) files.open_font(f);
  for (std::size_t n = 0; n < kImgCount; ++n) files.image(static_cast<Img>(n));
}

// 1. The media library. Sound is optional: without a device the game plays silently.
void SdlHost::start_media_library() {
  // Looking for a display, the Wayland client library prints complaints of its own
  // (XDG_RUNTIME_DIR unset); the game's one line says what went wrong.
  const bool started = [] {
    const os::QuietStandardError quiet;
    return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) == 0;
  }();
  if (!started)
    throw std::runtime_error(os::formatted("cannot open a display: %s", SDL_GetError()));
  sdl_.emplace(SDL_Quit);
  // Without a display SDL falls back to its invisible offscreen driver, and the game would
  // run on where nobody can see or end it. Only a driver asked for by name may be one.
  if (SDL_getenv("SDL_VIDEODRIVER") == nullptr &&
      SDL_strcmp(SDL_GetCurrentVideoDriver(), "offscreen") == 0)
    throw std::runtime_error(
        os::translated("cannot open a display: no X11 or Wayland display found"));
  IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
  images_.emplace(IMG_Quit);
  // Gamepads are optional too; those plugged in already come as events.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  sound_.start();
  if (TTF_Init() != 0)
    throw std::runtime_error(os::formatted("cannot start fonts: %s", TTF_GetError()));
  fonts_.emplace(TTF_Quit);
}

// The size and state the player chose last time, unless the command line says otherwise;
// never larger than the screen.
void SdlHost::open_window(const CommandLine& options) {
  settings_dir_ = os::config_directory();
  const LoadedSettings loaded = load_settings(settings_dir_);
  if (!loaded.warning.empty()) std::fprintf(stderr, "%s\n", loaded.warning.c_str());
  saved_ = loaded.settings;
  settings_ = saved_;
  window_.open(saved_, loaded.remembered, options, [] { return end_signalled != 0; });
  end_if_signalled();
  window_.begin();
  input_.watch();
}

SdlHost::~SdlHost() {
  shut_down();
}

void SdlHost::shut_down() {
  if (!sdl_) return;
  if (lines_dropped_ > 0)
    std::fprintf(stderr, "tulmerok: %s\n",
                 os::formatted_count(static_cast<unsigned long>(lines_dropped_),
                                     "%llu event line not written: standard output was full",
                                     "%llu event lines not written: standard output was full",
                                     lines_dropped_)
                     .c_str());
  lines_dropped_ = 0;
  if (window_.is_open() && writes_settings_ && !(settings_ == saved_))
    save_settings(settings_dir_, settings_);
  input_.close();
  pen_.reset();
  window_.close();
  fonts_.reset();
  sound_.close();
  images_.reset();
  sdl_.reset();
}

void SdlHost::follow_settings() {
  if (window_.is_open() && settings_.fullscreen != window_.state().fullscreen)
    window_.set_fullscreen(settings_.fullscreen);
  input_.set_pointer_speed(settings_.pointer_speed);
  keep_settings();
  sound_.follow(settings_);
}

// A game that ends without its exit (a crash, a kill, a browser page closed) keeps what the
// player chose.
void SdlHost::keep_settings() {
  if (!window_.is_open() || !writes_settings_ || settings_ == noted_) return;
  Settings resized = noted_;
  resized.width = settings_.width;
  resized.height = settings_.height;
  const double t = os::clock_now();
  if (resized == settings_ && t - noted_at_ < 1.0) return;
  noted_ = settings_;
  noted_at_ = t;
  std::string why;
  if (save_settings(settings_dir_, settings_, &why)) {
    saved_ = settings_;
  } else if (!why.empty() && !told_unsaved_) {
    // Once: every later change would fail the same way.
    told_unsaved_ = true;
    std::fprintf(stderr, "tulmerok: %s\n",
                 os::formatted("cannot save the settings in %s: %s",
                               settings_path(settings_dir_).c_str(), why.c_str())
                     .c_str());
  }
}

std::pair<int, int> SdlHost::largest_window() {
  if (!window_.is_open()) return {0, 0};
  return window_.largest();
}

void SdlHost::size_window(double scale) {
  if (!window_.is_open()) return;
  window_.resize(scale);
  follow_the_window();
}

void SdlHost::follow_the_window() {
  if (!window_.is_open()) return;
  // Taken before acting: set_fullscreen pumps events, and a press it queues counts anew.
  if (input_.take_fullscreen_toggles() % 2 != 0)
    window_.set_fullscreen(!window_.state().fullscreen);
  if (input_.take_mute_toggles() % 2 != 0) {
    settings_.mute = !settings_.mute;
    follow_settings();
  }
  window_.follow();
  static_cast<WindowSettings&>(settings_) = window_.state();
  keep_settings();
}

void SdlHost::wait_until(double t) {
  // A long wait (the title music, a sound effect, the level-up second) keeps answering
  // the window system; the events stay queued for the game. Short frame waits are as they
  // always were.
  while (t - os::clock_now() > kPumpEvery) {
    end_if_signalled();
    os::clock_sleep(kPumpEvery);
    if (before_events) before_events();
    SDL_PumpEvents();
    follow_the_window();
  }
  os::clock_wait_until(t);
  end_if_signalled();
}

std::vector<Event> SdlHost::events() {
  end_if_signalled();
  if (before_events) before_events();
  std::vector<Event> out = input_.events();
  follow_the_window();
  return out;
}

void SdlHost::wait_for_event(double seconds) {
  const double until = now() + seconds;
  sound_.rest_when_silent();
  while (!input_.holds_event() && !page_has_asked()) {
    end_if_signalled();
    double left = std::min(until - now(), page_look_seconds());
    if (left <= 0) break;
    // The tests' gamepad is read between short sleeps.
    if (before_events) {
      before_events();
      left = std::min(left, kPumpEvery);
    }
    // Asleep in the window system's wait; M, F11 and a new size wake it too, and in a
    // browser the page's requests, looked at between short sleeps.
    input_.wait(left);
    follow_the_window();
  }
}

bool SdlHost::window_sizes() const {
  return window_sizes_chosen();
}

void SdlHost::present() {
  window_.take_frame(*pen_);
  follow_the_window();
  window_.show_changes();
}

SaveResult SdlHost::write_save(const Veri& veri) {
  SaveResult r = Host::write_save(veri);
  // "Saxla" writes in every frame it is held: one line for a run of failures.
  if (!r.saved && !save_failed_) {
    const std::string path = os::working_directory() + "/save.txt";
    // The file system's own reason where the line can say nothing more (a link of another
    // user's, a save.txt too long to pad in place, a full disk).
    const bool plain = r.problem == os::WriteProblem::unknown && !r.why.empty();
    const std::string why = plain ? " (" + r.why + ")" : "";
    std::fprintf(stderr, "tulmerok: %s: %s%s\n", path.c_str(),
                 os::translated(save_failure_line(r.problem)), why.c_str());
  }
  save_failed_ = !r.saved;
  return r;
}

void SdlHost::print_line(const std::string& line) {
  // A reader that has gone away (`tulmerok | head -1`) must not end the game: SIGPIPE is
  // ignored (main), and once a write fails the lines stop. A reader that stays but stops
  // reading must not hold it still: what it cannot take now is dropped, and counted.
  if (stdout_gone_) return;
  switch (os::write_line_at_once(line)) {
  case os::LineWritten::yes:
    break;
  case os::LineWritten::dropped:
    ++lines_dropped_;
    break;
  case os::LineWritten::gone:
    stdout_gone_ = true;
    break;
  }
}

} // namespace tulmerok
