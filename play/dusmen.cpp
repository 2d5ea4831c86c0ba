// The enemy patrols the border clockwise and detours round the mosque.
#include "play/addimlar.h"

namespace tulmerok::addim {

void dusmen(Oyun& o, DrawList& c) {
  const Int v = 3 + o.sev;
  const Int R = kOlcu.w - o.evil_olcu_x;
  const Int B = kOlcu.h - o.evil_olcu_y;
  const Int T = o.bas_olcu_y;
  const Int MW = o.mesc ? o.mes_olcu_x : 0;
  const Int MH = o.mesc ? o.mes_olcu_y : 0;

  // Turn down in front of the mosque while above its band, or at the right border.
  if ((o.evx >= R - MW && o.evy < T + MH) || o.evx >= R) {
    o.saq = v;
    o.uf = 0;
  }
  if (o.evx < 0) {
    o.saq = -v;
    o.uf = 0;
  }
  o.evy += o.saq;
  // The line tests see the new y but the x from before this frame's sideways move,
  // so a turn can move the enemy both ways in one frame.
  if (o.evy >= B) {
    o.saq = 0;
    o.uf = -v;
  } else if (o.evy < T || (o.evy > T + MH && o.evx <= R && o.evx > 0)) {
    // Back over the top line, or below the mosque's band on the way to the right border.
    o.saq = 0;
    o.uf = v;
  }
  o.evx += o.uf;
  c.image(Img::evil, o.evx, o.evy);
}

void virus_dusmene_deyir(Oyun& o) {
  if (intersects(o.vir, o.evil) && o.virus1) bounce(o.xIst, o.yIst, o.vir, o.evil);
}

// Counts in every frame of overlap: nothing pushes the two apart.
void dusmen_toxunur(Oyun& o, FrameResult& result) {
  if (!intersects(o.evil, o.smi)) return;
  o.k += 1;
  o.l += 1;
  o.b -= 1;
  result.queue_sound(Sound::cry, 0.3);
  o.vez = 4;
  o.tmr = 1;
}

} // namespace tulmerok::addim
