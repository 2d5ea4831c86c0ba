// The keys and a gamepad as the pointer: the steered pointer's motion alone, then the real
// host on SDL's dummy video driver, its keys as SDL queues them and SDL's virtual joystick as
// a gamepad, read as the screens read them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/gamepads.h"
#include "app/sdl_host.h"
#include "app/steered_pointer.h"
#include "app/test_gamepad.h"
#include "os/clock.h"
#include "tests/temp_dir.h"

namespace tulmerok {
namespace {

// ---- The steered pointer alone -----------------------------------------------------------

TEST(SteeredPointer, GathersSpeedStaysInsideAndStartsSlowAgain) {
  struct Case {
    const char* name;
    double dx, dy;
    int steps; // of 1/50 s
    int from_x, from_y;
    int want_x, want_y; // where it stands after them
  };
  // 400 pixels a second at full speed, reached in a quarter of a second from a quarter of it.
  const Case cases[] = {
      {"a tap moves it a little", 1, 0, 1, 400, 300, 402, 300},
      {"a second's hold", 1, 0, 50, 100, 300, 100 + 400 - 37, 300},
      {"up and left", -1, -1, 50, 700, 500, 700 - 257, 500 - 257},
      {"stops at the right edge", 1, 0, 200, 700, 300, 799, 300},
      {"stops at the top", 0, -1, 200, 400, 100, 400, 0},
      {"a half-leaning stick goes half as fast", 0.5, 0, 50, 100, 300, 100 + 200 - 18, 300},
  };
  for (const Case& c : cases) {
    SteeredPointer p;
    p.take_over_at(c.from_x, c.from_y);
    for (int n = 0; n < c.steps; ++n) p.move(c.dx, c.dy, 0.02);
    EXPECT_NEAR(p.x(), c.want_x, 2) << c.name;
    EXPECT_NEAR(p.y(), c.want_y, 2) << c.name;
  }
  // Let go and held again: as slow as at first. A long gap counts as a tenth of a second.
  SteeredPointer p;
  p.take_over_at(100, 100);
  for (int n = 0; n < 50; ++n) p.move(1, 0, 0.02);
  p.move(0, 0, 0.02);
  const int at = p.x();
  p.move(1, 0, 0.02);
  EXPECT_NEAR(p.x() - at, 2, 1);
  p.take_over_at(100, 100);
  p.move(1, 0, 30.0);
  EXPECT_LT(p.x(), 100 + 40);
  // The speed setting.
  p.take_over_at(0, 0);
  p.set_speed(200);
  for (int n = 0; n < 50; ++n) p.move(1, 0, 0.02);
  EXPECT_NEAR(p.x(), 200 - 18, 2);
}

TEST(Gamepads, AStickLeansPastItsDeadZone) {
  EXPECT_EQ(stick_lean(0), 0);
  EXPECT_EQ(stick_lean(7000), 0);
  EXPECT_EQ(stick_lean(-7000), 0);
  EXPECT_DOUBLE_EQ(stick_lean(32767), 1);
  EXPECT_DOUBLE_EQ(stick_lean(-32768), -1);
  EXPECT_NEAR(stick_lean(20384), 0.5, 0.01);
}

// ---- The real host -----------------------------------------------------------------------

class SteeringHost : public ::testing::Test {
protected:
  void SetUp() override {
    // SDL's dummy drivers unless the run chose others (ctest chooses them too).
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
    // No window has the focus on the dummy driver, where SDL would drop the pad's events.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    ASSERT_EQ(chdir(TULMEROK_ASSETS), 0);
    host_ = std::make_unique<SdlHost>(res_);
  }
  void TearDown() override {
    host_.reset();
    std::filesystem::current_path(dir_.path());
  }

  // The events of `seconds` of real time, polling the pointer as a screen does; the last poll.
  Mouse run_for(double seconds, std::vector<Event>* seen = nullptr) {
    Mouse m;
    for (const double until = os::clock_now() + seconds; os::clock_now() < until;) {
      for (Event& e : host_->events())
        if (seen != nullptr) seen->push_back(std::move(e));
      m = host_->poll_mouse();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return m;
  }
  static bool has(const std::vector<Event>& seen, Input input, bool from_keys = false) {
    for (const Event& e : seen)
      if (e.input == input && e.from_keys == from_keys) return true;
    return false;
  }
  // The real mouse moves to the window's (x, y).
  static void move_mouse(int x, int y) {
    for (Uint32 id = 1; id < 16; ++id)
      if (SDL_Window* w = SDL_GetWindowFromID(id)) SDL_WarpMouseInWindow(w, x, y);
  }
  void key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }

