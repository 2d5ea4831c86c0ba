// The picture in a window of any size: where it stands, where the pointer lands in it, and
// that redrawing only where it changed gives the pixels of a full redraw.
#include "app/scaling.h"
#include "draw/surface.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace tulmerok {
namespace {

// A 32-bit surface that frees itself. Pixels are 0x00RRGGBB, so the tests can compare colours as
// plain numbers.
struct Surface {
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> s;
  Surface(int w, int h)
      : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888), SDL_FreeSurface) {}
  // The pitch is counted in bytes and may be more than w * 4, so the row is found on a char
  // pointer and only then indexed by 4-byte pixels. Nothing checks the range: x and y must lie
  // inside the surface.
  std::uint32_t& at(int x, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<char*>(s->pixels) + y * s->pitch)[x];
  }
};

// Compares row by row and only w * 4 bytes of each, since padding at the end of a row is no part
// of the picture. The size is taken from a, so b must be at least as large. The unused top byte of
// a pixel counts too.
bool same(SDL_Surface* a, SDL_Surface* b) {
  for (int y = 0; y < a->h; ++y)
    if (std::memcmp(static_cast<char*>(a->pixels) + y * a->pitch,
                    static_cast<char*>(b->pixels) + y * b->pitch,
                    static_cast<std::size_t>(a->w) * 4) != 0)
      return false;
  return true;
}

// Fills r with random colours whose top byte is zero. The generator comes by reference, so each
// call goes on with the sequence instead of repeating the same noise. r must lie inside the
// surface.
void noise(Surface& p, std::mt19937& rng, SDL_Rect r) {
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x) p.at(x, y) = rng() & 0xFFFFFFu;
}

TEST(PictureFit, LargestPlaceThatFitsCentredBetweenBars) {
  struct Case {
    int w, h;
    SDL_Rect place;
  };
  // For 1920x1080 the height decides: 1080 / 600 = 1.8, so the width is 800 * 1.8 = 1440 and the
  // 480 columns left over make two bars of 240. An odd column left over goes to the right, as at
  // 401x300, where x stays 0. At 1x1 the height of 0.75 must come out as 1, so the place is never
  // empty.
  const Case cases[] = {
      {800, 600, {0, 0, 800, 600}},       {1600, 1200, {0, 0, 1600, 1200}},
      {1920, 1080, {240, 0, 1440, 1080}}, {2560, 1440, {320, 0, 1920, 1440}},
      {1000, 600, {100, 0, 800, 600}},    {800, 900, {0, 150, 800, 600}},
      {1366, 768, {171, 0, 1024, 768}},   {401, 300, {0, 0, 400, 300}},
      {3, 1000, {0, 499, 3, 2}},          {1, 1, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    const PictureFit f(800, 600, c.w, c.h);
    const SDL_Rect& p = f.place();
    EXPECT_TRUE(p.x == c.place.x && p.y == c.place.y && p.w == c.place.w && p.h == c.place.h)
        << c.w << "x" << c.h << ": " << p.x << "," << p.y << " " << p.w << "x" << p.h;
  }
}

TEST(PictureFit, PointerLandsInThePictureAndABarCountsAsItsNearestEdge) {
  struct Case {
    int win_w, win_h, x, y;
    SDL_Point want;
  };
  // At 1920x1080 the scale is 1.8 and the picture starts at x = 240. Column 959 gives (959 - 240)
  // / 1.8 = 399.4, rounded down to 399, and 960 gives exactly 400. Column 1679 is the picture's
  // last, and 1680, already in the bar, is held at 799. Points outside the window are held in the
  // same way.
  const Case cases[] = {
      {1920, 1080, 240, 0, {0, 0}},         {1920, 1080, 239, 540, {0, 300}},
      {1920, 1080, 0, 0, {0, 0}},           {1920, 1080, 1919, 1079, {799, 599}},
      {1920, 1080, 1679, 1079, {799, 599}}, {1920, 1080, 1680, 10, {799, 5}},
      {1920, 1080, 959, 539, {399, 299}},   {1920, 1080, 960, 540, {400, 300}},
      {1920, 1080, -50, -3, {0, 0}},        {1920, 1080, 5000, 5000, {799, 599}},
      {1600, 1200, 641, 799, {320, 399}},   {1600, 1200, 640, 800, {320, 400}},
      {800, 900, 10, 149, {10, 0}},         {800, 900, 10, 750, {10, 599}},
  };
  for (const Case& c : cases) {
    const SDL_Point p = PictureFit(800, 600, c.win_w, c.win_h).to_picture(c.x, c.y);
    EXPECT_TRUE(p.x == c.want.x && p.y == c.want.y)
        << c.win_w << "x" << c.win_h << " at (" << c.x << ", " << c.y << "): (" << p.x << ", "
        << p.y << ")";
  }
  // At its own size every point is itself.
  const PictureFit one(800, 600, 800, 600);
  for (int x = 0; x < 800; x += 7)
    for (int y = 0; y < 600; y += 5) {
      const SDL_Point p = one.to_picture(x, y);
      ASSERT_TRUE(p.x == x && p.y == y) << x << "," << y;
    }
}

// What the tests touch is what the game reads: the point given for a pixel maps back to that
// pixel at every size, shrunk ones included, and at its own size it is the pixel itself.
TEST(PictureFit, APixelsWindowPointMapsBackToThatPixel) {
  // The last two sizes shrink the picture. 800x900 leaves it at its own size but moves it down by
  // 150 rows, so the offset is tested apart from the scale.
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{
           {800, 600}, {1920, 1080}, {1366, 768}, {800, 900}, {640, 480}, {333, 250}}) {
    const PictureFit f(800, 600, w, h);
    for (int x = 0; x < 800; x += 13)
      for (int y = 0; y < 600; y += 11) {
        const SDL_Point win = f.to_window(x, y);
        const SDL_Point back = f.to_picture(win.x, win.y);
        // Only a shrunk picture gets any slack; at the other sizes the pixel must come back
        // exactly. By integer division a width of 640 allows 800 / 640 + 1 = 2 pixels, and one of
        // 333 allows 3.
        const bool shrunk = f.place().w < 800;
        // Shrunk, several pixels share a window point; it maps to one of them.
        const int slack = shrunk ? 800 / f.place().w + 1 : 0;
        ASSERT_TRUE(std::abs(back.x - x) <= slack && std::abs(back.y - y) <= slack)
            << w << "x" << h << " pixel (" << x << ", " << y << ") -> (" << win.x << ", " << win.y
            << ") -> (" << back.x << ", " << back.y << ")";
      }
  }
  const SDL_Point p = PictureFit(800, 600, 800, 600).to_window(123, 456);
  EXPECT_TRUE(p.x == 123 && p.y == 456);
}

