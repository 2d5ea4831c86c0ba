// The vehicle drives while the player is rich in lives and money; otherwise a walker crosses.
#include "play/addimlar.h"

namespace tulmerok::addim {

namespace {
bool vehicle_comes(const Oyun& o) {
  return o.b > 7 && o.sev > 2 && o.muk > 300;
}
} // namespace

void masin(Oyun& o, Dice& zar, DrawList& c) {
  const Int lane_top = o.bas_olcu_y + o.mes_olcu_y; // the top of the vehicle's lane
  if (vehicle_comes(o)) {
    o.avtb = true;
    const Img img = kMasinlar[static_cast<std::size_t>(o.ms)];
    const Size w = (*o.sizes)[img];
    o.avt_x = w.w;
    o.avt_y = w.h;
    // Taken where it stands before it moves.
    o.avt = from_corner(o.av_x, o.av_y, w.w, w.h);
    if (o.av_x <= kOlcu.w + w.w) {
      c.image(img, o.av_x, o.av_y);
    } else {
      // It has left: the next one starts out of sight, placed with the leaver's size.
      o.ms = zar.uniform(0, 3);
      o.av_x = -w.w - 200;
      o.av_y = roll(zar, lane_top, kOlcu.h - w.h - 200);
    }
    o.av_x += 10;
  } else {
    o.avtb = false;
    o.av_x = -o.avt_x - 200;
    o.av_y = roll(zar, lane_top, kOlcu.h - o.avt_y - 200);
    o.avt = kNoArea;
  }
}

void piyada(Oyun& o, Dice& zar, DrawList& c) {
  if (vehicle_comes(o)) return;
  o.qiz_dey = (o.t / 3) % 8;
  if (o.qiz_dey == 0 && !o.ireli) {
    if (o.qiz_kor > 800) {
      o.qiz_kor = 0;
      o.qiz2_kor = 180;
      o.tes = zar.uniform(0, 2);
    } else {
      // One step per cycle, sized by the image drawn last time.
      o.qiz_kor += o.qiz_x / 2;
      o.qiz2_kor += o.qiz_y / 8;
    }
    o.ireli = true;
  } else if (o.qiz_dey != 0) {
    o.ireli = false;
  }
  const Img img = kQiz[static_cast<std::size_t>(o.tes)] + o.qiz_dey;
  const Size w = (*o.sizes)[img];
  o.qiz_x = w.w;
  o.qiz_y = w.h;
  if (o.tes == 0) o.qiz2_kor = kOlcu.h - o.qiz_y; // she walks on the bottom edge
  c.image(img, o.qiz_kor, o.qiz2_kor);
}

void masin_vurur(Oyun& o, FrameResult& result) {
  if (!(intersects(o.avt, o.smi) && o.avtb)) return;
  result.queue_sound(Sound::horn, 0.5);
  o.b -= 1;
  o.vez = 4;
  o.muk -= 100;
}

} // namespace tulmerok::addim
