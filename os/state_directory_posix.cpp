/*
 * Turns two environment variables into a path by their text alone, without looking at the disk.
 */
#include <cstdlib>

#include "os/state_directory.h"

namespace tulmerok::os {

std::string xdg_state_directory(const char* xdg_state_home, const char* home) {
  // An empty value fails here too: its first character is the NUL.
  if (xdg_state_home != nullptr && xdg_state_home[0] == '/')
    return std::string(xdg_state_home) + "/tulmerok";
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/tulmerok";
  return "";
}

std::string state_directory() {
  return xdg_state_directory(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

} // namespace tulmerok::os
