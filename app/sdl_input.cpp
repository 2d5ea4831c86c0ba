/*
 * Turns SDL's events, held keys, gamepads, fingers and the page's requests into the game's Events
 * and a Mouse in picture coordinates. Two paths share the state: watch_events() runs as SDL queues
 * an event and notes held keys, fingers, toggles and redraws, while events() later takes the same
 * event off the queue and gives it a meaning. poll_mouse() joins what the watch noted with SDL's
 * own mouse state and the steered pointer. Without watch() the noted state stays as it was, and
 * the host calls close() before it closes the window and SDL.
 */
#include "app/sdl_input.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/sdl_window.h"
#include "app/window_flags.h"
#include "os/clock.h"

namespace tulmerok {

namespace {

const char* button_name(Uint8 b) {
  switch (b) {
  case SDL_BUTTON_LEFT:
    return "left";
  case SDL_BUTTON_MIDDLE:
    return "middle";
  case SDL_BUTTON_RIGHT:
    return "right";
  default:
    return "other";
  }
}

const char* window_event_name(Uint8 ev) {
  switch (ev) {
  case SDL_WINDOWEVENT_SHOWN:
    return "shown";
  case SDL_WINDOWEVENT_HIDDEN:
    return "hidden";
  case SDL_WINDOWEVENT_EXPOSED:
    return "exposed";
  case SDL_WINDOWEVENT_MOVED:
    return "moved";
  case SDL_WINDOWEVENT_RESIZED:
    return "resized";
  case SDL_WINDOWEVENT_SIZE_CHANGED:
    return "size changed";
  case SDL_WINDOWEVENT_MINIMIZED:
    return "minimized";
  case SDL_WINDOWEVENT_MAXIMIZED:
    return "maximized";
  case SDL_WINDOWEVENT_RESTORED:
    return "restored";
  case SDL_WINDOWEVENT_ENTER:
    return "pointer entered";
  case SDL_WINDOWEVENT_LEAVE:
    return "pointer left";
  case SDL_WINDOWEVENT_FOCUS_GAINED:
    return "focus gained";
  case SDL_WINDOWEVENT_FOCUS_LOST:
    return "focus lost";
  case SDL_WINDOWEVENT_CLOSE:
    return "close requested";
  case SDL_WINDOWEVENT_TAKE_FOCUS:
    return "take focus";
  default:
    return "event";
  }
}

// Pointer positions are given in the picture's coordinates, as the game sees them.
std::string describe_event(const SDL_Event& e, const PictureFit& fit) {
  // snprintf cuts a longer line to 159 characters and its end mark. Returning buf copies it into
  // the std::string, so the local array may go.
  char buf[160];
  switch (e.type) {
  case SDL_QUIT:
    return "quit";
  case SDL_MOUSEMOTION: {
    const SDL_Point p = fit.to_picture(e.motion.x, e.motion.y);
    std::snprintf(buf, sizeof buf, "mouse motion pos=(%d, %d) rel=(%d, %d) buttons=%u", p.x, p.y,
                  e.motion.xrel, e.motion.yrel, static_cast<unsigned>(e.motion.state));
    return buf;
  }
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP: {
    const SDL_Point p = fit.to_picture(e.button.x, e.button.y);
    std::snprintf(buf, sizeof buf, "mouse button %s %s pos=(%d, %d)",
                  e.type == SDL_MOUSEBUTTONDOWN ? "down" : "up", button_name(e.button.button), p.x,
                  p.y);
    return buf;
  }
  case SDL_MOUSEWHEEL:
    std::snprintf(buf, sizeof buf, "mouse wheel x=%d y=%d", e.wheel.x, e.wheel.y);
    return buf;
  case SDL_KEYDOWN:
  case SDL_KEYUP:
    std::snprintf(buf, sizeof buf, "key %s %s", e.type == SDL_KEYDOWN ? "down" : "up",
                  SDL_GetKeyName(e.key.keysym.sym));
    return buf;
  case SDL_TEXTINPUT:
    std::snprintf(buf, sizeof buf, "text input \"%s\"", e.text.text);
    return buf;
  case SDL_WINDOWEVENT:
    std::snprintf(buf, sizeof buf, "window %s data=(%d, %d)", window_event_name(e.window.event),
                  e.window.data1, e.window.data2);
    return buf;
  case SDL_KEYMAPCHANGED:
    return "keymap changed";
  case SDL_AUDIODEVICEADDED:
  case SDL_AUDIODEVICEREMOVED:
    std::snprintf(buf, sizeof buf, "audio device %s index=%u",
                  e.type == SDL_AUDIODEVICEADDED ? "added" : "removed", e.adevice.which);
    return buf;
  case SDL_TEXTEDITING:
    return "text editing";
  case SDL_CLIPBOARDUPDATE:
    return "clipboard update";
  case SDL_CONTROLLERDEVICEADDED:
  case SDL_CONTROLLERDEVICEREMOVED:
    std::snprintf(buf, sizeof buf, "gamepad %s index=%d",
                  e.type == SDL_CONTROLLERDEVICEADDED ? "added" : "removed", e.cdevice.which);
    return buf;
  case SDL_CONTROLLERBUTTONDOWN:
  case SDL_CONTROLLERBUTTONUP: {
    // SDL gives a null name for a button it does not know, and "%s" must not get one: hence the
    // "?" below, as for an axis.
    const char* name = SDL_GameControllerGetStringForButton(
        static_cast<SDL_GameControllerButton>(e.cbutton.button));
    std::snprintf(buf, sizeof buf, "gamepad button %s %s",
                  e.type == SDL_CONTROLLERBUTTONDOWN ? "down" : "up", name != nullptr ? name : "?");
    return buf;
  }
  case SDL_CONTROLLERAXISMOTION: {
    const char* name =
        SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis));
    std::snprintf(buf, sizeof buf, "gamepad axis %s %d", name != nullptr ? name : "?",
                  e.caxis.value);
    return buf;
  }
  case SDL_JOYAXISMOTION:
    std::snprintf(buf, sizeof buf, "joystick axis %u %d", static_cast<unsigned>(e.jaxis.axis),
                  e.jaxis.value);
    return buf;
  case SDL_JOYBUTTONDOWN:
  case SDL_JOYBUTTONUP:
    std::snprintf(buf, sizeof buf, "joystick button %s %u",
                  e.type == SDL_JOYBUTTONDOWN ? "down" : "up",
                  static_cast<unsigned>(e.jbutton.button));
    return buf;
  case SDL_JOYDEVICEADDED:
  case SDL_JOYDEVICEREMOVED:
    std::snprintf(buf, sizeof buf, "joystick %s index=%d",
                  e.type == SDL_JOYDEVICEADDED ? "added" : "removed", e.jdevice.which);
    return buf;
  default:
    std::snprintf(buf, sizeof buf, "event type=0x%x", static_cast<unsigned>(e.type));
    return buf;
  }
}

