// What the draw cache keeps: one decoded picture for the background's two names, cut to
// what the screens draw of it and drawn there exactly as the whole picture would be, and texts
// found by where their characters lie, rendered anew when those characters change.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "draw/draw_cache.h"
#include "draw/fonts.h"
#include "draw/pen.h"
#include "os/files.h"
#include "play/play_frames.h"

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
    // Both sized as the file is, whatever is kept of it.
    EXPECT_EQ(c.cache.size(Img::fon), (Size{1200, 2600}));
    EXPECT_EQ(c.cache.size(Img::fon_w), (Size{1200, 2600}));
    EXPECT_LE(first->w, 1200);
  }
}

// Only what some screen draws of the background is kept; each of them (every level from
// the first a save can hold to the last played, where the rules place it, the title and
// the message screens) comes out exactly as the whole decoded picture draws it.
TEST(DrawCache, TheBackgroundIsKeptAsFarAsTheScreensDrawIt) {
  Cache c;
  SDL_Surface* kept = c.cache.image(Img::fon);
  EXPECT_EQ(kept->w, 1000) << "the levels' and the title's columns, and the message screens'";
  EXPECT_EQ(kept->h, 2500) << "down to the last level's rows";
  struct Case {
    std::string name;
    Int x, y;
  };
  std::vector<Case> cases = {{"the title", kTitleFonX, kTitleFonY}, {"a message screen", 0, 0}};
  const ImageSizes sizes = Pen(c.screen.get(), TULMEROK_ASSETS).game_sizes();
  for (Int sev = 0; sev < kSonSeviyye; ++sev) {
    MtDice zar{1};
    PlayFrames play(Veri{10, 11, 0, 70, 12, 0, sev, 1000, 0}, sizes, zar);
    play.run(400, 300, zar);
    for (const DrawOp& op : play.draw_list().ops)
      if (op.kind == DrawOp::Kind::image && op.img == Img::fon)
        cases.push_back({"level " + std::to_string(sev), op.x, op.y});
  }
  ASSERT_EQ(cases.size(), 2u + static_cast<std::size_t>(kSonSeviyye));
  // The window's layout, where the kept picture is widened as drawn, and one it is converted
  // to once.
  for (const Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_RGB565}) {
    SurfacePtr screen = screen_surface(format);
    Pen pen(screen.get(), TULMEROK_ASSETS);
    SurfacePtr whole(IMG_Load(TULMEROK_ASSETS "/fon.jpg"));
    ASSERT_TRUE(whole);
    whole.reset(SDL_ConvertSurface(whole.get(), screen->format, 0));
    SurfacePtr want = screen_surface(format);
    for (const Case& view : cases) {
      SDL_FillRect(screen.get(), nullptr, 0x1234);
      SDL_FillRect(want.get(), nullptr, 0x1234);
      pen.image(Img::fon, view.x, view.y);
      SDL_Rect at{static_cast<int>(view.x), static_cast<int>(view.y), 0, 0};
      SDL_BlitSurface(whole.get(), nullptr, want.get(), &at);
      for (int y = 0; y < screen->h; ++y)
        ASSERT_EQ(std::memcmp(row_of(screen.get(), y), row_of(want.get(), y),
                              800 * static_cast<std::size_t>(screen->format->BytesPerPixel)),
                  0)
            << SDL_GetPixelFormatName(format) << ", " << view.name << ", row " << y;
    }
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
                        {-200, -1900, {0, 0, 800, 600}}, // the kept picture's last column and row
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

// The fonts are read from their files where FreeType asks: every font draws the game's
// texts exactly as it does from the whole file in memory.
TEST(DrawCache, AFontReadInPartsDrawsAsTheWholeFile) {
  Cache c;
  for (const Font f : {Font::srift, Font::srift2, Font::title}) {
    const FontRequest request = in_language(font_request(f));
    const auto bytes = os::read_regular_file(font_path(request), kMaxAssetBytes);
    ASSERT_TRUE(bytes);
    TTF_Font* whole = TTF_OpenFontRW(
        SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1, request.size);
    ASSERT_NE(whole, nullptr);
    for (const std::string_view text : request.texts) {
      const std::string s(text);
      SurfacePtr want(TTF_RenderUTF8_Blended(whole, s.c_str(), {255, 255, 255, 255}));
      SurfacePtr got = c.cache.render(f, text, kWhite);
      ASSERT_TRUE(want && got) << s;
      ASSERT_EQ(got->w, want->w) << s;
      ASSERT_EQ(got->h, want->h) << s;
      for (int y = 0; y < got->h; ++y)
        ASSERT_EQ(std::memcmp(row_of(got.get(), y), row_of(want.get(), y),
                              static_cast<std::size_t>(got->w) * 4),
                  0)
            << s << ", row " << y;
    }
    TTF_CloseFont(whole);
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
