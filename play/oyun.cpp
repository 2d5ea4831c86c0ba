#include "play/oyun.h"

#include <algorithm>

#include "play/addimlar.h"

namespace tulmerok {

namespace {

// Steps 8 and 9: a life is lost two frames after the hit points reach ten; what was
// gathered beyond ten, or in between, is dropped.
void xal_hesabi(Oyun& o) {
  if (o.i < 1 && o.xes > 9) {
    o.b -= 1;
    o.xes = 0;
  }
  o.i = 10 - o.xes;
}

// Each level shows the background this many rows further down.
constexpr Int kFonSetri = 100;

Int fon_x(Size fon) {
  return floor_half(kOlcu.w - fon.w);
}

void fon(const Oyun& o, DrawList& c) {
  c.image(Img::fon, fon_x((*o.sizes)[Img::fon]), -kFonSetri * o.sev, true);
}

void sayac(Oyun& o) {
  o.t += 1;
  if (o.t >= 1000000) o.t = 0;
}

// Step 24. The virus areas lie where the viruses stood before this frame's move; the
// face's is centred on the pointer, not on where the face is drawn.
void alanlar(Oyun& o) {
  o.vir = from_corner(o.x, o.y, o.vir_olcu_x, o.vir_olcu_y);
  o.vir2 = from_corner(o.x2, o.y2, o.vir_olcu_x, o.vir_olcu_y);
  o.evil = from_corner(o.evx, o.evy, o.evil_olcu_x, o.evil_olcu_y);
  o.bon = from_corner(o.bon_x, o.bon_y, o.ur_olcu_x, o.ur_olcu_y);
  o.smi = from_centre(o.mou_x, o.mou_y, o.sek_olcu_x, o.sek_olcu_y);
}

} // namespace

void oyun_basla(Oyun& o, const Veri& veri, const ImageSizes& olc, Dice& zar) {
  const Veri record = veri; // `veri` may be o's own record
  o = Oyun{};               // every other value starts as Oyun declares it
  static_cast<Veri&>(o) = record;
  o.sizes = &olc;

  // Tables and images, in the game's order; only their sizes matter to the rules.
  o.ur_olcu_x = olc[Img::heart].w;
  o.ur_olcu_y = olc[Img::heart].h;
  o.vir_olcu_x = olc[Img::virus].w;
  o.vir_olcu_y = olc[Img::virus].h;
  o.evil_olcu_x = olc[Img::evil].w;
  o.evil_olcu_y = olc[Img::evil].h;
  o.mes_olcu_x = olc[Img::mescid].w;
  o.mes_olcu_y = olc[Img::mescid].h;
  o.ms = roll(zar, 0, 3);
  o.bas_olcu_y = olc[Img::bell].h;

  // Start positions that depend on the sizes, the level or a draw: first virus, second
  // virus, enemy, walker.
  o.x = roll(zar, o.evil_olcu_x, kOlcu.w - o.vir_olcu_x);
  o.y = o.bas_olcu_y + 32;
  // The second virus leaves room for the mosque whether or not it stands.
  o.x2 = roll(zar, o.evil_olcu_x, kOlcu.w - o.vir_olcu_x - o.mes_olcu_x);
  o.y2 = o.bas_olcu_y + 32;
  o.evy = o.bas_olcu_y;
  o.uf = 3 + 2 * o.sev;
  o.tes = roll(zar, 0, 2);
}

// The loop reads as the list of frame steps, numbered as the game numbers them.
// clang-format off
FrameResult oyun_kadr(Oyun& o, Int mou_x, Int mou_y, Dice& zar, DrawList& c) {
  FrameResult result;
  c.clear();
  c.fill(kBlack, true);                        // 4
  o.mou_x = mou_x;                             // 5
  o.mou_y = mou_y;
  if (o.tmr == 0) {                            // 6: the level was completed last frame
    result.son = Son::seviyye;
    return result;
  }
  if (o.tmr == 1) o.tmr = 30 + o.sev;          // 7: the slow frame after an enemy touch is over
  xal_hesabi(o);                               // 8, 9
  if (!(o.b >= 0 && o.sev < kSonSeviyye)) {    // 10
    result.son = o.sev >= kSonSeviyye ? Son::qalib : Son::meglub;
    return result;
  }
  fon(o, c);                                   // 11
  addim::ofis(o, c);                           // 12
  addim::masin(o, zar, c);                     // 13
  if (o.t % 450 == 0) addim::bonus_yarat(o, zar); // 14
  sayac(o);                                    // 15
  addim::mescid(o, c);                         // 16
  addim::kredit_qaytar(o);                     // 17
  addim::ev(o, c);                             // 18
  addim::bank(o, c);                           // 19
  addim::bonus_goster(o, c);                   // 20
  addim::sifet(o, c);                          // 21
  addim::dusmen(o, c);                         // 22
  addim::piyada(o, zar, c);                    // 23
  alanlar(o);                                  // 24
  addim::birinci_virus(o, c);                  // 25
  addim::virus_uze_deyir(o, result);           // 26
  addim::virus_dusmene_deyir(o);               // 27
  addim::masin_vurur(o, result);               // 28
  addim::kredit_ver(o);                        // 29
  if (o.kred == 0) {                           // 30
    addim::virus_eve_deyir(o, result);
    addim::evde_xerc(o);
  }
  addim::mescid_ve_ofis(o);                    // 31
  addim::ikinci_virus(o, result, c);           // 32
  addim::dusmen_toxunur(o, result);            // 33
  addim::bonus_al(o, result);                  // 34
  addim::veziyyet_setri(o, c);                 // 35
  return result;
}
// clang-format on

Size fon_drawn_area(Size fon) {
  // The levels from their column fon_x and row -kFonSetri * sev, the title from
  // (kTitleFonX, kTitleFonY), the message screens from the corner: each a screenful.
  const Int w = std::max({kOlcu.w, kOlcu.w - fon_x(fon), kOlcu.w - kTitleFonX});
  const Int h = std::max({kOlcu.h, kOlcu.h + kFonSetri * (kSonSeviyye - 1), kOlcu.h - kTitleFonY});
  return {std::min(w, fon.w), std::min(h, fon.h)};
}

} // namespace tulmerok
