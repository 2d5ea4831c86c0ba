#include "app/scaling.h"

#include <algorithm>

#include "draw/surface.h"

namespace tulmerok {

namespace {

// a and b mixed, b weighing w/256; every byte on its own (the unused byte becomes 0).
std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
  const std::uint32_t v = 256 - w;
  // Two channels share one multiplication: each has 8 spare bits above it, and 255 * 256 still
  // fits in 16 bits, so nothing carries into the neighbour. Bytes 100 and 200 with w = 64 give
  // (100 * 192 + 200 * 64) >> 8 = 125.
  const std::uint32_t rb = (((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
  const std::uint32_t g = (((a & 0x00FF00u) * v + (b & 0x00FF00u) * w) >> 8) & 0x00FF00u;
  return rb | g;
}

} // namespace

PictureFit::PictureFit(int pic_w, int pic_h, int win_w, int win_h)
    : pic_w_(pic_w), pic_h_(pic_h), win_w_(std::max(win_w, 1)), win_h_(std::max(win_h, 1)) {
  // The largest size that fits with the picture's shape: whichever side runs out first.
  int w = win_w_, h = win_h_;
  if (static_cast<long long>(win_w_) * pic_h_ > static_cast<long long>(win_h_) * pic_w_) {
    w = static_cast<int>(static_cast<long long>(win_h_) * pic_w_ / pic_h_);
  } else {
    h = static_cast<int>(static_cast<long long>(win_w_) * pic_h_ / pic_w_);
  }
  w = std::max(w, 1);
  h = std::max(h, 1);
  place_ = {(win_w_ - w) / 2, (win_h_ - h) / 2, w, h};
  cols_ = taps(pic_w_, w);
  rows_ = taps(pic_h_, h);
  for (auto& m : mixed_) m.resize(static_cast<std::size_t>(w));
}

// Pixel centres line up: window pixel i of n samples the picture at (i + 0.5) * pic / n - 0.5.
std::vector<PictureFit::Tap> PictureFit::taps(int pic, int place) {
  std::vector<Tap> out(static_cast<std::size_t>(place));
  for (int i = 0; i < place; ++i) {
    // In 256ths of a picture pixel.
    const long long pos =
        ((2LL * i + 1) * pic * 256) / (2LL * place) - 128; // may be below 0 at the first edge
    Tap t{0, 0};
    if (pos > 0) {
      t.from = static_cast<int>(pos >> 8);
      t.weight = static_cast<std::uint32_t>(pos & 255);
    }
    // The last picture pixel has no neighbour to blend with, so its weight is 0. With 800 pixels
    // over 1600, i = 1 gives pos 64, a quarter of the way from pixel 0 to 1, and i = 1599 ends
    // here as {799, 0}.
    if (t.from >= pic - 1) t = {pic - 1, 0};
    out[static_cast<std::size_t>(i)] = t;
  }
  return out;
}

SDL_Point PictureFit::to_picture(int x, int y) const {
  const auto one = [](int v, int start, int len, int pic) {
    const long long p = (static_cast<long long>(v) - start) * pic;
    // Floor division: a point left of the picture stays left of it.
    const long long q = p >= 0 ? p / len : -((-p + len - 1) / len);
    // Points on the bars around the picture land on its nearest edge.
    return static_cast<int>(std::clamp<long long>(q, 0, pic - 1));
  };
  return {one(x, place_.x, place_.w, pic_w_), one(y, place_.y, place_.h, pic_h_)};
}

SDL_Point PictureFit::to_window(int x, int y) const {
  // The middle of the pixel's span of window points, but never before its first one, which
  // the floor of a middle can be when the span is short.
  const auto one = [](int v, int start, int len, int pic) {
    const long long first = (static_cast<long long>(v) * len + pic - 1) / pic;
    const long long middle = (2LL * v + 1) * len / (2LL * pic);
    return start + static_cast<int>(std::max(first, middle));
  };
  return {one(x, place_.x, place_.w, pic_w_), one(y, place_.y, place_.h, pic_h_)};
}

SDL_Rect PictureFit::window_area(SDL_Rect r) const {
  if (r.w <= 0 || r.h <= 0) return {0, 0, 0, 0};
  if (one_to_one()) return {r.x + place_.x, r.y + place_.y, r.w, r.h};
  const auto span = [](int from, int len, int pic, int start, int place, int& lo, int& hi) {
    // A window pixel reads picture pixels from and from + 1: widen by one picture pixel on
    // the left and a window pixel either side for the rounding.
    lo = static_cast<int>((static_cast<long long>(from - 1) * place) / pic) - 1;
    // The far edge is widened too and rounded up. With 800 over 1440 starting at 240, picture
    // columns 100 to 109 give 177 and 201 before the clamp and shift, so window columns 417 to
    // 440.
    hi = static_cast<int>((static_cast<long long>(from + len + 1) * place + pic - 1) / pic) + 1;
    lo = std::max(lo, 0) + start;
    hi = std::min(hi, place) + start;
  };
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  span(r.x, r.w, pic_w_, place_.x, place_.w, x0, x1);
  span(r.y, r.h, pic_h_, place_.y, place_.h, y0, y1);
  if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

void PictureFit::draw(const SDL_Surface* picture, SDL_Surface* window, SDL_Rect area) const {
  area = intersection(area, place_);
  if (area.w <= 0 || area.h <= 0) return;
  if (one_to_one()) {
    copy_area(picture, {area.x - place_.x, area.y - place_.y, area.w, area.h}, window, area.x,
              area.y);
    return;
  }
  mixed_of_[0] = mixed_of_[1] = -1; // mixed for another area, or another picture
  for (int y = area.y; y < area.y + area.h; ++y) {
    const Tap& ty = rows_[static_cast<std::size_t>(y - place_.y)];
    const int below = std::min(ty.from + 1, pic_h_ - 1);
    // Each into the slot that does not hold the other.
    const int top_slot = mixed_of_[1] == ty.from || mixed_of_[0] == below ? 1 : 0;
    const std::uint32_t* top = mixed_row(picture, ty.from, area, top_slot);
    std::uint32_t* out = row_of(window, y) + area.x;
    if (ty.weight == 0) {
      std::copy(top, top + area.w, out);
      continue;
    }
    const std::uint32_t* bottom = mixed_row(picture, below, area, 1 - top_slot);
    for (int x = 0; x < area.w; ++x) out[x] = mix(top[x], bottom[x], ty.weight);
  }
}

const std::uint32_t* PictureFit::mixed_row(const SDL_Surface* picture, int row,
                                           const SDL_Rect& area, int slot) const {
  std::uint32_t* m = mixed_[slot].data();
  if (mixed_of_[slot] == row) return m;
  mixed_of_[slot] = row;
  const std::uint32_t* p = row_of(picture, row);
  for (int x = 0; x < area.w; ++x) {
    const Tap& tx = cols_[static_cast<std::size_t>(area.x + x - place_.x)];
    const auto c0 = static_cast<std::size_t>(tx.from);
    const std::size_t c1 = tx.weight != 0 ? c0 + 1 : c0;
    m[x] = mix(p[c0], p[c1], tx.weight);
  }
  return m;
}

void PictureFit::draw_all(const SDL_Surface* picture, SDL_Surface* window) const {
  // draw writes nothing outside place_, so the bars must be blackened here.
  SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
  draw(picture, window, place_);
}

int row_above_finger(int finger_row, int picture_h) {
  const int bottom = picture_h - 1, band = 2 * kFingerGap;
  const int below = std::clamp(bottom - finger_row, 0, band);
  const int gap = below >= band ? kFingerGap : kFingerGap * below / band;
  return std::clamp(finger_row - gap, 0, bottom);
}

} // namespace tulmerok
