#include "app/command_line.h"

#include <charconv>

namespace tulmerok {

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
    if (a == "--window") {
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
