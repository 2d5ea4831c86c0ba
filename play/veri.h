// The progress record that travels between screens and into save.txt.
#pragma once

#include <array>
#include <cstdint>

namespace tulmerok {

// Every game number is 64-bit: a save file may hold values up to a billion,
// and rules such as 3 + 2 * sev must never overflow on them.
using Int = std::int64_t;

// `veri`: the nine fields in their fixed order.
struct Veri {
  Int k = 5;     // horizontal virus speed, pixels per frame
  Int l = 6;     // vertical virus speed, pixels per frame
  Int j = 0;     // speed-ups since the last mask
  Int ur = 0;    // hearts bought in this game
  Int b = 2;     // lives
  Int s = 0;     // virus hits taken
  Int sev = 1;   // level, from 1
  Int muk = 100; // money
  Int kred = 0;  // bank credit state: 0, 500 or 600

  [[nodiscard]] std::array<Int, 9> fields() const { return {k, l, j, ur, b, s, sev, muk, kred}; }
  static Veri from(const std::array<Int, 9>& a) {
    return Veri{a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]};
  }
  friend bool operator==(const Veri&, const Veri&) = default;
};

// No record value lies beyond ±kRecordBound: a real game never comes near it, and a save
// file or a replay scenario holding one is refused, so no later arithmetic can overflow.
inline constexpr Int kRecordBound = 1'000'000'000;

// The record every new game starts from; never changed.
inline constexpr Veri kDefaultRecord{};

} // namespace tulmerok
