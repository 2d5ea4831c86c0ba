// Recording and playing back demos at the Host seam: hosts that wrap the real one, so the
// screens run unchanged. A recording host notes what every frame read; a playback host
// hands the screens what the demo says instead of the player's pointer and clicks.
#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "save/demo.h"
#include "screens/ekran.h"
#include "screens/host.h"

namespace tulmerok {

// Forwards everything to the host it wraps, counts the frames (one per events step) and
// writes the pictures asked for: frame N's picture is the first one presented after its
// events step.
class PassThroughHost : public Host {
public:
  explicit PassThroughHost(Host& inner) : inner_(inner) {}

  double now() override { return inner_.now(); }
  void wait_until(double t) override { inner_.wait_until(t); }
  std::vector<Event> events() override;
  Mouse poll_mouse() override { return inner_.poll_mouse(); }
  void present() override;
  Pen& pen() override { return inner_.pen(); }
  int start_sound(Sound fayl) override { return inner_.start_sound(fayl); }
  void stop_sound(int handle) override { inner_.stop_sound(handle); }
  void print_line(const std::string& line) override { inner_.print_line(line); }
  void shut_down() override { inner_.shut_down(); }
  SaveResult write_save(const Veri& veri) override { return inner_.write_save(veri); }
  Host& player_host() override { return inner_.player_host(); }
  void screen_starts(PointerUse use) override { inner_.screen_starts(use); }

  // A screen begins (the screen loop calls this before it runs one).
  virtual void screen_begins(Ekran& /*ekran*/) {}
  // The screen loop has ended.
  virtual void game_ended() {}

  // Pictures to write: frame number -> file; `write` writes the presented picture.
  std::map<std::int64_t, std::string> pictures;
  std::function<void(const std::string&)> write_picture;
  [[nodiscard]] std::int64_t frame() const { return frame_; }

protected:
  Host& inner_;
  std::int64_t frame_ = 0;
};

// Records the session into a demo file as it goes, flushing at least once a second.
class RecordingHost : public PassThroughHost {
public:
  // `out`: open files the host owns from now on, each written the same demo; `res.play_seed` is
  // wrapped so that every play screen's seed is noted. `write_failed` is told the place in
  // `out` of a file that a write failed on; that file is closed and written no more, and the
  // game goes on.
  RecordingHost(Host& inner, Resources& res, std::vector<std::FILE*> out,
                std::function<void(std::size_t)> write_failed = {});
  ~RecordingHost() override;

  std::vector<Event> events() override;
  Mouse poll_mouse() override;
  void screen_begins(Ekran& ekran) override;
  void game_ended() override;
  // The demo ends with this frame closing the window, as the playback then ends; nothing
  // after it is recorded.
  void end_recording() override;

  // Writes what is pending now (called once a second by events, and at the end).
  void flush();

private:
  void finish_frame();
  DemoWriter writer_;
  std::vector<std::FILE*> out_;
  std::function<void(std::size_t)> write_failed_;
  std::optional<DemoPointer> read_; // what this frame's polls read
  DemoPointer last_;
  bool close_ = false;
  bool in_frame_ = false;
  bool ended_ = false; // the demo is written to its end
  Veri play_record_;
  double last_flush_ = 0;
  Assists written_; // the assists the demo says are in force
};

// The demo does not match the game playing it back (another build of the rules).
class DemoMismatch : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Plays a demo back: the screens read the demo's pointer, button and close requests; the
// player's own are ignored, but Esc (or closing the window) ends the playback and '+' and
// '-' double and halve the speed. The demo's assists are in force, its game speed too
// unless `own_speed` (then the playback runs `speed` times the rules' own rate). Writes no
// file.
class PlaybackHost : public PassThroughHost {
public:
  PlaybackHost(Host& inner, Resources& res, Demo demo, int speed, bool own_speed = false);

  double now() override;
  void wait_until(double t) override;
  std::vector<Event> events() override;
  Mouse poll_mouse() override;
  // Writes nothing, and the level screen shows what it showed after a save that worked.
  SaveResult write_save(const Veri& /*veri*/) override { return {}; }
  Assists assists() override;
  void screen_begins(Ekran& ekran) override;
  // Throws DemoMismatch when the game ended where the demo goes on.
  void game_ended() override;

  [[nodiscard]] int speed() const { return speed_; }
  [[nodiscard]] bool stopped() const { return stopped_; }

private:
  void set_speed(int speed);
  // Reads the player's keys; true when the playback is to end.
  bool player_keys();
  const DemoStep* next_step();
  [[noreturn]] void mismatch(const std::string& what) const;

  Demo demo_;
  std::size_t step_ = 0;   // the next step of the demo
  DemoStep current_;       // demo_.steps[step_], once next_step has looked at it
  std::int64_t used_ = 0;  // frames of demo_.steps[step_] already played
  DemoPointer pointer_;    // what this frame's polls read
  std::uint64_t seed_ = 0; // the seed of the play screen beginning
  int speed_ = 1;
  Assists assists_;        // as the demo has them at this frame
  bool own_speed_ = false; // the command line's speed replaces the demo's game speed
  double base_real_ = 0, base_virtual_ = 0; // the clock: virtual = base + (real - base) * speed
  bool stopped_ = false;
};

} // namespace tulmerok
