// Writes the title screen's first frame as the desktop build draws it, with the real images
// and fonts, so that the browser build's canvas can be compared with it.
//   title_frame OUT.png [LANGUAGE]
#include <SDL_image.h>

#include <cstdio>
#include <exception>

#include "os/messages.h"
#include "tests/scripted_host.h"

namespace {

int write_title_frame(const char* out) {
  using namespace tulmerok;
  test::ScriptedHost h;
  Resources res = h.resources();
  bool saved = false;
  h.on_present = [&](test::ScriptedHost& s) {
    saved = IMG_SavePNG(s.surface(), out) == 0;
    throw test::StopScript{};
  };
  try {
    giris(h, res);
  } catch (const test::StopScript&) {
  }
  if (!saved) {
    std::fprintf(stderr, "title_frame: cannot write %s: %s\n", out, IMG_GetError());
    return 1;
  }
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: title_frame OUT.png [LANGUAGE]\n");
    return 2;
  }
  if (argc == 3) tulmerok::os::use_language(argv[2], TULMEROK_LOCALE);
  try {
    return write_title_frame(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "title_frame: %s\n", e.what());
    return 1;
  }
}