// One window surface is patched round after round while the other is redrawn whole, and both must
// stay equal to the byte.
TEST(PictureFit, RedrawingWhereThePictureChangedGivesTheFullRedraw) {
  // The fixed seed makes a failure repeatable.
  std::mt19937 rng(5);
  Surface pic(800, 600);
  noise(pic, rng, {0, 0, 800, 600});
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{800, 600},
                                                             {1000, 700},
                                                             {1600, 1200},
                                                             {1920, 1080},
                                                             {1366, 768},
                                                             {2400, 1800},
                                                             {640, 480}}) {
    const PictureFit f(800, 600, w, h);
    // The partial surface lives through all four rounds, so a stale pixel left in one round still
    // shows in the next unless it happens to be drawn over.
    Surface partial(w, h), full(w, h);
    f.draw_all(pic.s.get(), partial.s.get());
    for (int round = 0; round < 4; ++round) {
      std::vector<SDL_Rect> changed;
      for (int n = 0; n < 6; ++n) {
        const int rw = 1 + static_cast<int>(rng() % 60), rh = 1 + static_cast<int>(rng() % 60);
        // Edges and corners included.
        const int rx = n == 0 ? 0 : n == 1 ? 800 - rw : static_cast<int>(rng() % (800 - rw));
        // The first rectangle sits in the top left corner, the second in the bottom right. The
        // others start at 0 to 599 - rh, so they stay inside the picture. With rh at most 60 the
        // divisor is never zero.
        const int ry = n == 0 ? 0 : n == 1 ? 600 - rh : static_cast<int>(rng() % (600 - rh));
        changed.push_back({rx, ry, rw, rh});
        noise(pic, rng, changed.back());
      }
      // Drawn only after all six changes are in the picture, as rectangles may overlap. Smooth
      // scaling lets a changed pixel tint window pixels beside its own, so window_area has to take
      // those in as well, or the comparison below fails.
      for (const SDL_Rect& r : changed) f.draw(pic.s.get(), partial.s.get(), f.window_area(r));
      f.draw_all(pic.s.get(), full.s.get());
      ASSERT_TRUE(same(partial.s.get(), full.s.get())) << w << "x" << h << " round " << round;
    }
  }
}

