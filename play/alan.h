// Hit areas: what an object covers in one frame, as two half-open integer runs.
#pragma once

#include <utility>

#include "play/veri.h"

namespace tulmerok {

// [a, b): every integer c with a <= c < b; empty when b <= a.
struct Span {
  Int a = 0;
  Int b = 0;
  [[nodiscard]] bool empty() const { return b <= a; }
  friend bool operator==(const Span&, const Span&) = default;
};

struct HitArea {
  Span x;
  Span y;
  [[nodiscard]] bool empty() const { return x.empty() || y.empty(); }
  friend bool operator==(const HitArea&, const HitArea&) = default;
};

inline constexpr HitArea kNoArea{};

// n / 2 rounded toward minus infinity (C++ division rounds toward zero), for the halvings
// whose fraction is dropped.
constexpr Int floor_half(Int n) {
  return n >= 0 ? n / 2 : -((-n + 1) / 2);
}

HitArea from_corner(Int left, Int top, Int w, Int h);
// Centred on (cx, cy) with the halves rounded down, so an odd size loses one column or row.
HitArea from_centre(Int cx, Int cy, Int w, Int h);
HitArea from_building(Int left, Int top, Int w, Int h, Int margin);

bool in_span(Int c, const Span& s);
bool intersects(const HitArea& a, const HitArea& b);
bool area_inside(const HitArea& a, const HitArea& b);

// `toqqusma`: new directions of a mover (din) that ran into an obstacle (sta).
std::pair<Int, Int> toqqusma(const HitArea& din, const HitArea& sta, Int xIst, Int yIst);

// A mover's directions after `toqqusma`, set in place.
inline void bounce(Int& xIst, Int& yIst, const HitArea& din, const HitArea& sta) {
  const auto [nx, ny] = toqqusma(din, sta, xIst, yIst);
  xIst = nx;
  yIst = ny;
}

} // namespace tulmerok
