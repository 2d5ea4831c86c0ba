// Desktops: the player sizes the window and the game scales its picture into it.
#include "app/window_flags.h"

namespace tulmerok {

Uint32 window_flags() {
  return SDL_WINDOW_RESIZABLE;
}

} // namespace tulmerok
