// The window's icon: the desktop icon's picture, built into the program in every size.
#pragma once

#include <SDL.h>

namespace tulmerok {

// Gives the window its icon; a window without one still plays.
void set_window_icon(SDL_Window* window);

} // namespace tulmerok
