/*
 * Checks the window sizes picked for a given work area, both for a requested scale and for a first
 * start. Each result must match its row and be exactly 4 : 3.
 */
#include "app/window_size.h"

#include <gtest/gtest.h>

#include <utility>

namespace tulmerok {
namespace {

TEST(WindowSize, SizesKeepThePicturesShapeAndFitTheWorkArea) {
  struct Case {
    const char* what;
    int n; // --scale n; 0: a first start with nothing remembered
    int area_w, area_h;
    std::pair<int, int> want;
  };
  // 800 x 600 is the floor: a 640 x 480 area still gets it, though it does not fit.
  const Case cases[] = {
      {"scale 2 fits", 2, 2560, 1400, {1600, 1200}},
      {"scale 2 on 1920 x 1080: 1.75 times", 2, 1920, 1080, {1400, 1050}},
      {"scale 3 on 2560 x 1440: 2.25 times", 3, 2560, 1440, {1800, 1350}},
      {"scale 3 on a narrow area", 3, 1000, 2000, {1000, 750}},
      {"scale 1 on a small screen stays the picture", 1, 640, 480, {800, 600}},
      {"scale 2 on a small screen", 2, 640, 480, {800, 600}},
      {"first start on 1024 x 768", 0, 1024, 768, {800, 600}},
      {"first start on 1920 x 1080", 0, 1920, 1080, {1200, 900}},
      {"first start on 2560 x 1440", 0, 2560, 1440, {1600, 1200}},
      {"first start on 1920 x 900", 0, 1920, 900, {1000, 750}},
      {"first start on 3840 x 2160", 0, 3840, 2160, {2400, 1800}},
      {"first start on a tall, narrow area", 0, 1000, 2000, {1000, 750}},
  };
  for (const Case& c : cases) {
    const auto got = c.n == 0 ? first_window_size(c.area_w, c.area_h)
                              : scaled_window_size(c.n, c.area_w, c.area_h);
    EXPECT_EQ(got, c.want) << c.what;
    // Cross-multiplying keeps the check in whole numbers: 1400 * 3 and 1050 * 4 are both 4200.
    EXPECT_EQ(got.first * 3, got.second * 4) << c.what << ": not 4 : 3";
  }
}

} // namespace
} // namespace tulmerok
