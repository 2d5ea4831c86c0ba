// The title screen, the level and result screens and their buttons.
#include <optional>

#include "os/messages.h"
#include "save/progress.h"
#include "screens/ekran.h"
#include "screens/help_page.h"
#include "screens/options_panel.h"
#include "screens/records_panel.h"

namespace tulmerok {

namespace {

// Centre (cx, cy) with their fractions dropped, then the top-left corner with the
// remainders of the halved size dropped.
Int centred_start(Int c, Int size) {
  return c - size / 2;
}

// The title tune's length: the title stands still for it, unless an assist says otherwise.
constexpr double kTitleTune = 15.5;

// Between the level screen's buttons and the line under them.
constexpr Int kSaveFailureGap = 16;

// Takes the pending events; true when the window is to be closed.
bool close_requested(Host& h) {
  for (const Event& e : h.events())
    if (e.close) return true;
  return false;
}

} // namespace

void start_resources(Host& h, Resources& res) {
  Pen& pen = h.pen();
  pen.load(Img::fon);
  res.saat.start_at(h.now());
  pen.load(Img::fon_w);
  pen.load(Img::meg);
  const Size but = pen.load(Img::bb_but);
  for (Img b : {Img::b_but, Img::br_but, Img::r_but, Img::bg_but, Img::g_but}) pen.load(b);
  res.en = but.w;
  res.hun = but.h;
  res.veri = kDefaultRecord;
}

ButtonPlaces button_places(const Resources& res) {
  const Int W = kOlcu.w;
  const Int H = kOlcu.h;
  return {W / 4 - res.en / 2, (W - res.en) / 2, (W * 3) / 4 - res.en / 2, H / 2 + res.hun};
}

std::optional<Ekran> button(Host& h, const ButtonSpec& d) {
  const Mouse f = h.poll_mouse();
  Pen& pen = h.pen();
  const bool hovered = d.x < f.x && f.x < d.x + d.w && d.y < f.y && f.y < d.y + d.h;
  if (hovered) {
    pen.image(d.ac, d.x, d.y);
    if (f.left) {
      if (d.action == Action::end_program) return ProgramEnd{};
      if (d.action == Action::start_play) return OyunEkrani{*d.veri};
      if (d.action == Action::save_record) {
        const SaveResult r = h.write_save(*d.veri);
        if (d.saved != nullptr) *d.saved = r;
      } else if (d.action == Action::resume_saved) {
        return OyunEkrani{davam()};
      }
    }
  } else {
    pen.image(d.ic, d.x, d.y);
  }
  // x + w/2 with an exact half, its fraction dropped: (2x + w) / 2 for the positive
  // coordinates buttons stand at.
  const Size t = pen.text_size(Font::srift2, d.msg, kWhite);
  const Int cx = (2 * d.x + d.w) / 2;
  const Int cy = (2 * d.y + d.h) / 2;
  pen.text(Font::srift2, d.msg, kWhite, centred_start(cx, t.w), centred_start(cy, t.h));
  return std::nullopt;
}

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
    const Size t = pen.text_size(Font::basliq, "Tulmerok", kWhite);
    pen.text(Font::basliq, "Tulmerok", kWhite, centred_start(kOlcu.w / 2, t.w),
             centred_start(kOlcu.h / 2, t.h));
    const ButtonPlaces y = button_places(res);
    const ButtonSpec buttons[] = {
        {os::gettext_noop("Başla"), y.sol_duy_x, y.duy_y, res.en, res.hun, Img::b_but, Img::bb_but,
         Action::start_play, &res.veri},
        {os::gettext_noop("Davam"), y.or_duy_x, y.duy_y, res.en, res.hun, Img::g_but, Img::bg_but,
         Action::resume_saved, nullptr},
        {os::gettext_noop("Bitir"), y.sag_duy_x, y.duy_y, res.en, res.hun, Img::r_but, Img::br_but,
         Action::end_program, nullptr},
    };
    for (const ButtonSpec& d : buttons) {
      if (auto next = button(h, d)) {
        stop_tune();
        return *next;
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
        ses(h, "selvan.wav", kTitleTune);
        after_tune = true;
      } else {
        tune = h.start_sound("selvan.wav");
        tune_ends = h.now() + kTitleTune;
      }
    } else if (tune >= 0 && h.now() >= tune_ends) {
      stop_tune();
    }
  }
}

