// The frames of play drawn cheaply: their scenery (the ops marked `scenery`) is composed
// once into a surface of its own; a frame then redraws only where it can differ from the
// last one (the old and new places of the ops that changed), putting the scenery back there
// and drawing over it, clipped, every op that reaches it. The pixels come out exactly as
// drawing every op in order.
#pragma once

#include <SDL.h>

#include <vector>

#include "draw/draw_cache.h"
#include "draw/surface.h"
#include "play/cizim.h"

namespace tulmerok {

class SceneryCompositor {
public:
  // What the compositor needs of whoever draws the ops.
  class Painter {
  public:
    // Every pixel that `op` of the frame `c` can touch.
    virtual SDL_Rect place(const DrawList& c, const DrawOp& op) = 0;
    // Draws `op` of the frame `c` onto `to`, inside `to`'s clip rectangle.
    virtual void paint(SDL_Surface* to, const DrawList& c, const DrawOp& op) = 0;

  protected:
    ~Painter() = default;
  };

  // Draws the frame `c` onto `target`. Gives true when all of `target` was redrawn;
  // otherwise appends the rectangles that changed to `changed`. A throw (an image that
  // cannot be read) leaves `target` to be drawn in full next time.
  bool draw(SDL_Surface* target, const DrawList& c, Painter& painter,
            std::vector<SDL_Rect>& changed);

  // Something else drew on the surface last drawn: its next frame is drawn in full.
  void forget() { kept_on_ = nullptr; }

private:
  void compose(SDL_Surface* target, const DrawList& c, Painter& painter);
  void find_dirt(const SDL_Surface* target, const DrawList& c);

  SurfacePtr scenery_;
  std::vector<DrawOp> scenery_ops_, new_scenery_ops_; // what scenery_ is made of; this frame's
  std::vector<DrawOp> moving_, last_moving_;          // this frame's moving ops; the last's
  std::vector<SDL_Rect> moving_places_, last_places_; // where they lie
  StatusBar last_bar_;                                // the last frame's status bar
  std::vector<SDL_Rect> dirt_;                        // where this frame can differ from it
  // The surface that holds exactly the last frame drawn here, if any.
  const SDL_Surface* kept_on_ = nullptr;
};

} // namespace tulmerok