// The keys that steer the pointer, by their place on the keyboard (WASD stays where it is on
// every layout): the bits of steer_keys_ left, right, up, down.
struct SteerKey {
  SDL_Scancode key;
  // One bit for each direction, so that held keys add up: left and up together are 1 | 4 = 5.
  unsigned bit;
};
constexpr SteerKey kSteerKeys[] = {
    {SDL_SCANCODE_LEFT, 1}, {SDL_SCANCODE_A, 1}, {SDL_SCANCODE_RIGHT, 2}, {SDL_SCANCODE_D, 2},
    {SDL_SCANCODE_UP, 4},   {SDL_SCANCODE_W, 4}, {SDL_SCANCODE_DOWN, 8},  {SDL_SCANCODE_S, 8},
};

// A key that steers nothing gives 0, which the callers count on: or-ing it into steer_keys_ or
// masking with its complement changes nothing, and the switch in keys_and_pads() falls to its
// default.
unsigned steer_bit(SDL_Scancode key) {
  for (const SteerKey& k : kSteerKeys)
    if (k.key == key) return k.bit;
  return 0;
}

// Where Space and Enter are, which act as the left button.
bool press_place(SDL_Scancode key) {
  return key == SDL_SCANCODE_SPACE || key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER;
}

// A press of them (Alt+Enter is the full screen's).
bool press_key(const SDL_Keysym& k) {
  return k.scancode == SDL_SCANCODE_SPACE ||
         ((k.scancode == SDL_SCANCODE_RETURN || k.scancode == SDL_SCANCODE_KP_ENTER) &&
          (k.mod & KMOD_ALT) == 0);
}

} // namespace

