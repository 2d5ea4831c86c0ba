// The copy every frame of play begins with, 800 x 600 of the game's background onto the
// screen's surface, done by SDL_BlitSurface or by copy_pixels: the background as the draw
// cache keeps it (decoded RGB24) and in the screen's own format (as the scenery compositor
// keeps its frames). Shared by bench/oyun_bench.cpp and, for the Windows build, which has no
// Google Benchmark, tests/windows/copy_timing.cpp.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include "draw/surface.h"

namespace tulmerok {

struct BackgroundCopy {
  SurfacePtr screen = screen_surface();
  SurfacePtr decoded;
  SurfacePtr same_format;

  explicit BackgroundCopy(const char* background) : decoded(IMG_Load(background)) {
    if (decoded && screen) same_format.reset(SDL_ConvertSurface(decoded.get(), screen->format, 0));
  }
  bool ready() const { return screen && decoded && same_format; }
  // One copy of a slice of the middle of the picture, as a level's background is one.
  void copy(bool by_sdl, bool in_screen_format) const {
    SDL_Surface* from = in_screen_format ? same_format.get() : decoded.get();
    SDL_Rect src{200, 800, 800, 600};
    if (by_sdl) {
      SDL_Rect dst{0, 0, 800, 600};
      SDL_BlitSurface(from, &src, screen.get(), &dst);
    } else {
      copy_pixels(from, src, screen.get(), 0, 0);
    }
  }
};

} // namespace tulmerok
