#include "app/sdl_host.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "app/wav_check.h"
#include "app/window_flags.h"
#include "app/window_icon.h"
#include "app/window_show.h"
#include "draw/draw_cache.h"
#include "os/files.h"
#include "os/messages.h"
#include "play/sounds.h"

namespace tulmerok {

namespace {

const char* button_name(Uint8 b) {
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

const char* window_event_name(Uint8 ev) {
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

// Pointer positions are given in the picture's coordinates, as the game sees them.
std::string describe_event(const SDL_Event& e, const PictureFit& fit) {
  char buf[160];
  switch (e.type) {
  case SDL_QUIT:
    return "quit";
  case SDL_MOUSEMOTION: {
    const SDL_Point p = fit.to_picture(e.motion.x, e.motion.y);
    std::snprintf(buf, sizeof buf, "mouse motion pos=(%d, %d) rel=(%d, %d) buttons=%u", p.x, p.y,
                  e.motion.xrel, e.motion.yrel, static_cast<unsigned>(e.motion.state));
    return buf;
  }
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP: {
    const SDL_Point p = fit.to_picture(e.button.x, e.button.y);
    std::snprintf(buf, sizeof buf, "mouse button %s %s pos=(%d, %d)",
                  e.type == SDL_MOUSEBUTTONDOWN ? "down" : "up", button_name(e.button.button), p.x,
                  p.y);
    return buf;
  }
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
    std::snprintf(buf, sizeof buf, "window %s data=(%d, %d)", window_event_name(e.window.event),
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
  case SDL_CONTROLLERDEVICEADDED:
  case SDL_CONTROLLERDEVICEREMOVED:
    std::snprintf(buf, sizeof buf, "gamepad %s index=%d",
                  e.type == SDL_CONTROLLERDEVICEADDED ? "added" : "removed", e.cdevice.which);
    return buf;
  case SDL_CONTROLLERBUTTONDOWN:
  case SDL_CONTROLLERBUTTONUP: {
    const char* name = SDL_GameControllerGetStringForButton(
        static_cast<SDL_GameControllerButton>(e.cbutton.button));
    std::snprintf(buf, sizeof buf, "gamepad button %s %s",
                  e.type == SDL_CONTROLLERBUTTONDOWN ? "down" : "up", name != nullptr ? name : "?");
    return buf;
  }
  case SDL_CONTROLLERAXISMOTION: {
    const char* name =
        SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis));
    std::snprintf(buf, sizeof buf, "gamepad axis %s %d", name != nullptr ? name : "?",
                  e.caxis.value);
    return buf;
  }
  case SDL_JOYAXISMOTION:
    std::snprintf(buf, sizeof buf, "joystick axis %u %d", static_cast<unsigned>(e.jaxis.axis),
                  e.jaxis.value);
    return buf;
  case SDL_JOYBUTTONDOWN:
  case SDL_JOYBUTTONUP:
    std::snprintf(buf, sizeof buf, "joystick button %s %u",
                  e.type == SDL_JOYBUTTONDOWN ? "down" : "up",
                  static_cast<unsigned>(e.jbutton.button));
    return buf;
  case SDL_JOYDEVICEADDED:
  case SDL_JOYDEVICEREMOVED:
    std::snprintf(buf, sizeof buf, "joystick %s index=%d",
                  e.type == SDL_JOYDEVICEADDED ? "added" : "removed", e.jdevice.which);
    return buf;
  default:
    std::snprintf(buf, sizeof buf, "event type=0x%x", static_cast<unsigned>(e.type));
    return buf;
  }
}

// The keys that steer the pointer, by their place on the keyboard (WASD stays where it is on
// every layout): the bits of steer_keys_ left, right, up, down.
struct SteerKey {
  SDL_Scancode key;
  unsigned bit;
};
constexpr SteerKey kSteerKeys[] = {
    {SDL_SCANCODE_LEFT, 1}, {SDL_SCANCODE_A, 1}, {SDL_SCANCODE_RIGHT, 2}, {SDL_SCANCODE_D, 2},
    {SDL_SCANCODE_UP, 4},   {SDL_SCANCODE_W, 4}, {SDL_SCANCODE_DOWN, 8},  {SDL_SCANCODE_S, 8},
};

unsigned steer_bit(SDL_Scancode key) {
  for (const SteerKey& k : kSteerKeys)
    if (k.key == key) return k.bit;
  return 0;
}

// Where Space and Enter are, which act as the left button.
bool press_place(SDL_Scancode key) {
  return key == SDL_SCANCODE_SPACE || key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER;
}

// A press of them (Alt+Enter is the full screen's).
bool press_key(const SDL_Keysym& k) {
  return k.scancode == SDL_SCANCODE_SPACE ||
         ((k.scancode == SDL_SCANCODE_RETURN || k.scancode == SDL_SCANCODE_KP_ENTER) &&
          (k.mod & KMOD_ALT) == 0);
}

// A pause pumps the window system's events at least this often (a window manager takes a
// window that leaves its ping unanswered for seconds for a hung one).
constexpr double kPumpEvery = 0.04;

// A picture in the pixel layout of the window's framebuffer (RGB888 on X11 and Windows,
// BGR888 in the browser), so that a frame reaches the window by plain copies.
SurfacePtr picture_surface(Uint32 format) {
  SurfacePtr s = screen_surface(format);
  if (!s) throw std::runtime_error(os::formatted("cannot make a surface: %s", SDL_GetError()));
  SDL_FillRect(s.get(), nullptr, 0);
  return s;
}

volatile std::sig_atomic_t end_signalled = 0;

extern "C" void note_end_signal(int /*signal*/) {
  end_signalled = 1;
}

// Where the host waits: ends the game when a signal asked for it.
void end_if_signalled() {
  if (end_signalled != 0) throw EndSignalled{};
}

void close_mixer() {
  if (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
  }
  Mix_Quit();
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
  static_cast<WindowSettings&>(settings_) = now_;
  if (options.mute) settings_.mute = true;
  if (options.no_sound_pauses) settings_.sound_pauses = false;
  if (options.game_speed) settings_.game_speed = *options.game_speed;
  if (options.no_title_wait) settings_.title_wait = false;
  noted_ = settings_;
  noted_at_ = os::clock_now();
  follow_settings();
  const Uint32 format = SDL_GetWindowSurface(window_.get())->format->format; // checked there
  canvas_ = picture_surface(format);
  shown_ = picture_surface(format);
  pen_ = std::make_unique<Pen>(canvas_.get(), assets_);
  pen_->open_font(Font::srift);
  pen_->open_font(Font::srift2);
  // 6 to 13: the caption; then background, clock, the second background, the defeat
  // picture, the buttons and their size.
  SDL_SetWindowTitle(window_.get(), "Tulmerok");
  start_resources(*this, res);
  // The sounds are looked up when they play, the title's font and the play screen's images
  // when they are first drawn: each is opened or decoded here, so a missing or damaged one
  // ends the start, not a game.
  pen_->open_font(Font::basliq);
  pen_->game_sizes();
}

// Every file the game needs, read before the window opens: a start that fails shows the
// player its reason at once, with no black window before it. The images are decoded again
// for the window's own pixel layout later.
void SdlHost::check_files() {
  check_sounds();
  const std::unique_ptr<SDL_PixelFormat, void (*)(SDL_PixelFormat*)> layout(
      SDL_AllocFormat(SDL_PIXELFORMAT_RGB888), SDL_FreeFormat);
  if (!layout) throw std::runtime_error(os::formatted("cannot make a surface: %s", SDL_GetError()));
  DrawCache files(assets_, layout.get());
  for (Font f : {Font::srift, Font::srift2, Font::basliq}) files.open_font(f);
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
  // Without a sound card ALSA prints a complaint for every device SDL tries; the game then
  // plays silently, as it says in the README, and the lines would only be noise.
  const bool sound = [] {
    const os::QuietStandardError quiet;
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
           Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
  }();
  if (sound) {
    audio_ = true;
    Mix_AllocateChannels(16);
    music_channels_.assign(16, false);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0 && format == AUDIO_S16SYS) {
      ramp_.emplace(true, frequency * kRampMilliseconds / 1000);
      output_channels_ = channels;
      Mix_SetPostMix(ramp_output, this);
    }
  }
  mixer_.emplace(close_mixer);
  if (TTF_Init() != 0)
    throw std::runtime_error(os::formatted("cannot start fonts: %s", TTF_GetError()));
  fonts_.emplace(TTF_Quit);
}

// Every sound file can be read, and decoded where there is a sound device.
void SdlHost::check_sounds() {
  for (const SoundFile& sound : kSoundFiles) {
    const std::string file(sound.file);
    const char* s = file.c_str();
    const std::string bytes = read_asset(assets_, s); // throws, saying why, when it cannot be read
    const std::string dir = asset_dir_name(assets_);
    if (bytes.empty())
      throw AssetError(os::formatted("cannot read '%s' in %s: the file is empty", s, dir.c_str()));
    // Its length and format, also without a sound device: a file cut short would play as
    // much as is left of it.
    if (const std::string why = wav_damage(bytes); !why.empty())
      throw AssetError(os::formatted("cannot read '%s' in %s: damaged WAV sound (%s)", s,
                                     dir.c_str(), why.c_str()));
    if (audio_ && chunk(s) != nullptr) continue;
    if (audio_)
      throw AssetError(os::formatted("cannot read '%s' in %s: damaged WAV sound (%s)", s,
                                     dir.c_str(), Mix_GetError()));
  }
}

// The size and state the player chose last time, unless the command line says otherwise;
// never larger than the screen.
void SdlHost::open_window(const CommandLine& options) {
  settings_dir_ = os::config_directory();
  const LoadedSettings loaded = load_settings(settings_dir_);
  if (!loaded.warning.empty()) std::fprintf(stderr, "%s\n", loaded.warning.c_str());
  saved_ = loaded.settings;
  settings_ = saved_;
  const bool remembered = loaded.remembered;
  WindowSettings want = saved_;
  SDL_Rect usable{0, 0, kWidth, kHeight};
  if (window_fits_the_screen() && SDL_GetDisplayUsableBounds(0, &usable) != 0)
    usable = {0, 0, kWidth, kHeight};
  if (!remembered) std::tie(want.width, want.height) = first_window_size(usable.w, usable.h);
  if (options.scale) {
    std::tie(want.width, want.height) = scaled_window_size(*options.scale, usable.w, usable.h);
    want.fullscreen = false;
  }
  if (options.fullscreen) want.fullscreen = *options.fullscreen;
  want.width = std::clamp(want.width, kMinWindowWidth, std::max(usable.w, kMinWindowWidth));
  want.height = std::clamp(want.height, kMinWindowHeight, std::max(usable.h, kMinWindowHeight));
  // Named and given its icon before it is shown, which never waits without bound.
  window_.reset(SDL_CreateWindow("Tulmerok", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 want.width, want.height, SDL_WINDOW_HIDDEN | window_flags()));
  if (!window_)
    throw std::runtime_error(os::formatted("cannot open the window: %s", SDL_GetError()));
  now_ = want;
  SDL_SetWindowMinimumSize(window_.get(), kMinWindowWidth, kMinWindowHeight);
  set_window_icon(window_.get());
  show_window(window_.get(), [] { return end_signalled != 0; });
  end_if_signalled();
  if (want.fullscreen) set_fullscreen(true);
  SDL_AddEventWatch(watch_events, this);
  watch_.reset(this);
  const SDL_Surface* win = SDL_GetWindowSurface(window_.get());
  if (win == nullptr)
    throw std::runtime_error(os::formatted("cannot draw in the window: %s", SDL_GetError()));
  // The first frame's events are told in the picture's coordinates already.
  fit_ = PictureFit(kWidth, kHeight, win->w, win->h);
  redraw_ = true;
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
  if (window_ && writes_settings_ && !(settings_ == saved_))
    save_settings(settings_dir_, settings_);
  chunks_.clear();
  pads_.clear();
  pen_.reset();
  shown_.reset();
  canvas_.reset();
  watch_.reset();
  window_.reset();
  fonts_.reset();
  mixer_.reset();
  images_.reset();
  sdl_.reset();
}

// Sees every event as SDL queues it, also while the game stands still, and leaves it in
// the queue: the game still reads every one.
int SDLCALL SdlHost::watch_events(void* host, SDL_Event* e) {
  auto* h = static_cast<SdlHost*>(host);
  if (e->type == SDL_KEYDOWN && e->key.repeat == 0) {
    const SDL_Keycode key = e->key.keysym.sym;
    const bool alt = (e->key.keysym.mod & KMOD_ALT) != 0;
    if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) ++h->toggles_;
    if (key == SDLK_m && (e->key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) == 0)
      ++h->mute_toggles_;
  }
  if (e->type == SDL_KEYDOWN || e->type == SDL_KEYUP) {
    const bool down = e->type == SDL_KEYDOWN;
    const unsigned bit = steer_bit(e->key.keysym.scancode);
    h->steer_keys_ = down ? h->steer_keys_ | bit : h->steer_keys_ & ~bit;
    if (down && press_key(e->key.keysym)) h->press_keys_ = true;
    if (!down && press_place(e->key.keysym.scancode)) h->press_keys_ = false;
  } else if (e->type == SDL_MOUSEMOTION) {
    h->finger_pointer_ = e->motion.which == SDL_TOUCH_MOUSEID;
    const SDL_Point at{e->motion.x, e->motion.y};
    const bool echo = std::any_of(h->warped_.begin(), h->warped_.end(),
                                  [&](const SDL_Point& w) { return w.x == at.x && w.y == at.y; });
    if (!echo) h->mouse_moved_ = true;
    if (!h->finger_pointer_) h->last_finger_.reset();
  } else if (e->type == SDL_MOUSEBUTTONDOWN || e->type == SDL_MOUSEBUTTONUP) {
    h->finger_pointer_ = e->button.which == SDL_TOUCH_MOUSEID;
    if (h->finger_pointer_ && e->type == SDL_MOUSEBUTTONDOWN) h->finger_stale_ = false;
  } else if (e->type == SDL_FINGERDOWN || e->type == SDL_FINGERMOTION || e->type == SDL_FINGERUP) {
    h->follow_finger(e->tfinger);
    if (e->type != SDL_FINGERUP) h->mouse_moved_ = true; // a finger takes the pointer too
  } else if (e->type == SDL_WINDOWEVENT) {
    switch (e->window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
      h->redraw_ = true;
      break;
    default:
      break;
    }
  }
  return 0;
}

void SdlHost::set_fullscreen(bool on) {
  if (ask_page_fullscreen(on)) {
    now_.fullscreen = on;
    redraw_ = true;
    return;
  }
  SDL_Window* w = window_.get();
  if (on) {
    // Where the window stood, for its return. Covering the screen as a window first
    // makes full screen cover it where no window manager does it (a bare X session);
    // under one, the manager's full screen takes over.
    SDL_GetWindowPosition(w, &windowed_x_, &windowed_y_);
    windowed_top_ = windowed_left_ = 0;
    SDL_GetWindowBordersSize(w, &windowed_top_, &windowed_left_, nullptr, nullptr);
    SDL_Rect screen{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(w), 0), &screen) == 0) {
      SDL_SetWindowPosition(w, screen.x, screen.y);
      SDL_SetWindowSize(w, screen.w, screen.h);
    }
  }
  if (SDL_SetWindowFullscreen(w, on ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0U) != 0)
    on = false;
  now_.fullscreen = on;
  if (!on) {
    // Nobody else gives the window its size and place back without a window manager.
    SDL_SetWindowSize(w, now_.width, now_.height);
    // SDL places the frame by the borders it knows at the time, and just out of full screen
    // that may still be none: ask for the place that puts the window itself back where it
    // stood, whichever borders SDL counts.
    int top = 0, left = 0;
    SDL_GetWindowBordersSize(w, &top, &left, nullptr, nullptr);
    SDL_SetWindowPosition(w, windowed_x_ - windowed_left_ + left,
                          windowed_y_ - windowed_top_ + top);
  }
  redraw_ = true;
}

