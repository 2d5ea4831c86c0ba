// The game's sound: SDL_mixer started and closed, each sound decoded once, the mixer channels
// the sounds play in and whether each plays music, and their volumes.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/output_ramp.h"
#include "play/sounds.h"
#include "screens/settings.h"

namespace tulmerok {

class SdlSound {
public:
  // The sound files lie in `assets`.
  explicit SdlSound(std::string assets) : assets_(std::move(assets)) {}
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;
  ~SdlSound() { close(); }

  // Starts the mixer. Sound is optional: without a device the game plays silently.
  void start();
  // Every sound file can be read, and decoded where there is a sound device; throws
  // AssetError, saying why, when one cannot.
  void check();
  // The volumes and muting of `s`; sounds already playing follow at once.
  void follow(const Settings& s);
  // Starts a sound once from its beginning; returns its channel for stop (or -1).
  int play(Sound fayl);
  void stop(int handle);
  // Nothing plays: the output may rest until a sound starts (the browser).
  void rest_when_silent();
  // The sounds freed, the mixer closed.
  void close();

private:
  struct ChunkFree {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
  };
  // The mixer's last step on all it plays: muting ramps it (`ramp_`).
  static void SDLCALL ramp_output(void* sound, Uint8* stream, int bytes);
  static constexpr int kRampMilliseconds = 5;
  // The volume a sound's channel plays at now.
  [[nodiscard]] int volume(bool music) const;
  Mix_Chunk* chunk(Sound fayl);

  std::string assets_;
  bool started_ = false;             // the mixer's library was started (and is to be closed)
  bool audio_ = false;               // a sound device plays
  std::vector<bool> music_channels_; // which mixer channels play music
  int music_volume_ = 100, effects_volume_ = 100; // percent
  bool mute_ = false;
  // Muting ramps the mixer's output where it plays signed 16-bit samples (every platform's
  // default); elsewhere the channels' volumes go to 0 at once. It outlives the mixer.
  std::optional<OutputRamp> ramp_;
  int output_channels_ = 2;
  std::array<std::unique_ptr<Mix_Chunk, ChunkFree>, kSoundCount> chunks_;
};

} // namespace tulmerok
