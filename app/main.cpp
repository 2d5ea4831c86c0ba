// Tulmerok: a face that follows the mouse through a city in an epidemic.
#include <cstdio>
#include <exception>

#include "app/oyna.h"
#include "app/sdl_host.h"

int main() {
  using namespace tulmerok;
  try {
    Kaynaqlar k;
    SdlHost host(k);
    return oyna(host, k);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tulmerok: %s\n", e.what());
    return 1;
  }
}
