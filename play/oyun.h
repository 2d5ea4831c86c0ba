// The play screen's rules: its state, its start and its frame steps 4 to 35.
// The shell waits, takes events and presents (steps 1 to 3), then calls oyun_kadr,
// draws the draw list and plays the sound effects in order.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "play/alan.h"
#include "play/cizim.h"
#include "play/sekiller.h"
#include "play/sounds.h"
#include "play/veri.h"
#include "play/zar.h"

namespace tulmerok {

// The play screen's state: the record's nine fields are its own values, then the rest.
struct Oyun : Veri {
  // Loop.
  Int tmr = 30; // pacing: the frame rate is tmr + sev
  Int t = 0;    // frame counter
  Int xes = 0;  // hit points toward the next lost life
  Int i = 10;   // hit points left, as worked out in the frame before
  Int vez = 0;  // mood: which face is shown
  Int mou_x = 0, mou_y = 0;

  // Sizes taken from the images when the play screen starts.
  Int bas_olcu_y = 0; // status-bar height: the top of the playing field
  Int vir_olcu_x = 0, vir_olcu_y = 0;
  Int evil_olcu_x = 0, evil_olcu_y = 0;
  Int mes_olcu_x = 0, mes_olcu_y = 0;
  Int ur_olcu_x = 0, ur_olcu_y = 0;   // heart size: spawn range and every bonus's hit area
  Int sek_olcu_x = 0, sek_olcu_y = 0; // face of this frame, for its hit area

  // First and second virus.
  Int x = 0, y = 0, xIst = 1, yIst = 1;
  bool virus1 = false;
  Int x2 = 0, y2 = 0, x2Ist = 1, y2Ist = 1;

  // Enemy: position and the steps it repeats until a test changes them.
  Int evx = 0, evy = 0, uf = 0, saq = 0;

  // Bonus of the latest spawn.
  bool bonus = false;
  Int r = 1;
  Img urek = Img::heart;
  Int bon_x = 0, bon_y = 0;

  // Buildings. `tm`: frames spent inside a paying building, one counter for all of them.
  Int tm = 0;
  bool mesc = false;
  HitArea of, mes, ev, bank; // the home's area stays empty until the home is first drawn

  // Vehicle.
  bool avtb = false;
  Int ms = 0, av_x = 0, av_y = kOlcu.h / 2, avt_x = 0, avt_y = 0;
  HitArea avt;

  // Walker.
  Int tes = 0, qiz_kor = 0, qiz2_kor = 180;
  bool ireli = false;
  Int qiz_x = 80, qiz_y = 80, qiz_dey = 0;

  // Areas of frame step 24.
  HitArea vir, vir2, evil, bon, smi;

  const ImageSizes* sizes = nullptr;

  [[nodiscard]] Veri veri() const { return *this; }
  // `tmr` + `sev`: the rate frame step 1 waits at (the rules name only the sum).
  [[nodiscard]] Int fps() const { return tmr + sev; }
  friend bool operator==(const Oyun&, const Oyun&) = default;
};

enum class Son : std::uint8_t { yox, seviyye, qalib, meglub };

struct SoundEffect {
  Sound fayl{};
  double vaxt = 0;
};

// What one frame leaves for the shell besides its draw list.
struct FrameResult {
  Son son = Son::yox;
  std::array<SoundEffect, 8> sounds{};
  std::size_t sound_count = 0;
  // Queues the rules' sound effect `ses` for the shell, which plays it after the frame.
  void queue_sound(Sound fayl, double vaxt) {
    if (sound_count < sounds.size()) sounds[sound_count++] = {fayl, vaxt};
  }
};

// Start of the play screen, before its first frame. `sizes` must outlive `o`.
void oyun_basla(Oyun& o, const Veri& veri, const ImageSizes& sizes, Dice& zar);

// Frame steps 4 to 35 with the pointer read at step 5.
FrameResult oyun_kadr(Oyun& o, Int mou_x, Int mou_y, Dice& zar, DrawList& cizim);

// The level a game is won at: no frame of play is drawn at it.
inline constexpr Int kSonSeviyye = 20;

// How much of a background of size `fon`, from its top-left corner, any screen ever draws:
// every level played (from level 0, which a save may hold), the title and the message
// screens. The pen keeps no more of it.
Size fon_drawn_area(Size fon);

} // namespace tulmerok
