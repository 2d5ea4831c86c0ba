// Bonuses every 450 frames: a mask, a heart or an ATM, placed away from the pointer.
#include "play/addimlar.h"

namespace tulmerok::addim {

void bonus_yarat(Oyun& o, Dice& zar) {
  if (o.k < 50) {
    o.j += 1;
    o.k += 1;
    o.l += 1;
  }
  o.bonus = true;
  // One in four is a mask; while a credit waits to be paid out, no hearts come at all.
  const Int kind = zar.uniform(1, 4);
  o.r = kind == 3 ? 0 : (o.kred == 500 ? 2 : 1);
  o.urek = kBonuslar[static_cast<std::size_t>(o.r)];
  const Int W = o.ur_olcu_x;
  const Int H = o.ur_olcu_y;
  o.bon_x =
      (0 < o.mou_x && o.mou_x < 400) ? roll(zar, 400 + W, kOlcu.w - W) : roll(zar, W, 400 - W);
  o.bon_y = (0 < o.mou_y && o.mou_y < 300) ? roll(zar, 300 + H, kOlcu.h - H)
                                           : roll(zar, o.bas_olcu_y + H, 300 - H);
}

void bonus_goster(Oyun& o, DrawList& c) {
  const Int m = o.t % 450;
  if (m >= 1 && m <= 89 && o.bonus) {
    c.image(o.urek, o.bon_x, o.bon_y);
  } else {
    o.bonus = false;
  }
}

void bonus_al(Oyun& o, FrameResult& result) {
  if (!(o.bonus && intersects(o.bon, o.smi))) return;
  o.bonus = false;
  if (o.r == 0 && o.muk >= 20 + 2 * o.sev) {
    o.k = 5;
    o.l = 6;
    o.j = 0;
    o.muk -= 20 + 2 * o.sev;
    result.queue_sound(Sound::laugh, 0.3);
    o.vez = 3;
  } else if (o.r == 2 && o.kred == 500) {
    o.muk += 500;
    o.kred = 600;
    result.queue_sound(Sound::laugh, 0.3);
    o.vez = 3;
  } else if (o.muk >= 20 + o.sev) {
    // A mask too dear for its own price is still bought as a heart.
    o.b += 1;
    o.muk -= 20 + o.sev;
    o.ur += 1;
    result.queue_sound(Sound::laugh, 0.3);
    o.vez = 2;
    if (o.ur % 10 == 0) {
      o.sev += 1;
      o.tmr = 0;
    }
  } else {
    o.vez = 1;
  }
}

} // namespace tulmerok::addim
