// The screens and what travels with each hand-over. Each screen runs until it names the
// next one; nothing nests, and nothing of a finished screen survives but these values.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <variant>

#include "play/veri.h"
#include "ui/host.h"
#include "ui/pen.h"

namespace tulmerok {

// Shared resources made at start-up and never changed.
struct Resources {
  Olcu olcu{800, 600};
  Saat saat;
  Eded fon_x = 0;
  Eded en = 0, hun = 0; // button size: the size of "bb_but.png"
  Veri veri = kDefaultRecord;
  // Seeds each play screen's random source: from the OS in the game, fixed in tests.
  std::function<std::uint64_t()> tohum;
};

struct GirisEkrani {};
struct OyunEkrani {
  Veri veri;
};
struct SeviyyeEkrani {
  Mesaj durum;
  Img sekil = Img::fon_w;
  const char* musiqi = "tada.wav";
  int muddet = 1;
  Olcu olcu{800, 600};
  Veri veri;
};
struct NeticeEkrani {
  Mesaj durum;
  Img sekil = Img::fon_w;
  const char* musiqi = "win.wav";
  int muddet = 6;
  Olcu olcu{800, 600};
};
// The end of the program; on the title screen the media library is shut down first.
struct Cixis {};

using Ekran = std::variant<GirisEkrani, OyunEkrani, SeviyyeEkrani, NeticeEkrani, Cixis>;

Ekran giris(Host& h, Resources& res);
Ekran oyun(Host& h, Resources& res, const Veri& veri);
Ekran seviyye(Host& h, Resources& res, const SeviyyeEkrani& e);
Ekran netice(Host& h, Resources& res, const NeticeEkrani& e);

// `button`: an image button without state, tested and drawn in one call. Gives the
// hand-over when its action starts another screen or ends the program.
struct Duyme {
  const char* msg;
  Eded x, y, w, h;
  Img ic, ac;
  int action;
  const Veri* veri; // for codes 1 and 2
};
std::optional<Ekran> button(Host& h, const Duyme& d);

// Where the three buttons of the title and level screens stand.
struct DuymeYerleri {
  Eded sol, orta, sag, y;
};
DuymeYerleri duyme_yerleri(const Resources& res);

} // namespace tulmerok
