// The host that plays the game: an SDL window of any size or the full screen, the real
// clock, SDL_mixer.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/gamepads.h"
#include "app/output_ramp.h"
#include "app/scaling.h"
#include "app/settings_file.h"
#include "app/steered_pointer.h"
#include "app/window_size.h"
#include "draw/pen.h"
#include "os/clock.h"
#include "os/files.h"
#include "screens/ekran.h"
#include "screens/host.h"

namespace tulmerok {

// Thrown from wherever the host waits once SIGTERM or SIGINT came: the game ends at once
// (main gives status 0), its files kept as at any other end.
struct EndSignalled {};

// From now on SIGTERM and SIGINT end the game at the host's next look, which every wait of
// the host makes at least every 40 ms (SDL's own handlers only queue a close, which the title
// tune holds off).
void end_on_signals();

class SdlHost : public Host {
public:
  // Start-up: the media library, the fonts, the window and the shared images, in the
  // game's order. Throws AssetError when a file is missing, std::runtime_error when no
  // window can be opened; whatever was started by then is shut down again.
  SdlHost(Resources& res, const CommandLine& options = {});
  ~SdlHost() override;

  double now() override { return os::clock_now(); }
  void wait_until(double t) override;
  std::vector<Event> events() override;
  void wait_for_event(double seconds) override;
  void size_window(double scale) override;
  std::pair<int, int> largest_window() override;
  bool window_sizes() const override;
  bool moves_files() const override;
  void move_files(FileMove move) override;
  Mouse poll_mouse() override;
  void present() override;
  Pen& pen() override { return *pen_; }
  int start_sound(const char* fayl) override;
  void stop_sound(int handle) override;
  void screen_starts(PointerUse use) override;
  void steer_pointer(bool on) override;
  void print_line(const std::string& line) override;
  void shut_down() override;
  // Says a failed save on standard error, once until a save works again.
  SaveResult write_save(const Veri& veri) override;

  // Called before the events are taken and while the game waits (the tests' gamepad).
  std::function<void()> before_events;

  // Writes the picture last presented as a PNG file; false, with `why` when given, when it
  // could not be written.
  bool write_shown(const std::string& png, std::string* why = nullptr);

private:
  // The picture's size: the screen's, kOlcu.
  static constexpr int kWidth = static_cast<int>(kOlcu.w), kHeight = static_cast<int>(kOlcu.h);
  // Calls a shut-down function when it goes.
  class Shutdown {
  public:
    explicit Shutdown(void (*fn)()) : fn_(fn) {}
    Shutdown(const Shutdown&) = delete;
    Shutdown& operator=(const Shutdown&) = delete;
    ~Shutdown() { fn_(); }

  private:
    void (*fn_)();
  };
  struct WindowClose {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  };
  // Takes the host's watch off SDL's events when it goes, before the window closes.
  struct WatchRemove {
    void operator()(SdlHost* h) const { SDL_DelEventWatch(watch_events, h); }
  };
  struct ChunkFree {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
  };

  static int SDLCALL watch_events(void* host, SDL_Event* e);
  // The mixer's last step on all it plays: muting ramps it (`ramp_`).
  static void SDLCALL ramp_output(void* host, Uint8* stream, int bytes);
  static constexpr int kRampMilliseconds = 5;
  void start_media_library();
  void open_window(const CommandLine& options);
  void check_sounds();
  void check_files();
  void set_fullscreen(bool on);
  struct Frame {
    SDL_Rect usable{0, 0, kWidth, kHeight};
    int top = 0, left = 0, bottom = 0, right = 0;
  };
  Frame frame() const;
  void keep_frame_on_screen();
  void follow_finger(const SDL_TouchFingerEvent& f);
  void follow_settings() override;
  // The volume a sound's channel plays at now.
  int volume(bool music) const;
  // Full-screen switches asked for, a new size, an uncovered window: done at once, the
  // last presented frame shown again where needed. Reads no event of the game's.
  void follow_the_window();
  // Writes settings.ini when the player changed a setting: at once, or for a window being
  // dragged to a new size at most once a second. What the start-up itself settled (the
  // command line's options, a first window's size) is written at exit, as it always was.
  void keep_settings();
  Mix_Chunk* chunk(const std::string& fayl);
  // What an event of the keys or a gamepad asks of the game, into `ev`.
  void keys_and_pads(const SDL_Event& e, Event& ev);
  // The real pointer moved, or the keys or a gamepad steer it: `f` is where the game reads it.
  void steer(Mouse& f);
  // The window's pointer and buttons, in the picture's coordinates.
  Mouse real_mouse() const;