TEST(PictureFit, SmoothScalingKeepsFlatColoursAndTheCorners) {
  Surface pic(800, 600);
  // One colour everywhere but in two opposite corners. Its low blue value of 1 would show a
  // rounding loss in the mixing.
  SDL_FillRect(pic.s.get(), nullptr, 0x00FF8001u);
  pic.at(0, 0) = 0x00102030u;
  pic.at(799, 599) = 0x00FFFFFFu;
  for (const auto& [w, h] :
       std::vector<std::pair<int, int>>{{1600, 1200}, {1920, 1080}, {2400, 1800}, {1366, 768}}) {
    const PictureFit f(800, 600, w, h);
    Surface win(w, h);
    f.draw_all(pic.s.get(), win.s.get());
    const SDL_Rect& p = f.place();
    // The first and last pixels of the place must be the picture's corner pixels unmixed, while
    // the middle, far from both corners, must keep the flat colour exactly.
    EXPECT_EQ(win.at(p.x, p.y), 0x00102030u) << w;
    EXPECT_EQ(win.at(p.x + p.w - 1, p.y + p.h - 1), 0x00FFFFFFu) << w;
    EXPECT_EQ(win.at(p.x + p.w / 2, p.y + p.h / 2), 0x00FF8001u) << w;
    // Only 1920x1080 and 1366x768 leave bars at the sides; the other two sizes are filled
    // completely.
    if (p.x > 0) {
      EXPECT_EQ(win.at(p.x - 1, p.y + 5), 0u) << "bars are black";
    }
    // Smooth: next to the dark corner a mix, neither colour.
    bool mixed = false;
    // Looks at two steps along the diagonal, because how far the corner's colour reaches depends
    // on the scale. One mixed pixel is enough.
    for (int i = 1; i <= 2; ++i) {
      const std::uint32_t v = win.at(p.x + i, p.y + i);
      mixed = mixed || (v != 0x00102030u && v != 0x00FF8001u);
    }
    EXPECT_TRUE(mixed) << w;
  }
}

TEST(ChangedAreas, FindEveryChangedPixelAndNothingElse) {
  Surface a(800, 600), b(800, 600);
  SDL_FillRect(a.s.get(), nullptr, 0x123456u);
  SDL_FillRect(b.s.get(), nullptr, 0x123456u);
  std::vector<SDL_Rect> out;
  changed_areas(a.s.get(), b.s.get(), out);
  EXPECT_TRUE(out.empty());
  // Both outer corners, and rows 300 and 305, which are close together but fall on either side of
  // a multiple of 16 (304).
  const SDL_Point px[] = {{0, 0}, {799, 599}, {400, 17}, {3, 300}, {700, 305}};
  for (const SDL_Point& p : px) a.at(p.x, p.y) = 0;
  changed_areas(a.s.get(), b.s.get(), out);
  for (const SDL_Point& p : px) {
    bool in = false;
    for (const SDL_Rect& r : out) in = in || SDL_PointInRect(&p, &r) == SDL_TRUE;
    EXPECT_TRUE(in) << p.x << "," << p.y;
  }
  // The limit is 800 * 16 * 3 = 38400 pixels. The five points lie in five different 16-row bands,
  // which at full width would make 64000, so the columns have to be narrowed too.
  std::size_t area = 0;
  for (const SDL_Rect& r : out) area += static_cast<std::size_t>(r.w * r.h);
  EXPECT_LT(area, 800U * 16U * 3U) << "only the bands with a change, only their changed columns";
}

