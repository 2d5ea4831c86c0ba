// What kind of window the game opens differs by platform (window_flags_desktop.cpp,
// window_flags_web.cpp).
#pragma once

#include <SDL.h>

namespace tulmerok {

// SDL_CreateWindow's flags besides SDL_WINDOW_SHOWN.
Uint32 window_flags();

} // namespace tulmerok
