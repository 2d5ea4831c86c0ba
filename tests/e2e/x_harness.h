// The desk the end-to-end tests play at: an X server of their own, the game as a child
// process, and an X client that looks at the game's window and moves the real pointer.
// Kept apart from the tests so that the X11 macros (None, Bool, Status...) stay here.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tulmerok::e2e {

struct Pixel {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// An image in memory, row by row; screenshots are opaque.
struct Image {
  int w = 0, h = 0;
  std::vector<Pixel> px;
  const Pixel& at(int x, int y) const {
    return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
              static_cast<std::size_t>(x)];
  }
};

// Seconds on a monotonic clock.
double steady_seconds();
// Sleeps `seconds` seconds (short naps between polls).
void nap(double seconds);

// A child process with its own working directory and environment; standard input is
// /dev/null, standard output and error go to files. It dies with the test process.
class Process {
public:
  Process(const std::string& exe, const std::vector<std::string>& args, const std::string& cwd,
          const std::vector<std::string>& env, const std::string& out, const std::string& err);
  ~Process(); // kills it if still running, and reaps it
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // Waits until the process ends or `deadline` (steady_seconds() seconds) passes. Gives the exit
  // status (128 + signal for a killed one) once it has ended.
  std::optional<int> wait_until(double deadline);
  bool running() { return !wait_until(0).has_value(); }
  pid_t pid() const { return pid_; }

private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Xvfb on a display number it picks itself (-displayfd), so parallel tests never meet.
class Xvfb {
public:
  // `screen`: width x height x depth of its one screen.
  explicit Xvfb(const std::string& log, const std::string& screen = "1024x768x24");
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  const std::string& display() const { return display_; }

private:
  pid_t pid_ = -1;
  std::string display_;
};

// One client connection to an X server.
class XClient {
public:
  explicit XClient(const std::string& display); // throws when it cannot connect
  ~XClient();
  XClient(const XClient&) = delete;
  XClient& operator=(const XClient&) = delete;

  // Looks for a mapped window with this title, at the top or inside a window manager's
  // frame; remembers it when found.
  bool find_window(const std::string& title);
  // Size of the window found.
  int width() const { return width_; }
  int height() const { return height_; }
  // The window's pixels, or nothing when it cannot be read (gone, not mapped). As the
  // screen shows them (whatever lies on top) when `screen` is true.
  std::optional<Image> capture(bool screen = false);
  // The real pointer to (x, y) in the window's coordinates.
  void move_pointer(int x, int y);
  // Asks for the window found to be `w` x `h` (as a player dragging its edge would).
  void resize(int w, int h);
  // The left mouse button down or up.
  void left_button(bool down);
  // What a window manager sends when the user closes the window.
  void request_close();
  // Presses and lets go of keys named as X names them ("F11", "Alt_L", "Return"): all
  // down in order, then up in reverse.
  void keys(const std::vector<std::string>& names);
  // One key down or up, to be held meanwhile.
  void key(const std::string& name, bool down);
  // Where the real pointer stands, in the window's coordinates.
  std::pair<int, int> pointer();
  // Sends the window manager's _NET_WM_PING to the window and waits up to `seconds` for
  // the answer; gives how long it took.
  std::optional<double> ping(double seconds);
  // The sizes of the pictures in the window's _NET_WM_ICON, in its order.
  std::vector<std::pair<int, int>> icon_sizes();
  // A window manager has taken over the screen (_NET_SUPPORTING_WM_CHECK on the root).
  bool window_manager();
  // Where the window stands on the screen.
  std::pair<int, int> position();
  // The window manager's frame around the window (_NET_FRAME_EXTENTS): left, right, top,
  // bottom; none without one.
  std::optional<std::array<int, 4>> frame_extents();
  // Lays a window of one solid colour (0xRRGGBB) over the game's window, as another
  // program's would, and takes it away again when the returned id is given to uncover().
  unsigned long cover(unsigned long rgb);
  void uncover(unsigned long id);
  // Gives the keyboard focus to the window `id` (0: the game's), as a click elsewhere would.
  void focus(unsigned long id);

private:
  void* dpy_ = nullptr; // Display*, opaque to the tests
  unsigned long win_ = 0;
  int width_ = 0, height_ = 0;
};

} // namespace tulmerok::e2e
