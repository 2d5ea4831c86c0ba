// The play screen's shell: waits, takes events, presents, then runs the rules of one frame,
// draws what they list and plays their sound effects in order.
#include <random>

#include "play/oyun.h"
#include "ui/ekran.h"

namespace tulmerok {

std::uint64_t fresh_seed() {
  std::random_device rd;
  return (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
}

Ekran oyun(Host& h, Resources& res, const Veri& veri) {
  Pen& pen = h.pen();
  const Message qelebe = pen.prepare(Font::srift, "Siz qalib gəldiniz!", kWhite);
  const Message meglub = pen.prepare(Font::srift, "Siz məhv oldunuz!", kYellow);
  const ImageSizes sizes = pen.game_sizes();
  MtDice zar(res.tohum ? res.tohum() : fresh_seed());
  Oyun o;
  oyun_basla(o, veri, sizes, zar);
  DrawList cizim;
  cizim.ops.reserve(64);
  for (;;) {
    res.saat.wait(h, static_cast<double>(o.fps()));
    for (const Event& e : h.events())
      if (e.close) return Cixis{};
    h.present();
    const Mouse f = h.poll_mouse();
    const FrameResult kadr = oyun_kadr(o, f.x, f.y, zar, cizim);
    pen.draw(cizim);
    // The rules read the mouse only at their step 5 and nothing shows before the next
    // present, so playing the effects now is the same as playing them in place.
    for (std::size_t n = 0; n < kadr.sound_count; ++n)
      ses(h, kadr.sounds[n].fayl, kadr.sounds[n].vaxt);
    switch (kadr.son) {
    case Son::yox:
      break;
    case Son::seviyye: {
      Message m = pen.prepare(Font::srift, seviyye_mesaji(o.sev), kWhite);
      h.sleep_for(1.0);
      return SeviyyeEkrani{std::move(m), Img::fon_w, "tada.wav", 1, res.olcu, o.veri()};
    }
    case Son::qalib:
      return NeticeEkrani{qelebe, Img::fon_w, "win.wav", 6, res.olcu};
    case Son::meglub:
      return NeticeEkrani{meglub, Img::meg, "fail.wav", 7, res.olcu};
    }
  }
}

} // namespace tulmerok
