// Writes the title screen's first frame as the desktop build draws it, with the real images
// and fonts, so that the browser build's canvas can be compared with it.
//   title_frame OUT.png
#include <SDL_image.h>

#include <cstdio>

#include "tests/skript_host.h"

int main(int argc, char** argv) {
  using namespace tulmerok;
  if (argc != 2) {
    std::fprintf(stderr, "usage: title_frame OUT.png\n");
    return 2;
  }
  test::SkriptHost h;
  Resources res = h.resources();
  bool saved = false;
  h.gosterende = [&](test::SkriptHost& s) {
    saved = IMG_SavePNG(s.surface(), argv[1]) == 0;
    throw test::Dayan{};
  };
  try {
    giris(h, res);
  } catch (const test::Dayan&) {
  }
  if (!saved) {
    std::fprintf(stderr, "title_frame: cannot write %s: %s\n", argv[1], IMG_GetError());
    return 1;
  }
  return 0;
}
