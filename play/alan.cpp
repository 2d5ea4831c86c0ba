#include "play/alan.h"

#include <algorithm>

namespace tulmerok {

namespace {
bool spans_overlap(const Span& p, const Span& q) {
  return !p.empty() && !q.empty() && std::max(p.a, q.a) < std::min(p.b, q.b);
}

bool span_inside(const Span& p, const Span& q) {
  if (p.empty()) return true;
  if (q.empty()) return false;
  return q.a <= p.a && p.b <= q.b;
}
} // namespace

HitArea from_corner(Int left, Int top, Int w, Int h) {
  return {{left, left + w}, {top, top + h}};
}

HitArea from_centre(Int cx, Int cy, Int w, Int h) {
  const Int hw = floor_half(w);
  const Int hh = floor_half(h);
  return {{cx - hw, cx + hw}, {cy - hh, cy + hh}};
}

HitArea from_building(Int left, Int top, Int w, Int h, Int margin) {
  return {{left - margin, left + w + margin}, {top - margin, top + h + margin}};
}

bool in_span(Int c, const Span& s) {
  return s.a <= c && c < s.b;
}

bool intersects(const HitArea& a, const HitArea& b) {
  return spans_overlap(a.x, b.x) && spans_overlap(a.y, b.y);
}

bool area_inside(const HitArea& a, const HitArea& b) {
  return span_inside(a.x, b.x) && span_inside(a.y, b.y);
}

std::pair<Int, Int> toqqusma(const HitArea& din, const HitArea& sta, Int xIst, Int yIst) {
  // The trailing edge is the one the mover comes from: if it already lies within the
  // obstacle's columns, the two met across a top or bottom edge.
  if (xIst != 0 && yIst != 0) {
    const Int column = xIst > 0 ? din.x.a : din.x.b - 1;
    const Int row = yIst > 0 ? din.y.a : din.y.b - 1;
    if (in_span(column, sta.x)) return {xIst, -yIst};
    if (in_span(row, sta.y)) return {-xIst, yIst};
  }
  return {-xIst, -yIst};
}

} // namespace tulmerok
