// Windows: a program of the window subsystem has no console, so the reason for a failed
// start is shown in a message box as well.
#include "app/failed_start.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace tulmerok {

void show_failed_start(const std::string& line) {
  if (const char* log = std::getenv("TULMEROK_ERROR_BOX_LOG"); log != nullptr && log[0] != '\0') {
    if (std::FILE* f = std::fopen(log, "ab")) {
      std::fprintf(f, "%s\n", line.c_str());
      std::fclose(f);
    }
  }
  // Shown also when SDL could not start: the box needs no video subsystem.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Tulmerok", line.c_str(), nullptr);
}

} // namespace tulmerok
