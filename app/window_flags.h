// What kind of window the game opens, and how a frame reaches it, differ by platform
// (window_flags_desktop.cpp, window_flags_web.cpp).
#pragma once

#include <SDL.h>

#include <optional>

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
// wait (a desktop has no page, but a signal to end the game does not wake it either).
bool page_has_asked();
double page_look_seconds();

// Tells the page whether the screen that starts is the play screen, the one its pause
// button and a hidden page pause.
void page_screen_starts(bool play);

// Waits up to `seconds` for the window system's next event and takes it into `e`; false when
// none came. The browser sleeps until the page sees the player act or asks for something,
// where SDL's own wait would wake every few milliseconds to look.
bool wait_for_window_event(SDL_Event* e, double seconds);

// Full screen in the browser is the page's (the Fullscreen API), never a canvas resized to
// the screen: ask_page_fullscreen asks the page and is true there (false on a desktop, whose
// window goes full screen itself); page_fullscreen is whether the page is or is about to
// be in full screen, or nothing on a desktop.
bool ask_page_fullscreen(bool on);
std::optional<bool> page_fullscreen();

// Whether the player chooses the window's size (a desktop); the page sizes the browser's.
bool window_sizes_chosen();

// Whether the page takes the player's files out and brings them back (the browser: they live
// in its storage); ask_page_to_move_files does what the page's own "Çıxart" or "Gətir" does.
bool page_moves_files();
void ask_page_to_move_files(FileMove move);

// With `idle`, nothing plays and the game waits for the player: the browser's sound output
// stops until a sound starts (its mixing of silence cost more than the whole waiting game).
void sound_output_idle(bool idle);

// With `idle`, the game waits for the player and no gamepad is plugged in: the browser stops
// looking for gamepads (a thread of its own polls them sixty times a second while the page
// listens for them, more than all the rest of the waiting page) until the game wakes for
// the player or the page. A gamepad plugged in meanwhile is seen from then on.
void gamepad_polling_idle(bool idle);

} // namespace tulmerok