namespace {

// A game played with an assist says so in the corner of its level and result screens.
void draw_assist_mark(Pen& pen) {
  const char* mark = os::gettext_noop("kömək");
  const Size t = pen.text_size(Font::srift2, mark, kWhite);
  pen.text(Font::srift2, mark, kWhite, kOlcu.w - t.w - 12, kOlcu.h - t.h - 8);
}

// What one frame of the level or result screen came to.
enum class MessageFrame : std::uint8_t { running, time_up, close };

// A visit of the level or result screen `e`: its frames up to the time check.
struct MessageFrames {
  const MessageScreen& e;
  Int zmn = 0;
  int sound = -1;
  bool sound_stopped = false;

  MessageFrame run(Host& h, Resources& res) {
    res.saat.wait(h, 60);
    if (close_requested(h)) return MessageFrame::close;
    h.present();
    Pen& pen = h.pen();
    pen.image(e.sekil, 0, 0);
    if (e.durum) {
      // Exact halves, their fractions dropped when drawing.
      const Int dx = kOlcu.w - e.durum->w;
      const Int dy = kOlcu.h - e.durum->h;
      pen.message(e.durum, dx / 2, dy / 2);
    }
    res.assisted = res.assisted || h.assists().any();
    if (res.assisted) draw_assist_mark(pen);
    if (zmn == 0) sound = h.start_sound(e.musiqi);
    zmn += 1;
    const bool time_up = zmn > static_cast<Int>(e.muddet) * 60;
    if (time_up && !sound_stopped) {
      h.stop_sound(sound);
      sound_stopped = true;
    }
    return time_up ? MessageFrame::time_up : MessageFrame::running;
  }
};

} // namespace

const char* save_failure_line(os::WriteProblem problem) {
  switch (problem) {
  case os::WriteProblem::not_a_file:
    return os::gettext_noop("Saxlanmadı: save.txt fayl deyil");
  case os::WriteProblem::write_protected:
    return os::gettext_noop("Saxlanmadı: fayl yazılmağa bağlıdır");
  case os::WriteProblem::folder_not_writable:
    return os::gettext_noop("Saxlanmadı: qovluq yazıla bilmir");
  case os::WriteProblem::unknown:
    break;
  }
  return os::gettext_noop("Saxlanmadı: yazmaq alınmadı");
}

Ekran seviyye(Host& h, Resources& res, const SeviyyeEkrani& e) {
  MessageFrames m{e};
  SaveResult save; // the latest "Saxla"; a failure is shown until the next press saves
  for (;;) {
    const MessageFrame f = m.run(h, res);
    if (f == MessageFrame::close) return ProgramEnd{};
    if (e.level_time) draw_level_time(h.pen(), e.veri.sev - 1, *e.level_time, res.records);
    if (f == MessageFrame::running) continue;
    const ButtonPlaces y = button_places(res);
    const ButtonSpec buttons[] = {
        {os::gettext_noop("Davam et"), y.sol_duy_x, y.duy_y, res.en, res.hun, Img::b_but,
         Img::bb_but, Action::start_play, &e.veri},
        {os::gettext_noop("Saxla"), y.or_duy_x, y.duy_y, res.en, res.hun, Img::g_but, Img::bg_but,
         Action::save_record, &e.veri, &save},
        {os::gettext_noop("Bitir"), y.sag_duy_x, y.duy_y, res.en, res.hun, Img::r_but, Img::br_but,
         Action::end_program, nullptr},
    };
    for (const ButtonSpec& d : buttons)
      if (auto next = button(h, d)) return *next;
    if (!save.saved) {
      const char* line = save_failure_line(save.problem);
      Pen& pen = h.pen();
      const Size t = pen.text_size(Font::srift2, line, kWhite);
      pen.text(Font::srift2, line, kWhite, centred_start(kOlcu.w / 2, t.w),
               y.duy_y + res.hun + kSaveFailureGap);
    }
  }
}

Ekran netice(Host& h, Resources& res, const NeticeEkrani& e) {
  MessageFrames m{e};
  for (;;) {
    const MessageFrame f = m.run(h, res);
    if (f == MessageFrame::close) return ProgramEnd{};
    if (f == MessageFrame::time_up) return GirisEkrani{};
  }
}

} // namespace tulmerok
