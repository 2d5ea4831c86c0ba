// The pause overlay and the options panel: drawn over whatever the surface holds, mouse
// only, its buttons acting when the left button is let go over the button it went down on.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "play/cizim.h"
#include "screens/host.h"

namespace tulmerok {

// The colours of the panel: white texts on every one of them read at 6:1 or better.
inline constexpr Color kPanelColor{24, 28, 40};
inline constexpr Color kButtonColor{52, 60, 90};
inline constexpr Color kHoverColor{80, 92, 140};
inline constexpr Color kOnColor{30, 110, 60};
// The share of its brightness (of 256) the frame under the panel keeps.
inline constexpr int kDimKeep = 90;

struct PanelBox {
  int x = 0, y = 0, w = 0, h = 0;
  bool holds(int px, int py) const { return x <= px && px < x + w && y <= py && py < y + h; }
};

// The button of a panel's `buttons` (anything with a `box`) at (x, y), or null.
template <class Button> const Button* button_at(const std::vector<Button>& buttons, int x, int y) {
  const Button* at = nullptr;
  for (const Button& b : buttons)
    if (b.box.holds(x, y)) at = &b;
  return at;
}

// A panel's button acts when the left button goes up over the one it went down on, so a
// press that slides off acts on nothing.
class PanelPress {
public:
  // Whether `input` on `b` (null: no button) makes `b` act now.
  template <class Button> bool acts(Input input, const Button* b) {
    if (input == Input::left_down) {
      pressed_ = b != nullptr ? static_cast<int>(b->action) : -1;
      return false;
    }
    if (input != Input::left_up) return false;
    const bool acting = b != nullptr && pressed_ == static_cast<int>(b->action);
    pressed_ = -1;
    return acting;
  }

private:
  int pressed_ = -1; // the action of the button the left button went down on
};

// Everything the panel can do.
enum class PanelAction : std::uint8_t {
  close, // "Davam" on the pause, "Bağla" from the title
  fullscreen,
  size_1,
  size_1_5,
  size_2,
  size_fit,
  music_down,
  music_up,
  effects_down,
  effects_up,
  mute,
  sound_pauses,
  language, // the system's, then each of os::kLanguages in turn, from the next start
  leave,    // the pause's "Oyundan çıx": back to the title at its second press
  assists,  // opens the assists' page of the panel ("Kömək")
  game_speed_down,
  game_speed_up,
  title_wait,
  pointer_speed_down,
  pointer_speed_up,
  previous_page, // the help pages'
  next_page,
};

struct PanelButton {
  PanelAction action;
  PanelBox box;
  std::string text;
  bool on = false; // a switch that is on, or the window size in use (the nearest)
};

struct PanelText {
  std::string text;
  Font font;
  int x, y;
};

// What the panel shows for `s`, laid out in the 800 x 600 picture; `text_width` measures a
// text of the button font; `largest`: the window that fills the work area ("Sığdır").
struct PanelLayout {
  PanelBox panel;
  std::vector<PanelText> texts;
  std::vector<PanelButton> buttons;
};
// The pause's and the title's panels, and the assists' page that either opens.
enum class PanelKind : std::uint8_t { pause, title, assists };
// Without `window_sizes` the panel has no row of window sizes.
PanelLayout lay_out_panel(PanelKind kind, const Settings& s,
                          const std::function<int(const std::string&)>& text_width,
                          bool window_sizes = true, std::pair<int, int> largest = {0, 0});

// The language the game starts in when the settings name none.
std::string system_language();
// The language the panel shows for `s`: the one chosen, else the system's.
std::string shown_language(const Settings& s);

// How the pause ended: play resumes, the window is to be closed, or the player leaves the
// game for the title.
enum class PauseEnd : std::uint8_t { resume, close, leave };
// The button the focus moves to from `focus` (-1: none yet, then the first) the way `way`
// says; nothing when `way` is no focus move. Left and right stay in the row.
std::optional<int> moved_focus(const std::vector<PanelButton>& buttons, int focus, Input way);

// The pause of the play screen: dims the frame the surface holds and shows "Fasilə" with the
// options until Esc, P or "Davam", or "Oyundan çıx" pressed twice (the first press asks
// "Bəli, çıx"; anything else asks no more). Nothing else moves meanwhile, and it waits for
// events.
PauseEnd pause_play(Host& h);
// The options from the title screen's gear, until "Bağla" or Esc; false when the window is
// to be closed.
bool title_options(Host& h);

// The gear on the title screen: a corner that none of the title's buttons reaches.
inline constexpr PanelBox kGearBox{748, 8, 44, 44};
inline constexpr const char* kGear = untranslated_in_srift2("⚙");
// Draws the gear, lit when the pointer is on it.
void draw_gear(Host& h);
// A button of the title's corner with one sign on it, lit when the pointer is on it.
void draw_corner_button(Host& h, const PanelBox& box, const char* sign);

// `text` in the language in use, broken at blanks into lines no wider than `width`.
std::vector<std::string> wrapped_text(const char* text, int width,
                                      const std::function<int(const std::string&)>& text_width);

// While it stands, the keys and a gamepad move a panel's focus, not the pointer.
class FocusKeys {
public:
  explicit FocusKeys(Host& h) : h_(h) { h_.steer_pointer(false); }
  FocusKeys(const FocusKeys&) = delete;
  FocusKeys& operator=(const FocusKeys&) = delete;
  ~FocusKeys() { h_.steer_pointer(true); }

private:
  Host& h_;
};

} // namespace tulmerok
