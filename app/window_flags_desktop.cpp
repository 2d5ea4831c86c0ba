// Desktops: the player sizes the window and the game scales its picture into it.
#include "app/window_flags.h"

namespace tulmerok {

Uint32 window_flags() {
  return SDL_WINDOW_RESIZABLE;
}

bool window_fits_the_screen() {
  return true;
}

void show_window_areas(SDL_Window* window, const SDL_Rect* areas, int count) {
  SDL_UpdateWindowSurfaceRects(window, areas, count);
}

Input page_input() {
  return Input::none;
}

bool page_has_asked() {
  return false;
}

double page_look_seconds() {
  // No page, but SIGTERM and SIGINT: SDL's wait for the window system goes on through a
  // signal, which the game looks at between these waits (four wakes a second, nothing else).
  return 0.25;
}

void page_screen_starts(bool /*play*/) {}

bool wait_for_window_event(SDL_Event* e, double seconds) {
  return SDL_WaitEventTimeout(e, static_cast<int>(seconds * 1000) + 1) != 0;
}

bool ask_page_fullscreen(bool /*on*/) {
  return false;
}

std::optional<bool> page_fullscreen() {
  return std::nullopt;
}

bool window_sizes_chosen() {
  return true;
}

bool page_moves_files() {
  return false;
}

void ask_page_to_move_files(FileMove /*move*/) {}

void sound_output_idle(bool /*idle*/) {}

void gamepad_polling_idle(bool /*idle*/) {}

} // namespace tulmerok
