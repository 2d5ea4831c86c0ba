#include "app/steered_pointer.h"

#include <algorithm>
#include <cmath>

#include "play/sekiller.h"

namespace tulmerok {

namespace {

// It starts at a quarter of its speed and reaches the whole within a quarter of a second:
// a tap moves it a few pixels, a held key crosses the picture in two seconds.
constexpr double kStartShare = 0.25;
constexpr double kRampSeconds = 0.25;
constexpr double kLongestStep = 0.1;

} // namespace

void SteeredPointer::take_over_at(int x, int y) {
  x_ = std::clamp(x, 0, static_cast<int>(kOlcu.w) - 1);
  y_ = std::clamp(y, 0, static_cast<int>(kOlcu.h) - 1);
  held_ = 0;
  steering_ = true;
}

void SteeredPointer::move(double dx, double dy, double seconds) {
  dx = std::clamp(dx, -1.0, 1.0);
  dy = std::clamp(dy, -1.0, 1.0);
  if (dx == 0 && dy == 0) {
    held_ = 0;
    return;
  }
  seconds = std::clamp(seconds, 0.0, kLongestStep);
  held_ += seconds;
  const double share = std::min(1.0, kStartShare + (1 - kStartShare) * held_ / kRampSeconds);
  // Diagonals go no faster than straight lines.
  const double length = std::max(1.0, std::hypot(dx, dy));
  const double step = speed_ * share * seconds / length;
  x_ = std::clamp(x_ + dx * step, 0.0, static_cast<double>(kOlcu.w - 1));
  y_ = std::clamp(y_ + dy * step, 0.0, static_cast<double>(kOlcu.h - 1));
}

} // namespace tulmerok
