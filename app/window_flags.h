// What kind of window the game opens, and how a frame reaches it, differ by platform
// (window_flags_desktop.cpp, window_flags_web.cpp).
#pragma once

#include <SDL.h>

#include "screens/host.h"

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

// What the page around the game asked for since the last call (the browser; elsewhere
// nothing): Input::pause_key for its pause button, which acts as Esc does, Input::pause when
// it was hidden during play.
Input page_input();

// Whether the page has asked for something page_input() will give, and how long a wait for
// the window system's events may sleep before it looks again: the page cannot wake SDL's
// wait (a desktop has no page: the wait sleeps as long as it was asked to).
bool page_has_asked();
double page_look_seconds();

// Tells the page whether the screen that starts is the play screen, the one its pause
// button and a hidden page pause.
void page_screen_starts(bool play);

} // namespace tulmerok
