// Where the 800 x 600 picture stands in a window of any size, and how it gets there: the
// largest size that fits keeping its shape, centred between black bars, smoothly scaled.
// Only the parts of the window that a change of the picture reaches are ever redrawn.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace tulmerok {

class PictureFit {
public:
  PictureFit(int pic_w, int pic_h, int win_w, int win_h);

  // The picture's place in the window.
  const SDL_Rect& place() const { return place_; }
  int window_w() const { return win_w_; }
  int window_h() const { return win_h_; }
  // At its own size: the window's pixels are the picture's, moved by the bars.
  bool one_to_one() const { return place_.w == pic_w_ && place_.h == pic_h_; }

  // A window point in the picture's coordinates; a point on a bar or outside the window
  // counts as the nearest edge of the picture.
  SDL_Point to_picture(int x, int y) const;
  // The window point at the centre of the picture's pixel (x, y): where a test or a
  // benchmark puts the pointer to touch that pixel at any window size.
  SDL_Point to_window(int x, int y) const;
  // The window pixels that a change of the picture inside `r` can alter (smoothing mixes
  // neighbouring pixels). Empty when `r` is.
  SDL_Rect window_area(SDL_Rect r) const;
  // Redraws `area` of the window (inside place()) from `picture`. Every window pixel is
  // worked out from the whole picture the same way whatever the area, so redrawing only
  // where the picture changed gives exactly the pixels of a full redraw.
  void draw(const SDL_Surface* picture, SDL_Surface* window, SDL_Rect area) const;
  // The whole window: bars black, the picture in its place.
  void draw_all(const SDL_Surface* picture, SDL_Surface* window) const;

private:
  // For each window column (row) of the picture's place: the first of the two picture
  // columns it mixes and the second one's weight out of 256.
  struct Tap {
    int from;
    std::uint32_t weight;
  };
  static std::vector<Tap> taps(int pic, int place);

  // Picture row `row` mixed across as the window's columns of `area` take it, into
  // mixed_[slot], unless it is there already.
  const std::uint32_t* mixed_row(const SDL_Surface* picture, int row, const SDL_Rect& area,
                                 int slot) const;

  int pic_w_, pic_h_, win_w_, win_h_;
  SDL_Rect place_{};
  std::vector<Tap> cols_, rows_;
  // The two picture rows a window row mixes, each mixed across once for all the window rows
  // that take it (about four at twice the size) rather than once for each.
  mutable std::vector<std::uint32_t> mixed_[2];
  mutable int mixed_of_[2] = {-1, -1};
};

// How far above a finger the face is steered, in picture pixels: clear of a fingertip (about
// 40 CSS pixels wide on a phone, where the picture shows at 0.7 CSS pixels per pixel) by
// half the face's height and some more, so the finger never hides the face.
inline constexpr int kFingerGap = 72;

// The picture row the face is steered to for a finger on row `finger_row` of a picture
// `picture_h` rows high: kFingerGap above it, the gap shrinking over the lowest two gaps'
// rows to none at the bottom row, so that the face reaches every row a mouse reaches.
int row_above_finger(int finger_row, int picture_h);

} // namespace tulmerok
