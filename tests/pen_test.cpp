// Drawing a frame of play only where the last frame drew must give exactly the pixels of a
// full redraw, frame after frame, across vehicles leaving, bonuses vanishing, the home
// coming and going, and other screens drawing on the same surface in between.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "draw/pen.h"
#include "play/oyun.h"
#include "tests/temp_dir.h"

namespace tulmerok {
namespace {

struct PenOnSurface {
  SurfacePtr s = screen_surface();
  Pen pen{s.get(), TULMEROK_ASSETS};
};

bool same_pixels(SDL_Surface* a, SDL_Surface* b) {
  for (int y = 0; y < a->h; ++y)
    if (std::memcmp(static_cast<char*>(a->pixels) + y * a->pitch,
                    static_cast<char*>(b->pixels) + y * b->pitch,
                    static_cast<std::size_t>(a->w) * 4) != 0)
      return false;
  return true;
}

TEST(Pen, PartialRedrawMatchesFullRedraw) {
  PenOnSurface partial, full;
  PenObserver reference; // a watched pen draws every op in order
  full.pen.watch(&reference);
  const ImageSizes olc = partial.pen.game_sizes();
  full.pen.game_sizes();

  struct Case {
    Veri veri;
    int frames;
  };
  // Rich enough for the vehicle, then poor (home gone with a credit), then the mosque level.
  const Case cases[] = {{{5, 6, 0, 0, 12, 0, 4, 900, 0}, 700},
                        {{5, 6, 0, 0, 3, 0, 1, 10, 0}, 400},
                        {{9, 9, 0, 35, 9, 0, 8, 2500, 0}, 700}};
  int frame_count = 0;
  for (const Case& h : cases) {
    MtDice zar1(7), zar2(7);
    Oyun o1, o2;
    oyun_basla(o1, h.veri, olc, zar1);
    oyun_basla(o2, h.veri, olc, zar2);
    DrawList c1, c2;
    for (int n = 0; n < h.frames; ++n, ++frame_count) {
      // A pointer that sweeps the screen, into buildings and off the window.
      const Int mx = (n * 37) % 900 - 50;
      const Int my = (n * 23) % 700 - 50;
      const FrameResult k1 = oyun_kadr(o1, mx, my, zar1, c1);
      oyun_kadr(o2, mx, my, zar2, c2);
      partial.pen.draw(c1);
      full.pen.draw(c2);
      ASSERT_TRUE(same_pixels(partial.s.get(), full.s.get())) << "frame " << frame_count;
      if (k1.son != Son::yox) break;
      if (n == 200) {
        // Another screen draws on the surface between two frames.
        partial.pen.fill(kWhite);
        full.pen.fill(kWhite);
        partial.pen.image(Img::bb_but, 100, 100);
        full.pen.image(Img::bb_but, 100, 100);
      }
    }
  }
}

// The scenery is composed on a surface of its own; a throw half-way (an image that cannot be
// read) must leave the pen drawing on its own surface, and the next frame drawn in full.
TEST(Pen, AThrowWhileComposingTheSceneryLeavesThePenOnItsSurface) {
  test::TempDir empty("tulmerok-pen"); // no images at all
  SurfacePtr s = screen_surface();
  Pen pen(s.get(), empty.path().string());
  const auto pixel = [&](int x, int y) {
    Uint8 r, g, b;
    SDL_GetRGB(static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x], s->format, &r, &g,
               &b);
    return Color{r, g, b};
  };
  DrawList c;
  c.fill(Color{90, 120, 160}, true);
  c.status_bar(StatusBar{});
  c.ops.back().scenery = true; // scenery too: its icons are read while composing
  EXPECT_THROW(pen.draw(c), AssetError);
  pen.fill(kWhite);
  EXPECT_EQ(pixel(400, 300), kWhite);
  DrawList plain;
  plain.fill(Color{90, 120, 160}, true);
  pen.draw(plain);
  EXPECT_EQ(pixel(400, 300), (Color{90, 120, 160}));
  pen.fill(kWhite);
  pen.draw(plain);
  EXPECT_EQ(pixel(400, 300), (Color{90, 120, 160})) << "a frame after a fill is drawn in full";
}

// A present copies only what the pen says changed: that must be every pixel that did.
TEST(Pen, TakeChangesCoversEveryChangedPixel) {
  PenOnSurface y, shown;
  const ImageSizes olc = y.pen.game_sizes();
  const auto present = [&](const char* what, int frame_count) {
    std::vector<SDL_Rect> rects;
    const bool all = y.pen.take_changes(rects);
    if (all) rects = {{0, 0, 800, 600}};
    std::size_t area = 0;
    for (const SDL_Rect& r : rects) {
      SDL_Rect copy = r;
      SDL_BlitSurface(y.s.get(), &r, shown.s.get(), &copy);
      area += static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h);
    }
    EXPECT_TRUE(same_pixels(y.s.get(), shown.s.get())) << what << " " << frame_count;
    return all ? std::size_t{0} : area;
  };
  present("start", 0);
  MtDice zar(11);
  Oyun o;
  oyun_basla(o, {9, 9, 0, 35, 9, 0, 8, 2500, 0}, olc, zar);
  DrawList c;
  std::size_t partial_area = 0;
  for (int n = 0; n < 500; ++n) {
    const FrameResult result = oyun_kadr(o, (n * 37) % 900 - 50, (n * 23) % 700 - 50, zar, c);
    y.pen.draw(c);
    partial_area = std::max(partial_area, present("frame", n));
    if (result.son != Son::yox) break;
    if (n == 100) {
      y.pen.fill(kWhite);
      y.pen.image(Img::bb_but, 100, 100);
      EXPECT_EQ(present("another screen", n), 0U) << "a fill changes everything";
    }
  }
  // A frame of play changes a small part of the window, and says so.
  EXPECT_GT(partial_area, 0U);
  EXPECT_LT(partial_area, 800U * 600U / 2);
}

