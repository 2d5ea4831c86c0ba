// The message screens: the level screen (`seviyye`, with "Davam et", "Saxla" and "Bitir"
// once its time is up) and the result screen (`netice`), over one visit's frames.
#include <optional>

#include "os/messages.h"
#include "screens/ekran.h"
#include "screens/records_panel.h"

namespace tulmerok {

namespace {

// Between the level screen's buttons and the line under them.
constexpr Int kSaveFailureGap = 16;

// Takes the pending events; true when the window is to be closed.
bool close_requested(Host& h) {
  for (const Event& e : h.events())
    if (e.close) return true;
  return false;
}

// A game played with an assist says so in the corner of its level and result screens.
void draw_assist_mark(Pen& pen) {
  const char* mark = in_srift2("kömək");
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
    return in_srift2("Saxlanmadı: save.txt fayl deyil");
  case os::WriteProblem::write_protected:
    return in_srift2("Saxlanmadı: fayl yazılmağa bağlıdır");
  case os::WriteProblem::folder_not_writable:
    return in_srift2("Saxlanmadı: qovluq yazıla bilmir");
  case os::WriteProblem::unknown:
    break;
  }
  return in_srift2("Saxlanmadı: yazmaq alınmadı");
}

Ekran seviyye(Host& h, Resources& res, const SeviyyeEkrani& e) {
  MessageFrames m{e};
  SaveResult save; // the latest "Saxla"; a failure is shown until the next press saves
  for (;;) {
    const MessageFrame f = m.run(h, res);
    if (f == MessageFrame::close) return ProgramEnd{};
    if (e.level_time) draw_level_time(h.pen(), e.veri.sev - 1, *e.level_time, res.records);
    if (f == MessageFrame::running) continue;
    const std::array<ButtonSpec, 3> buttons = three_buttons(
        res, {in_srift2("Davam et"), Action::start_play}, {in_srift2("Saxla"), Action::save_record},
        {in_srift2("Bitir"), Action::end_program});
    for (const ButtonSpec& d : buttons) {
      const std::optional<Action> pressed = button(h, d);
      if (pressed == Action::start_play) return OyunEkrani{e.veri};
      if (pressed == Action::end_program) return ProgramEnd{};
      // Written in every frame "Saxla" is held.
      if (pressed == Action::save_record) save = h.write_save(e.veri);
    }
    if (!save.saved) {
      const char* line = save_failure_line(save.problem);
      Pen& pen = h.pen();
      const Size t = pen.text_size(Font::srift2, line, kWhite);
      pen.text(Font::srift2, line, kWhite, centred_start(kOlcu.w / 2, t.w),
               buttons[0].y + res.hun + kSaveFailureGap);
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
