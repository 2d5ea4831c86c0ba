// The face that follows the pointer, and the status bar along the top.
#include "play/addimlar.h"

namespace tulmerok {

namespace addim {

// Halves are exact (worked in doubled units); the fraction is dropped only for drawing,
// with floor_half.

void sifet(Oyun& o, DrawList& c) {
  const Img img = kSekiller.at(static_cast<std::size_t>(o.vez));
  const Size w = (*o.sizes)[img];
  o.sek_olcu_x = w.w;
  o.sek_olcu_y = w.h;
  Int sx2 = 0; // twice sek_x
  if (2 * o.mou_x + w.w > 2 * kOlcu.w) {
    sx2 = 2 * (kOlcu.w - w.w);
  } else if (2 * o.mou_x - w.w < 0) {
    sx2 = 0;
  } else {
    sx2 = 2 * o.mou_x - w.w;
  }
  Int sy2 = 0; // twice sek_y
  if (2 * o.mou_y + w.h > 2 * kOlcu.h) {
    sy2 = 2 * (kOlcu.h - w.h);
  } else if (2 * o.mou_y - w.h < 2 * o.bas_olcu_y) {
    sy2 = 2 * o.bas_olcu_y;
  } else {
    sy2 = 2 * o.mou_y - w.h;
  }
  const Int sek_x = floor_half(sx2);
  const Int sek_y = floor_half(sy2);
  c.image(img, sek_x, sek_y);
  c.number(o.b, Font::srift2, kYellow, sek_x, sek_y);
}

// The numbers in the order of kStatusItems.
void veziyyet_setri(const Oyun& o, DrawList& c) {
  const Int bought_in_level = ((o.ur % 10) + 10) % 10;
  c.status_bar({{o.muk, o.s, o.ur, o.k, o.sev}, 10 - bought_in_level});
}

} // namespace addim
} // namespace tulmerok
