// `pen`: drawing onto an 800 x 600 SDL surface, from the images, fonts and texts of a
// DrawCache; frames of play through a SceneryCompositor.
#pragma once

#include <SDL.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "draw/draw_cache.h"
#include "draw/scenery.h"
#include "draw/surface.h"
#include "play/cizim.h"
#include "play/sekiller.h"

namespace tulmerok {

// A text already rendered into an image, handed from screen to screen by value.
using Message = std::shared_ptr<SDL_Surface>;

// Sees every operation a pen draws, in order (tests). A watched pen draws every frame of
// play op by op, the reference the scenery compositor must match pixel for pixel.
class PenObserver {
public:
  virtual ~PenObserver() = default;
  virtual void filled(Color /*r*/) {}
  virtual void drew_image(Img /*img*/, Int /*x*/, Int /*y*/) {}
  virtual void drew_text(std::string_view /*s*/, Int /*x*/, Int /*y*/) {}
  virtual void drew_message(Int /*x*/, Int /*y*/) {}
  // False for a dry run: images are loaded and sized, but no pixels are put anywhere and
  // the frames' texts are not rendered, so long soak runs through the real screens stay fast.
  virtual bool wants_pixels() const { return true; }
};

class Pen final : private SceneryCompositor::Painter {
public:
  // `dir`: where the asset files lie ("" for the working directory, like the game).
  explicit Pen(SDL_Surface* target, std::string dir = "");

  SDL_Surface* target() { return target_; }

  // Opens a font of the game (looked up by family, see fonts.h); later uses reuse it.
  void open_font(Font f) { cache_.open_font(f); }
  // Loads an image now (so that a missing file is found at once) and gives its size.
  Size load(Img img);
  // The sizes of every image the play screen uses, loading them.
  ImageSizes game_sizes();

  void fill(Color r);
  // A filled rectangle.
  void box(Color r, Int x, Int y, Int w, Int h);
  // Darkens the whole surface: every colour keeps `keep` / 256 of its brightness.
  void dim(int keep);
  void image(Img img, Int x, Int y);
  // Draws an image shrunk to fit the box w x h at (x, y), keeping its shape, centred in it;
  // never enlarged.
  void image_in(Img img, Int x, Int y, Int w, Int h);
  // Draws a text and gives its size.
  Size text(Font f, std::string_view s, Color r, Int x, Int y);
  Size text_size(Font f, std::string_view s, Color r);
  Message prepare(Font f, std::string_view s, Color r);
  void message(const Message& m, Int x, Int y);

  // Draws a frame of play.
  void draw(const DrawList& c);
  // The right edge of the status bar as `c` draws it.
  Int status_bar_right(const DrawList& c) {
    const SDL_Rect r = status_bar_place(c.bar);
    return r.x + r.w;
  }

  // Where the surface changed since the last call, appended to `out`; true when it may
  // have changed anywhere (a fill, a whole screen drawn), and `out` is then left alone.
  bool take_changes(std::vector<SDL_Rect>& out);

  // Reports every operation to `o` from now on (nullptr: to nobody); see PenObserver.
  void watch(PenObserver* o);

private:
  SDL_Rect place(const DrawList& c, const DrawOp& op) override;
  void paint(SDL_Surface* to, const DrawList& c, const DrawOp& op) override;
  SDL_Rect text_place(Font f, std::string_view s, Color r, Int x, Int y);
  // ... of a text measured already (`plain`: without its outline).
  SDL_Rect text_place(const SDL_Surface* plain, Color r, Int x, Int y);
  SDL_Rect status_bar_place(const StatusBar& bar);
  // Fills status_texts_ and status_x_ for `bar`.
  void lay_out_status_bar(const StatusBar& bar);
  // `n` in decimal, in number_ (valid until the next call).
  std::string_view number_text(Int n);
  // The surface changed outside a frame of play.
  void touched();
  void put(SDL_Surface* to, SDL_Surface* s, Int x, Int y);
  void put_image(SDL_Surface* to, Img img, Int x, Int y);
  Size put_text(SDL_Surface* to, Font f, std::string_view s, Color r, Int x, Int y, bool outline);
  // ... rendered already as `t` (`s`: what the observer is told).
  Size put_text(SDL_Surface* to, SDL_Surface* t, std::string_view s, Int x, Int y, bool outline);
  void put_fill(SDL_Surface* to, Color r);

  SDL_Surface* target_;
  DrawCache cache_;
  SceneryCompositor scenery_;
  PenObserver* observer_ = nullptr;
  bool dry_ = false; // the observer wants no pixels
  // The status bar's texts (empty for an icon) and the left edges of its items, reused every
  // frame, for the bar `laid_out_`.
  std::array<std::string, kStatusItems.size()> status_texts_;
  std::array<Int, kStatusItems.size()> status_x_{};
  std::optional<StatusBar> laid_out_;
  std::array<char, 24> number_{}; // a number's digits
  std::vector<SDL_Rect> changes_; // what changed since take_changes last ran
  bool all_changed_ = true;       // ... or everything may have
};

} // namespace tulmerok
