// Buildings and money: the office earns, the home and the mosque cost, the bank lends.
#include "play/addimlar.h"

namespace tulmerok::addim {

namespace {

// Placement code per axis: -2 flush with the far edge, -1 centred, else the pixel itself.
Int place_on_axis(Int code, Int surface, Int size) {
  if (code == -2) return surface - size;
  if (code == -1) return floor_half(surface - size);
  return code;
}

// One counter serves every paying building; a building pays on every N-th counted frame,
// N being the frame rate, so about once a second.
void pay(Oyun& o, Int amount) {
  o.tm += 1;
  const Int n = o.fps();
  if (n != 0 && o.tm % n == 0) o.muk += amount;
}

} // namespace

HitArea obyekt(const ImageSizes& olc, Int ad, Int x, Int y, Int z, const char* yazi, DrawList& c) {
  const Img img = kBinalar.at(static_cast<std::size_t>(ad));
  const Size o = olc[img];
  const Int xbas = place_on_axis(x, kOlcu.w, o.w);
  const Int ybas = place_on_axis(y, kOlcu.h, o.h);
  c.image(img, xbas, ybas, true);
  if (yazi != nullptr && *yazi != '\0') {
    // White over black, one pixel lower right: a caption readable on any wall.
    c.text(yazi, Font::srift2, kBlack, xbas, ybas, true);
    c.text(yazi, Font::srift2, kWhite, xbas + 1, ybas + 1, true);
  }
  return from_building(xbas, ybas, o.w, o.h, z);
}

void ofis(Oyun& o, DrawList& c) {
  o.of = obyekt(*o.sizes, 0, 0, 32, 0, "Doğma ofisim", c);
}

void mescid(Oyun& o, DrawList& c) {
  if (o.sev > 6) {
    // No caption: nothing for the catalogues either (an empty text there is their header).
    o.mes = obyekt(*o.sizes, 1, -2, 32, 0, nullptr, c);
    o.mesc = true;
  } else {
    o.mes = kNoArea;
    o.mesc = false;
  }
}

void kredit_qaytar(Oyun& o) {
  if (o.muk > 600 && o.kred == 600) {
    o.muk -= 600;
    o.kred = 0;
  }
}

// The home keeps the area of its last drawing in frames it is not drawn.
void ev(Oyun& o, DrawList& c) {
  if (o.muk > 0 && o.kred == 0)
    o.ev = obyekt(*o.sizes, o.muk > 2000 ? 3 : 2, -1, -2, 16, "Evim", c);
}

void bank(Oyun& o, DrawList& c) {
  o.bank = obyekt(*o.sizes, 5, -2, -2, 0, "ZEK Bank", c);
}

void kredit_ver(Oyun& o) {
  if (area_inside(o.smi, o.bank) && o.muk < 20 && o.kred == 0) o.kred = 500;
}

// Money limits gate the counting too: home and mosque never take the money below 1.
void evde_xerc(Oyun& o) {
  if (area_inside(o.smi, o.ev) && o.muk > 3) pay(o, -3);
}

void mescid_ve_ofis(Oyun& o) {
  if (area_inside(o.smi, o.mes) && o.mesc && o.muk > 2) pay(o, -2);
  if (area_inside(o.smi, o.of)) pay(o, 5);
}

} // namespace tulmerok::addim
