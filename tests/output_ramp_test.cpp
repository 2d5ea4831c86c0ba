// Muting ramps the output: no sample jumps by more than one ramp step of the signal.
#include "app/output_ramp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace tulmerok {
namespace {

constexpr int kFrames = 10; // a whole ramp
constexpr std::int16_t kLoud = 20000;

// `frames` stereo frames of a steady loud signal through the ramp.
std::vector<std::int16_t> through(OutputRamp& ramp, int frames) {
  std::vector<std::int16_t> s(static_cast<std::size_t>(frames) * 2, kLoud);
  ramp.apply(s.data(), frames, 2);
  return s;
}

TEST(OutputRamp, MutingAndUnmutingGlideWithoutAJump) {
  struct Case {
    const char* what;
    bool from, to;
    std::int16_t first_end, last_end; // the ramp's end: its last sample and what follows it
  };
  const Case cases[] = {{"muting", true, false, 0, 0},
                        {"unmuting", false, true, kLoud, kLoud},
                        {"staying on", true, true, kLoud, kLoud},
                        {"staying muted", false, false, 0, 0}};
  for (const Case& c : cases) {
    OutputRamp ramp(c.from, kFrames);
    ramp.aim(c.to);
    const std::vector<std::int16_t> s = through(ramp, 3 * kFrames);
    int before = c.from ? kLoud : 0;
    for (std::size_t i = 0; i < s.size(); i += 2) {
      EXPECT_EQ(s[i], s[i + 1]) << c.what << ": both channels alike";
      EXPECT_LE(std::abs(s[i] - before), kLoud / kFrames + 1) << c.what << " at frame " << i / 2;
      before = s[i];
    }
    EXPECT_EQ(s[2 * (kFrames - 1)], c.first_end) << c.what << ": the ramp takes its frames";
    EXPECT_EQ(s.back(), c.last_end) << c.what;
  }
}

TEST(OutputRamp, TurningBackMidwayGoesOnFromWhereTheGainStands) {
  OutputRamp ramp(true, kFrames);
  ramp.aim(false);
  const std::vector<std::int16_t> down = through(ramp, kFrames / 2);
  ramp.aim(true);
  const std::vector<std::int16_t> up = through(ramp, kFrames);
  EXPECT_LE(std::abs(up.front() - down.back()), kLoud / kFrames + 1);
  EXPECT_EQ(up.back(), kLoud);
  EXPECT_FLOAT_EQ(ramp.gain(), 1.0f);
}

} // namespace
} // namespace tulmerok
