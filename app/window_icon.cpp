#include "app/window_icon.h"

#include <SDL_image.h>
#include <SDL_loadso.h>
#include <SDL_syswm.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "draw/surface.h"
#include "window_icon_128.h"
#include "window_icon_16.h"
#include "window_icon_256.h"
#include "window_icon_32.h"
#include "window_icon_48.h"
#include "window_icon_64.h"

namespace tulmerok {
namespace {

struct Png {
  const unsigned char* bytes;
  std::size_t size;
};
// Smallest first, as a desktop reads them.
constexpr Png kIcons[] = {
    {kWindowIcon16Png, sizeof kWindowIcon16Png},   {kWindowIcon32Png, sizeof kWindowIcon32Png},
    {kWindowIcon48Png, sizeof kWindowIcon48Png},   {kWindowIcon64Png, sizeof kWindowIcon64Png},
    {kWindowIcon128Png, sizeof kWindowIcon128Png}, {kWindowIcon256Png, sizeof kWindowIcon256Png}};

#if defined(SDL_VIDEO_DRIVER_X11)
// SDL hands an X desktop one picture; _NET_WM_ICON holds any number, and the desktop picks
// the size it shows (the task bar 16 or 32, a switcher 64 or more). Written through the X
// library SDL has loaded already, so the program links none of its own.
void offer_every_size(SDL_Window* window, const std::vector<SurfacePtr>& icons) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  void* xlib = SDL_LoadObject("libX11.so.6");
  if (xlib == nullptr) return;
  using InternAtom = Atom (*)(Display*, const char*, Bool);
  using ChangeProperty = int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
  using Flush = int (*)(Display*);
  auto* intern = reinterpret_cast<InternAtom>(SDL_LoadFunction(xlib, "XInternAtom"));
  auto* change = reinterpret_cast<ChangeProperty>(SDL_LoadFunction(xlib, "XChangeProperty"));
  auto* flush = reinterpret_cast<Flush>(SDL_LoadFunction(xlib, "XFlush"));
  if (intern != nullptr && change != nullptr && flush != nullptr) {
    // Each picture: width, height, then its ARGB pixels row by row; 32-bit items travel
    // as C longs through Xlib.
    std::vector<unsigned long> data;
    for (const SurfacePtr& s : icons) {
      data.push_back(static_cast<unsigned long>(s->w));
      data.push_back(static_cast<unsigned long>(s->h));
      for (int y = 0; y < s->h; ++y) {
        const std::uint32_t* row = row_of(s.get(), y);
        data.insert(data.end(), row, row + s->w);
      }
    }
    Display* d = info.info.x11.display;
    const Atom cardinal = 6; // XA_CARDINAL
    change(d, info.info.x11.window, intern(d, "_NET_WM_ICON", False), cardinal, 32, PropModeReplace,
           reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    flush(d);
  }
  SDL_UnloadObject(xlib);
}
#endif

} // namespace

void set_window_icon(SDL_Window* window) {
  std::vector<SurfacePtr> icons;
  for (const Png& png : kIcons) {
    const SurfacePtr loaded(
        IMG_Load_RW(SDL_RWFromConstMem(png.bytes, static_cast<int>(png.size)), 1));
    if (!loaded) continue;
    SurfacePtr argb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (argb) icons.push_back(std::move(argb));
  }
  if (icons.empty()) return;
  // Where SDL's one picture is all a desktop gets, the largest.
  SDL_SetWindowIcon(window, icons.back().get());
#if defined(SDL_VIDEO_DRIVER_X11)
  offer_every_size(window, icons);
#endif
}

} // namespace tulmerok
