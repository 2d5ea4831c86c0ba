// SDL surfaces owned by value, the screen's surface, and the copy every drawing ends in.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "play/sekiller.h"

namespace tulmerok {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A surface of the screen's size `olcu`, by default in the layout the window uses on X11
// and Windows, for drawing without a window (replays, tests, benchmarks); empty when SDL
// cannot make one.
inline SurfacePtr screen_surface(Uint32 format = SDL_PIXELFORMAT_RGB888) {
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(kOlcu.w),
                                                   static_cast<int>(kOlcu.h), 32, format));
}

// A coordinate far enough outside the window for anything, and safe for SDL's int rectangles.
inline int clamp_coordinate(Int v) {
  return static_cast<int>(std::clamp<Int>(v, -1000000, 1000000));
}

// Copies `src` of `from` to `to` at (x, y), clipped to `from` and to `to`'s clip rectangle,
// as SDL_BlitSurface would. SDL copies an opaque image of the destination's own pixel format pixel
// by pixel, some thirty times slower than copying its rows; those rows are copied here.
void copy_pixels(SDL_Surface* from, SDL_Rect src, SDL_Surface* to, int x, int y);

// Joins rectangles whose bounding box holds no more pixels than the two hold apart (the
// pieces of one sprite, a sprite over its own old place), until no two such remain. Every
// pixel stays covered and the total area never grows; a frame of play's thirty-odd
// rectangles become a handful of uploads.
void merge_rects(std::vector<SDL_Rect>& rects);

} // namespace tulmerok
