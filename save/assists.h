// The assists: options beyond the faithful game that change when things happen, never what
// happens. A recording names the ones it was played with (tools/replay/DEMO.md).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tulmerok {

// The slowest game speed and the step between speeds, in percent of the rules' frame rate.
inline constexpr int kSlowestGameSpeed = 50;
inline constexpr int kGameSpeedStep = 10;

struct Assists {
  int game_speed = 100;     // percent of the play screen's frame rate
  bool sound_pauses = true; // the sounds of play hold it still
  bool title_wait = true;   // the title screen stands still while its tune plays
  // Any of them is not as the faithful game has it.
  [[nodiscard]] bool any() const { return !(*this == Assists{}); }
  friend bool operator==(const Assists&, const Assists&) = default;
};

// A demo's line for them: "assists speed=60 sound-pauses=off title-wait=on".
std::string assists_line(const Assists& a);
// The line's words after "assists"; nothing when they are not that form.
std::optional<Assists> parse_assists(std::string_view words);

} // namespace tulmerok