// SDL keeps the bare pointer to this object, so it must stay at its address until close(). The
// host calls this once the window is open.
void SdlInput::watch() {
  SDL_AddEventWatch(watch_events, this);
  watch_.reset(this);
}

void SdlInput::close() {
  pads_.clear();
  watch_.reset();
}

// Hands over the presses counted since the last call and starts again from 0, so that none acts
// twice. The host switches on an odd count only: three presses switch once, two cancel each other.
int SdlInput::take_fullscreen_toggles() {
  return std::exchange(toggles_, 0);
}

int SdlInput::take_mute_toggles() {
  return std::exchange(mute_toggles_, 0);
}

// Sees every event as SDL queues it, also while the game stands still, and leaves it in
// the queue: the game still reads every one.
int SDLCALL SdlInput::watch_events(void* input, SDL_Event* e) {
  auto* h = static_cast<SdlInput*>(input);
  // A key held down repeats its SDL_KEYDOWN; only the first counts, or holding F11 would flip the
  // window back and forth.
  if (e->type == SDL_KEYDOWN && e->key.repeat == 0) {
    const SDL_Keycode key = e->key.keysym.sym;
    const bool alt = (e->key.keysym.mod & KMOD_ALT) != 0;
    if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) ++h->toggles_;
    // Goes by the letter, not the place on the keyboard. Shift is let through; Ctrl, Alt and the
    // GUI key make it some other shortcut.
    if (key == SDLK_m && (e->key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) == 0)
      ++h->mute_toggles_;
  }
  if (e->type == SDL_KEYDOWN || e->type == SDL_KEYUP) {
    const bool down = e->type == SDL_KEYDOWN;
    const unsigned bit = steer_bit(e->key.keysym.scancode);
    h->steer_keys_ = down ? h->steer_keys_ | bit : h->steer_keys_ & ~bit;
    if (down && press_key(e->key.keysym)) h->press_keys_ = true;
    // The release looks at the key's place alone: an Enter pressed plainly and let go with Alt
    // down would otherwise leave the left button held.
    if (!down && press_place(e->key.keysym.scancode)) h->press_keys_ = false;
  } else if (e->type == SDL_MOUSEMOTION) {
    // SDL makes mouse events out of touches too and marks them with this id. poll_mouse() treats
    // the pointer differently when a finger moved it last.
    h->finger_pointer_ = e->motion.which == SDL_TOUCH_MOUSEID;
    const SDL_Point at{e->motion.x, e->motion.y};
    // Moving the window's pointer in steer() comes back as a motion event. One that lands exactly
    // on a remembered warp is taken for that echo; counted as the mouse, it would end the steering
    // that caused it.
    const bool echo = std::any_of(h->warped_.begin(), h->warped_.end(),
                                  [&](const SDL_Point& w) { return w.x == at.x && w.y == at.y; });
    if (!echo) h->mouse_moved_ = true;
    // A real mouse has moved, so real_mouse() must go back to SDL's position instead of the place
    // where the last finger lifted.
    if (!h->finger_pointer_) h->last_finger_.reset();
  } else if (e->type == SDL_MOUSEBUTTONDOWN || e->type == SDL_MOUSEBUTTONUP) {
    h->finger_pointer_ = e->button.which == SDL_TOUCH_MOUSEID;
    // A touch begun on this screen counts as a press again; screen_starts() had marked the older
    // ones stale.
    if (h->finger_pointer_ && e->type == SDL_MOUSEBUTTONDOWN) h->finger_stale_ = false;
  } else if (e->type == SDL_FINGERDOWN || e->type == SDL_FINGERMOTION || e->type == SDL_FINGERUP) {
    h->follow_finger(e->tfinger);
    if (e->type != SDL_FINGERUP) h->mouse_moved_ = true; // a finger takes the pointer too
  } else if (e->type == SDL_WINDOWEVENT) {
    switch (e->window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
      // Only asks for a redraw; nothing is drawn from inside SDL's queueing.
      h->window_.redraw_later();
      break;
    default:
      break;
    }
  }
  // SDL ignores what an event watch returns, so 0 does not drop the event as it would from a
  // filter.
  return 0;
}

