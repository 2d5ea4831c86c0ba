// The frames of play drawn cheaply: their scenery (the ops marked `sabit`) is composed
// once into a surface of its own; a frame then only puts the scenery back where the last
// frame drew, and draws what moves. The pixels come out exactly as drawing every op in
// order.
#pragma once

#include <SDL.h>

#include <vector>

#include "play/cizim.h"
#include "ui/draw_cache.h"
#include "ui/surface.h"

namespace tulmerok {

class SceneryCompositor {
public:
  // What the compositor needs of whoever draws the ops.
  class Painter {
  public:
    // Every pixel that `op` can touch.
    virtual SDL_Rect place(const Cizim& op) = 0;
    // Draws `op` of the frame `c` onto `to`, appending where it drew (clipped to `to`) to
    // `drawn` when that is given.
    virtual void paint(SDL_Surface* to, const CizimSiyahisi& c, const Cizim& op,
                       std::vector<SDL_Rect>* drawn) = 0;

  protected:
    ~Painter() = default;
  };

  // Draws the frame `c` onto `target`. Gives true when all of `target` was redrawn;
  // otherwise appends the rectangles that changed to `changed`. A throw (an image that
  // cannot be read) leaves `target` to be drawn in full next time.
  bool draw(SDL_Surface* target, const CizimSiyahisi& c, Painter& painter,
            std::vector<SDL_Rect>& changed);

  // Something else drew on the surface last drawn: its next frame is drawn in full.
  void forget() { kept_on_ = nullptr; }

private:
  void compose(SDL_Surface* target, const CizimSiyahisi& c, Painter& painter);

  SurfacePtr scenery_;
  std::vector<Cizim> scenery_ops_, new_scenery_ops_; // what scenery_ is made of; this frame's
  std::vector<const Cizim*> moving_;                 // this frame's moving ops
  std::vector<SDL_Rect> moving_places_;              // where they lie
  std::vector<SDL_Rect> last_drawn_, drawn_;         // where the last frame and this one drew
  // The surface that holds exactly the last frame drawn here, if any.
  const SDL_Surface* kept_on_ = nullptr;
};

} // namespace tulmerok
