// What the draw cache keeps: one decoded picture for the background's two names, and texts
// found by where their characters lie, rendered anew when those characters change.
#include <SDL.h>
#include <gtest/gtest.h>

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
