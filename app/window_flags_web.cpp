// The browser: the page scales the 800 x 600 canvas to fit (web/shell.html). A resizable
// window would make SDL give the canvas the page's size instead, and every frame would then
// be scaled in software and copied pixel by pixel into a larger canvas.
#include "app/window_flags.h"

#include <emscripten.h>

namespace tulmerok {

namespace {

// The canvas's 2D context, made as the program starts, before anything else asks for one
// with the browser's defaults (the first request decides what every later one gets): opaque, so
// the compositor need not blend it over the page, and desynchronized, so each change goes
// straight to the display compositor instead of through the page's own compositing of every
// frame (about a fifth of the page's CPU in play, measured by tests/web/pacing.py). Its
// pixels, toDataURL and screenshots are as before.
// clang-format off
EM_JS(void, make_canvas_context, (), {
  Module.canvas.getContext('2d', {alpha: false, desynchronized: true});
});
// clang-format on

const bool canvas_context_made = (make_canvas_context(), true);

} // namespace

Uint32 window_flags() {
  return 0;
}

bool window_fits_the_screen() {
  return false;
}

namespace {

// Copies each area of the surface's pixels (R, G, B, unused: the browser's layout) into the
// canvas, opaque. `areas` holds x, y, w, h for each. The rows go into one picture-sized
// ImageData kept for the page's life, and only the area itself is put from it: no new buffer
// a frame for the collector to reclaim.
// clang-format off
EM_JS(void, put_canvas_areas, (const void* pixels, int pitch, const SDL_Rect* areas, int count), {
  var canvas = Module.canvas;
  var ctx = canvas.getContext('2d');
  var image = Module.canvasImage;
  if (!image || image.width !== canvas.width || image.height !== canvas.height) {
    image = Module.canvasImage = new ImageData(canvas.width, canvas.height);
    Module.canvasPixels = new Uint32Array(image.data.buffer);
  }
  var out = Module.canvasPixels, stride = image.width;
  for (var n = 0; n < count; n++) {
    var a = (areas >> 2) + 4 * n;
    var x = HEAP32[a], y = HEAP32[a + 1], w = HEAP32[a + 2], h = HEAP32[a + 3];
    for (var row = 0; row < h; row++) {
      var from = (pixels + (y + row) * pitch + x * 4) >> 2, to = (y + row) * stride + x;
      out.set(HEAPU32.subarray(from, from + w), to);
      for (var i = to, end = to + w; i < end; i++) out[i] |= 0xff000000;
    }
    ctx.putImageData(image, 0, 0, x, y, w, h);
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

namespace {

// clang-format off
// 0: nothing, 1: the page was hidden during play, 2: its pause button (web/pre.js).
EM_JS(int, take_page_request, (), {
  var asked = Module.pageAsks || 0;
  Module.pageAsks = 0;
  return asked;
});
EM_JS(int, page_request_waits, (), {
  return Module.pageAsks ? 1 : 0;
});
EM_JS(void, tell_page_play, (int play), {
  Module.setPlaying(play !== 0);
});
// clang-format on

} // namespace

Input page_input() {
  switch (take_page_request()) {
  case 1:
    return Input::pause;
  case 2:
    return Input::pause_key;
  default:
    return Input::none;
  }
}

bool page_has_asked() {
  return page_request_waits() != 0;
}

// The page wakes a waiting game for its pause button (wait_for_window_event); a second's
// sleep is the panel's own.
double page_look_seconds() {
  return 1.0;
}

void page_screen_starts(bool play) {
  tell_page_play(play ? 1 : 0);
}

namespace {

// clang-format off
// Resolves after `ms` or at the page's wakeGame (web/pre.js): the next task after an input
// event or a request of the page, once SDL's own listeners have queued what they make of it.
EM_ASYNC_JS(void, sleep_until_page_event, (int ms), {
  Module.gameWakes = (Module.gameWakes || 0) + 1;
  await new Promise(function(resolve) {
    var timer = setTimeout(wake, ms);
    function wake() {
      clearTimeout(timer);
      Module.wakeGame = null;
      resolve();
    }
    Module.wakeGame = wake;
  });
});
EM_JS(int, ask_fullscreen, (int on), {
  return Module.askFullscreen(on !== 0) ? 1 : 0;
});
EM_JS(int, page_is_fullscreen, (), {
  return Module.isFullscreen() ? 1 : 0;
});
EM_JS(void, page_moves_files_js, (int take_out), {
  Module.moveKeptFiles(take_out !== 0);
});
EM_JS(void, set_sound_output_idle, (int idle), {
  Module.soundIdle(idle !== 0);
});
// The browser polls for gamepads for as long as the page listens for their coming and going:
// SDL's listeners (emscripten's JSEvents) are taken off meanwhile and put back as they were.
EM_JS(void, set_gamepad_polling_idle, (int idle), {
  var off = idle !== 0;
  if (typeof JSEvents === 'undefined' || Module.gamepadsIdle === off) return;
  Module.gamepadsIdle = off;
  JSEvents.eventHandlers.forEach(function(h) {
    if (h.eventTypeString !== 'gamepadconnected' && h.eventTypeString !== 'gamepaddisconnected') {
      return;
    }
    if (off) h.target.removeEventListener(h.eventTypeString, h.eventListenerFunc, h.useCapture);
    else h.target.addEventListener(h.eventTypeString, h.eventListenerFunc, h.useCapture);
  });
});
// clang-format on

} // namespace

bool wait_for_window_event(SDL_Event* e, double seconds) {
  if (SDL_PollEvent(e) != 0) return true;
  sleep_until_page_event(static_cast<int>(seconds * 1000) + 1);
  return SDL_PollEvent(e) != 0;
}

bool ask_page_fullscreen(bool on) {
  ask_fullscreen(on ? 1 : 0);
  return true;
}

std::optional<bool> page_fullscreen() {
  return page_is_fullscreen() != 0;
}

bool window_sizes_chosen() {
  return false;
}

bool page_moves_files() {
  return true;
}

// The panel's button acts as the left button or finger is let go: still within the
// browser's grace after that input, so the page may open its file picker for it.
void ask_page_to_move_files(FileMove move) {
  page_moves_files_js(move == FileMove::take_out ? 1 : 0);
}

void sound_output_idle(bool idle) {
  set_sound_output_idle(idle ? 1 : 0);
}

void gamepad_polling_idle(bool idle) {
  set_gamepad_polling_idle(idle ? 1 : 0);
}

} // namespace tulmerok