// A frame redraws and reports only where it can differ from the last one: the same frame
// again changes nothing; a new number, a moved image or a longer hearts row change their
// old and new places and no more; the pixels stay those of a full redraw.
TEST(Pen, AFrameChangesOnlyWhereItDiffersFromTheLast) {
  PenOnSurface partial, full;
  PenObserver reference;
  full.pen.watch(&reference);
  partial.pen.game_sizes();
  full.pen.game_sizes();
  const auto frame = [](Int money, Int virus_x, Int hearts) {
    DrawList c;
    c.image(Img::fon, 0, 0, true);
    c.text("Ofis", Font::srift2, kBlack, 300, 300, true);
    c.image(Img::virus, virus_x, 200);
    c.number(money, Font::srift, kWhite, 600, 400);
    StatusBar bar;
    bar.numbers = {money, 1, 2, 3, 4};
    bar.hearts = hearts;
    c.status_bar(bar);
    return c;
  };
  struct Step {
    const char* what;
    DrawList c;
    int max_area; // of what is reported changed
  };
  const Step steps[] = {
      {"the same frame again", frame(100, 50, 10), 0},
      {"another number (also in the status bar)", frame(105, 50, 10), 2 * (60 * 40) + 800 * 40},
      {"the virus 4 pixels on", frame(105, 54, 10), 2 * 80 * 80},
      {"a longer hearts row", frame(105, 54, 11), 800 * 40},
      {"nothing changed", frame(105, 54, 11), 0},
  };
  DrawList first = frame(100, 50, 10);
  partial.pen.draw(first);
  std::vector<SDL_Rect> rects;
  EXPECT_TRUE(partial.pen.take_changes(rects)) << "the first frame is drawn in full";
  for (const Step& s : steps) {
    partial.pen.draw(s.c);
    full.pen.draw(s.c);
    rects.clear();
    ASSERT_FALSE(partial.pen.take_changes(rects)) << s.what;
    int area = 0;
    for (const SDL_Rect& r : rects) area += r.w * r.h;
    EXPECT_LE(area, s.max_area) << s.what;
    if (s.max_area > 0) {
      EXPECT_GT(area, 0) << s.what;
    }
    EXPECT_TRUE(same_pixels(partial.s.get(), full.s.get())) << s.what;
  }
}

// Relative luminance of an sRGB colour.
double luminance(Uint8 r, Uint8 g, Uint8 b) {
  auto lin = [](Uint8 v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

Uint8 alpha_at(SDL_Surface* s, int x, int y) {
  Uint8 r, g, b, a;
  SDL_GetRGBA(static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x], s->format, &r, &g, &b,
              &a);
  return a;
}

double luminance_at(SDL_Surface* s, int x, int y) {
  Uint8 r, g, b;
  SDL_GetRGB(static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x], s->format, &r, &g, &b);
  return luminance(r, g, b);
}

