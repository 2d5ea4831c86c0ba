// Showing the game's window never waits without bound for the window system: SDL's X11
// show waits for the window to be mapped, which a window manager that is itself starting
// may never do (it misses the request). One implementation per platform
// (window_show_x11.cpp for X11 desktops, window_show_sdl.cpp elsewhere).
#pragma once

#include <SDL.h>

#include <functional>

namespace tulmerok {

// How long show_window waits for the window to be shown before the game goes on anyway.
inline constexpr double kShowWaitSeconds = 5.0;

// Shows the hidden `window`, asking again while it is not shown, for at most
// kShowWaitSeconds; gives up sooner when `stop` says so (a signal to end the game).
void show_window(SDL_Window* window, const std::function<bool()>& stop);

} // namespace tulmerok
