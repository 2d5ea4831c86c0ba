// Tulmerok: a face that follows the mouse through a city in an epidemic.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/oyna.h"
#include "app/sdl_host.h"
#include "os/files.h"

int main(int argc, char** argv) {
  using namespace tulmerok;
  // The event lines go to whoever reads standard output; a reader that leaves must not
  // end the game (the write fails instead, and the lines stop).
  os::ignore_broken_pipes();
  CommandLine options;
  try {
    options = parse_command_line(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  } catch (const CommandLineError& e) {
    std::fprintf(stderr, "tulmerok: %s\n", e.what());
    return 2;
  }
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (options.version) {
    std::puts("tulmerok " TULMEROK_VERSION);
    return 0;
  }
  try {
    Resources res;
    SdlHost host(res, options);
    return oyna(host, res);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tulmerok: %s\n", e.what());
    return 1;
  }
}
