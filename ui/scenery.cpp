#include "ui/scenery.h"

#include <string>

namespace tulmerok {

bool SceneryCompositor::draw(SDL_Surface* target, const CizimSiyahisi& c, Painter& painter,
                             std::vector<SDL_Rect>& changed) {
  // Split the frame into its scenery and what moves. A scenery op may be drawn before
  // the moving ops listed ahead of it when it overlaps none of them: blits that do not
  // overlap give the same pixels in either order.
  new_scenery_ops_.clear();
  moving_.clear();
  moving_places_.clear();
  for (const Cizim& op : c.ops) {
    const SDL_Rect r = painter.place(op);
    bool overlaps = false;
    for (const SDL_Rect& m : moving_places_)
      overlaps = overlaps || SDL_HasIntersection(&r, &m) == SDL_TRUE;
    if (op.sabit && !overlaps) {
      new_scenery_ops_.push_back(op);
    } else {
      moving_.push_back(&op);
      moving_places_.push_back(r);
    }
  }
  // Until this frame is whole, the target holds no frame this compositor knows.
  const SDL_Surface* kept = kept_on_;
  kept_on_ = nullptr;
  const bool same_scenery = scenery_ && scenery_->w == target->w && scenery_->h == target->h &&
                            scenery_->format->format == target->format->format &&
                            new_scenery_ops_ == scenery_ops_;
  if (!same_scenery) {
    compose(target, c, painter);
    kept = nullptr;
  }
  const bool all = kept != target;
  if (all) {
    copy_pixels(scenery_.get(), {0, 0, scenery_->w, scenery_->h}, target, 0, 0);
  } else {
    for (const SDL_Rect& r : last_drawn_) copy_pixels(scenery_.get(), r, target, r.x, r.y);
    changed.insert(changed.end(), last_drawn_.begin(), last_drawn_.end());
  }
  drawn_.clear();
  for (const Cizim* op : moving_) painter.paint(target, c, *op, &drawn_);
  if (!all) changed.insert(changed.end(), drawn_.begin(), drawn_.end());
  last_drawn_.swap(drawn_);
  kept_on_ = target;
  return all;
}

// Draws the scenery ops, in order, onto the scenery surface, made like the target.
void SceneryCompositor::compose(SDL_Surface* target, const CizimSiyahisi& c, Painter& painter) {
  scenery_ops_.clear(); // a throw half-way leaves a scenery that matches no frame
  if (!scenery_ || scenery_->w != target->w || scenery_->h != target->h ||
      scenery_->format->format != target->format->format) {
    scenery_.reset(
        SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, 32, target->format->format));
    if (!scenery_) throw AssetError(std::string("cannot make a surface: ") + SDL_GetError());
  }
  for (const Cizim& op : new_scenery_ops_) painter.paint(scenery_.get(), c, op, nullptr);
  scenery_ops_ = new_scenery_ops_;
}

} // namespace tulmerok
