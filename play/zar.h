// The random source of the play screen, injected so that a game replays exactly.
#pragma once

#include <cstdint>
#include <random>

#include "play/veri.h"

namespace tulmerok {

class Dice {
public:
  Dice() = default;
  Dice(const Dice&) = delete;
  Dice& operator=(const Dice&) = delete;
  virtual ~Dice() = default;
  // A uniform integer in [lo, hi], both ends included; lo <= hi.
  virtual Int uniform(Int lo, Int hi) = 0;
};

// Mersenne twister with an unbiased range reduction of our own, so that the same seed
// gives the same draws with every standard library.
class MtDice : public Dice {
public:
  explicit MtDice(std::uint64_t seed) : gen_(seed) {}
  Int uniform(Int lo, Int hi) override;

private:
  std::mt19937_64 gen_;
};

// A draw from [lo, hi]; an empty range (only possible with unusual images) gives lo
// without drawing.
inline Int roll(Dice& zar, Int lo, Int hi) {
  return hi < lo ? lo : zar.uniform(lo, hi);
}

} // namespace tulmerok
