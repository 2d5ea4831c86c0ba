/*
 * Lays out and runs the pages that explain the rules over the title. A fixed table holds the
 * pages, a layout step turns one of them into boxes and broken lines, and a drawing step paints
 * that layout. The loop ties them together: it draws on a change, waits, lets events move the page
 * number, then lays out again if the number moved. Layout takes text measuring as a function, so
 * it needs no pen itself.
 */
#include "screens/help_page.h"

#include <algorithm>

#include "draw/pen.h"

namespace tulmerok {

namespace {

// Pictures end at 156 and texts start at 172, which leaves 720 - 172 = 548 for a line of text.
constexpr int kPictureX = 84, kPictureW = 72, kPictureH = 64;
constexpr int kTextX = 172, kTextRight = 720;
constexpr int kFirstLine = 104, kLineH = 24, kLineGap = 14;
constexpr int kButtonsY = 480, kButtonH = 52, kArrowW = 60;

} // namespace

// Built at the first call and kept, so the reference stays valid. Titles are marked for the font
// srift and lines for srift2, the fonts they are drawn in. The figures are plain text: nothing
// ties them to the rules of play, so a changed rule needs its sentence changed here too.
const std::vector<HelpPage>& help_pages() {
  static const std::vector<HelpPage> pages = {
      {in_srift("Siz və təhlükələr"),
       {{Img::emo, in_srift2("Üz göstəricinin ardınca gedir: onu siçanla, barmaqla, "
                             "klaviaturayla və ya geympadla aparın.")},
        {Img::virus, in_srift2("Viruslar kənarlardan, sizdən və evinizdən sıçrayır. Hər "
                               "toxunuş zərbədir: on zərbə bir can aparır.")},
        {Img::evil, in_srift2("Düşmən ekranın kənarı boyunca gəzir; hər toxunuşu bir can "
                              "aparır və virusları sürətləndirir.")},
        {Img::car, in_srift2("3-cü səviyyədən, 7-dən çox canınız və 300-dən çox pulunuz "
                             "olanda maşınlar keçir: hər toxunuş bir can və 100 pul "
                             "aparır.")}}},
      {in_srift("Binalar və pul"),
       {{Img::office, in_srift2("Ofisdə qaldıqca pul qazanırsınız.")},
        {Img::ev, in_srift2("Evdə qalmaq pul aparır, amma viruslar evə girə bilmir.")},
        {Img::mescid, in_srift2("7-ci səviyyədən məscid var: orada qalmaq da pul aparır.")},
        {Img::bank, in_srift2("Pulunuz 20-dən az olanda bank kredit verir. Kredit "
                              "müddətində eviniz olmur; pulunuz 600-ü keçəndə 600 geri "
                              "alınır.")}}},
      {in_srift("Bonuslar və səviyyələr"),
       {{Img::heart, in_srift2("Ürək 20 + səviyyə qədər pula bir can verir. Hər onuncu "
                               "ürək səviyyəni tamamlayır.")},
        {Img::blu, in_srift2("Maska 20 + 2 × səviyyə qədər pula virusları başlanğıc "
                             "sürətinə qaytarır.")},
        {Img::atm, in_srift2("Bankomat bankın kreditini ödəyir: 500 pul.")},
        {Img::lev, in_srift2("19-cu səviyyəni tamamlayan qalib gəlir. Canınız qalmayanda "
                             "can itirsəniz, oyun bitir.")}}},
  };
  return pages;
}

HelpLayout lay_out_help(std::size_t page,
                        const std::function<int(const std::string&)>& text_width) {
  const std::vector<HelpPage>& pages = help_pages();
  // A number past the end shows the last page: with three pages, 7 becomes 2. The table must not
  // be empty, or the subtraction would wrap round.
  page = std::min(page, pages.size() - 1);
  HelpLayout l;
  l.panel = {60, 40, 680, 520};
  // An x of 0 asks draw_help to centre the text; text_width can't serve here, since show_help
  // measures with srift2 and the title is in srift.
  l.texts.push_back({pages[page].title, Font::srift, 0, 56});
  int y = kFirstLine;
  for (const HelpLine& line : pages[page].lines) {
    const std::vector<std::string> rows = wrapped_text(line.text, kTextRight - kTextX, text_width);
    // The taller of picture and text sets the height, and the other is centred in it. Two rows
    // take 48, so the text starts 8 down beside the 64 high picture; three take 72, so the picture
    // starts 4 down.
    const int h = std::max(kPictureH, static_cast<int>(rows.size()) * kLineH);
    l.pictures.push_back(
        {line.picture, {kPictureX, y + (h - kPictureH) / 2, kPictureW, kPictureH}});
    int ty = y + (h - static_cast<int>(rows.size()) * kLineH) / 2;
    for (const std::string& row : rows) {
      l.texts.push_back({row, Font::srift2, kTextX, ty});
      ty += kLineH;
    }
    y += h + kLineGap;
  }
  const std::string close = in_srift2("Bağla");
  const int cw = std::max(200, text_width(close) + 20);
  l.buttons.push_back({PanelAction::close, {(800 - cw) / 2, kButtonsY, cw, kButtonH}, close});
  // An arrow with nowhere to go is left out, so a button's index differs from page to page; go by
  // its action.
  if (page > 0)
    l.buttons.push_back({PanelAction::previous_page,
                         {90, kButtonsY, kArrowW, kButtonH},
                         untranslated_in_srift2("‹")});
  if (page + 1 < pages.size())
    l.buttons.push_back(
        {PanelAction::next_page, {650, kButtonsY, kArrowW, kButtonH}, untranslated_in_srift2("›")});
  const std::string number = std::to_string(page + 1) + " / " + std::to_string(pages.size());
  // Ends 12 before the place of "›", on the last page too, where that arrow is absent.
  l.texts.push_back({number, Font::srift2, 650 - 12 - text_width(number), kButtonsY + 14});
  return l;
}

namespace {

void draw_help(Pen& pen, const HelpLayout& l, int hx, int hy) {
  pen.box(kPanelColor, l.panel.x, l.panel.y, l.panel.w, l.panel.h);
  for (const auto& [img, b] : l.pictures) pen.image_in(img, b.x, b.y, b.w, b.h);
  for (const PanelText& t : l.texts) {
    int x = t.x;
    if (x == 0) x = static_cast<int>(kOlcu.w - pen.text_size(t.font, t.text, kWhite).w) / 2;
    pen.text(t.font, t.text, kWhite, x, t.y);
  }
  for (const PanelButton& b : l.buttons) {
    pen.box(b.box.holds(hx, hy) ? kHoverColor : kButtonColor, b.box.x, b.box.y, b.box.w, b.box.h);
    const Size ts = pen.text_size(Font::srift2, b.text, kWhite);
    pen.text(Font::srift2, b.text, kWhite, b.box.x + (b.box.w - static_cast<int>(ts.w)) / 2,
             b.box.y + (b.box.h - static_cast<int>(ts.h)) / 2);
  }
}

} // namespace

bool show_help(Host& h) {
  const FocusKeys keys(h);
  Pen& pen = h.pen();
  const auto width = [&](const std::string& t) {
    return static_cast<int>(pen.text_size(Font::srift2, t, kWhite).w);
  };
  // Done once, before the loop: later frames repaint just the panel, and dimming again would
  // darken the title further.
  pen.dim(kDimKeep);
  const std::size_t last = help_pages().size() - 1;
  std::size_t page = 0;
  HelpLayout l = lay_out_help(page, width);
  // Neither start value can match a real page or hover (-1 is no button), so the first pass draws.
  int drawn = -1; // the page last drawn
  int hover = -2; // the button under the pointer then
  PanelPress press;
  for (;;) {
    const Mouse m = h.poll_mouse();
    int now = -1;
    for (std::size_t n = 0; n < l.buttons.size(); ++n)
      if (l.buttons[n].box.holds(m.x, m.y)) now = static_cast<int>(n);
    if (drawn != static_cast<int>(page) || now != hover) {
      drawn = static_cast<int>(page);
      hover = now;
      draw_help(pen, l, m.x, m.y);
      h.present();
    }
    h.wait_for_event(1.0);
    // The layout stays as it was for the whole batch of events, and is rebuilt once after it.
    const std::size_t was = page;
    for (const Event& e : h.events()) {
      if (e.close) return false;
      if (e.input == Input::pause_key) return true;
      // Left and right turn the pages; Space, Enter and A too, closing after the last one.
      if (e.input == Input::focus_left && page > 0) --page;
      if (e.input == Input::focus_right && page < last) ++page;
      if (e.from_keys) {
        // Acts on the release alone, so one key press turns one page: from the first of three, the
        // third press closes.
        if (e.input != Input::left_up) continue;
        if (page == last) return true;
        ++page;
        continue;
      }
      const PanelButton* b = button_at(l.buttons, e.x, e.y);
      if (!press.acts(e.input, b)) continue;
      if (b->action == PanelAction::close) return true;
      if (b->action == PanelAction::previous_page && page > 0) --page;
      // The limit matters although the last page has no "›": two clicks in one batch on the second
      // page are both tested against its old buttons.
      if (b->action == PanelAction::next_page && page < last) ++page;
    }
    if (page != was) l = lay_out_help(page, width);
  }
}

// Draws only; the title's loop tests clicks against the same kHelpBox.
void draw_help_button(Host& h) {
  draw_corner_button(h, kHelpBox, untranslated_in_srift2("?"));
}

} // namespace tulmerok
