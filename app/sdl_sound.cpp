#include "app/sdl_sound.h"

#include <cstdint>

#include "app/wav_check.h"
#include "app/window_flags.h"
#include "draw/draw_cache.h"
#include "os/files.h"
#include "os/messages.h"

namespace tulmerok {

void SdlSound::start() {
  started_ = true;
  // Without a sound card ALSA prints a complaint for every device SDL tries; the game then
  // plays silently, as it says in the README, and the lines would only be noise.
  const bool sound = [] {
    const os::QuietStandardError quiet;
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
           Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
  }();
  if (!sound) return;
  audio_ = true;
  Mix_AllocateChannels(16);
  music_channels_.assign(16, false);
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&frequency, &format, &channels) != 0 && format == AUDIO_S16SYS) {
    ramp_.emplace(true, frequency * kRampMilliseconds / 1000);
    output_channels_ = channels;
    Mix_SetPostMix(ramp_output, this);
  }
}

void SdlSound::check() {
  for (std::size_t n = 0; n < kSoundCount; ++n) {
    const std::string file(file_name(sound_at(n)));
    const char* s = file.c_str();
    const std::string bytes = read_asset(assets_, s); // throws, saying why, when it cannot be read
    const std::string dir = asset_dir_name(assets_);
    if (bytes.empty())
      throw AssetError(os::formatted("cannot read '%s' in %s: the file is empty", s, dir.c_str()));
    // Its length and format, also without a sound device: a file cut short would play as
    // much as is left of it.
    if (const std::string why = wav_damage(bytes); !why.empty())
      throw AssetError(os::formatted("cannot read '%s' in %s: damaged WAV sound (%s)", s,
                                     dir.c_str(), why.c_str()));
    if (audio_ && chunk(sound_at(n)) != nullptr) continue;
    if (audio_)
      throw AssetError(os::formatted("cannot read '%s' in %s: damaged WAV sound (%s)", s,
                                     dir.c_str(), Mix_GetError()));
  }
}

void SDLCALL SdlSound::ramp_output(void* sound, Uint8* stream, int bytes) {
  auto* s = static_cast<SdlSound*>(sound);
  const int frames = bytes / static_cast<int>(sizeof(std::int16_t)) / s->output_channels_;
  s->ramp_->apply(reinterpret_cast<std::int16_t*>(stream), frames, s->output_channels_);
}

int SdlSound::volume(bool music) const {
  if (mute_ && !ramp_) return 0;
  return (music ? music_volume_ : effects_volume_) * MIX_MAX_VOLUME / 100;
}

void SdlSound::follow(const Settings& s) {
  music_volume_ = s.music_volume;
  effects_volume_ = s.effects_volume;
  mute_ = s.mute;
  if (!audio_) return;
  if (ramp_) ramp_->aim(!mute_);
  // Sounds already playing follow at once: M silences a tune that holds the game still.
  for (std::size_t c = 0; c < music_channels_.size(); ++c)
    if (Mix_Playing(static_cast<int>(c)) != 0)
      Mix_Volume(static_cast<int>(c), volume(music_channels_[c]));
}

Mix_Chunk* SdlSound::chunk(Sound fayl) {
  auto& kept = chunks_[static_cast<std::size_t>(fayl)];
  if (kept) return kept.get();
  // Read by us, so that nothing under the sound's name can block the open.
  const auto bytes = os::read_regular_file(asset_path(assets_, file_name(fayl)), kMaxAssetBytes);
  if (!bytes) return nullptr;
  kept.reset(Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1));
  return kept.get();
}

int SdlSound::play(Sound fayl) {
  if (!audio_) return -1;
  Mix_Chunk* c = chunk(fayl);
  if (c == nullptr) return -1;
  sound_output_idle(false);
  const bool music = sound_is_music(fayl);
  // A free channel gets the sound's volume before the sound: no sample plays at another.
  for (std::size_t n = 0; n < music_channels_.size(); ++n) {
    const int channel = static_cast<int>(n);
    if (Mix_Playing(channel) != 0) continue;
    music_channels_[n] = music;
    Mix_Volume(channel, volume(music));
    return Mix_PlayChannel(channel, c, 0);
  }
  return -1; // every channel busy: the sound is left out
}

void SdlSound::stop(int handle) {
  if (audio_ && handle >= 0) Mix_HaltChannel(handle);
}

void SdlSound::rest_when_silent() {
  if (audio_ && Mix_Playing(-1) == 0) sound_output_idle(true);
}

void SdlSound::close() {
  for (auto& c : chunks_) c.reset();
  if (!started_) return;
  started_ = false;
  audio_ = false;
  if (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
  }
  Mix_Quit();
}

} // namespace tulmerok