  std::string assets_ = os::assets_directory(); // where the images and sounds lie
  std::string settings_dir_; // where settings.ini lies; empty: nowhere to keep it
  Settings saved_;           // as settings.ini holds them
  Settings noted_;           // as they stood after start-up or when last written
  double noted_at_ = 0;      // when settings.ini was last written
  WindowSettings now_;       // as the window stands
  PictureFit fit_{kWidth, kHeight, kWidth, kHeight};
  int windowed_x_ = SDL_WINDOWPOS_CENTERED, windowed_y_ = SDL_WINDOWPOS_CENTERED;
  int windowed_top_ = 0, windowed_left_ = 0; // the window manager's frame around it then
  int toggles_ = 0;                          // full-screen switches asked for and not yet done
  bool writes_settings_ = true;              // false in a playback
  bool told_unsaved_ = false;        // the line saying the settings cannot be saved was printed
  int mute_toggles_ = 0;             // presses of M not yet followed
  bool frame_placed_ = false;        // the window placed with its frame counted
  std::optional<SDL_Event> held_;    // taken by wait_for_event, for events()
  std::vector<bool> music_channels_; // which mixer channels play music
  // A finger (SDL's touch-made mouse events) moved the pointer last, not a mouse.
  bool finger_pointer_ = false;
  // No finger has been put down since this screen started.
  bool finger_stale_ = false;
  PointerUse pointer_use_ = PointerUse::buttons;
  // The keys' and gamepads' pointer: the arrows and WASD held (bits of kSteerKeys), Space or
  // Enter held, whether they steer now, when it last moved, whether the mouse has moved
  // since, and where the window's pointer was put to show it (its echoes are no mouse).
  unsigned steer_keys_ = 0;
  bool press_keys_ = false;
  bool steer_on_ = true;
  double steered_at_ = 0;
  bool mouse_moved_ = false;
  std::array<SDL_Point, 8> warped_{};
  std::size_t next_warp_ = 0;
  SteeredPointer steered_;
  Gamepads pads_;
  // Which way a stick leant far when the events were last taken (-1, 0, 1 each): a lean
  // past half its way moves a panel's focus once, as the d-pad does.
  int stick_x_ = 0, stick_y_ = 0;
  // The fingers down, oldest first, where they are (0 to 1 across the window), and the one
  // SDL's mouse follows, if any (it follows the first put down while it follows none).
  struct Finger {
    SDL_FingerID id;
    float x, y;
  };
  std::vector<Finger> fingers_;
  std::optional<SDL_FingerID> mouse_finger_;
  // Where the last finger that steered in its place lifted, the pointer's place until the
  // mouse or a finger moves it.
  std::optional<Finger> last_finger_;
  bool redraw_ = false;                          // the window needs the whole picture again
  std::vector<SDL_Rect> changes_, window_rects_; // reused every present

  // Muting ramps the mixer's output where it plays signed 16-bit samples (every platform's
  // default); elsewhere the channels' volumes go to 0 at once. It outlives the mixer.
  std::optional<OutputRamp> ramp_;
  int output_channels_ = 2;
  // Members go in reverse order: the sounds, the pen's fonts, the event watch and the
  // window before the libraries they come from.
  std::optional<Shutdown> sdl_, images_, mixer_, fonts_;
  bool audio_ = false;
  std::unique_ptr<SDL_Window, WindowClose> window_;
  std::unique_ptr<SdlHost, WatchRemove> watch_;
  SurfacePtr canvas_; // what the pen draws on
  SurfacePtr shown_;  // what was last presented
  std::unique_ptr<Pen> pen_;
  std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkFree>> chunks_;
  bool stdout_gone_ = false;             // standard output is gone
  unsigned long long lines_dropped_ = 0; // event lines standard output could not take
  bool save_failed_ = false;             // the latest "Saxla" saved nothing
};

} // namespace tulmerok
