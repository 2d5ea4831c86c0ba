// A host with a virtual clock and a scripted mouse, for driving the real screens in tests:
// a 15.5-second title tune takes no time, and every present, sound and line is recorded.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "draw/pen.h"
#include "screens/ekran.h"
#include "screens/host.h"

namespace tulmerok::test {

// Thrown by a script to stop a screen that would otherwise run on.
struct StopScript {};

class ScriptedHost : public Host {
public:
  struct StartedSound {
    std::string file;
    double started_at;
    int handle;
  };
  struct SoundStop {
    int handle;
    double stopped_at;
  };

  explicit ScriptedHost(const std::string& assets = TULMEROK_ASSETS)
      : surface_(screen_surface()), pen_(std::make_unique<Pen>(surface_.get(), assets)) {
    if (!surface_) throw std::runtime_error(SDL_GetError());
  }

  // What the game's start-up makes, from the real images.
  Resources resources() {
    Resources k;
    start_resources(*this, k);
    return k;
  }

  double now() override { return t; }
  void wait_until(double until) override {
    if (until > t) t = until;
  }
  // The events step runs once per frame of every screen: the script acts here.
  std::vector<Event> events() override {
    ++frame_count;
    if (each_frame) each_frame(*this);
    return std::exchange(queued, {});
  }
  Mouse poll_mouse() override { return mouse; }
  void present() override {
    ++presents;
    if (on_present) on_present(*this);
  }
  Pen& pen() override { return *pen_; }
  int start_sound(Sound fayl) override {
    sounds.push_back({std::string(file_name(fayl)), t, next_handle_});
    return next_handle_++;
  }
  void stop_sound(int handle) override { stopped_sounds.push_back({handle, t}); }
  void print_line(const std::string& line) override { printed_lines.push_back(line); }
  void size_window(double scale) override { window_sizes.push_back(scale); }
  void shut_down() override { was_shut_down = true; }

  SDL_Surface* surface() { return surface_.get(); }

  double t = 1000.0; // virtual seconds
  Mouse mouse;
  std::vector<Event> queued; // delivered at the next events step
  std::function<void(ScriptedHost&)> each_frame;
  std::function<void(ScriptedHost&)> on_present;
  long frame_count = 0;
  long presents = 0;
  std::vector<StartedSound> sounds;
  std::vector<SoundStop> stopped_sounds;
  std::vector<std::string> printed_lines;
  bool was_shut_down = false;
  std::vector<double> window_sizes; // size_window's calls

private:
  std::unique_ptr<SDL_Surface, SurfaceDeleter> surface_;
  std::unique_ptr<Pen> pen_;
  int next_handle_ = 1;
};

} // namespace tulmerok::test
