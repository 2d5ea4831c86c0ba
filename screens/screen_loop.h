// The screen loop that the program starts.
#pragma once

#include <functional>

#include "screens/ekran.h"

namespace tulmerok {

// Runs screens from `first` until the program ends; gives the exit status. `each_screen` sees
// (and may change) every screen before it runs: a demo notes or replaces what it carries.
int run_screens(Host& h, Resources& res, Ekran first = GirisEkrani{},
                const std::function<void(Ekran&)>& each_screen = {});

} // namespace tulmerok
