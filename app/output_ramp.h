// The sound output's master gain for muting: M (or the options' "Səs") takes it to silence
// and back over a few milliseconds instead of at once, as a gain that jumps clicks.
#pragma once

#include <atomic>
#include <cstdint>

namespace tulmerok {

class OutputRamp {
public:
  // `frames` is how many frames of output a whole ramp takes.
  OutputRamp(bool on, int frames)
      : on_(on), gain_(on ? 1.0f : 0.0f),
        step_(1.0f / static_cast<float>(frames > 0 ? frames : 1)) {}

  // What the output heads for; safe from any thread.
  void aim(bool on) { on_.store(on); }
  // Scales `frames` frames of `channels` interleaved samples in place, the gain moving
  // by one step a frame toward where it is aimed. The audio thread calls it.
  void apply(std::int16_t* samples, int frames, int channels);
  float gain() const { return gain_; }

private:
  std::atomic<bool> on_;
  float gain_; // touched by the audio thread alone once sound plays
  float step_;
};

} // namespace tulmerok
