#include "app/window_size.h"

#include <algorithm>

#include "play/sekiller.h"

namespace tulmerok {

namespace {
// A quarter of the picture, the screen kOlcu, on each side.
constexpr int kQuarterW = static_cast<int>(kOlcu.w) / 4, kQuarterH = static_cast<int>(kOlcu.h) / 4;

// The most quarter steps that fit the area, never fewer than the picture's own four.
int fitting_quarters(int area_w, int area_h) {
  return std::max(4, std::min(area_w / kQuarterW, area_h / kQuarterH));
}
} // namespace

std::pair<int, int> scaled_window_size(int n, int area_w, int area_h) {
  const int q = std::min(4 * std::max(n, 1), fitting_quarters(area_w, area_h));
  return {q * kQuarterW, q * kQuarterH};
}

std::pair<int, int> first_window_size(int area_w, int area_h) {
  const int comfortable = (area_h * 8 / 10 + kQuarterH / 2) / kQuarterH; // nearest step
  const int q = std::clamp(comfortable, 4, fitting_quarters(area_w, area_h));
  return {q * kQuarterW, q * kQuarterH};
}

} // namespace tulmerok