void SDLCALL SdlHost::ramp_output(void* host, Uint8* stream, int bytes) {
  auto* h = static_cast<SdlHost*>(host);
  const int frames = bytes / static_cast<int>(sizeof(std::int16_t)) / h->output_channels_;
  h->ramp_->apply(reinterpret_cast<std::int16_t*>(stream), frames, h->output_channels_);
}

int SdlHost::volume(bool music) const {
  if (settings_.mute && !ramp_) return 0;
  return (music ? settings_.music_volume : settings_.effects_volume) * MIX_MAX_VOLUME / 100;
}

void SdlHost::follow_settings() {
  if (window_ && settings_.fullscreen != now_.fullscreen) set_fullscreen(settings_.fullscreen);
  steered_.set_speed(settings_.pointer_speed);
  keep_settings();
  if (!audio_) return;
  if (ramp_) ramp_->aim(!settings_.mute);
  // Sounds already playing follow at once: M silences a tune that holds the game still.
  for (std::size_t c = 0; c < music_channels_.size(); ++c)
    if (Mix_Playing(static_cast<int>(c)) != 0)
      Mix_Volume(static_cast<int>(c), volume(music_channels_[c]));
}

// A game that ends without its exit (a crash, a kill, a browser page closed) keeps what the
// player chose.
void SdlHost::keep_settings() {
  if (!window_ || !writes_settings_ || settings_ == noted_) return;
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

// The work area of the window's display, and the window manager's frame around the window
// (_NET_FRAME_EXTENTS on X11, the frame on Windows; none where SDL knows of none).
SdlHost::Frame SdlHost::frame() const {
  Frame f;
  SDL_GetDisplayUsableBounds(std::max(SDL_GetWindowDisplayIndex(window_.get()), 0), &f.usable);
  if (SDL_GetWindowBordersSize(window_.get(), &f.top, &f.left, &f.bottom, &f.right) != 0)
    f.top = f.left = f.bottom = f.right = 0;
  return f;
}

std::pair<int, int> SdlHost::largest_window() {
  if (!window_) return {0, 0};
  const Frame f = frame();
  return scaled_window_size(1000, f.usable.w - f.left - f.right, f.usable.h - f.top - f.bottom);
}

void SdlHost::size_window(double scale) {
  if (!window_) return;
  // The largest that fits, in the window's quarter steps, when asked or when `scale` does not.
  const auto [fit_w, fit_h] = largest_window();
  const int quarters = static_cast<int>(scale * 4);
  if (now_.fullscreen) set_fullscreen(false);
  now_.width = scale > 0 ? std::min(fit_w, quarters * kWidth / 4) : fit_w;
  now_.height = scale > 0 ? std::min(fit_h, quarters * kHeight / 4) : fit_h;
  SDL_SetWindowSize(window_.get(), now_.width, now_.height);
  keep_frame_on_screen();
  redraw_ = true;
  follow_the_window();
}

// Where the window manager put the window, moved only as far as brings its whole frame onto
// the work area.
void SdlHost::keep_frame_on_screen() {
  const Frame f = frame();
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window_.get(), &x, &y);
  SDL_GetWindowSize(window_.get(), &w, &h);
  const auto inside = [](int at, int lo, int hi) { return std::max(lo, std::min(at, hi)); };
  const int nx = inside(x, f.usable.x + f.left, f.usable.x + f.usable.w - f.right - w);
  const int ny = inside(y, f.usable.y + f.top, f.usable.y + f.usable.h - f.bottom - h);
  if (nx != x || ny != y) SDL_SetWindowPosition(window_.get(), nx, ny);
}

