// X11 desktops: the window is mapped by the game itself, the map asked for again every half
// second while it has not happened, never longer than kShowWaitSeconds. A window manager
// that starts together with the game can take over the screen between the game's request
// and its own look at the windows already there, and then never maps it: a new request
// reaches it. Other video drivers (Wayland) show it through SDL.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "app/window_show.h"
#include "os/clock.h"

namespace tulmerok {

namespace {

// Whether a window manager that follows the freedesktop.org hints runs (as SDL asks it).
bool window_manager_runs(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const bool runs =
      XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                         &format, &items, &after, &data) == Success &&
      data != nullptr && items == 1;
  if (data != nullptr) XFree(data);
  return runs;
}

} // namespace

void show_window(SDL_Window* window, const std::function<bool()>& stop) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    SDL_ShowWindow(window);
    return;
  }
  Display* display = info.info.x11.display;
  const ::Window x11_window = info.info.x11.window;
  const double until = os::clock_now() + kShowWaitSeconds;
  double ask_at = 0;
  // SDL marks the window shown when the map reaches it (its MapNotify, read by the pump).
  while ((SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) == 0 && !stop()) {
    const double t = os::clock_now();
    if (t >= until) break;
    if (t >= ask_at) {
      XMapRaised(display, x11_window);
      XFlush(display);
      ask_at = t + 0.5;
    }
    os::clock_sleep(0.01);
    SDL_PumpEvents();
  }
  // Without a window manager nobody gives the window the keyboard, as SDL's show does.
  if ((SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0 && !window_manager_runs(display)) {
    XSetInputFocus(display, x11_window, RevertToNone, CurrentTime);
    XFlush(display);
  }
}

} // namespace tulmerok
