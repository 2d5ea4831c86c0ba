// The gamepads plugged in, through SDL's game controller API (its mapping database names the
// buttons of most pads): opened as they come, closed as they go, read for the pointer.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>

namespace tulmerok {

class Gamepads {
public:
  // A device came (SDL_CONTROLLERDEVICEADDED's index) or went (..._REMOVED's instance).
  void added(int device_index);
  void removed(SDL_JoystickID instance);

  // Where the left sticks and the d-pads point (`with_dpad` false: the sticks alone), each
  // axis from -1 to 1 (a small lean of a stick counts as none).
  struct Lean {
    double x = 0, y = 0;
  };
  [[nodiscard]] Lean lean(bool with_dpad = true) const;
  // Any pad's A is held.
  [[nodiscard]] bool a_held() const;
  [[nodiscard]] bool any() const { return !pads_.empty(); }
  void clear() { pads_.clear(); }

private:
  struct Close {
    void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
  };
  std::map<SDL_JoystickID, std::unique_ptr<SDL_GameController, Close>> pads_;
};

// A stick's lean from -1 to 1 past its dead zone, for an SDL axis value.
double stick_lean(Sint16 value);

} // namespace tulmerok
