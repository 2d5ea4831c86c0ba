// Start-up's part in the screens' shared resources.
#include "save/progress.h"
#include "screens/ekran.h"

namespace tulmerok {

// Loads images, starts the clock and sets the record a new game begins with.
void start_resources(Host& h, Resources& res) {
  Pen& pen = h.pen();
  pen.load(Img::fon);
  res.saat.start_at(h.now());
  pen.load(Img::fon_w);
  pen.load(Img::meg);
  // Only this size is kept, so the five button images below must match it.
  const Size but = pen.load(Img::bb_but);
  for (Img b : {Img::b_but, Img::br_but, Img::r_but, Img::bg_but, Img::g_but}) pen.load(b);
  res.en = but.w;
  res.hun = but.h;
  res.veri = kDefaultRecord;
}

} // namespace tulmerok
