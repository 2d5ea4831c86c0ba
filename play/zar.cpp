#include "play/zar.h"

namespace tulmerok {

Int MtDice::uniform(Int lo, Int hi) {
  const std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
  if (span == UINT64_MAX) return static_cast<Int>(gen_());
  const std::uint64_t n = span + 1;
  // Reject the top partial block so that every value is equally likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
  std::uint64_t v = gen_();
  while (v >= limit) v = gen_();
  return static_cast<Int>(static_cast<std::uint64_t>(lo) + v % n);
}

} // namespace tulmerok
