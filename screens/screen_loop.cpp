// The screen loop: runs one screen after another until the program ends.
#include "screens/screen_loop.h"

#include <type_traits>
#include <utility>

namespace tulmerok {

int run_screens(Host& h, Resources& res, Ekran ekran,
                const std::function<void(Ekran&)>& each_screen) {
  for (;;) {
    if (std::holds_alternative<ProgramEnd>(ekran)) return 0;
    h.screen_starts(std::holds_alternative<OyunEkrani>(ekran) ? PointerUse::face
                                                              : PointerUse::buttons);
    if (each_screen) each_screen(ekran);
    // Each screen's own state lives in its call; only the returned value carries on.
    ekran = std::visit(
        [&](auto& e) -> Ekran {
          using T = std::decay_t<decltype(e)>;
          if constexpr (std::is_same_v<T, GirisEkrani>)
            return giris(h, res);
          else if constexpr (std::is_same_v<T, OyunEkrani>)
            return oyun(h, res, e.veri);
          else if constexpr (std::is_same_v<T, SeviyyeEkrani>)
            return seviyye(h, res, e);
          else if constexpr (std::is_same_v<T, NeticeEkrani>)
            return netice(h, res, e);
          else
            return ProgramEnd{};
        },
        ekran);
  }
}

} // namespace tulmerok
