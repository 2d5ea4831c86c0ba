// The title screen: the background, the title, "Başla", "Davam" and "Bitir", the corner
// buttons of the options, the help and the records, and the title tune.
#include <optional>

#include "save/progress.h"
#include "screens/ekran.h"
#include "screens/help_page.h"
#include "screens/options_panel.h"
#include "screens/records_panel.h"

namespace tulmerok {

namespace {

// The title tune's length: the title stands still for it, unless an assist says otherwise.
constexpr double kTitleTune = 15.5;

// Where a button of the title hands over to: a new game, the game in save.txt, or the end.
Ekran title_hand_over(Action pressed, const Resources& res) {
  switch (pressed) {
  case Action::start_play:
    return OyunEkrani{res.veri};
  case Action::resume_saved:
    return OyunEkrani{davam()};
  case Action::end_program:
  case Action::save_record: // no button of the title saves
    break;
  }
  return ProgramEnd{};
}

} // namespace

Ekran giris(Host& h, Resources& res) {
  bool mahni = true;       // the title music of this visit is still to be played
  bool after_tune = false; // this frame's events queued up during the tune
  bool gear_down = false;  // the left button went down on the gear
  bool help_down = false;  // ... on the "?"
  bool cup_down = false;   // ... on the records' button
  // The tune playing on while the title is live ("don't wait for the title tune"), and when
  // it ends; it stops with the title.
  int tune = -1;
  double tune_ends = 0;
  const auto stop_tune = [&] {
    if (tune >= 0) h.stop_sound(tune);
    tune = -1;
  };
  res.assisted = false;
  Pen& pen = h.pen();
  const PanelBox cup = records_button_box(pen);
  for (;;) {
    res.assisted = res.assisted || h.assists().any();
    bool gear = false;    // the gear was clicked: the options open
    bool help = false;    // the "?" was: the help pages open
    bool records = false; // the records' button was: their panel opens
    // The program ends at the close request itself, so the events queued behind it are
    // never handled or written.
    for (const Event& e : h.events()) {
      h.print_line(e.text);
      if (e.close) {
        stop_tune();
        h.shut_down();
        return ProgramEnd{};
      }
      // A click during the tune does nothing, the gear's included.
      if (after_tune) continue;
      if (e.input == Input::left_down) {
        gear_down = kGearBox.holds(e.x, e.y);
        help_down = kHelpBox.holds(e.x, e.y);
      }
      if (e.input == Input::left_up) {
        gear = gear || (gear_down && kGearBox.holds(e.x, e.y));
        help = help || (help_down && kHelpBox.holds(e.x, e.y));
        gear_down = help_down = false;
      }
      if (e.input == Input::left_down) cup_down = cup.holds(e.x, e.y);
      if (e.input == Input::left_up) {
        records = records || (cup_down && cup.holds(e.x, e.y));
        cup_down = false;
      }
    }
    after_tune = false;
    if (help && !show_help(h.player_host())) {
      stop_tune();
      h.shut_down();
      return ProgramEnd{};
    }
    if ((gear && !title_options(h.player_host())) ||
        (records && !records_panel(h.player_host(), res.records))) {
      stop_tune();
      h.shut_down();
      return ProgramEnd{};
    }
    pen.fill(kWhite);
    pen.image(Img::fon, kTitleFonX, kTitleFonY);
    const char* title = untranslated_in_title("Tulmerok");
    const Size t = pen.text_size(Font::title, title, kWhite);
    pen.text(Font::title, title, kWhite, centred_start(kOlcu.w / 2, t.w),
             centred_start(kOlcu.h / 2, t.h));
    const std::array<ButtonSpec, 3> buttons = three_buttons(
        res, {in_srift2("Başla"), Action::start_play}, {in_srift2("Davam"), Action::resume_saved},
        {in_srift2("Bitir"), Action::end_program});
    for (const ButtonSpec& d : buttons) {
      if (const std::optional<Action> pressed = button(h, d)) {
        stop_tune();
        return title_hand_over(*pressed, res);
      }
    }
    draw_gear(h);
    draw_help_button(h);
    draw_records_button(h, cup);
    h.present();
    res.saat.wait(h, 30);
    if (mahni) {
      mahni = false;
      if (h.assists().title_wait) {
        ses(h, Sound::selvan, kTitleTune);
        after_tune = true;
      } else {
        tune = h.start_sound(Sound::selvan);
        tune_ends = h.now() + kTitleTune;
      }
    } else if (tune >= 0 && h.now() >= tune_ends) {
      stop_tune();
    }
  }
}

} // namespace tulmerok