void SdlHost::follow_the_window() {
  if (!window_) return;
  // Taken before acting: set_fullscreen pumps events, and a press it queues counts anew.
  if (std::exchange(toggles_, 0) % 2 != 0) set_fullscreen(!now_.fullscreen);
  if (std::exchange(mute_toggles_, 0) % 2 != 0) {
    settings_.mute = !settings_.mute;
    follow_settings();
  }
  if (const std::optional<bool> page = page_fullscreen()) now_.fullscreen = *page;
  if ((SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) == 0 && !now_.fullscreen) {
    // The window was placed before its frame was known: once it is, the whole frame goes
    // onto the screen (a window manager that already put it there sees no move).
    // The borders SDL keeps are read every frame until then; the work area only once.
    if (!frame_placed_) {
      int top = 0, left = 0, bottom = 0, right = 0;
      frame_placed_ = SDL_GetWindowBordersSize(window_.get(), &top, &left, &bottom, &right) == 0 &&
                      (top != 0 || left != 0 || bottom != 0 || right != 0);
      if (frame_placed_) keep_frame_on_screen();
    }
    SDL_GetWindowSize(window_.get(), &now_.width, &now_.height);
    now_.width = std::clamp(now_.width, kMinWindowWidth, kMaxWindowSide);
    now_.height = std::clamp(now_.height, kMinWindowHeight, kMaxWindowSide);
  }
  static_cast<WindowSettings&>(settings_) = now_;
  keep_settings();
  SDL_Surface* win = SDL_GetWindowSurface(window_.get());
  if (win == nullptr) return;
  if (win->w != fit_.window_w() || win->h != fit_.window_h()) {
    fit_ = PictureFit(kWidth, kHeight, win->w, win->h);
    redraw_ = true;
  }
  if (!redraw_) return;
  redraw_ = false;
  fit_.draw_all(shown_.get(), win);
  const SDL_Rect whole{0, 0, win->w, win->h};
  show_window_areas(window_.get(), &whole, 1);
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
  std::vector<Event> out;
  SDL_Event e;
  const auto take = [&]() {
    Event ev;
    ev.close = e.type == SDL_QUIT ||
               (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE);
    ev.text = describe_event(e, fit_);
    if (e.type == SDL_KEYDOWN && e.key.repeat == 0 &&
        (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_p))
      ev.input = Input::pause_key;
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
         e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN))
      ev.input = Input::pause;
    if ((e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) &&
        e.button.button == SDL_BUTTON_LEFT) {
      ev.input = e.type == SDL_MOUSEBUTTONDOWN ? Input::left_down : Input::left_up;
      const SDL_Point p = fit_.to_picture(e.button.x, e.button.y);
      ev.x = p.x;
      ev.y = p.y;
    }
    keys_and_pads(e, ev);
    out.push_back(std::move(ev));
  };
  if (held_) {
    e = *held_;
    held_.reset();
    take();
  }
  while (SDL_PollEvent(&e) != 0) take();
  {
    const Gamepads::Lean l = pads_.lean(false);
    const auto far = [](double v) { return v > 0.5 ? 1 : v < -0.5 ? -1 : 0; };
    const int sx = far(l.x), sy = far(l.y);
    const auto flick = [&](Input way, const char* text) {
      Event ev;
      ev.input = way;
      ev.text = text;
      out.push_back(std::move(ev));
    };
    if (sx != stick_x_ && sx != 0)
      flick(sx < 0 ? Input::focus_left : Input::focus_right,
            sx < 0 ? "gamepad stick left" : "gamepad stick right");
    if (sy != stick_y_ && sy != 0)
      flick(sy < 0 ? Input::focus_up : Input::focus_down,
            sy < 0 ? "gamepad stick up" : "gamepad stick down");
    stick_x_ = sx;
    stick_y_ = sy;
  }
  if (const Input asked = page_input(); asked != Input::none) {
    Event ev;
    ev.input = asked;
    ev.text = asked == Input::pause ? "page hidden" : "page pause button";
    out.push_back(std::move(ev));
  }
  follow_the_window();
  return out;
}

