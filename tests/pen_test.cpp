// Drawing a frame of play only where the last frame drew must give exactly the pixels of a
// full redraw, frame after frame, across vehicles leaving, bonuses vanishing, the home
// coming and going, and other screens drawing on the same surface in between.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "play/oyun.h"
#include "ui/pen.h"

namespace tulmerok {
namespace {

struct Yuzey {
  std::unique_ptr<SDL_Surface, SurfaceSil> s{
      SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_RGB888)};
  Pen pen{s.get(), TULMEROK_ASSETS};
};

bool eyni(SDL_Surface* a, SDL_Surface* b) {
  for (int y = 0; y < a->h; ++y)
    if (std::memcmp(static_cast<char*>(a->pixels) + y * a->pitch,
                    static_cast<char*>(b->pixels) + y * b->pitch,
                    static_cast<std::size_t>(a->w) * 4) != 0)
      return false;
  return true;
}

TEST(Pen, PartialRedrawMatchesFullRedraw) {
  Yuzey qismen, tam;
  tam.pen.tam = true;
  const Olculer olc = qismen.pen.oyun_olculeri();
  tam.pen.oyun_olculeri();

  struct Hal {
    Veri veri;
    int kadrlar;
  };
  // Rich enough for the vehicle, then poor (home gone with a credit), then the mosque level.
  const Hal hallar[] = {{{5, 6, 0, 0, 12, 0, 4, 900, 0}, 700},
                        {{5, 6, 0, 0, 3, 0, 1, 10, 0}, 400},
                        {{9, 9, 0, 35, 9, 0, 8, 2500, 0}, 700}};
  int kadr = 0;
  for (const Hal& h : hallar) {
    MtZar zar1(7), zar2(7);
    Oyun o1, o2;
    oyun_basla(o1, h.veri, olc, zar1);
    oyun_basla(o2, h.veri, olc, zar2);
    CizimSiyahisi c1, c2;
    for (int n = 0; n < h.kadrlar; ++n, ++kadr) {
      // A pointer that sweeps the screen, into buildings and off the window.
      const Eded mx = (n * 37) % 900 - 50;
      const Eded my = (n * 23) % 700 - 50;
      const Kadr k1 = oyun_kadr(o1, mx, my, zar1, c1);
      oyun_kadr(o2, mx, my, zar2, c2);
      qismen.pen.ciz(c1);
      tam.pen.ciz(c2);
      ASSERT_TRUE(eyni(qismen.s.get(), tam.s.get())) << "frame " << kadr;
      if (k1.son != Son::yox) break;
      if (n == 200) {
        // Another screen draws on the surface between two frames.
        qismen.pen.doldur(kWhite);
        tam.pen.doldur(kWhite);
        qismen.pen.sekil(Img::bb_but, 100, 100);
        tam.pen.sekil(Img::bb_but, 100, 100);
      }
    }
  }
}

// A present copies only what the pen says changed: that must be every pixel that did.
TEST(Pen, TakeChangesCoversEveryChangedPixel) {
  Yuzey y, shown;
  const Olculer olc = y.pen.oyun_olculeri();
  const auto present = [&](const char* what, int kadr) {
    std::vector<SDL_Rect> rects;
    const bool all = y.pen.take_changes(rects);
    if (all) rects = {{0, 0, 800, 600}};
    std::size_t area = 0;
    for (const SDL_Rect& r : rects) {
      SDL_Rect copy = r;
      SDL_BlitSurface(y.s.get(), &r, shown.s.get(), &copy);
      area += static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h);
    }
    EXPECT_TRUE(eyni(y.s.get(), shown.s.get())) << what << " " << kadr;
    return all ? std::size_t{0} : area;
  };
  present("start", 0);
  MtZar zar(11);
  Oyun o;
  oyun_basla(o, {9, 9, 0, 35, 9, 0, 8, 2500, 0}, olc, zar);
  CizimSiyahisi c;
  std::size_t partial_area = 0;
  for (int n = 0; n < 500; ++n) {
    const Kadr k = oyun_kadr(o, (n * 37) % 900 - 50, (n * 23) % 700 - 50, zar, c);
    y.pen.ciz(c);
    partial_area = std::max(partial_area, present("frame", n));
    if (k.son != Son::yox) break;
    if (n == 100) {
      y.pen.doldur(kWhite);
      y.pen.sekil(Img::bb_but, 100, 100);
      EXPECT_EQ(present("another screen", n), 0U) << "a fill changes everything";
    }
  }
  // A frame of play changes a small part of the window, and says so.
  EXPECT_GT(partial_area, 0U);
  EXPECT_LT(partial_area, 800U * 600U / 2);
}

} // namespace
} // namespace tulmerok
