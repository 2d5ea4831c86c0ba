#include "app/sdl_window.h"

#include <SDL_image.h>

#include <algorithm>
#include <stdexcept>
#include <tuple>

#include "app/window_flags.h"
#include "app/window_icon.h"
#include "app/window_show.h"
#include "app/window_size.h"
#include "draw/pen.h"
#include "os/files.h"
#include "os/messages.h"

namespace tulmerok {

namespace {

// A picture in the pixel layout of the window's framebuffer (RGB888 on X11 and Windows,
// BGR888 in the browser), so that a frame reaches the window by plain copies.
SurfacePtr picture_surface(Uint32 format) {
  SurfacePtr s = screen_surface(format);
  if (!s) throw std::runtime_error(os::formatted("cannot make a surface: %s", SDL_GetError()));
  SDL_FillRect(s.get(), nullptr, 0);
  return s;
}

} // namespace

void SdlWindow::open(const WindowSettings& saved, bool remembered, const CommandLine& options,
                     const std::function<bool()>& stop) {
  WindowSettings want = saved;
  SDL_Rect usable{0, 0, kWidth, kHeight};
  if (window_fits_the_screen() && SDL_GetDisplayUsableBounds(0, &usable) != 0)
    usable = {0, 0, kWidth, kHeight};
  if (!remembered) std::tie(want.width, want.height) = first_window_size(usable.w, usable.h);
  if (options.scale) {
    std::tie(want.width, want.height) = scaled_window_size(*options.scale, usable.w, usable.h);
    want.fullscreen = false;
  }
  if (options.fullscreen) want.fullscreen = *options.fullscreen;
  want.width = std::clamp(want.width, kMinWindowWidth, std::max(usable.w, kMinWindowWidth));
  want.height = std::clamp(want.height, kMinWindowHeight, std::max(usable.h, kMinWindowHeight));
  // Named and given its icon before it is shown, which never waits without bound.
  window_.reset(SDL_CreateWindow("Tulmerok", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 want.width, want.height, SDL_WINDOW_HIDDEN | window_flags()));
  if (!window_)
    throw std::runtime_error(os::formatted("cannot open the window: %s", SDL_GetError()));
  now_ = want;
  SDL_SetWindowMinimumSize(window_.get(), kMinWindowWidth, kMinWindowHeight);
  set_window_icon(window_.get());
  show_window(window_.get(), stop);
}

void SdlWindow::begin() {
  if (now_.fullscreen) set_fullscreen(true);
  const SDL_Surface* win = SDL_GetWindowSurface(window_.get());
  if (win == nullptr)
    throw std::runtime_error(os::formatted("cannot draw in the window: %s", SDL_GetError()));
  // The first frame's events are told in the picture's coordinates already.
  fit_ = PictureFit(kWidth, kHeight, win->w, win->h);
  redraw_ = true;
}

void SdlWindow::make_pictures() {
  const Uint32 format = SDL_GetWindowSurface(window_.get())->format->format; // checked in begin
  canvas_ = picture_surface(format);
  shown_ = picture_surface(format);
}

void SdlWindow::close() {
  shown_.reset();
  canvas_.reset();
  window_.reset();
}

void SdlWindow::set_fullscreen(bool on) {
  if (ask_page_fullscreen(on)) {
    now_.fullscreen = on;
    redraw_ = true;
    return;
  }
  SDL_Window* w = window_.get();
  if (on) {
    // Where the window stood, for its return. Covering the screen as a window first
    // makes full screen cover it where no window manager does it (a bare X session);
    // under one, the manager's full screen takes over.
    SDL_GetWindowPosition(w, &windowed_x_, &windowed_y_);
    windowed_top_ = windowed_left_ = 0;
    SDL_GetWindowBordersSize(w, &windowed_top_, &windowed_left_, nullptr, nullptr);
    SDL_Rect screen{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(w), 0), &screen) == 0) {
      SDL_SetWindowPosition(w, screen.x, screen.y);
      SDL_SetWindowSize(w, screen.w, screen.h);
    }
  }
  if (SDL_SetWindowFullscreen(w, on ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0U) != 0)
    on = false;
  now_.fullscreen = on;
  if (!on) {
    // Nobody else gives the window its size and place back without a window manager.
    SDL_SetWindowSize(w, now_.width, now_.height);
    // SDL places the frame by the borders it knows at the time, and just out of full screen
    // that may still be none: ask for the place that puts the window itself back where it
    // stood, whichever borders SDL counts.
    int top = 0, left = 0;
    SDL_GetWindowBordersSize(w, &top, &left, nullptr, nullptr);
    SDL_SetWindowPosition(w, windowed_x_ - windowed_left_ + left,
                          windowed_y_ - windowed_top_ + top);
  }
  redraw_ = true;
}

