// The browser: the page scales the 800 x 600 canvas to fit (web/shell.html). A resizable
// window would make SDL give the canvas the page's size instead, and every frame would then
// be scaled in software and copied pixel by pixel into a larger canvas.
#include "app/window_flags.h"

namespace tulmerok {

Uint32 window_flags() {
  return 0;
}

} // namespace tulmerok
