// What kind of window the game opens, and how a frame reaches it, differ by platform
// (window_flags_desktop.cpp, window_flags_web.cpp).
#pragma once

#include <SDL.h>

namespace tulmerok {

// SDL_CreateWindow's flags besides SDL_WINDOW_SHOWN.
Uint32 window_flags();

// Whether the window's size is kept within the screen's usable area. In the browser the page
// scales the canvas itself, and the canvas keeps the picture's size whatever the page's.
bool window_fits_the_screen();

// Shows the given areas of the window's surface in the window (SDL_UpdateWindowSurfaceRects
// on a desktop; in the browser only these areas reach the canvas, where SDL would copy the
// whole surface every time).
void show_window_areas(SDL_Window* window, const SDL_Rect* areas, int count);

} // namespace tulmerok