TEST(ClipToSurface, KeepsThePartInsideAndEmptiesWhatLiesOutside) {
  Surface s(800, 600);
  struct Case {
    SDL_Rect in, want;
  };
  const Case cases[] = {
      {{10, 20, 30, 40}, {10, 20, 30, 40}},     // inside: as it was
      {{-5, -8, 20, 20}, {0, 0, 15, 12}},       // over the top left corner
      {{790, 590, 40, 40}, {790, 590, 10, 10}}, // over the bottom right corner
      {{-100, 0, 900, 600}, {0, 0, 800, 600}},  // wider than the surface
      {{800, 10, 5, 5}, {0, 0, 0, 0}},          // just right of it
      {{10, -20, 5, 20}, {0, 0, 0, 0}},         // just above it
      {{10, 10, 0, 5}, {0, 0, 0, 0}},           // empty
  };
  std::vector<SDL_Rect> rects;
  for (const Case& c : cases) rects.push_back(c.in);
  clip_to_surface(rects, s.s.get());
  // Emptied rectangles stay in the list as {0, 0, 0, 0}, so entry n still answers to case n.
  ASSERT_EQ(rects.size(), std::size(cases));
  for (std::size_t n = 0; n < rects.size(); ++n) {
    const SDL_Rect& want = cases[n].want;
    EXPECT_EQ(SDL_RectEquals(&rects[n], &want), SDL_TRUE)
        << n << ": " << rects[n].x << "," << rects[n].y << " " << rects[n].w << "x" << rects[n].h;
  }
}

TEST(MergeRects, CoversEveryPixelWithNoMoreAreaAndJoinsWhatBelongsTogether) {
  struct Case {
    const char* what;
    std::vector<SDL_Rect> in;
    std::size_t count; // rectangles left
  };
  // Two rectangles join when their common bounds cover no more than both areas added. The sprite
  // and its old place need 43 * 42 = 1806 against 3200, so they join. The two that share a corner
  // would need 50 * 50 = 2500 against 1800, so they stay apart. In the chain the first three grow
  // into one of 28x10, and the far one remains.
  const Case cases[] = {
      {"nothing", {}, 0},
      {"one sprite drawn twice", {{10, 10, 40, 40}, {10, 10, 40, 40}}, 1},
      {"a sprite and its old place", {{100, 100, 40, 40}, {103, 102, 40, 40}}, 1},
      {"side by side", {{0, 0, 10, 20}, {10, 0, 10, 20}}, 1},
      {"far apart", {{0, 0, 10, 10}, {700, 500, 10, 10}}, 2},
      {"a corner each", {{0, 0, 30, 30}, {20, 20, 30, 30}}, 2},
      {"empty ones dropped", {{5, 5, 0, 9}, {1, 1, 3, 3}, {7, 7, 4, -1}}, 1},
      {"a chain", {{0, 0, 10, 10}, {9, 0, 10, 10}, {18, 0, 10, 10}, {300, 300, 5, 5}}, 2},
  };
  for (const Case& c : cases) {
    std::vector<SDL_Rect> out = c.in;
    merge_rects(out);
    EXPECT_EQ(out.size(), c.count) << c.what;
    long before = 0, after = 0;
    // Empty input is left out of the sum, since a height of -1 would lower it. The output is
    // summed without such a test.
    for (const SDL_Rect& r : c.in)
      if (r.w > 0 && r.h > 0) before += static_cast<long>(r.w) * r.h;
    for (const SDL_Rect& r : out) after += static_cast<long>(r.w) * r.h;
    EXPECT_LE(after, before) << c.what;
    for (const SDL_Rect& r : c.in)
      for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
          // Tries each input pixel against the whole output, so it makes no difference which
          // rectangle took it in.
          const SDL_Point p{x, y};
          bool in = false;
          for (const SDL_Rect& o : out) in = in || SDL_PointInRect(&p, &o) == SDL_TRUE;
          ASSERT_TRUE(in) << c.what << ": " << x << "," << y;
        }
  }
}

// A finger steers the face from kFingerGap below it, and near the picture's foot from less,
// so that the face reaches the bottom row; the face never goes back up as the finger goes down.
TEST(RowAboveFinger, FullGapAboveTheFootNoneAtTheBottomRow) {
  // The gap shrinks over the last 2 * kFingerGap rows: whole at their start, half of it midway,
  // none at row 599. A finger below the picture is held at the last row, and one near the top
  // gives row 0, not a negative one.
  struct Case {
    int finger, face;
  } const cases[] = {{0, 0},
                     {40, 0},
                     {300, 300 - kFingerGap},
                     {599 - 2 * kFingerGap, 599 - 3 * kFingerGap},
                     {599 - kFingerGap, 599 - kFingerGap - kFingerGap / 2},
                     {599, 599},
                     {650, 599}};
  for (const Case& c : cases) EXPECT_EQ(row_above_finger(c.finger, 600), c.face) << c.finger;
  for (int y = 1; y < 600; ++y) EXPECT_GE(row_above_finger(y, 600), row_above_finger(y - 1, 600));
}

} // namespace
} // namespace tulmerok