// The work area of the window's display, and the window manager's frame around the window
// (_NET_FRAME_EXTENTS on X11, the frame on Windows; none where SDL knows of none).
SdlWindow::Frame SdlWindow::frame() const {
  Frame f;
  SDL_GetDisplayUsableBounds(std::max(SDL_GetWindowDisplayIndex(window_.get()), 0), &f.usable);
  if (SDL_GetWindowBordersSize(window_.get(), &f.top, &f.left, &f.bottom, &f.right) != 0)
    f.top = f.left = f.bottom = f.right = 0;
  return f;
}

std::pair<int, int> SdlWindow::largest() const {
  const Frame f = frame();
  return scaled_window_size(1000, f.usable.w - f.left - f.right, f.usable.h - f.top - f.bottom);
}

void SdlWindow::resize(double scale) {
  // The largest that fits, in the window's quarter steps, when asked or when `scale` does not.
  const auto [fit_w, fit_h] = largest();
  const int quarters = static_cast<int>(scale * 4);
  if (now_.fullscreen) set_fullscreen(false);
  now_.width = scale > 0 ? std::min(fit_w, quarters * kWidth / 4) : fit_w;
  now_.height = scale > 0 ? std::min(fit_h, quarters * kHeight / 4) : fit_h;
  SDL_SetWindowSize(window_.get(), now_.width, now_.height);
  keep_frame_on_screen();
  redraw_ = true;
}

// Where the window manager put the window, moved only as far as brings its whole frame onto
// the work area.
void SdlWindow::keep_frame_on_screen() {
  const Frame f = frame();
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window_.get(), &x, &y);
  SDL_GetWindowSize(window_.get(), &w, &h);
  const auto inside = [](int at, int lo, int hi) { return std::max(lo, std::min(at, hi)); };
  const int nx = inside(x, f.usable.x + f.left, f.usable.x + f.usable.w - f.right - w);
  const int ny = inside(y, f.usable.y + f.top, f.usable.y + f.usable.h - f.bottom - h);
  if (nx != x || ny != y) SDL_SetWindowPosition(window_.get(), nx, ny);
}

void SdlWindow::follow() {
  if (const std::optional<bool> page = page_fullscreen()) now_.fullscreen = *page;
  if ((SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) == 0 && !now_.fullscreen) {
    // The window was placed before its frame was known: once it is, the whole frame goes
    // onto the screen (a window manager that already put it there sees no move).
    // The borders SDL keeps are read every frame until then; the work area only once.
    if (!frame_placed_) {
      int top = 0, left = 0, bottom = 0, right = 0;
      frame_placed_ = SDL_GetWindowBordersSize(window_.get(), &top, &left, &bottom, &right) == 0 &&
                      (top != 0 || left != 0 || bottom != 0 || right != 0);
      if (frame_placed_) keep_frame_on_screen();
    }
    SDL_GetWindowSize(window_.get(), &now_.width, &now_.height);
    now_.width = std::clamp(now_.width, kMinWindowWidth, kMaxWindowSide);
    now_.height = std::clamp(now_.height, kMinWindowHeight, kMaxWindowSide);
  }
  SDL_Surface* win = SDL_GetWindowSurface(window_.get());
  if (win == nullptr) return;
  if (win->w != fit_.window_w() || win->h != fit_.window_h()) {
    fit_ = PictureFit(kWidth, kHeight, win->w, win->h);
    redraw_ = true;
  }
  if (!redraw_) return;
  redraw_ = false;
  fit_.draw_all(shown_.get(), win);
  const SDL_Rect whole{0, 0, win->w, win->h};
  show_window_areas(window_.get(), &whole, 1);
}

// Only what changed since the last present reaches the window: the pen's rectangles for a
// frame of play, a comparison with the last frame when a whole screen was drawn.
void SdlWindow::take_frame(Pen& pen) {
  changes_.clear();
  if (pen.take_changes(changes_)) {
    changes_.clear();
    changed_areas(canvas_.get(), shown_.get(), changes_);
  }
  clip_to_surface(changes_, canvas_.get());
  merge_rects(changes_);
  for (const SDL_Rect& r : changes_) copy_area(canvas_.get(), r, shown_.get(), r.x, r.y);
}

void SdlWindow::show_changes() {
  SDL_Surface* win = SDL_GetWindowSurface(window_.get());
  if (win == nullptr) return;
  window_rects_.clear();
  for (const SDL_Rect& r : changes_) {
    const SDL_Rect a = fit_.window_area(r);
    if (a.w <= 0 || a.h <= 0) continue;
    fit_.draw(shown_.get(), win, a);
    window_rects_.push_back(a);
  }
  if (!window_rects_.empty())
    show_window_areas(window_.get(), window_rects_.data(), static_cast<int>(window_rects_.size()));
}

bool SdlWindow::write_shown(const std::string& png, std::string* why) const {
  if (!shown_) return false;
  // Encoded first, so that the file is replaced whole or not at all.
  const auto bytes = png_bytes(shown_.get());
  if (!bytes) {
    if (why != nullptr) *why = IMG_GetError();
    return false;
  }
  return os::replace_file(png, *bytes, '\0', why);
}

} // namespace tulmerok
