/*
 * Keeps the open controllers in a map by SDL instance id and sums their sticks and d-pads into one
 * direction.
 */
#include "app/gamepads.h"

#include <algorithm>

namespace tulmerok {

namespace {

// A stick at rest seldom reads 0: a quarter of its way is still none.
constexpr int kDeadZone = 8000;

} // namespace

// Travel past the dead zone is stretched over 0 to 1, so the lean grows from 0 without a jump:
// 20000 gives 12000 / 24767, about 0.48. The min caps -32768, which would land just past 1.
double stick_lean(Sint16 value) {
  const int v = value;
  if (std::abs(v) <= kDeadZone) return 0;
  const double past = (std::abs(v) - kDeadZone) / (32767.0 - kDeadZone);
  return std::min(1.0, past) * (v < 0 ? -1 : 1);
}

void Gamepads::added(int device_index) {
  if (SDL_IsGameController(device_index) == SDL_FALSE) return;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
  // A pad already open is left alone, and a failed open adds no entry, so the map holds no null
  // pad.
  if (id < 0 || pads_.count(id) != 0) return;
  if (SDL_GameController* c = SDL_GameControllerOpen(device_index)) pads_[id].reset(c);
}

void Gamepads::removed(SDL_JoystickID instance) {
  pads_.erase(instance);
}

Gamepads::Lean Gamepads::lean(bool with_dpad) const {
  Lean l;
  for (const auto& [id, pad] : pads_) {
    SDL_GameController* c = pad.get();
    const auto held = [c](SDL_GameControllerButton b) {
      return SDL_GameControllerGetButton(c, b) != 0;
    };
    double x = stick_lean(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX));
    double y = stick_lean(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
    if (with_dpad) {
      // A held direction replaces the stick's value on its axis; with both sides held, right and
      // down win.
      if (held(SDL_CONTROLLER_BUTTON_DPAD_LEFT)) x = -1;
      if (held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) x = 1;
      if (held(SDL_CONTROLLER_BUTTON_DPAD_UP)) y = -1;
      if (held(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) y = 1;
    }
    // Clamped after each pad, so leans of 1, 1 and -1 in turn end at 0, not 1.
    l.x = std::clamp(l.x + x, -1.0, 1.0);
    l.y = std::clamp(l.y + y, -1.0, 1.0);
  }
  return l;
}

bool Gamepads::a_held() const {
  return std::any_of(pads_.begin(), pads_.end(), [](const auto& p) {
    return SDL_GameControllerGetButton(p.second.get(), SDL_CONTROLLER_BUTTON_A) != 0;
  });
}

} // namespace tulmerok