void SdlHost::wait_for_event(double seconds) {
  const double until = now() + seconds;
  SDL_Event e;
  if (audio_ && Mix_Playing(-1) == 0) sound_output_idle(true);
  const bool no_pads = !pads_.any();
  if (no_pads) gamepad_polling_idle(true);
  while (!held_ && !page_has_asked()) {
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
    if (wait_for_window_event(&e, left)) held_ = e;
    follow_the_window();
  }
  // A wait that only ran out leaves the polling asleep for the next: only the player or the
  // page moves the game on from a waiting screen.
  if (no_pads && (held_ || page_has_asked())) gamepad_polling_idle(false);
}

void SdlHost::keys_and_pads(const SDL_Event& e, Event& ev) {
  const auto press = [&](bool down) {
    ev.input = down ? Input::left_down : Input::left_up;
    ev.from_keys = true;
    Mouse at = real_mouse();
    steer(at);
    ev.x = at.x;
    ev.y = at.y;
  };
  if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
    const bool down = e.type == SDL_KEYDOWN;
    if (down ? press_key(e.key.keysym) && e.key.repeat == 0 : press_place(e.key.keysym.scancode))
      press(down);
    if (down) {
      switch (steer_bit(e.key.keysym.scancode)) {
      case 1:
        ev.input = Input::focus_left;
        break;
      case 2:
        ev.input = Input::focus_right;
        break;
      case 4:
        ev.input = Input::focus_up;
        break;
      case 8:
        ev.input = Input::focus_down;
        break;
      default:
        break;
      }
    }
  } else if (e.type == SDL_CONTROLLERDEVICEADDED) {
    pads_.added(e.cdevice.which);
  } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
    pads_.removed(e.cdevice.which);
  } else if (e.type == SDL_CONTROLLERBUTTONDOWN || e.type == SDL_CONTROLLERBUTTONUP) {
    const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
    switch (e.cbutton.button) {
    case SDL_CONTROLLER_BUTTON_A:
      press(down);
      break;
    case SDL_CONTROLLER_BUTTON_START:
      if (down) ev.input = Input::pause_key;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      if (down) ev.input = Input::focus_left;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      if (down) ev.input = Input::focus_right;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      if (down) ev.input = Input::focus_up;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      if (down) ev.input = Input::focus_down;
      break;
    default:
      break;
    }
  }
}

