// `pen`: drawing onto an 800 x 600 SDL surface, with every image converted once and
// every text rendered once per content.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "play/cizim.h"
#include "play/sekiller.h"

namespace tulmerok {

// A file the game needs could not be read.
class AssetError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The largest image, sound or font file read; far beyond any real one.
inline constexpr std::size_t kMaxAssetBytes = std::size_t{256} << 20;

// The whole of the asset file `name` in `dir` ("" for the working directory), read without
// ever blocking: a FIFO or a device under an asset's name is refused at once. Throws
// AssetError naming the file and the directory.
std::string read_asset(const std::string& dir, std::string_view name);

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A surface of the screen's size `olcu` in the layout the window uses, for drawing
// without a window (replays, tests, benchmarks); empty when SDL cannot make one.
inline SurfacePtr screen_surface() {
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(
      0, static_cast<int>(kOlcu.w), static_cast<int>(kOlcu.h), 32, SDL_PIXELFORMAT_RGB888));
}

// A text already rendered into an image, handed from screen to screen by value.
using Mesaj = std::shared_ptr<SDL_Surface>;

// How far the dark outline around the play screen's light texts reaches past their glyphs.
inline constexpr int kOutline = 1;

// `text` (a rendered text, ARGB8888) with a thin dark outline around its glyphs, on a
// surface kOutline pixels larger on every side: drawn kOutline up and left of the text's
// place, the text's own pixels land exactly where they would without it.
SurfacePtr outline_text(SDL_Surface* text);

class Pen {
public:
  // `dir`: where the asset files lie ("" for the working directory, like the game).
  explicit Pen(SDL_Surface* hedef, std::string dir = "");
  Pen(const Pen&) = delete;
  Pen& operator=(const Pen&) = delete;
  ~Pen();

  SDL_Surface* hedef() { return hedef_; }

  // Opens a font of the game (looked up by family, see fontlar.h); later uses reuse it.
  void font_ac(Font f);
  // Checks that every image of the game not loaded yet is there, readable and of its kind,
  // without loading it: a missing one is found at start-up rather than when a screen needs it.
  // Throws AssetError naming the first one that is not.
  void check_images() const;
  // Loads an image now (so that a missing file is found at once) and gives its size.
  Olcu yukle(Img img);
  // The sizes of every image the play screen uses, loading them.
  Olculer oyun_olculeri();

  void doldur(Reng r);
  void sekil(Img img, Eded x, Eded y);
  // Draws a text and gives its size.
  Olcu yazi(Font f, std::string_view s, Reng r, Eded x, Eded y);
  Olcu yazi_olcusu(Font f, std::string_view s, Reng r);
  Mesaj hazirla(Font f, std::string_view s, Reng r);
  void mesaj(const Mesaj& m, Eded x, Eded y);

  // Draws a frame of play.
  void ciz(const CizimSiyahisi& c);

  // Where the surface changed since the last call, appended to `out`; true when it may
  // have changed anywhere (a fill, a whole screen drawn), and `out` is then left alone.
  bool take_changes(std::vector<SDL_Rect>& out);

  // Tests may read what was drawn, one line per operation ("sekil bb_but.png 120 356").
  std::vector<std::string>* jurnal = nullptr;
  // Tests may watch every image drawn, cheaply.
  std::function<void(Img, Eded, Eded)> izle;
  // A dry pen loads images and sizes but puts no pixels anywhere and renders no text:
  // long soak runs through the real screens stay fast.
  bool kuru = false;
  // Redraw every frame of play in full, never only where the last frame drew (tests).
  bool tam = false;

private:
  SDL_Surface* sekil_al(Img img);
  SDL_Surface* yazi_al(Font f, std::string_view s, Reng r, bool outline = false);
  SurfacePtr yarat(Font f, std::string_view s, Reng r);
  Olcu draw_text(Font f, std::string_view s, Reng r, Eded x, Eded y, bool outline);
  void blit(SDL_Surface* s, Eded x, Eded y);
  void kopyala(SDL_Surface* s, SDL_Rect src, int x, int y);
  void yaz_jurnal(std::string line);
  SDL_Rect yer(const Cizim& op);
  void zemin_qur(const CizimSiyahisi& c);
  void op_ciz(const CizimSiyahisi& c, const Cizim& op);

  SDL_Surface* hedef_;
  std::string dir_;
  std::array<SurfacePtr, kImgCount> sekiller_{};
  std::array<TTF_Font*, 3> fontlar_{};
  std::array<std::string, 3> font_bytes_; // the font files, read by us, in use by fontlar_
  std::unordered_map<std::string, SurfacePtr> yazilar_;
  std::string acar_;                      // reused key buffer
  std::array<std::string, 6> cubuq_metn_; // the status bar's texts, reused every frame
  // The scenery of the frames of play, composed once, and the ops it was made of.
  SurfacePtr zemin_;
  std::vector<Cizim> zemin_acar_, zemin_acar_yeni_;
  std::vector<const Cizim*> hereket_; // this frame's moving ops
  std::vector<SDL_Rect> engel_;       // where they lie
  // Where the last frame of play drew over the scenery.
  std::vector<SDL_Rect> kohne_, yeni_;
  bool temiz_ = false; // the surface holds exactly that frame
  // What changed on the surface since take_changes last ran.
  std::vector<SDL_Rect> changes_;
  bool all_changed_ = true;
  bool ciz_icinde_ = false; // drawing the moving part of a frame of play
};

} // namespace tulmerok
