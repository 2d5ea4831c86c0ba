// The game's window: its size and full screen, how the picture fits it (`PictureFit`), and
// presenting: what the pen drew on the canvas becomes the shown picture, and what changed of
// it reaches the window.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/command_line.h"
#include "app/scaling.h"
#include "draw/surface.h"
#include "screens/settings.h"

namespace tulmerok {

class Pen;

class SdlWindow {
public:
  // The picture's size: the screen's, kOlcu.
  static constexpr int kWidth = static_cast<int>(kOlcu.w), kHeight = static_cast<int>(kOlcu.h);

  SdlWindow() = default;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Opens the window hidden at the size and state the player chose last time (`saved`;
  // `remembered` false: none was kept), unless the command line says otherwise, never larger
  // than the screen; names it, gives it its icon and shows it, which gives up when `stop`
  // says so. Throws std::runtime_error when no window opens.
  void open(const WindowSettings& saved, bool remembered, const CommandLine& options,
            const std::function<bool()>& stop);
  // Then: full screen if it was chosen, and the picture fitted to the window.
  void begin();
  // The canvas the pen draws on and the picture last shown, in the window's pixel layout.
  void make_pictures();
  void close();

  [[nodiscard]] bool is_open() const { return window_ != nullptr; }
  [[nodiscard]] SDL_Window* get() const { return window_.get(); }
  [[nodiscard]] const PictureFit& fit() const { return fit_; }
  // As the window stands.
  [[nodiscard]] const WindowSettings& state() const { return now_; }
  [[nodiscard]] SDL_Surface* canvas() const { return canvas_.get(); }

  void set_fullscreen(bool on);
  // The size size_window(0) gives the window now, its frame counted.
  [[nodiscard]] std::pair<int, int> largest() const;
  // `scale` times the picture's size (0: the largest that fits), lowered to what fits; it
  // leaves full screen.
  void resize(double scale);
  // The whole picture is to be shown again (uncovered, resized, restored).
  void redraw_later() { redraw_ = true; }
  // The page's full screen, a new size, the frame placed, the picture fitted anew: the last
  // presented frame shown again where needed.
  void follow();

  // A frame: what changed on the canvas since the last (the pen's rectangles, or a
  // comparison) goes into the shown picture, and then, by show_changes, to the window.
  void take_frame(Pen& pen);
  void show_changes();

  // Writes the picture last presented as a PNG file; false, with `why` when given, when it
  // could not be written.
  bool write_shown(const std::string& png, std::string* why = nullptr) const;

private:
  struct WindowClose {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  };
  struct Frame {
    SDL_Rect usable{0, 0, kWidth, kHeight};
    int top = 0, left = 0, bottom = 0, right = 0;
  };
  [[nodiscard]] Frame frame() const;
  void keep_frame_on_screen();

  WindowSettings now_; // as the window stands
  PictureFit fit_{kWidth, kHeight, kWidth, kHeight};
  int windowed_x_ = SDL_WINDOWPOS_CENTERED, windowed_y_ = SDL_WINDOWPOS_CENTERED;
  int windowed_top_ = 0, windowed_left_ = 0;     // the window manager's frame around it then
  bool frame_placed_ = false;                    // the window placed with its frame counted
  bool redraw_ = false;                          // the window needs the whole picture again
  std::vector<SDL_Rect> changes_, window_rects_; // reused every present
  std::unique_ptr<SDL_Window, WindowClose> window_;
  SurfacePtr canvas_; // what the pen draws on
  SurfacePtr shown_;  // what was last presented
};

} // namespace tulmerok