void SdlHost::steer_pointer(bool on) {
  steer_on_ = on;
  steered_at_ = os::clock_now();
}

void SdlHost::steer(Mouse& f) {
  // The mouse (or a finger) takes the pointer back at once.
  if (mouse_moved_) {
    mouse_moved_ = false;
    steered_.let_go();
  }
  const double t = os::clock_now();
  const double seconds = t - steered_at_;
  steered_at_ = t;
  if (steer_on_) {
    const Gamepads::Lean pad = pads_.lean();
    const auto keys = [&](unsigned minus, unsigned plus) {
      return ((steer_keys_ & plus) != 0 ? 1.0 : 0.0) - ((steer_keys_ & minus) != 0 ? 1.0 : 0.0);
    };
    const double dx = std::clamp(keys(1, 2) + pad.x, -1.0, 1.0);
    const double dy = std::clamp(keys(4, 8) + pad.y, -1.0, 1.0);
    if (dx != 0 || dy != 0) {
      if (!steered_.steering()) steered_.take_over_at(f.x, f.y);
      const int was_x = steered_.x(), was_y = steered_.y();
      steered_.move(dx, dy, seconds);
      // The window's own pointer goes along, to show where it is; its echo is no mouse.
      if (window_ && (steered_.x() != was_x || steered_.y() != was_y)) {
        const SDL_Point w = fit_.to_window(steered_.x(), steered_.y());
        warped_[next_warp_] = w;
        next_warp_ = (next_warp_ + 1) % warped_.size();
        SDL_WarpMouseInWindow(window_.get(), w.x, w.y);
      }
    }
  }
  if (steered_.steering()) {
    f.x = steered_.x();
    f.y = steered_.y();
  }
}

