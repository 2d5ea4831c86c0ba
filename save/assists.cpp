/*
 * Turns the assists into the words a demo line carries, and reads them back strictly. Parsing eats
 * its view from the left, in the same order as assists_line writes, so words that are reordered,
 * repeated or left over give nothing.
 */
#include "save/assists.h"

#include "save/number.h"

namespace tulmerok {

namespace {

const char* on_off(bool on) {
  return on ? "on" : "off";
}

// "NAME=on" or "NAME=off" at the start of `w`, which is moved past it and one blank.
std::optional<bool> switch_of(std::string_view& w, std::string_view name) {
  for (const bool on : {true, false}) {
    const std::string form = std::string(name) + "=" + on_off(on);
    if (w.substr(0, form.size()) == form) {
      w.remove_prefix(form.size());
      return on;
    }
  }
  return std::nullopt;
}

} // namespace

std::string assists_line(const Assists& a) {
  return "assists speed=" + std::to_string(a.game_speed) +
         " sound-pauses=" + on_off(a.sound_pauses) + " title-wait=" + on_off(a.title_wait);
}

std::optional<Assists> parse_assists(std::string_view w) {
  constexpr std::string_view kSpeed = "speed=";
  if (w.substr(0, kSpeed.size()) != kSpeed) return std::nullopt;
  w.remove_prefix(kSpeed.size());
  const std::size_t blank = w.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  // Both bounds are included: 60 passes, 65 lies in the range but off the step of 10, and 110 is
  // past the top.
  const auto speed = parse_number(w.substr(0, blank), kSlowestGameSpeed, 100);
  if (!speed || *speed % kGameSpeedStep != 0) return std::nullopt;
  w.remove_prefix(blank + 1);
  const auto pauses = switch_of(w, "sound-pauses");
  // switch_of stops right behind the value, so the blank between the two options is checked and
  // removed here.
  if (!pauses || w.substr(0, 1) != " ") return std::nullopt;
  w.remove_prefix(1);
  const auto wait = switch_of(w, "title-wait");
  if (!wait || !w.empty()) return std::nullopt;
  return Assists{*speed, *pauses, *wait};
}

} // namespace tulmerok