TEST(TextOutline, LightTextsStandOutOverEveryLevel) {
  // The play screen's white and yellow texts where they stand (status bar, captions) and
  // the lives number anywhere the face may be, over each level's part of the background.
  // Around the body of every glyph (at least half covered) lies a ring of pixels the text
  // itself leaves clear: with the outline, the worst tenth of that ring keeps 4.5 : 1
  // against the text's colour.
  struct Text {
    Font font;
    const char* s;
    Color color;
    Int x, y;
  };
  const Text texts[] = {
      {Font::srift, "0123456789", kWhite, 40, 0},   {Font::srift, "0123456789", kWhite, 330, 0},
      {Font::srift2, "♥♥♥♥♥♥♥♥♥♥", kWhite, 600, 0}, {Font::srift2, "Doğma ofisim", kWhite, 1, 33},
      {Font::srift2, "Evim", kWhite, 316, 461},     {Font::srift2, "ZEK Bank", kWhite, 631, 461},
      {Font::srift2, "12", kYellow, 100, 500},      {Font::srift2, "12", kYellow, 250, 300},
      {Font::srift2, "12", kYellow, 520, 160},      {Font::srift2, "12", kYellow, 700, 380}};
  PenOnSurface bare, drawn;
  const Size fon = drawn.pen.load(Img::fon);
  for (Int sev = 1; sev <= 19; ++sev) {
    double worst = 1e9, worst_bare = 1e9;
    for (const Text& t : texts) {
      for (PenOnSurface* y : {&bare, &drawn}) y->pen.image(Img::fon, (800 - fon.w) / 2, -100 * sev);
      const Message plain = drawn.pen.prepare(t.font, t.s, t.color);
      const SurfacePtr outlined = outline_text(plain.get());
      SDL_Rect at{static_cast<int>(t.x) - kOutline, static_cast<int>(t.y) - kOutline, 0, 0};
      SDL_BlitSurface(outlined.get(), nullptr, drawn.s.get(), &at);
      std::vector<double> ring, ring_bare;
      for (int j = 0; j < plain->h; ++j)
        for (int i = 0; i < plain->w; ++i) {
          if (alpha_at(plain.get(), i, j) != 0) continue;
          bool next_to_glyph = false;
          for (int dj = -1; dj <= 1; ++dj)
            for (int di = -1; di <= 1; ++di) {
              const int u = i + di, v = j + dj;
              if (u >= 0 && v >= 0 && u < plain->w && v < plain->h &&
                  alpha_at(plain.get(), u, v) >= 128)
                next_to_glyph = true;
            }
          const int x = static_cast<int>(t.x) + i, y = static_cast<int>(t.y) + j;
          if (!next_to_glyph || x >= 800 || y >= 600) continue;
          ring.push_back(luminance_at(drawn.s.get(), x, y));
          ring_bare.push_back(luminance_at(bare.s.get(), x, y));
        }
      ASSERT_GT(ring.size(), 20U) << t.s;
      const double text = luminance(t.color.r, t.color.g, t.color.b);
      auto worst_tenth = [&](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return (text + 0.05) / (v[v.size() * 9 / 10] + 0.05);
      };
      worst = std::min(worst, worst_tenth(ring));
      worst_bare = std::min(worst_bare, worst_tenth(ring_bare));
    }
    std::printf("level %2d: worst tenth %.1f : 1 with the outline, %.1f : 1 without\n",
                static_cast<int>(sev), worst, worst_bare);
    EXPECT_GE(worst, 4.5) << "level " << sev;
  }
}

TEST(TextOutline, TextsKeepTheirPlaceAndSize) {
  // Drawn in a frame of play, a white text and the yellow lives number keep every fully
  // covered pixel of their own where the plain text has it; a black text gets no outline.
  for (const Color color : {kWhite, kYellow, Color{0, 0, 0}}) {
    PenOnSurface y;
    const Message plain = y.pen.prepare(Font::srift2, "Evim 12", color);
    const Size size = y.pen.text_size(Font::srift2, "Evim 12", color);
    EXPECT_EQ(size, (Size{plain->w, plain->h}));
    DrawList c;
    c.fill(Color{90, 120, 160});
    c.text("Evim 12", Font::srift2, color, 200, 100);
    PenObserver reference;
    y.pen.watch(&reference);
    y.pen.draw(c);
    int outside = 0;
    for (int j = -kOutline; j < plain->h + kOutline; ++j)
      for (int i = -kOutline; i < plain->w + kOutline; ++i) {
        Uint8 r, g, b;
        SDL_GetRGB(static_cast<const Uint32*>(y.s->pixels)[(100 + j) * (y.s->pitch / 4) + 200 + i],
                   y.s->format, &r, &g, &b);
        const bool in = i >= 0 && j >= 0 && i < plain->w && j < plain->h;
        if (in && alpha_at(plain.get(), i, j) == 255) {
          EXPECT_EQ((Color{r, g, b}), color) << "pixel " << i << "," << j;
        }
        if (!(in && alpha_at(plain.get(), i, j) != 0) && Color{r, g, b} != Color{90, 120, 160})
          ++outside;
      }
    if (color == Color{0, 0, 0})
      EXPECT_EQ(outside, 0) << "a black text is drawn plain";
    else
      EXPECT_GT(outside, 50) << "no outline around a light text";
  }
}

} // namespace
} // namespace tulmerok
