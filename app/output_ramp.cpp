/*
 * Moves the mute gain one step per frame toward a target read once per call, and scales every
 * channel of a frame by the same gain.
 */
#include "app/output_ramp.h"

#include <algorithm>
#include <cmath>

namespace tulmerok {

void OutputRamp::apply(std::int16_t* samples, int frames, int channels) {
  const float target = on_.load() ? 1.0f : 0.0f;
  if (gain_ == target) {
    if (target == 0.0f) std::fill(samples, samples + frames * channels, std::int16_t{0});
    return;
  }
  for (int f = 0; f < frames; ++f) {
    // min and max stop exactly on the target, which the equality test above relies on.
    gain_ = gain_ < target ? std::min(target, gain_ + step_) : std::max(target, gain_ - step_);
    for (int c = 0; c < channels; ++c) {
      std::int16_t& s = samples[f * channels + c];
      s = static_cast<std::int16_t>(std::lround(static_cast<float>(s) * gain_));
    }
  }
}

} // namespace tulmerok
