#include "app/command_line.h"

#include <charconv>

namespace tulmerok {

const char* const kUsage =
    "Usage: tulmerok [OPTION]...\n"
    "Tulmerok: steer a face through a city in an epidemic, dodging viruses; played with the\n"
    "mouse alone. The game reads its images and sounds from the working directory and saves\n"
    "there (save.txt); tulmerok-launch starts it in the player's own directory.\n"
    "\n"
    "  --window      play in a window\n"
    "  --fullscreen  play in full screen\n"
    "  --scale N     a window of N times 800 x 600, N = 1, 2 or 3 (lowered to what fits)\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n"
    "\n"
    "Without --window or --fullscreen the game opens as it was left last time.\n";

namespace {

int parse_scale(const std::string& value) {
  int n = 0;
  const char* end = value.data() + value.size();
  const auto [ptr, ec] = std::from_chars(value.data(), end, n);
  if (value.empty() || ec != std::errc() || ptr != end || n < 1 || n > kMaxScale)
    throw CommandLineError("--scale takes 1, 2 or 3, not '" + value + "'");
  return n;
}

} // namespace

CommandLine parse_command_line(const std::vector<std::string>& args) {
  CommandLine out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help") {
      out.help = true;
    } else if (a == "--version") {
      out.version = true;
    } else if (a == "--window") {
      out.fullscreen = false;
    } else if (a == "--fullscreen") {
      out.fullscreen = true;
    } else if (a == "--scale") {
      if (i + 1 == args.size()) throw CommandLineError("--scale needs a number: 1, 2 or 3");
      out.scale = parse_scale(args[++i]);
    } else if (a.rfind("--scale=", 0) == 0) {
      out.scale = parse_scale(a.substr(8));
    } else {
      throw CommandLineError("unknown option '" + a + "'");
    }
  }
  return out;
}

} // namespace tulmerok
