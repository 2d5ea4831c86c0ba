// The screen loop that the program starts.
#pragma once

#include "ui/ekran.h"

namespace tulmerok {

// Runs screens from `ilk` until the program ends; gives the exit status.
int oyna(Host& h, Resources& res, Ekran ilk = GirisEkrani{});

} // namespace tulmerok
