// What the draw cache keeps: one decoded picture for the background's two names, drawn
// exactly as its converted copy would be, and texts found by where their characters lie,
// rendered anew when those characters change.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "draw/draw_cache.h"

namespace tulmerok {
namespace {

struct Cache {
  SurfacePtr screen = screen_surface();
  DrawCache cache{TULMEROK_ASSETS, screen->format};
};

TEST(DrawCache, TheBackgroundsTwoNamesShareOnePicture) {
  for (const bool fon_first : {true, false}) {
    Cache c;
    SDL_Surface* first = c.cache.image(fon_first ? Img::fon : Img::fon_w);
    SDL_Surface* second = c.cache.image(fon_first ? Img::fon_w : Img::fon);
    EXPECT_EQ(first, second) << (fon_first ? "fon first" : "fon_w first");
    EXPECT_EQ(first->w, 1200);
  }
}

// The background is kept as decoded and widened as it is copied: every pixel must come out
// as SDL's conversion gives it, in both window layouts, wherever a screen shows it (its
// last row and column included) and clipped.
TEST(DrawCache, TheBackgroundDrawsAsItsConvertedCopy) {
  struct Case {
    int x, y;
    SDL_Rect clip;
  };
  const Case cases[] = {{-200, -800, {0, 0, 800, 600}},
                        {-200, -2000, {0, 0, 800, 600}},
                        {-400, -2000, {0, 0, 800, 600}}, // the picture's last column and row
                        {0, 0, {0, 0, 800, 600}},
                        {-200, -200, {13, 7, 301, 95}}};
  for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_BGR888}) {
    SurfacePtr screen = screen_surface(format);
    DrawCache cache(TULMEROK_ASSETS, screen->format);
    SDL_Surface* fon = cache.image(Img::fon);
    SurfacePtr converted(SDL_ConvertSurface(fon, screen->format, 0));
    SurfacePtr want = screen_surface(format);
    for (const Case& c : cases) {
      SDL_FillRect(screen.get(), nullptr, 0x123456);
      SDL_FillRect(want.get(), nullptr, 0x123456);
      SDL_SetClipRect(screen.get(), &c.clip);
      SDL_SetClipRect(want.get(), &c.clip);
      copy_pixels(fon, {0, 0, fon->w, fon->h}, screen.get(), c.x, c.y);
      copy_pixels(converted.get(), {0, 0, fon->w, fon->h}, want.get(), c.x, c.y);
      for (int y = 0; y < screen->h; ++y)
        ASSERT_EQ(std::memcmp(row_of(screen.get(), y), row_of(want.get(), y), 800 * 4), 0)
            << SDL_GetPixelFormatName(format) << " at " << c.x << "," << c.y << ", row " << y;
    }
  }
}

TEST(DrawCache, TextsChangedInPlaceAreRenderedAnew) {
  Cache c;
  std::string s;
  s.reserve(32); // the characters stay where they are while the text changes
  const char* const at = s.data();
  struct Case {
    const char* text;
  };
  const Case cases[] = {{"1"}, {"1000000"}, {"1"}, {"Ev"}, {""}};
  for (const Case& k : cases) {
    s = k.text;
    ASSERT_EQ(s.data(), at);
    SurfacePtr fresh = c.cache.render(Font::srift, s, kWhite);
    const SDL_Surface* kept = c.cache.text(Font::srift, s, kWhite);
    EXPECT_EQ(kept->w, fresh->w) << k.text;
    EXPECT_EQ(kept->h, fresh->h) << k.text;
  }
  // A number is kept by its value, a text by its place, each with its own look.
  SDL_Surface* nine = c.cache.number(Font::srift2, 9, kYellow);
  EXPECT_EQ(c.cache.number(Font::srift2, 9, kYellow), nine);
  EXPECT_NE(c.cache.number(Font::srift2, 9, kYellow, true), nine);
  EXPECT_NE(c.cache.number(Font::srift2, 10, kYellow)->w, nine->w);
}

} // namespace
} // namespace tulmerok
