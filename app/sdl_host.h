// The host that plays the game: an SDL window, the real clock, SDL_mixer.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "ui/ekran.h"
#include "ui/host.h"
#include "ui/pen.h"

namespace tulmerok {

// Steady, high-resolution time; a wait sleeps for most of it and spins only for the
// last fraction of a millisecond.
double saat_indi();
void saat_gozle_qeder(double t);

class SdlHost : public Host {
public:
  // Start-up: the media library, the fonts, the window and the shared images, in the
  // game's order. Throws AssetError when a file is missing, std::runtime_error when no
  // window can be opened.
  SdlHost(Resources& res, const CommandLine& options = {});
  ~SdlHost() override;

  double now() override { return saat_indi(); }
  void wait_until(double t) override { saat_gozle_qeder(t); }
  std::vector<Event> events() override;
  Mouse poll_mouse() override;
  void present() override;
  Pen& pen() override { return *pen_; }
  int start_sound(const char* fayl) override;
  void stop_sound(int handle) override;
  void print_line(const std::string& line) override;
  void shut_down() override;

private:
  Mix_Chunk* chunk(const std::string& fayl);

  SDL_Window* window_ = nullptr;
  std::unique_ptr<Pen> pen_;
  bool audio_ = false;
  bool is_shut_down_ = false;
  std::map<std::string, Mix_Chunk*> chunks_;
};

// Every sound file the game plays, checked at start-up.
inline constexpr const char* kSesler[] = {"selvan.wav", "crash.wav", "horn.wav",  "punch.wav",
                                          "bite.wav",   "cry.wav",   "laugh.wav", "tada.wav",
                                          "win.wav",    "fail.wav"};

} // namespace tulmerok
