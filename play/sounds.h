// Every sound the game plays, by its bare file name. The rules and the screens name the file
// where they play it; this table is where the host learns which files to load and check at
// start-up, and where the assets' tests learn what assets/ must hold.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace tulmerok {

struct SoundFile {
  std::string_view file;
  // The title tune and the jingles of the level and result screens are music; every other
  // sound is an effect of play (the player sets their volumes apart).
  bool music;
};

inline constexpr std::array<SoundFile, 10> kSoundFiles = {{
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

// Whether `fayl` is one of kSoundFiles that is music; a file not in the table is not.
constexpr bool sound_is_music(std::string_view fayl) {
  return std::any_of(kSoundFiles.begin(), kSoundFiles.end(),
                     [fayl](const SoundFile& s) { return s.music && s.file == fayl; });
}

} // namespace tulmerok
