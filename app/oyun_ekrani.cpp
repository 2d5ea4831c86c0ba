// The play screen's shell: waits, takes events, presents, then runs the rules of one frame,
// draws what they list and plays their sound effects in order.
#include <random>

#include "app/ekran.h"
#include "play/oyun.h"

namespace tulmerok {

namespace {
std::uint64_t tohum() {
  std::random_device rd;
  return (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
}
} // namespace

Ekran oyun(Host& h, Kaynaqlar& k, const Veri& veri) {
  Pen& pen = h.pen();
  const Mesaj qelebe = pen.hazirla(Font::srift, "Siz qalib gəldiniz!", kWhite);
  const Mesaj meglub = pen.hazirla(Font::srift, "Siz məhv oldunuz!", kYellow);
  const Olculer olculer = pen.oyun_olculeri();
  MtZar zar(k.tohum ? k.tohum() : tohum());
  Oyun o;
  oyun_basla(o, veri, olculer, zar);
  CizimSiyahisi cizim;
  cizim.ops.reserve(64);
  for (;;) {
    k.saat.gozle(h, static_cast<double>(o.fps()));
    for (const Hadise& e : h.hadiseler())
      if (e.bagla) return Cixis{};
    h.goster();
    const Fare f = h.fare();
    const Kadr kadr = oyun_kadr(o, f.x, f.y, zar, cizim);
    pen.ciz(cizim);
    // The rules read the mouse only at their step 5 and nothing shows before the next
    // present, so playing the effects now is the same as playing them in place.
    for (std::size_t n = 0; n < kadr.ses_sayi; ++n)
      ses(h, kadr.sesler[n].fayl, kadr.sesler[n].vaxt);
    switch (kadr.son) {
    case Son::yox:
      break;
    case Son::seviyye: {
      Mesaj m = pen.hazirla(Font::srift, seviyye_mesaji(o.sev), kWhite);
      h.yat(1.0);
      return SeviyyeEkrani{std::move(m), Img::fon_w, "tada.wav", 1, k.olcu, o.veri()};
    }
    case Son::qalib:
      return NeticeEkrani{qelebe, Img::fon_w, "win.wav", 6, k.olcu};
    case Son::meglub:
      return NeticeEkrani{meglub, Img::meg, "fail.wav", 7, k.olcu};
    }
  }
}

int oyna(Host& h, Kaynaqlar& k, Ekran ekran) {
  for (;;) {
    if (std::holds_alternative<Cixis>(ekran)) return 0;
    // Each screen's own state lives in its call; only the returned value carries on.
    ekran = std::visit(
        [&](auto& e) -> Ekran {
          using T = std::decay_t<decltype(e)>;
          if constexpr (std::is_same_v<T, GirisEkrani>)
            return giris(h, k);
          else if constexpr (std::is_same_v<T, OyunEkrani>)
            return oyun(h, k, e.veri);
          else if constexpr (std::is_same_v<T, SeviyyeEkrani>)
            return seviyye(h, k, e);
          else if constexpr (std::is_same_v<T, NeticeEkrani>)
            return netice(h, k, e);
          else
            return Cixis{};
        },
        ekran);
  }
}

} // namespace tulmerok
