// The play screen's shell: waits, takes events, presents, then runs the rules of one frame,
// draws what they list and plays their sound effects in order.
#include <random>
#include <vector>

#include "draw/fonts.h"
#include "os/messages.h"
#include "play/oyun.h"
#include "play/play_frames.h"
#include "screens/ekran.h"
#include "screens/options_panel.h"
#include "screens/records_panel.h"

namespace tulmerok {

std::string level_message(Int sev) {
  return os::formatted(in_srift("Səviyyə  %s müvəffəqiyyətlə tamamlandı!"),
                       std::to_string(sev - 1).c_str());
}

std::uint64_t fresh_seed() {
  std::random_device rd;
  return (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
}

namespace {
// A sound of play that runs on while the frames go on, and when it is to be stopped.
struct RunningSound {
  int handle;
  double until;
};
} // namespace

Ekran oyun(Host& h, Resources& res, const Veri& veri) {
  Pen& pen = h.pen();
  const Message qelebe = pen.prepare(Font::srift, in_srift("Siz qalib gəldiniz!"), kWhite);
  const Message meglub = pen.prepare(Font::srift, in_srift("Siz məhv oldunuz!"), kYellow);
  const ImageSizes sizes = pen.game_sizes();
  MtDice zar(res.play_seed ? res.play_seed() : fresh_seed());
  PlayFrames play(veri, sizes, zar);
  const Oyun& o = play.state();
  std::vector<RunningSound> running;
  GameTime level_time; // this level's frames of play
  for (;;) {
    const Assists assists = h.assists();
    res.assisted = res.assisted || assists.any();
    res.saat.wait(h, play_rate(static_cast<double>(o.fps()), assists.game_speed));
    bool pause = false;
    for (const Event& e : h.events()) {
      if (e.close) return ProgramEnd{};
      pause = pause || e.input == Input::pause || e.input == Input::pause_key;
    }
    h.present();
    // Between two frames, the last one shown: nothing of the rules moves meanwhile.
    if (pause) {
      const PauseEnd end = pause_play(h.player_host());
      if (end == PauseEnd::close) return ProgramEnd{};
      if (end == PauseEnd::leave) {
        // The pause is no part of a recording, so the recording ends with this frame.
        h.end_recording();
        return GirisEkrani{};
      }
    }
    std::erase_if(running, [&](const RunningSound& s) {
      if (s.until > h.now()) return false;
      h.stop_sound(s.handle);
      return true;
    });
    const Mouse f = h.poll_mouse();
    level_time.frame(o.fps());
    const FrameResult frame_result = play.run(f.x, f.y, zar);
    if (res.after_frame) res.after_frame(o);
    pen.draw(play.draw_list());
    if (h.settings().show_game_time) draw_running_time(pen, play.draw_list(), level_time);
    // The rules read the mouse only at their step 5 and nothing shows before the next
    // present, so playing the effects now is the same as playing them in place. Without
    // the pauses each sound still stops when its pause would have ended.
    for (std::size_t n = 0; n < frame_result.sound_count; ++n) {
      const SoundEffect& s = frame_result.sounds[n];
      if (h.assists().sound_pauses)
        ses(h, s.fayl, s.vaxt);
      else
        running.push_back({h.start_sound(s.fayl), h.now() + s.vaxt});
    }
    switch (frame_result.son) {
    case Son::yox:
      break;
    case Son::seviyye: {
      Message m = pen.prepare(Font::srift, level_message(o.sev), kWhite);
      h.sleep_for(1.0);
      SeviyyeEkrani next{{std::move(m), Img::fon_w, Sound::tada, 1}, o.veri(), {}};
      if (h.settings().show_game_time) next.level_time = level_time.centiseconds();
      return next;
    }
    case Son::qalib:
      return NeticeEkrani{{qelebe, Img::fon_w, Sound::win, 6}};
    case Son::meglub:
      return NeticeEkrani{{meglub, Img::meg, Sound::fail, 7}};
    }
  }
}

} // namespace tulmerok
