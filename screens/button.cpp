// `button`, the image button of the title and level screens, and where their three stand.
#include "screens/ekran.h"

namespace tulmerok {

Int centred_start(Int c, Int size) {
  return c - size / 2;
}

ButtonPlaces button_places(const Resources& res) {
  const Int W = kOlcu.w;
  const Int H = kOlcu.h;
  return {W / 4 - res.en / 2, (W - res.en) / 2, (W * 3) / 4 - res.en / 2, H / 2 + res.hun};
}

std::array<ButtonSpec, 3> three_buttons(const Resources& res, Labelled left, Labelled middle,
                                        Labelled right) {
  const ButtonPlaces y = button_places(res);
  return {{
      {left.msg, y.sol_duy_x, y.duy_y, res.en, res.hun, Img::b_but, Img::bb_but, left.action},
      {middle.msg, y.or_duy_x, y.duy_y, res.en, res.hun, Img::g_but, Img::bg_but, middle.action},
      {right.msg, y.sag_duy_x, y.duy_y, res.en, res.hun, Img::r_but, Img::br_but, right.action},
  }};
}

std::optional<Action> button(Host& h, const ButtonSpec& d) {
  const Mouse f = h.poll_mouse();
  Pen& pen = h.pen();
  const bool hovered = d.x < f.x && f.x < d.x + d.w && d.y < f.y && f.y < d.y + d.h;
  bool saves = false;
  if (hovered) {
    pen.image(d.ac, d.x, d.y);
    if (f.left) {
      switch (d.action) {
      case Action::end_program:
      case Action::start_play:
      case Action::resume_saved:
        // A hand-over: the rest of the frame, this label too, is not drawn.
        return d.action;
      case Action::save_record:
        saves = true;
        break;
      }
    }
  } else {
    pen.image(d.ic, d.x, d.y);
  }
  // x + w/2 with an exact half, its fraction dropped: (2x + w) / 2 for the positive
  // coordinates buttons stand at.
  const Size t = pen.text_size(Font::srift2, d.msg, kWhite);
  const Int cx = (2 * d.x + d.w) / 2;
  const Int cy = (2 * d.y + d.h) / 2;
  pen.text(Font::srift2, d.msg, kWhite, centred_start(cx, t.w), centred_start(cy, t.h));
  if (saves) return Action::save_record;
  return std::nullopt;
}

} // namespace tulmerok