std::vector<Event> SdlInput::events() {
  std::vector<Event> out;
  SDL_Event e;
  // Makes one Event from e. keys_and_pads() comes last, so what it finds replaces an input set
  // before it.
  const auto take = [&]() {
    Event ev;
    ev.close = e.type == SDL_QUIT ||
               (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE);
    ev.text = describe_event(e, window_.fit());
    if (e.type == SDL_KEYDOWN && e.key.repeat == 0 &&
        (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_p))
      ev.input = Input::pause_key;
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
         e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN))
      ev.input = Input::pause;
    if ((e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) &&
        e.button.button == SDL_BUTTON_LEFT) {
      ev.input = e.type == SDL_MOUSEBUTTONDOWN ? Input::left_down : Input::left_up;
      // The place comes from the event itself, not from where the pointer is by now: a quick click
      // followed by a move still hits what was clicked.
      const SDL_Point p = window_.fit().to_picture(e.button.x, e.button.y);
      ev.x = p.x;
      ev.y = p.y;
    }
    keys_and_pads(e, ev);
    out.push_back(std::move(ev));
  };
  // The event that ended wait() is already off SDL's queue and older than all that is left there,
  // so it goes first to keep the order.
  if (held_) {
    e = *held_;
    held_.reset();
    take();
  }
  while (SDL_PollEvent(&e) != 0) take();
  {
    const Gamepads::Lean l = pads_.lean(false);
    // The stick as -1, 0 or 1 on each axis. Only a change to a side is a flick: 0.3, 0.6, 0.9
    // gives 0, 1, 1 and so one step right, and the stick must come back to 0.5 or less before it
    // can step right again.
    const auto far = [](double v) { return v > 0.5 ? 1 : v < -0.5 ? -1 : 0; };
    const int sx = far(l.x), sy = far(l.y);
    const auto flick = [&](Input way, const char* text) {
      Event ev;
      ev.input = way;
      ev.text = text;
      out.push_back(std::move(ev));
    };
    if (sx != stick_x_ && sx != 0)
      flick(sx < 0 ? Input::focus_left : Input::focus_right,
            sx < 0 ? "gamepad stick left" : "gamepad stick right");
    if (sy != stick_y_ && sy != 0)
      flick(sy < 0 ? Input::focus_up : Input::focus_down,
            sy < 0 ? "gamepad stick up" : "gamepad stick down");
    // Kept also when the stick is back at the centre, which sends no event but makes the next push
    // count.
    stick_x_ = sx;
    stick_y_ = sy;
  }
  if (const Input asked = page_input(); asked != Input::none) {
    Event ev;
    ev.input = asked;
    ev.text = asked == Input::pause ? "page hidden" : "page pause button";
    out.push_back(std::move(ev));
  }
  return out;
}

void SdlInput::wait(double seconds) {
  SDL_Event e;
  // The wait takes the event off SDL's queue, so it is kept for events(). The host asks
  // holds_event() before waiting again, as a second event would overwrite this one.
  if (wait_for_window_event(&e, seconds)) held_ = e;
}

