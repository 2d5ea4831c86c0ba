// The window's size: the bounds of a size anyone chooses, and the sizes the game picks itself.
#pragma once

#include <utility>

namespace tulmerok {

// Sizes outside these bounds are not a window anyone chose.
inline constexpr int kMinWindowWidth = 200;
inline constexpr int kMinWindowHeight = 150;
inline constexpr int kMaxWindowSide = 16384;

// Window sizes on a work area of area_w x area_h, in quarter steps of the 800 x 600 picture
// (200 x 150 each, so the picture keeps its shape exactly), never below the picture itself.
// `--scale n`: n times the picture, or where that does not fit, the largest size that does.
std::pair<int, int> scaled_window_size(int n, int area_w, int area_h);
// A first start, with nothing remembered: about 80 % of the work area's height.
std::pair<int, int> first_window_size(int area_w, int area_h);

} // namespace tulmerok
