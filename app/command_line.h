// The options of `tulmerok`, parsed apart from SDL so that they can be tested alone.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tulmerok {

inline constexpr int kMaxScale = 3;
inline constexpr int kMaxSpeed = 64; // the fastest playback

struct CommandLine {
  // --help / --version: answer on standard output and start nothing.
  bool help = false;
  bool version = false;
  // --window / --fullscreen; unset: as the player left it last time.
  std::optional<bool> fullscreen;
  // --scale N: a window of N x 800 by N x 600 (lowered to what fits the screen).
  std::optional<int> scale;
  // --record FILE: also record the session there; --no-record: keep no recording at all.
  std::optional<std::string> record;
  bool no_record = false;
  // --playback FILE: play a demo back; --speed N: that many times as fast (1 to 64).
  std::optional<std::string> playback;
  int speed = 1;
  bool speed_given = false; // then the demo's own game speed is not used
  // --screenshot N=FILE.png: write the picture presented in frame N of the session.
  std::map<std::int64_t, std::string> pictures;
  // --mute: start silent (M switches the sound back on).
  bool mute = false;
  // --no-sound-pauses: the sounds of play do not hold the game still.
  bool no_sound_pauses = false;
  // --game-speed N: the play screen at N percent of its frame rate (50 to 100, steps of 10).
  std::optional<int> game_speed;
  // --no-title-wait: the title screen is live while its tune plays.
  bool no_title_wait = false;
  // --lang az|en|tr|ru: the language of the game's texts; unset: the player's settings, else
  // the system's.
  std::optional<std::string> language;
};

// A command line the game does not understand; what() says why, for the player.
class CommandLineError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// What --help prints, in the language in use.
std::string usage();

// `args` without the program name. The last of --window and --fullscreen wins.
CommandLine parse_command_line(const std::vector<std::string>& args);

} // namespace tulmerok
