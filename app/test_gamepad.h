// A gamepad for the end-to-end tests, where none is plugged in: SDL's virtual joystick as a
// game controller, its sticks and buttons set by the lines a test appends to a file.
#pragma once

#include <SDL.h>

#include <string>

namespace tulmerok {

class TestGamepad {
public:
  // Attaches the device; `commands` is the file the test writes, one line a change:
  // "axis N VALUE" (SDL_GameControllerAxis N, -32768 to 32767) or "button N 1|0"
  // (SDL_GameControllerButton N down or up).
  explicit TestGamepad(std::string commands);
  ~TestGamepad();
  TestGamepad(const TestGamepad&) = delete;
  TestGamepad& operator=(const TestGamepad&) = delete;

  // Reads the lines added since the last call and sets the device as they say.
  void follow();

private:
  std::string commands_;
  std::size_t read_ = 0; // bytes of the file already followed
  int device_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

// Attaches a virtual game controller with every button and axis SDL names; its device
// index, or -1.
int attach_virtual_gamepad();

} // namespace tulmerok
