/*
 * Copies a rectangle of pixels between two surfaces, row by row with memcpy when their layouts
 * match and nothing needs blending, and through SDL_BlitSurface otherwise.
 */
#include "ui/surface.h"

#include <cstdint>
#include <cstring>

namespace tulmerok {

void copy_pixels(SDL_Surface* from, SDL_Rect src, SDL_Surface* to, int x, int y) {
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  SDL_GetSurfaceBlendMode(from, &mode);
  // Raw bytes may stand in for a blit only if no pixel needs converting, blending, skipping by
  // colour key or locking first.
  const bool rows = from->format->format == to->format->format && mode == SDL_BLENDMODE_NONE &&
                    from->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(from) && !SDL_MUSTLOCK(to) &&
                    SDL_HasColorKey(from) == SDL_FALSE;
  if (!rows) {
    SDL_Rect dst{x, y, src.w, src.h};
    SDL_BlitSurface(from, &src, to, &dst);
    return;
  }
  // Clip the source to its surface, then the destination to its own, moving both together.
  if (src.x < 0) {
    // With src.x = -3, src.w = 10 and x = 5, this gives x = 8, src.w = 7, src.x = 0.
    x -= src.x;
    src.w += src.x;
    src.x = 0;
  }
  if (src.y < 0) {
    y -= src.y;
    src.h += src.y;
    src.y = 0;
  }
  src.w = std::min(src.w, from->w - src.x);
  src.h = std::min(src.h, from->h - src.y);
  if (x < 0) {
    src.x -= x;
    src.w += x;
    x = 0;
  }
  if (y < 0) {
    src.y -= y;
    src.h += y;
    y = 0;
  }
  src.w = std::min(src.w, to->w - x);
  src.h = std::min(src.h, to->h - y);
  // A rectangle wholly outside either surface ends up with a zero or negative size here, which
  // must not reach the size_t cast below.
  if (src.w <= 0 || src.h <= 0) return;
  const auto* in = static_cast<const std::uint8_t*>(from->pixels) +
                   static_cast<std::ptrdiff_t>(src.y) * from->pitch + src.x * 4;
  auto* out =
      static_cast<std::uint8_t*>(to->pixels) + static_cast<std::ptrdiff_t>(y) * to->pitch + x * 4;
  const auto row = static_cast<std::size_t>(src.w) * 4;
  // Rows advance by each surface's own pitch, since the two may differ in width or padding.
  for (int n = 0; n < src.h; ++n) {
    std::memcpy(out, in, row);
    in += from->pitch;
    out += to->pitch;
  }
}

} // namespace tulmerok
