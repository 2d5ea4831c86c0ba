// Windows and the browser: SDL's show returns at once.
#include "app/window_show.h"

namespace tulmerok {

void show_window(SDL_Window* window, const std::function<bool()>& /*stop*/) {
  SDL_ShowWindow(window);
}

} // namespace tulmerok
