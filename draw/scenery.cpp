#include "draw/scenery.h"

#include <algorithm>
#include <string>

#include "os/messages.h"

namespace tulmerok {

namespace {

// Draws into `r` only while it lives, whatever is thrown.
class ClipTo {
public:
  ClipTo(SDL_Surface* s, const SDL_Rect& r) : s_(s) { SDL_SetClipRect(s, &r); }
  ~ClipTo() { SDL_SetClipRect(s_, nullptr); }
  ClipTo(const ClipTo&) = delete;
  ClipTo& operator=(const ClipTo&) = delete;

private:
  SDL_Surface* s_;
};

} // namespace

bool SceneryCompositor::draw(SDL_Surface* target, const DrawList& c, Painter& painter,
                             std::vector<SDL_Rect>& changed) {
  // Split the frame into its scenery and what moves. A scenery op may be drawn before
  // the moving ops listed ahead of it when it overlaps none of them: blits that do not
  // overlap give the same pixels in either order.
  new_scenery_ops_.clear();
  moving_.clear();
  moving_places_.clear();
  for (const DrawOp& op : c.ops) {
    const SDL_Rect r = painter.place(c, op);
    bool overlaps = false;
    for (const SDL_Rect& m : moving_places_)
      overlaps = overlaps || SDL_HasIntersection(&r, &m) == SDL_TRUE;
    if (op.scenery && !overlaps) {
      new_scenery_ops_.push_back(op);
    } else {
      moving_.push_back(op);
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
    for (const DrawOp& op : moving_) painter.paint(target, c, op);
  } else {
    find_dirt(target, c);
    for (const SDL_Rect& d : dirt_) {
      // Scenery back, then every moving op that reaches here, in order, kept inside.
      copy_pixels(scenery_.get(), d, target, d.x, d.y);
      const ClipTo clip(target, d);
      for (std::size_t n = 0; n < moving_.size(); ++n)
        if (SDL_HasIntersection(&moving_places_[n], &d) == SDL_TRUE)
          painter.paint(target, c, moving_[n]);
    }
    changed.insert(changed.end(), dirt_.begin(), dirt_.end());
  }
  last_moving_.swap(moving_);
  last_places_.swap(moving_places_);
  last_bar_ = c.bar;
  kept_on_ = target;
  return all;
}

// Where this frame can differ from the last: the old and new places of every moving op
// that is not the same op in the same place as the last frame's op at its index. A pixel
// outside them is covered by the same ops in the same order as before, over the same
// scenery, so it already holds this frame's colour.
void SceneryCompositor::find_dirt(const SDL_Surface* target, const DrawList& c) {
  dirt_.clear();
  const bool same_bar = c.bar == last_bar_;
  const std::size_t n = std::max(moving_.size(), last_moving_.size());
  for (std::size_t i = 0; i < n; ++i) {
    const bool in_new = i < moving_.size(), in_old = i < last_moving_.size();
    if (in_new && in_old && moving_[i] == last_moving_[i] &&
        SDL_RectEquals(&moving_places_[i], &last_places_[i]) == SDL_TRUE &&
        (moving_[i].kind != DrawOp::Kind::status_bar || same_bar))
      continue;
    if (in_old) dirt_.push_back(last_places_[i]);
    if (in_new) dirt_.push_back(moving_places_[i]);
  }
  clip_to_surface(dirt_, target);
  merge_rects(dirt_);
}

// Draws the scenery ops, in order, onto the scenery surface, made like the target.
void SceneryCompositor::compose(SDL_Surface* target, const DrawList& c, Painter& painter) {
  scenery_ops_.clear(); // a throw half-way leaves a scenery that matches no frame
  if (!scenery_ || scenery_->w != target->w || scenery_->h != target->h ||
      scenery_->format->format != target->format->format) {
    scenery_.reset(
        SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, 32, target->format->format));
    if (!scenery_) throw AssetError(os::formatted("cannot make a surface: %s", SDL_GetError()));
  }
  for (const DrawOp& op : new_scenery_ops_) painter.paint(scenery_.get(), c, op);
  scenery_ops_ = new_scenery_ops_;
}

} // namespace tulmerok
