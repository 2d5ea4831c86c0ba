// Every sound the game plays, by id, with its bare file name. The rules and the screens name
// a sound by its id where they play it; the table is where the host learns which files to
// load and check at start-up, and where the assets' tests learn what assets/ must hold.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tulmerok {

// Each id is its file's name without ".wav".
// clang-format off
enum class Sound : std::uint8_t {
  selvan, crash, horn, punch, bite, cry, laugh, tada, win, fail,
  count
};
// clang-format on

inline constexpr std::size_t kSoundCount = static_cast<std::size_t>(Sound::count);

struct SoundFile {
  std::string_view file;
  // The title tune and the jingles of the level and result screens are music; every other
  // sound is an effect of play (the player sets their volumes apart).
  bool music;
};

// In the order of Sound.
inline constexpr std::array<SoundFile, kSoundCount> kSoundFiles = {{
    {"selvan.wav", true},
    {"crash.wav", false},
    {"horn.wav", false},
    {"punch.wav", false},
    {"bite.wav", false},
    {"cry.wav", false},
    {"laugh.wav", false},
    {"tada.wav", true},
    {"win.wav", true},
    {"fail.wav", true},
}};

constexpr std::string_view file_name(Sound sound) {
  return kSoundFiles[static_cast<std::size_t>(sound)].file;
}
constexpr bool sound_is_music(Sound sound) {
  return kSoundFiles[static_cast<std::size_t>(sound)].music;
}
constexpr Sound sound_at(std::size_t i) {
  return static_cast<Sound>(i);
}

} // namespace tulmerok