void SdlInput::keys_and_pads(const SDL_Event& e, Event& ev) {
  // A key or button press has no place of its own: it gets the pointer's, moved by any steering up
  // to this moment, so that it acts where the player sees the pointer.
  const auto press = [&](bool down) {
    ev.input = down ? Input::left_down : Input::left_up;
    ev.from_keys = true;
    Mouse at = real_mouse();
    steer(at);
    ev.x = at.x;
    ev.y = at.y;
  };
  if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
    const bool down = e.type == SDL_KEYDOWN;
    // A repeat is no new press, and a release counts whatever modifiers are held, as in
    // watch_events().
    if (down ? press_key(e.key.keysym) && e.key.repeat == 0 : press_place(e.key.keysym.scancode))
      press(down);
    if (down) {
      // Repeats are not filtered here, so a held arrow key keeps moving the focus. Space and Enter
      // have no bit and keep the left_down set above.
      switch (steer_bit(e.key.keysym.scancode)) {
      case 1:
        ev.input = Input::focus_left;
        break;
      case 2:
        ev.input = Input::focus_right;
        break;
      case 4:
        ev.input = Input::focus_up;
        break;
      case 8:
        ev.input = Input::focus_down;
        break;
      default:
        break;
      }
    }
  } else if (e.type == SDL_CONTROLLERDEVICEADDED) {
    // SDL's `which` is a device index when a gamepad is added but an instance id when it is
    // removed, so the two numbers cannot be compared.
    pads_.added(e.cdevice.which);
  } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
    pads_.removed(e.cdevice.which);
  } else if (e.type == SDL_CONTROLLERBUTTONDOWN || e.type == SDL_CONTROLLERBUTTONUP) {
    const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
    switch (e.cbutton.button) {
    case SDL_CONTROLLER_BUTTON_A:
      press(down);
      break;
    case SDL_CONTROLLER_BUTTON_START:
      if (down) ev.input = Input::pause_key;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      if (down) ev.input = Input::focus_left;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      if (down) ev.input = Input::focus_right;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      if (down) ev.input = Input::focus_up;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      if (down) ev.input = Input::focus_down;
      break;
    default:
      break;
    }
  }
}

void SdlInput::steer_pointer(bool on) {
  steer_on_ = on;
  // Starts the clock afresh, so the first step does not cover the time before steering was
  // switched on.
  steered_at_ = os::clock_now();
}

// Moves the steered pointer by the time since the last call and, while it steers, puts its place
// into f; the buttons are left alone. Each call uses up that time and the noted mouse movement, so
// calls from key presses and from poll_mouse() add up to one steady movement.
void SdlInput::steer(Mouse& f) {
  // The mouse (or a finger) takes the pointer back at once.
  if (mouse_moved_) {
    mouse_moved_ = false;
    steered_.let_go();
  }
  const double t = os::clock_now();
  const double seconds = t - steered_at_;
  steered_at_ = t;
  if (steer_on_) {
    const Gamepads::Lean pad = pads_.lean();
    const auto keys = [&](unsigned minus, unsigned plus) {
      return ((steer_keys_ & plus) != 0 ? 1.0 : 0.0) - ((steer_keys_ & minus) != 0 ? 1.0 : 0.0);
    };
    // Opposite keys cancel out, and keys and stick together go no faster than one of them fully
    // pressed: 1 + 0.4 is cut to 1.
    const double dx = std::clamp(keys(1, 2) + pad.x, -1.0, 1.0);
    const double dy = std::clamp(keys(4, 8) + pad.y, -1.0, 1.0);
    if (dx != 0 || dy != 0) {
      // Steering begins where the mouse or finger left the pointer, so it does not jump.
      if (!steered_.steering()) steered_.take_over_at(f.x, f.y);
      const int was_x = steered_.x(), was_y = steered_.y();
      steered_.move(dx, dy, seconds);
      // The window's own pointer goes along, to show where it is; its echo is no mouse.
      if (window_.is_open() && (steered_.x() != was_x || steered_.y() != was_y)) {
        const SDL_Point w = window_.fit().to_window(steered_.x(), steered_.y());
        // Noted before the warp, since its motion event may reach the watch before the call
        // returns. Several places are kept in a ring, because echoes may also arrive after later
        // warps.
        warped_[next_warp_] = w;
        next_warp_ = (next_warp_ + 1) % warped_.size();
        SDL_WarpMouseInWindow(window_.get(), w.x, w.y);
      }
    }
  }
  // Outside the steer_on_ test: with steering switched off the pointer stays where it was steered
  // until the mouse or a finger moves it.
  if (steered_.steering()) {
    f.x = steered_.x();
    f.y = steered_.y();
  }
}

