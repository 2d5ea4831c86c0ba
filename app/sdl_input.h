// What the player does: SDL's events watched as they come and told as the game's `Event`s
// (their lines by `describe_event`), the keys and gamepads that steer the pointer or hold its
// left button, the fingers on a touch screen, the page's requests, and the pointer read
// through the window's fit.
#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/gamepads.h"
#include "app/scaling.h"
#include "app/steered_pointer.h"
#include "screens/host.h"

namespace tulmerok {

class SdlWindow;

class SdlInput {
public:
  explicit SdlInput(SdlWindow& window) : window_(window) {}
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;
  ~SdlInput() { close(); }

  // From now on every event is seen as SDL queues it, also while the game stands still.
  void watch();
  // The gamepads closed, the watch taken off SDL's events (before the window closes).
  void close();

  // The events queued since the last call (one taken by wait first), the far leans of a
  // gamepad's stick, and the page's requests.
  std::vector<Event> events();
  // Waits up to `seconds` for the window system's next event, held for events().
  void wait(double seconds);
  [[nodiscard]] bool holds_event() const { return held_.has_value(); }
  Mouse poll_mouse();
  // Whether the keys and a gamepad steer the pointer.
  void steer_pointer(bool on);
  void screen_starts(PointerUse use);
  void set_pointer_speed(int pixels_a_second) { steered_.set_speed(pixels_a_second); }
  // The presses of F11 or Alt+Enter (the full screen's), and of M (mute), since last asked.
  int take_fullscreen_toggles();
  int take_mute_toggles();

private:
  // Takes the watch off SDL's events when it goes.
  struct WatchRemove {
    void operator()(SdlInput* input) const { SDL_DelEventWatch(watch_events, input); }
  };
  static int SDLCALL watch_events(void* input, SDL_Event* e);
  void follow_finger(const SDL_TouchFingerEvent& f);
  // What an event of the keys or a gamepad asks of the game, into `ev`.
  void keys_and_pads(const SDL_Event& e, Event& ev);
  // The real pointer moved, or the keys or a gamepad steer it: `f` is where the game reads it.
  void steer(Mouse& f);
  // The window's pointer and buttons, in the picture's coordinates.
  [[nodiscard]] Mouse real_mouse() const;

  SdlWindow& window_;
  int toggles_ = 0;               // full-screen switches asked for and not yet done
  int mute_toggles_ = 0;          // presses of M not yet followed
  std::optional<SDL_Event> held_; // taken by wait, for events()
  // A finger (SDL's touch-made mouse events) moved the pointer last, not a mouse.
  bool finger_pointer_ = false;
  // No finger has been put down since this screen started.
  bool finger_stale_ = false;
  PointerUse pointer_use_ = PointerUse::buttons;
  // The keys' and gamepads' pointer: the arrows and WASD held (bits of kSteerKeys), Space or
  // Enter held, whether they steer now, when it last moved, whether the mouse has moved
  // since, and where the window's pointer was put to show it (its echoes are no mouse).
  unsigned steer_keys_ = 0;
  bool press_keys_ = false;
  bool steer_on_ = true;
  double steered_at_ = 0;
  bool mouse_moved_ = false;
  std::array<SDL_Point, 8> warped_{};
  std::size_t next_warp_ = 0;
  SteeredPointer steered_;
  Gamepads pads_;
  // Which way a stick leant far when the events were last taken (-1, 0, 1 each): a lean
  // past half its way moves a panel's focus once, as the d-pad does.
  int stick_x_ = 0, stick_y_ = 0;
  // The fingers down, oldest first, where they are (0 to 1 across the window), and the one
  // SDL's mouse follows, if any (it follows the first put down while it follows none).
  struct Finger {
    SDL_FingerID id;
    float x, y;
  };
  std::vector<Finger> fingers_;
  std::optional<SDL_FingerID> mouse_finger_;
  // Where the last finger that steered in its place lifted, the pointer's place until the
  // mouse or a finger moves it.
  std::optional<Finger> last_finger_;
  std::unique_ptr<SdlInput, WatchRemove> watch_;
};

} // namespace tulmerok
