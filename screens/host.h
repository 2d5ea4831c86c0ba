// The one seam between the game and the outside world: clock, events, mouse, presenting,
// sound and standard output. The SDL host plays the game; a scripted host with a virtual
// clock drives the same screens in tests.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "os/files.h"
#include "play/sounds.h"
#include "save/progress.h"
#include "screens/settings.h"

namespace tulmerok {

class Pen;

struct Mouse {
  int x = 0;
  int y = 0;
  bool left = false;   // left button held
  bool middle = false; // middle
  bool right = false;  // right
};

// What "Saxla" came to; `problem` says why when nothing was saved.
struct SaveResult {
  bool saved = true;
  os::WriteProblem problem = os::WriteProblem::unknown;
  std::string why; // the file system's reason, where it gave one (for standard error)
};

// What an event asks of the game beyond being written out or closing the window.
enum class Input : std::uint8_t {
  none,
  pause,     // the window lost the focus or went out of sight: play stops until resumed
  pause_key, // Esc or P: stops play, or resumes it from a pause
  left_down, // the left mouse button went down at (x, y)
  left_up,   // ... and up again
  // An arrow key, WASD or a gamepad's d-pad: the focus of the panel moves that way.
  focus_left,
  focus_right,
  focus_up,
  focus_down,
};

// What the screen that starts reads the pointer for: its buttons, or steering the face.
enum class PointerUse : std::uint8_t { buttons, face };

struct Event {
  bool close = false; // the window is to be closed
  std::string text;   // one readable line that names the event and its data
  Input input = Input::none;
  int x = 0, y = 0; // where the pointer was, in the picture's coordinates (left_down, left_up)
  // left_down, left_up: Space, Enter or a gamepad's A, not a mouse button.
  bool from_keys = false;
};

class Host {
public:
  Host() = default;
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;
  virtual ~Host() = default;

  // Seconds on a monotonic clock.
  virtual double now() = 0;
  // Returns once now() has reached `t` (at once when it has already passed).
  virtual void wait_until(double t) = 0;

  virtual std::vector<Event> events() = 0;
  // Returns once an event is queued for events(), or after `seconds`: a game that stands
  // still for the player waits without spinning.
  virtual void wait_for_event(double seconds) { sleep_for(seconds); }
  virtual Mouse poll_mouse() = 0;
  virtual void present() = 0;
  virtual Pen& pen() = 0;

  // Starts a sound file once from its beginning; returns a handle for stop_sound (or -1).
  virtual int start_sound(Sound fayl) = 0;
  virtual void stop_sound(int handle) = 0;

  // "Saxla": writes the record to save.txt (a playback writes nothing).
  virtual SaveResult write_save(const Veri& veri) {
    std::string why;
    if (saxla(veri, "save.txt", &why)) return {};
    return {false, os::write_problem("save.txt"), why};
  }

  // Called as each screen starts. A host fed by a finger steers the face from a little above
  // it and lets a finger held since the last screen press no button of this one.
  virtual void screen_starts(PointerUse /*use*/) {}
  // Whether the keys and a gamepad steer the pointer (the panel's focus moves instead).
  virtual void steer_pointer(bool /*on*/) {}

  virtual void print_line(const std::string& line) = 0; // one line on standard output
  virtual void shut_down() = 0;                         // shut the media library down

  void sleep_for(double seconds) { wait_until(now() + seconds); }

  // The host that meets the player, past any host that records or plays back the frames:
  // the pause and the options talk to it alone, being no part of a game.
  virtual Host& player_host() { return *this; }

  // The player's options as they stand (kept by the player's host); the M key may change
  // them at any moment.
  const Settings& settings() { return player_host().settings_; }
  void change_settings(const Settings& s) {
    Host& p = player_host();
    p.settings_ = s;
    p.follow_settings();
  }
  // The assists in force: the player's, or those of the game being played back.
  virtual Assists assists() { return assists_in(settings()); }
  // A window of `scale` times the picture's size (0: the largest that fits the screen),
  // lowered to what fits; it leaves full screen.
  virtual void size_window(double /*scale*/) {}
  // The player left the game from the pause: a recording of the session ends with this
  // frame, as at a close.
  virtual void end_recording() {}
  // The size size_window(0) gives the window now (its frame counted); 0 x 0 without one.
  virtual std::pair<int, int> largest_window() { return {0, 0}; }
  // Whether the player sizes the window (not in the browser, whose page sizes it).
  virtual bool window_sizes() const { return true; }

protected:
  // Brings the window and the sound in line with settings_.
  virtual void follow_settings() {}
  Settings settings_;
};

// `ses`: plays a sound file while the whole game stands still for `vaxt` seconds, then
// stops it. Events that arrive meanwhile stay queued.
inline void ses(Host& h, Sound fayl, double vaxt) {
  const int handle = h.start_sound(fayl);
  h.wait_until(h.now() + vaxt);
  h.stop_sound(handle);
}

// The play screen's frame rate for the rules' `fps` at `game_speed` percent.
inline double play_rate(double fps, int game_speed) {
  return fps * game_speed / 100.0;
}

// `saat`: the one frame clock. A wait at N frames per second lasts until 1/N s has passed
// since the previous wait ended, whichever screen made it; frames that fall behind are not
// made up.
class Saat {
public:
  void wait(Host& h, double fps) {
    if (fps > 0) {
      const double target = last_ + 1.0 / fps;
      if (h.now() < target) h.wait_until(target);
    }
    last_ = h.now();
  }
  // The clock starts at `t`: the first wait lasts until 1/N s after it.
  void start_at(double t) { last_ = t; }

private:
  double last_ = 0;
};

} // namespace tulmerok
