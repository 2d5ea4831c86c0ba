/*
 * Plugs a virtual controller into SDL for the lifetime of a TestGamepad and replays onto it the
 * commands found in a text file. Each follow() reopens that file at the byte offset where the last
 * call stopped, so a test can keep appending while the game runs.
 */
#include "app/test_gamepad.h"

#include <fstream>
#include <sstream>
#include <utility>

namespace tulmerok {

int attach_virtual_gamepad() {
  SDL_VirtualJoystickDesc d{};
  d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  d.naxes = SDL_CONTROLLER_AXIS_MAX;
  d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  // Every axis and button in SDL's order: axis and button N are the controller's N.
  d.axis_mask = (1U << SDL_CONTROLLER_AXIS_MAX) - 1;
  d.button_mask = (1U << SDL_CONTROLLER_BUTTON_MAX) - 1;
  d.name = "Tulmerok test gamepad";
  return SDL_JoystickAttachVirtualEx(&d);
}

TestGamepad::TestGamepad(std::string commands) : commands_(std::move(commands)) {
  device_ = attach_virtual_gamepad();
  if (device_ >= 0) joystick_ = SDL_JoystickOpen(device_);
}

TestGamepad::~TestGamepad() {
  if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
  if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
}

void TestGamepad::follow() {
  if (joystick_ == nullptr) return;
  std::ifstream in(commands_, std::ios::binary);
  if (!in) return;
  in.seekg(static_cast<std::streamoff>(read_));
  std::string line;
  while (std::getline(in, line)) {
    // Reaching the end here means the line has no newline yet; read_ stays before it, so the next
    // call reads it again from its start.
    if (in.eof()) break; // a line still being written
    // The 1 is the newline getline dropped. Counting before parsing means a malformed line is
    // skipped once, not retried.
    read_ += line.size() + 1;
    std::istringstream words(line);
    std::string what;
    int n = -1, value = 0;
    if (!(words >> what >> n >> value) || n < 0) continue;
    if (what == "axis")
      SDL_JoystickSetVirtualAxis(joystick_, n, static_cast<Sint16>(value));
    else if (what == "button")
      SDL_JoystickSetVirtualButton(joystick_, n, static_cast<Uint8>(value != 0));
  }
}

} // namespace tulmerok