Mouse SdlInput::real_mouse() const {
  Mouse f;
  int x = 0, y = 0;
  Uint32 b = SDL_GetMouseState(&x, &y);
  if (!mouse_finger_ && (!fingers_.empty() || last_finger_)) {
    // SDL's mouse follows no finger once the one it followed lifts: another still down
    // steers, and the pointer stays where the last of them lifted.
    const Finger& g = fingers_.empty() ? *last_finger_ : fingers_.front();
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    // A finger's place is a fraction of the window: 0.25 across a window 1280 wide is x = 320. It
    // becomes a window point, to go through to_picture() as the mouse does.
    x = static_cast<int>(g.x * static_cast<float>(w));
    y = static_cast<int>(g.y * static_cast<float>(h));
    // SDL let go of its left button when its own finger lifted; the finger still down goes on
    // holding it.
    if (!fingers_.empty()) b |= SDL_BUTTON(SDL_BUTTON_LEFT);
  }
  const SDL_Point p = window_.fit().to_picture(x, y);
  f.x = p.x;
  f.y = p.y;
  f.left = (b & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0;
  f.middle = (b & SDL_BUTTON(SDL_BUTTON_MIDDLE)) != 0;
  f.right = (b & SDL_BUTTON(SDL_BUTTON_RIGHT)) != 0;
  return f;
}

Mouse SdlInput::poll_mouse() {
  Mouse f = real_mouse();
  steer(f);
  // Space, Enter or A hold the left button as long as they are held.
  f.left = f.left || press_keys_ || pads_.a_held();
  // The steered pointer is no finger's, so neither the stale touch nor the gap above the fingertip
  // applies to it.
  if (steered_.steering()) return f;
  if (finger_pointer_) {
    // A finger still down from the screen before presses nothing here (a mouse keeps its
    // held button, as it always did).
    if (finger_stale_) f.left = false;
    // Only a screen that steers the face gets the gap: a finger on row 300 steers to row 228.
    // Elsewhere the finger points at the very place it touches.
    if (pointer_use_ == PointerUse::face) f.y = row_above_finger(f.y, SdlWindow::kHeight);
  }
  return f;
}

// As SDL's mouse does: it follows the first finger put down while it follows none.
void SdlInput::follow_finger(const SDL_TouchFingerEvent& f) {
  const auto it = std::find_if(fingers_.begin(), fingers_.end(),
                               [&](const Finger& g) { return g.id == f.fingerId; });
  if (f.type == SDL_FINGERUP) {
    if (it == fingers_.end()) return;
    if (mouse_finger_ == f.fingerId) {
      mouse_finger_.reset();
    } else if (!mouse_finger_ && fingers_.size() == 1) {
      last_finger_ = *it;
    }
    // Erasing ends the use of `it`, so the copy into last_finger_ has to come before.
    fingers_.erase(it);
    return;
  }
  last_finger_.reset();
  if (it != fingers_.end()) {
    it->x = f.x;
    it->y = f.y;
  } else if (f.type == SDL_FINGERDOWN) {
    fingers_.push_back({f.fingerId, f.x, f.y});
    if (!mouse_finger_) mouse_finger_ = f.fingerId;
  }
}

void SdlInput::screen_starts(PointerUse use) {
  pointer_use_ = use;
  // Holds until the next touch press, so a finger still resting from the last screen does not
  // press something on this one.
  finger_stale_ = true;
  page_screen_starts(use == PointerUse::face);
}

} // namespace tulmerok
