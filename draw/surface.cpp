/*
 * Copies pixels between surfaces, finds and tidies the rectangles where pictures differ, and
 * encodes a surface as PNG bytes in memory. A copy goes one of three ways: to SDL's blit when its
 * pixels need blending, a colour key, locking or another conversion, otherwise, once clipped, to a
 * plain row copy or to a widening of RGB24 rows. Of the rectangle helpers, clipping comes before
 * merging, since it leaves empty rectangles that merging drops. Nothing is remembered between
 * calls.
 */
#include "draw/surface.h"

#include <SDL_image.h>

#include <cstdint>
#include <cstring>

namespace tulmerok {

namespace {

// Row `y` of a surface, as bytes.
const std::uint8_t* bytes_of(const SDL_Surface* s, int y) {
  // The pitch, not the width, steps from row to row, as rows may end in padding.
  return static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
}

// Pixels of an RGB24 surface (bytes red, green, blue) written in a 4-byte layout whose
// red, green and blue lie at these shifts, the unused byte 0, as SDL's own conversion
// leaves it. The two layouts of the windows read each pixel as one 4-byte word (its last
// byte the next pixel's, dropped), which the compiler turns into a byte swap or a mask.
template <int R, int G, int B> std::uint32_t widened(const std::uint8_t* s, bool last) {
  // On a little-endian machine the bytes 11 22 33 44 (hex) load as 0x44332211; swapped and shifted
  // they give 0x00112233, and the neighbour's 44 is gone.
  if constexpr (R == 16 && G == 8 && B == 0) {
    if (!last) {
      std::uint32_t v;
      std::memcpy(&v, s, 4);
      return __builtin_bswap32(v) >> 8;
    }
  } else if constexpr (R == 0 && G == 8 && B == 16) {
    if (!last) {
      std::uint32_t v;
      std::memcpy(&v, s, 4);
      // Here the same word 0x44332211 becomes 0x00332211, with red already in the lowest byte.
      return v & 0xFFFFFFu;
    }
  }
  return (std::uint32_t{s[0]} << R) | (std::uint32_t{s[1]} << G) | (std::uint32_t{s[2]} << B);
}

// `r` must be clipped and at least one pixel wide: with a width of 0 the last-pixel step would
// write to d[-1].
template <int R, int G, int B>
void widen_rows(const SDL_Surface* from, SDL_Rect r, SDL_Surface* to, int x, int y) {
  for (int n = 0; n < r.h; ++n) {
    const std::uint8_t* s = bytes_of(from, r.y + n) + static_cast<std::ptrdiff_t>(r.x) * 3;
    std::uint32_t* d = row_of(to, y + n) + x;
    // A row's last pixel may end its surface: its three bytes alone are read.
    for (int i = 0; i + 1 < r.w; ++i) d[i] = widened<R, G, B>(s + 3 * i, false);
    d[r.w - 1] = widened<R, G, B>(s + 3 * (r.w - 1), true);
  }
}

} // namespace

// Alpha is ruled out because the widened pixel's fourth byte is 0, which would read as fully
// transparent. A loss of 0 means 8 bits a colour, so shifting alone places each one.
bool widens_by_rows(const SDL_PixelFormat* from, const SDL_PixelFormat* to) {
  return from->format == SDL_PIXELFORMAT_RGB24 && to->BytesPerPixel == 4 && to->Amask == 0 &&
         to->Rloss == 0 && to->Gloss == 0 && to->Bloss == 0;
}

void copy_pixels(SDL_Surface* from, SDL_Rect src, SDL_Surface* to, int x, int y) {
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  SDL_GetSurfaceBlendMode(from, &mode);
  const bool same = from->format->format == to->format->format && from->format->BytesPerPixel == 4;
  const bool widen = !same && widens_by_rows(from->format, to->format);
  // Rows are copied through raw pixel pointers, which SDL allows without a lock only where
  // SDL_MUSTLOCK is false.
  const bool rows = (same || widen) && mode == SDL_BLENDMODE_NONE && !SDL_MUSTLOCK(from) &&
                    !SDL_MUSTLOCK(to) && SDL_HasColorKey(from) == SDL_FALSE;
  if (!rows) {
    SDL_Rect dst{x, y, src.w, src.h};
    SDL_BlitSurface(from, &src, to, &dst);
    return;
  }
  // Clip the source to its surface, then the destination to its clip rectangle, moving both
  // together.
  if (src.x < 0) {
    // With src.x = -5, src.w = 20 and x = 10, this gives x = 15, src.w = 15 and src.x = 0; src.x
    // is reset last because the other two read it.
    x -= src.x;
    src.w += src.x;
    src.x = 0;
  }
  if (src.y < 0) {
    y -= src.y;
    src.h += src.y;
    src.y = 0;
  }
  // The size may turn negative from here on, when nothing is left to copy; the emptiness checks
  // before the copying catch that.
  src.w = std::min(src.w, from->w - src.x);
  src.h = std::min(src.h, from->h - src.y);
  const SDL_Rect& clip = to->clip_rect; // the whole surface unless someone narrowed it
  if (x < clip.x) {
    // With clip.x = 100, x = 90 and src.w = 30, the source starts 10 further right and 20 wide; x
    // moves last, as both steps need its old value.
    src.x += clip.x - x;
    src.w -= clip.x - x;
    x = clip.x;
  }
  if (y < clip.y) {
    src.y += clip.y - y;
    src.h -= clip.y - y;
    y = clip.y;
  }
  src.w = std::min(src.w, clip.x + clip.w - x);
  src.h = std::min(src.h, clip.y + clip.h - y);
  if (same) {
    copy_area(from, src, to, x, y);
    return;
  }
  if (src.w <= 0 || src.h <= 0) return;
  const SDL_PixelFormat* f = to->format;
  // The two common layouts get their shifts as constants, which enables the word-at-a-time reads;
  // the last branch gives equal pixels for other shifts.
  if (f->Rshift == 16 && f->Gshift == 8 && f->Bshift == 0)
    widen_rows<16, 8, 0>(from, src, to, x, y);
  else if (f->Rshift == 0 && f->Gshift == 8 && f->Bshift == 16)
    widen_rows<0, 8, 16>(from, src, to, x, y);
  else
    for (int n = 0; n < src.h; ++n) {
      const std::uint8_t* s = bytes_of(from, src.y + n) + static_cast<std::ptrdiff_t>(src.x) * 3;
      std::uint32_t* d = row_of(to, y + n) + x;
      for (int i = 0; i < src.w; ++i, s += 3)
        d[i] = (std::uint32_t{s[0]} << f->Rshift) | (std::uint32_t{s[1]} << f->Gshift) |
               (std::uint32_t{s[2]} << f->Bshift);
    }
}

void copy_area(const SDL_Surface* from, SDL_Rect r, SDL_Surface* to, int x, int y) {
  if (r.w <= 0 || r.h <= 0) return;
  // The check above must come first: a negative width would turn into a huge unsigned byte count.
  const auto bytes = static_cast<std::size_t>(r.w) * 4;
  for (int n = 0; n < r.h; ++n)
    std::memcpy(row_of(to, y + n) + x, row_of(from, r.y + n) + r.x, bytes);
}

void changed_areas(const SDL_Surface* now, const SDL_Surface* before, std::vector<SDL_Rect>& out) {
  constexpr int kBand = 16;
  const int w = now->w;
  for (int y0 = 0; y0 < now->h; y0 += kBand) {
    const int y1 = std::min(y0 + kBand, now->h);
    int lo = w, hi = -1;
    for (int y = y0; y < y1; ++y) {
      const std::uint32_t* a = row_of(now, y);
      const std::uint32_t* b = row_of(before, y);
      // Besides skipping equal rows quickly, this guarantees a differing pixel, which is what
      // stops the two unbounded scans below.
      if (std::memcmp(a, b, static_cast<std::size_t>(w) * 4) == 0) continue;
      int l = 0;
      while (a[l] == b[l]) ++l;
      int r = w - 1;
      while (a[r] == b[r]) --r;
      lo = std::min(lo, l);
      hi = std::max(hi, r);
    }
    // Changes in columns 10 to 12 of one row and column 40 of another give x = 10 and width 31, at
    // the band's full height; hi is still -1 if no row differed.
    if (hi >= 0) out.push_back({lo, y0, hi - lo + 1, y1 - y0});
  }
}

SDL_Rect intersection(SDL_Rect a, SDL_Rect b) {
  SDL_Rect out{0, 0, 0, 0};
  // SDL may leave a negative size in `out` when the two don't meet, so a fixed empty rectangle is
  // returned.
  if (SDL_IntersectRect(&a, &b, &out) == SDL_FALSE) return {0, 0, 0, 0};
  return out;
}

void clip_to_surface(std::vector<SDL_Rect>& rects, const SDL_Surface* s) {
  const SDL_Rect all{0, 0, s->w, s->h};
  for (SDL_Rect& r : rects) r = intersection(r, all);
}

void merge_rects(std::vector<SDL_Rect>& rects) {
  const auto area = [](const SDL_Rect& r) { return static_cast<long>(r.w) * r.h; };
  std::erase_if(rects, [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; });
  // The search restarts after every join, since the grown box may now suit a rectangle it was
  // refused before. It ends because each join removes one.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < rects.size() && !merged; ++i)
      for (std::size_t j = i + 1; j < rects.size() && !merged; ++j) {
        SDL_Rect box{0, 0, 0, 0};
        SDL_UnionRect(&rects[i], &rects[j], &box);
        // Two 10 x 10 squares side by side have a box of 200 pixels against 200 apart, and join;
        // touching only at a corner, their box holds 400, and they stay apart.
        if (area(box) <= area(rects[i]) + area(rects[j])) {
          rects[i] = box;
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
        }
      }
  }
}

} // namespace tulmerok

namespace tulmerok {

std::optional<std::string> png_bytes(SDL_Surface* s) {
  std::string bytes;
  SDL_RWops* rw = SDL_AllocRW();
  if (rw == nullptr) return std::nullopt;
  rw->type = SDL_RWOPS_UNKNOWN;
  // The stream writes into this local string, so it must be closed before the function returns.
  rw->hidden.unknown.data1 = &bytes;
  rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
  rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
    // Only asking where it stands: the encoder writes straight through.
    const auto size =
        static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
    return offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END) ? size : -1;
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t count) -> size_t {
    static_cast<std::string*>(c->hidden.unknown.data1)
        ->append(static_cast<const char*>(p), size * count);
    // SDL expects the number of items written, not of bytes.
    return count;
  };
  rw->close = [](SDL_RWops* c) -> int {
    SDL_FreeRW(c);
    return 0;
  };
  // The final 1 has the encoder close the stream, which runs the close function above and frees
  // it.
  if (IMG_SavePNG_RW(s, rw, 1) != 0) return std::nullopt;
  return bytes;
}

} // namespace tulmerok
