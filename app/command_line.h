// The options of `tulmerok`, parsed apart from SDL so that they can be tested alone.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tulmerok {

inline constexpr int kMaxScale = 3;

struct CommandLine {
  // --help / --version: answer on standard output and start nothing.
  bool help = false;
  bool version = false;
  // --window / --fullscreen; unset: as the player left it last time.
  std::optional<bool> fullscreen;
  // --scale N: a window of N x 800 by N x 600 (lowered to what fits the screen).
  std::optional<int> scale;
};

// A command line the game does not understand; what() says why, for the player.
class CommandLineError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// What --help prints.
extern const char* const kUsage;

// `args` without the program name. The last of --window and --fullscreen wins.
CommandLine parse_command_line(const std::vector<std::string>& args);

} // namespace tulmerok
