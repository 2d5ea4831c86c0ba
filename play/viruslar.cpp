// The two viruses: diagonal flight between the borders, bounces, hits on the face.
#include "play/addimlar.h"

namespace tulmerok::addim {

// The border tests look at the position before the move and nothing clamps it: a virus may
// overshoot a border by less than a step for one frame and is sent back by a whole step.
void virus_hereketi(const Oyun& o, Int& x, Int& y, Int& xIst, Int& yIst) {
  if (x >= kOlcu.w - o.vir_olcu_x) {
    x -= o.k;
    xIst = -1;
  } else if (x <= 0) {
    x += o.k;
    xIst = 1;
  } else {
    x += o.k * xIst;
  }
  if (y >= kOlcu.h - o.vir_olcu_y) {
    y -= o.l;
    yIst = -1;
  } else if (y <= o.bas_olcu_y) {
    y += o.l;
    yIst = 1;
  } else {
    y += o.l * yIst;
  }
}

void birinci_virus(Oyun& o, DrawList& c) {
  o.virus1 = o.b < 6 || o.b > 10;
  if (!o.virus1) return;
  virus_hereketi(o, o.x, o.y, o.xIst, o.yIst);
  c.image(Img::virus, o.x, o.y);
}

void virus_uze_deyir(Oyun& o, FrameResult& result) {
  if (!(intersects(o.vir, o.smi) && o.virus1)) return;
  bounce(o.xIst, o.yIst, o.vir, o.smi);
  result.queue_sound(Sound::crash, 0.1);
  o.s += 1;
  o.xes += 1;
  o.vez = 1;
}

void virus_eve_deyir(Oyun& o, FrameResult& result) {
  if (intersects(o.vir, o.ev) && o.virus1 && o.muk > 3) {
    bounce(o.xIst, o.yIst, o.vir, o.ev);
    result.queue_sound(Sound::punch, 0.1);
  }
}

void ikinci_virus(Oyun& o, FrameResult& result, DrawList& c) {
  if (!(o.b > 5)) return;
  virus_hereketi(o, o.x2, o.y2, o.x2Ist, o.y2Ist);
  c.image(Img::virus2, o.x2, o.y2);
  if (intersects(o.vir2, o.smi)) {
    bounce(o.x2Ist, o.y2Ist, o.vir2, o.smi);
    result.queue_sound(Sound::bite, 0.1);
    o.s += 1;
    o.xes += 2;
    o.vez = 1;
  }
  // Only the second one turns when the two meet.
  if (intersects(o.vir2, o.vir) && o.virus1) bounce(o.x2Ist, o.y2Ist, o.vir2, o.vir);
  if (o.kred == 0) {
    if (intersects(o.vir2, o.ev) && o.muk > 3) {
      bounce(o.x2Ist, o.y2Ist, o.vir2, o.ev);
      result.queue_sound(Sound::punch, 0.1);
    }
    if (intersects(o.vir2, o.mes) && o.muk > 2) bounce(o.x2Ist, o.y2Ist, o.vir2, o.mes);
  }
}

} // namespace tulmerok::addim
