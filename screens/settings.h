// The player's options: the window, the sound, and whether effects hold play still. None of
// them is a rule of play: a game runs through the same frames and states whatever they are.
#pragma once

#include <string>

#include "play/sekiller.h"
#include "save/assists.h"

namespace tulmerok {

// The window as the player left it.
// The keys' and gamepads' pointer speed: the settings' choice, and its bounds and step.
inline constexpr int kDefaultPointerSpeed = 400;
inline constexpr int kSlowestPointerSpeed = 100;
inline constexpr int kFastestPointerSpeed = 1000;
inline constexpr int kPointerSpeedStep = 100;

struct WindowSettings {
  bool fullscreen = false;
  int width = static_cast<int>(kOlcu.w); // the window's size when not full screen
  int height = static_cast<int>(kOlcu.h);
  bool operator==(const WindowSettings&) const = default;
};

struct Settings : WindowSettings {
  int music_volume = 100;   // percent: the title tune and the level and result jingles
  int effects_volume = 100; // percent: the sounds of play
  bool mute = false;
  // The game stands still for the length of each sound of play, as it always has; off, the
  // sounds play while the frames go on.
  bool sound_pauses = true;
  // The assists beside it (all as the faithful game has them by default): the play screen's
  // frame rate in percent, and whether the title stands still while its tune plays.
  int game_speed = 100;
  bool title_wait = true;
  // How fast the keys and a gamepad move the pointer, in pixels of the picture a second.
  int pointer_speed = kDefaultPointerSpeed;
  // The language of the texts, one of os::kLanguages; empty: the system's.
  std::string language;
  bool operator==(const Settings&) const = default;
};

inline constexpr int kVolumeStep = 10;

inline Assists assists_in(const Settings& s) {
  return {s.game_speed, s.sound_pauses, s.title_wait};
}

} // namespace tulmerok
