// The browser: the page scales the 800 x 600 canvas to fit (web/shell.html). A resizable
// window would make SDL give the canvas the page's size instead, and every frame would then
// be scaled in software and copied pixel by pixel into a larger canvas.
#include "app/window_flags.h"

#include <emscripten.h>

namespace tulmerok {

Uint32 window_flags() {
  return 0;
}

bool window_fits_the_screen() {
  return false;
}

namespace {

// Copies each area of the surface's pixels (R, G, B, unused: the browser's layout) into the
// canvas, opaque. `areas` holds x, y, w, h for each.
// clang-format off
EM_JS(void, put_canvas_areas, (const void* pixels, int pitch, const SDL_Rect* areas, int count), {
  var canvas = Module.canvas;
  if (!Module.canvasContext || Module.canvasContext.canvas !== canvas)
    Module.canvasContext = canvas.getContext('2d', {alpha: false});
  var ctx = Module.canvasContext;
  for (var n = 0; n < count; n++) {
    var a = (areas >> 2) + 4 * n;
    var x = HEAP32[a], y = HEAP32[a + 1], w = HEAP32[a + 2], h = HEAP32[a + 3];
    var image = new ImageData(w, h);
    var out = new Uint32Array(image.data.buffer);
    for (var row = 0; row < h; row++) {
      var from = (pixels + (y + row) * pitch + x * 4) >> 2;
      out.set(HEAPU32.subarray(from, from + w), row * w);
    }
    for (var i = 0; i < out.length; i++) out[i] |= 0xff000000;
    ctx.putImageData(image, x, y);
  }
  // For measuring (tests/web): the first frame's time, and a hook for every later one.
  if (!Module.firstFrameAt) Module.firstFrameAt = performance.now();
  if (Module.onPresent) Module.onPresent();
});
// clang-format on

} // namespace

void show_window_areas(SDL_Window* window, const SDL_Rect* areas, int count) {
  const SDL_Surface* s = SDL_GetWindowSurface(window);
  if (s == nullptr || count <= 0) return;
  put_canvas_areas(s->pixels, s->pitch, areas, count);
}

} // namespace tulmerok