  test::TempDir dir_{"tulmerok-steering"};
  Resources res_;
  std::unique_ptr<SdlHost> host_;
};

TEST_F(SteeringHost, TheKeysMoveThePolledPointerAndPressAndTheMouseTakesItBack) {
  move_mouse(400, 300);
  const Mouse still = run_for(0.1);
  ASSERT_EQ(still.x, 400);
  ASSERT_EQ(still.y, 300);
  std::vector<Event> seen;
  key(SDL_SCANCODE_RIGHT, true);
  const Mouse right = run_for(0.3, &seen);
  key(SDL_SCANCODE_RIGHT, false);
  EXPECT_GT(right.x, 450);
  EXPECT_EQ(right.y, 300);
  EXPECT_TRUE(has(seen, Input::focus_right));
  key(SDL_SCANCODE_W, true); // WASD's up
  const Mouse up = run_for(0.3);
  key(SDL_SCANCODE_W, false);
  EXPECT_LT(up.y, 250);
  EXPECT_NEAR(up.x, right.x, 3);
  EXPECT_FALSE(up.left);
  seen.clear();
  key(SDL_SCANCODE_SPACE, true);
  const Mouse held = run_for(0.1, &seen);
  EXPECT_TRUE(held.left);
  EXPECT_TRUE(has(seen, Input::left_down, true));
  for (const Event& e : seen)
    if (e.input == Input::left_down) {
      EXPECT_NEAR(e.x, held.x, 3) << "pressed where it points";
    }
  key(SDL_SCANCODE_SPACE, false);
  seen.clear();
  EXPECT_FALSE(run_for(0.1, &seen).left);
  EXPECT_TRUE(has(seen, Input::left_up, true));
  // The mouse moves: the pointer is the mouse's at once.
  move_mouse(100, 120);
  const Mouse mouse = run_for(0.1);
  EXPECT_EQ(mouse.x, 100);
  EXPECT_EQ(mouse.y, 120);
  // While the panel stands the keys move no pointer.
  host_->steer_pointer(false);
  key(SDL_SCANCODE_DOWN, true);
  seen.clear();
  const Mouse panel = run_for(0.2, &seen);
  key(SDL_SCANCODE_DOWN, false);
  EXPECT_EQ(panel.y, 120);
  EXPECT_TRUE(has(seen, Input::focus_down));
  host_->steer_pointer(true);
}

TEST_F(SteeringHost, AVirtualGamepadMovesThePolledPointerPressesAndPauses) {
  move_mouse(400, 300);
  run_for(0.05);
  const int device = attach_virtual_gamepad();
  ASSERT_GE(device, 0) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(device);
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  run_for(0.05); // the pad comes, and is opened
  std::vector<Event> seen;
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  const Mouse left = run_for(0.3, &seen);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
  EXPECT_LT(left.x, 350);
  EXPECT_EQ(left.y, 300);
  // Leant far, the stick moves a panel's focus once, as the d-pad does.
  EXPECT_EQ(std::count_if(seen.begin(), seen.end(),
                          [](const Event& e) { return e.input == Input::focus_left; }),
            1);
  seen.clear();
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
  const Mouse down = run_for(0.3, &seen);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0);
  EXPECT_GT(down.y, 350);
  EXPECT_EQ(std::count_if(seen.begin(), seen.end(),
                          [](const Event& e) { return e.input == Input::focus_down; }),
            1);
  seen.clear();
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
  EXPECT_TRUE(run_for(0.1, &seen).left);
  EXPECT_TRUE(has(seen, Input::left_down, true));
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
  seen.clear();
  EXPECT_FALSE(run_for(0.1, &seen).left);
  EXPECT_TRUE(has(seen, Input::left_up, true));
  seen.clear();
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 1);
  run_for(0.1, &seen);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, 0);
  EXPECT_TRUE(has(seen, Input::pause_key));
  // Unplugged while leaning: it steers no more.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 32767);
  run_for(0.1);
  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(device);
  const Mouse before = run_for(0.1);
  const Mouse after = run_for(0.2);
  EXPECT_EQ(after.y, before.y);
}

} // namespace
} // namespace tulmerok