Mouse SdlHost::real_mouse() const {
  Mouse f;
  int x = 0, y = 0;
  Uint32 b = SDL_GetMouseState(&x, &y);
  if (!mouse_finger_ && (!fingers_.empty() || last_finger_)) {
    // SDL's mouse follows no finger once the one it followed lifts: another still down
    // steers, and the pointer stays where the last of them lifted.
    const Finger& g = fingers_.empty() ? *last_finger_ : fingers_.front();
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    x = static_cast<int>(g.x * static_cast<float>(w));
    y = static_cast<int>(g.y * static_cast<float>(h));
    if (!fingers_.empty()) b |= SDL_BUTTON(SDL_BUTTON_LEFT);
  }
  const SDL_Point p = fit_.to_picture(x, y);
  f.x = p.x;
  f.y = p.y;
  f.left = (b & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0;
  f.middle = (b & SDL_BUTTON(SDL_BUTTON_MIDDLE)) != 0;
  f.right = (b & SDL_BUTTON(SDL_BUTTON_RIGHT)) != 0;
  return f;
}

Mouse SdlHost::poll_mouse() {
  Mouse f = real_mouse();
  steer(f);
  // Space, Enter or A hold the left button as long as they are held.
  f.left = f.left || press_keys_ || pads_.a_held();
  if (steered_.steering()) return f;
  if (finger_pointer_) {
    // A finger still down from the screen before presses nothing here (a mouse keeps its
    // held button, as it always did).
    if (finger_stale_) f.left = false;
    if (pointer_use_ == PointerUse::face) f.y = row_above_finger(f.y, kHeight);
  }
  return f;
}

// As SDL's mouse does: it follows the first finger put down while it follows none.
void SdlHost::follow_finger(const SDL_TouchFingerEvent& f) {
  const auto it = std::find_if(fingers_.begin(), fingers_.end(),
                               [&](const Finger& g) { return g.id == f.fingerId; });
  if (f.type == SDL_FINGERUP) {
    if (it == fingers_.end()) return;
    if (mouse_finger_ == f.fingerId) {
      mouse_finger_.reset();
    } else if (!mouse_finger_ && fingers_.size() == 1) {
      last_finger_ = *it;
    }
    fingers_.erase(it);
    return;
  }
  last_finger_.reset();
  if (it != fingers_.end()) {
    it->x = f.x;
    it->y = f.y;
  } else if (f.type == SDL_FINGERDOWN) {
    fingers_.push_back({f.fingerId, f.x, f.y});
    if (!mouse_finger_) mouse_finger_ = f.fingerId;
  }
}

bool SdlHost::window_sizes() const {
  return window_sizes_chosen();
}

bool SdlHost::moves_files() const {
  return page_moves_files();
}

void SdlHost::move_files(FileMove move) {
  ask_page_to_move_files(move);
}

void SdlHost::screen_starts(PointerUse use) {
  pointer_use_ = use;
  finger_stale_ = true;
  page_screen_starts(use == PointerUse::face);
}

// Only what changed since the last present reaches the window: the pen's rectangles for a
// frame of play, a comparison with the last frame when a whole screen was drawn.
void SdlHost::present() {
  changes_.clear();
  if (pen_->take_changes(changes_)) {
    changes_.clear();
    changed_areas(canvas_.get(), shown_.get(), changes_);
  }
  clip_to_surface(changes_, canvas_.get());
  merge_rects(changes_);
  for (const SDL_Rect& r : changes_) copy_area(canvas_.get(), r, shown_.get(), r.x, r.y);
  follow_the_window();
  SDL_Surface* win = SDL_GetWindowSurface(window_.get());
  if (win == nullptr) return;
  window_rects_.clear();
  for (const SDL_Rect& r : changes_) {
    const SDL_Rect a = fit_.window_area(r);
    if (a.w <= 0 || a.h <= 0) continue;
    fit_.draw(shown_.get(), win, a);
    window_rects_.push_back(a);
  }
  if (!window_rects_.empty())
    show_window_areas(window_.get(), window_rects_.data(), static_cast<int>(window_rects_.size()));
}

bool SdlHost::write_shown(const std::string& png, std::string* why) {
  if (!shown_) return false;
  // Encoded first, so that the file is replaced whole or not at all.
  const auto bytes = png_bytes(shown_.get());
  if (!bytes) {
    if (why != nullptr) *why = IMG_GetError();
    return false;
  }
  return os::replace_file(png, *bytes, '\0', why);
}

Mix_Chunk* SdlHost::chunk(const std::string& fayl) {
  if (auto it = chunks_.find(fayl); it != chunks_.end()) return it->second.get();
  // Read by us, so that nothing under the sound's name can block the open.
  const auto bytes = os::read_regular_file(asset_path(assets_, fayl), kMaxAssetBytes);
  if (!bytes) return nullptr;
  Mix_Chunk* c =
      Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
  if (c != nullptr) chunks_[fayl].reset(c);
  return c;
}

int SdlHost::start_sound(const char* fayl) {
  if (!audio_) return -1;
  Mix_Chunk* c = chunk(fayl);
  if (c == nullptr) return -1;
  sound_output_idle(false);
  const bool music = sound_is_music(fayl);
  // A free channel gets the sound's volume before the sound: no sample plays at another.
  for (std::size_t n = 0; n < music_channels_.size(); ++n) {
    const int channel = static_cast<int>(n);
    if (Mix_Playing(channel) != 0) continue;
    music_channels_[n] = music;
    Mix_Volume(channel, volume(music));
    return Mix_PlayChannel(channel, c, 0);
  }
  return -1; // every channel busy: the sound is left out
}

void SdlHost::stop_sound(int handle) {
  if (audio_ && handle >= 0) Mix_HaltChannel(handle);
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
