// The host that plays the game: the real clock and the media library, over a window of any
// size or the full screen (SdlWindow), SDL_mixer (SdlSound) and the player's input
// (SdlInput); it keeps the player's settings.ini and writes the lines of standard output.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "app/sdl_input.h"
#include "app/sdl_sound.h"
#include "app/sdl_window.h"
#include "app/settings_file.h"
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
  Mouse poll_mouse() override { return input_.poll_mouse(); }
  void present() override;
  Pen& pen() override { return *pen_; }
  int start_sound(Sound fayl) override { return sound_.play(fayl); }
  void stop_sound(int handle) override { sound_.stop(handle); }
  void screen_starts(PointerUse use) override { input_.screen_starts(use); }
  void steer_pointer(bool on) override { input_.steer_pointer(on); }
  void print_line(const std::string& line) override;
  void shut_down() override;
  // Says a failed save on standard error, once until a save works again.
  SaveResult write_save(const Veri& veri) override;

  // Called before the events are taken and while the game waits (the tests' gamepad).
  std::function<void()> before_events;

  // Writes the picture last presented as a PNG file; false, with `why` when given, when it
  // could not be written.
  bool write_shown(const std::string& png, std::string* why = nullptr) const {
    return window_.write_shown(png, why);
  }

private:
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

  void start_media_library();
  void open_window(const CommandLine& options);
  void check_files();
  void follow_settings() override;
  // Full-screen switches and M asked for, a new size, an uncovered window: done at once, the
  // last presented frame shown again where needed. Reads no event of the game's.
  void follow_the_window();
  // Writes settings.ini when the player changed a setting: at once, or for a window being
  // dragged to a new size at most once a second. What the start-up itself settled (the
  // command line's options, a first window's size) is written at exit, as it always was.
  void keep_settings();

  std::string assets_ = os::assets_directory(); // where the images and sounds lie
  std::string settings_dir_;    // where settings.ini lies; empty: nowhere to keep it
  Settings saved_;              // as settings.ini holds them
  Settings noted_;              // as they stood after start-up or when last written
  double noted_at_ = 0;         // when settings.ini was last written
  bool writes_settings_ = true; // false in a playback
  bool told_unsaved_ = false;   // the line saying the settings cannot be saved was printed
  // Members go in reverse order: the pen, the input's event watch, the window, the fonts and
  // the sounds before the libraries they come from.
  std::optional<Shutdown> sdl_, images_;
  SdlSound sound_{assets_};
  std::optional<Shutdown> fonts_;
  SdlWindow window_;
  SdlInput input_{window_};
  std::unique_ptr<Pen> pen_;
  bool stdout_gone_ = false;             // standard output is gone
  unsigned long long lines_dropped_ = 0; // event lines standard output could not take
  bool save_failed_ = false;             // the latest "Saxla" saved nothing
};

} // namespace tulmerok
