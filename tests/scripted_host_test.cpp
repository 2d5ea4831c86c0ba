// The scripted host drives the real title screen: the tune holds it still, then a click
// on "Bitir" ends the program after shutting the media library down.
#include <gtest/gtest.h>

#include "screens/screen_loop.h"
#include "tests/scripted_host.h"

namespace tulmerok::test {

TEST(ScriptedHost, TitleTuneThenQuit) {
  ScriptedHost h;
  Resources k = h.resources();
  const ButtonPlaces y = button_places(k);
  h.each_frame = [&](ScriptedHost& s) {
    if (s.frame_count == 2)
      s.mouse = {static_cast<int>(y.sag_duy_x + 5), static_cast<int>(y.duy_y + 5), true};
    if (s.frame_count > 10) throw StopScript{};
  };
  const double start = h.t;
  EXPECT_EQ(run_screens(h, k), 0);
  ASSERT_EQ(h.sounds.size(), 1U);
  EXPECT_EQ(h.sounds[0].file, "selvan.wav");
  EXPECT_GE(h.t - start, 15.5);
  EXPECT_FALSE(h.was_shut_down); // "Bitir" ends without the shutdown of a window close
}

} // namespace tulmerok::test
