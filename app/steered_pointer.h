// The pointer the keys and a gamepad steer, for a player without a mouse: it moves the way
// they point, smoothly, gathering speed over a short moment, and stays inside the picture.
// No SDL here, so that its motion is tested alone.
#pragma once

#include "screens/settings.h"

namespace tulmerok {

class SteeredPointer {
public:
  // Steering starts from (x, y), where the real pointer stands.
  void take_over_at(int x, int y);
  // The real pointer has it back.
  void let_go() { steering_ = false; }
  [[nodiscard]] bool steering() const { return steering_; }

  // Pixels of the picture a second at full speed (Settings::pointer_speed).
  void set_speed(int pixels_a_second) { speed_ = pixels_a_second; }
  // Moves for `seconds` the way (dx, dy) points: each from -1 to 1 (a key gives 1, a stick
  // how far it leans). Held still, it starts slow again. A long gap between two moves (the
  // game standing still for a sound) counts as a frame's worth, so nothing leaps.
  void move(double dx, double dy, double seconds);

  [[nodiscard]] int x() const { return static_cast<int>(x_); }
  [[nodiscard]] int y() const { return static_cast<int>(y_); }

private:
  double x_ = 0, y_ = 0;
  double held_ = 0; // seconds a direction has been held
  bool steering_ = false;
  int speed_ = kDefaultPointerSpeed;
};

} // namespace tulmerok
