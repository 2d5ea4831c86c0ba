// A play screen's frames without a shell: the state, the image sizes it points into and the
// draw list, kept together so the sizes live exactly as long as the state. The play screen,
// the replay runner and the benchmarks all run their frames through it.
#pragma once

#include "play/cizim.h"
#include "play/oyun.h"
#include "play/zar.h"

namespace tulmerok {

class PlayFrames {
public:
  // The start of the play screen (`oyun_basla`), before its first frame.
  PlayFrames(const Veri& veri, const ImageSizes& sizes, Dice& zar) : sizes_(sizes) {
    oyun_basla(state_, veri, sizes_, zar);
    draw_list_.ops.reserve(64);
  }
  // The state points into this object's own sizes: a copy would point into another's.
  PlayFrames(const PlayFrames&) = delete;
  PlayFrames& operator=(const PlayFrames&) = delete;

  // One frame, steps 4 to 35, with the pointer read at step 5; its drawing is draw_list().
  FrameResult run(Int mou_x, Int mou_y, Dice& zar) {
    return oyun_kadr(state_, mou_x, mou_y, zar, draw_list_);
  }

  [[nodiscard]] const Oyun& state() const { return state_; }
  // For putting back a state this object had before (a benchmark repeating one frame).
  Oyun& state() { return state_; }
  [[nodiscard]] const ImageSizes& sizes() const { return sizes_; }
  [[nodiscard]] const DrawList& draw_list() const { return draw_list_; }

private:
  ImageSizes sizes_; // before state_: made first, gone last
  Oyun state_;
  DrawList draw_list_;
};

} // namespace tulmerok
