// SDL surfaces owned by value, the screen's surface, the copy every drawing ends in, and the
// rows and rectangles of pixels that drawing and presenting work with.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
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

// The PNG file bytes of `s`, encoded in memory (so that the file is written whole or not at
// all); nothing when it cannot be encoded (IMG_GetError says why).
std::optional<std::string> png_bytes(SDL_Surface* s);

// A coordinate far enough outside the window for anything, and safe for SDL's int rectangles.
inline int clamp_coordinate(Int v) {
  return static_cast<int>(std::clamp<Int>(v, -1000000, 1000000));
}

// Copies `src` of `from` to `to` at (x, y), clipped to `from` and to `to`'s clip rectangle,
// as SDL_BlitSurface would. An opaque image of the destination's own pixel format is copied
// by rows: 800 x 600 of the background in 33 us against SDL_BlitSurface's 44 (SDL 2.26.5,
// Linux; 36 against 44 in the Windows build under Wine; BM_BackgroundCopy). So is an opaque
// RGB24 picture's (the large backgrounds, kept as decoded; see widens_by_rows), widened on
// the way with the pixels SDL's conversion gives, the unused byte 0. SDL's blit is a tenth
// faster there (140 us against 155, on both), but with it a frame redrawn in part no longer
// has a whole redraw's bytes (that unused byte, where a sprite is blended over it), which
// Pen.AFrameChangesOnlyWhereItDiffersFromTheLast holds to.
void copy_pixels(SDL_Surface* from, SDL_Rect src, SDL_Surface* to, int x, int y);

// Whether copy_pixels copies an opaque surface of layout `from` (RGB24) into one of layout
// `to` by rows: `to` of 4-byte pixels without alpha and 8 bits a colour, as every window's
// and picture's layout is.
bool widens_by_rows(const SDL_PixelFormat* from, const SDL_PixelFormat* to);

// Row `y` of a surface of 4-byte pixels.
inline const std::uint32_t* row_of(const SDL_Surface* s, int y) {
  return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                static_cast<std::ptrdiff_t>(y) * s->pitch);
}
inline std::uint32_t* row_of(SDL_Surface* s, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                          static_cast<std::ptrdiff_t>(y) * s->pitch);
}

// Copies `r` of `from` to `to` at (x, y) row by row; both 4-byte surfaces of one format, `r`
// and its copy inside them (copy_pixels clips first, then ends here).
void copy_area(const SDL_Surface* from, SDL_Rect r, SDL_Surface* to, int x, int y);

// Where `now` differs from `before` (two surfaces of one size and 4-byte format): a
// rectangle per band of rows that holds a change, appended to `out`.
void changed_areas(const SDL_Surface* now, const SDL_Surface* before, std::vector<SDL_Rect>& out);

// The part of `a` inside `b`; {0, 0, 0, 0} when they do not meet.
SDL_Rect intersection(SDL_Rect a, SDL_Rect b);

// Cuts each of `rects` to the surface `s`; one wholly outside it becomes {0, 0, 0, 0}.
void clip_to_surface(std::vector<SDL_Rect>& rects, const SDL_Surface* s);

// Joins rectangles whose bounding box holds no more pixels than the two hold apart (the
// pieces of one sprite, a sprite over its own old place), until no two such remain. Every
// pixel stays covered and the total area never grows; a frame of play's thirty-odd
// rectangles become a handful of uploads.
void merge_rects(std::vector<SDL_Rect>& rects);

} // namespace tulmerok
