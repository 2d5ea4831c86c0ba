/*
 * Shows the kept records in a panel that runs its own event loop, and draws the play times that
 * other screens show. A tally is first turned into rows of text, each with a mark for a record of
 * the last game; the same rows choose the opening tab and are then painted. Each pass of the loop
 * lays the buttons out again if the settings or the tab changed, paints if that or the hovered
 * button changed, then waits for events. Clicks are tested against the boxes last painted, so
 * layout must come before both drawing and event handling.
 */
#include "screens/records_panel.h"

#include <algorithm>

#include "draw/pen.h"
#include "play/sekiller.h"
#include "screens/help_page.h"

namespace tulmerok {

namespace {

// The panel's title and the title screen's button that opens it: one text in two fonts.
constexpr const char* kRecordsTitle = in_srift("Rekordlar");
constexpr const char* kRecordsButton = in_srift2("Rekordlar");
// The gap between the corner's buttons.
constexpr int kCornerGap = 8;
constexpr int kPanelX = kRecordsPanel.x, kPanelY = kRecordsPanel.y, kPanelW = kRecordsPanel.w,
              kPanelH = kRecordsPanel.h;
constexpr int kLabelX = kRecordsLabelX, kValueX = kRecordsValueX;
constexpr int kTabY = 92, kTabH = 36;
// The tabs end at 92 + 36 = 128, which leaves 12 above the first row.
constexpr int kFirstRow = 140, kRowStep = 28;
constexpr int kLevelColumns = 4, kLevelColumnW = 160, kLevelRowStep = 26;
constexpr int kPadding = 20, kButtonH = 44;

int text_w(Pen& pen, const std::string& t) {
  return static_cast<int>(pen.text_size(Font::srift2, t, kWhite).w);
}

// A record not set yet shows as "-", so it can't be mistaken for a value of zero.
std::string figure(const std::optional<Record>& r, bool time) {
  if (!r) return "-";
  return time ? time_text(r->value) : std::to_string(r->value);
}

bool fresh(const std::optional<Record>& r) {
  return r && r->last_game;
}

} // namespace

// Widths follow the measured texts, so the boxes hold only for the settings and tab they were laid
// out with. The tabs run rightwards from the label column, while the closing button is placed from
// the panel's right edge: a text 150 wide makes it 170 wide, and a shorter one never takes it
// below 160.
std::vector<RecordsButton>
lay_out_records_buttons(const Settings& s, bool other,
                        const std::function<int(const std::string&)>& text_width) {
  const std::string close = in_srift2("Bağla");
  const int cw = std::max(160, text_width(close) + kPadding);
  const int y = kPanelY + kPanelH - kButtonH - 16;
  const char* on = s.show_game_time ? in_srift2("Açıq") : in_srift2("Bağlı");
  const int label_end = kLabelX + text_width(kShowTimeLabel) + 12;
  const char* normal_tab = in_srift2("Başdan, köməksiz");
  const char* other_tab = in_srift2("Köməkli və ya davam");
  const int nw = text_width(normal_tab) + kPadding;
  const int ow = text_width(other_tab) + kPadding;
  return {
      {RecordsAction::normal_tab, {kLabelX, kTabY, nw, kTabH}, normal_tab, !other},
      {RecordsAction::other_tab, {kLabelX + nw + 8, kTabY, ow, kTabH}, other_tab, other},
      {RecordsAction::show_time,
       {label_end, y, std::max(80, text_width(on) + kPadding), kButtonH},
       on,
       s.show_game_time},
      {RecordsAction::close, {kPanelX + kPanelW - cw - 20, y, cw, kButtonH}, close, false},
  };
}

namespace {

void draw_button(Pen& pen, const RecordsButton& b, int hx, int hy) {
  // Hover wins over the switched-on colour, so the open tab also lights up under the pointer.
  const Color c = b.box.holds(hx, hy) ? kHoverColor : b.on ? kOnColor : kButtonColor;
  pen.box(c, b.box.x, b.box.y, b.box.w, b.box.h);
  const Size ts = pen.text_size(Font::srift2, b.text, kWhite);
  pen.text(Font::srift2, b.text, kWhite, b.box.x + (b.box.w - static_cast<int>(ts.w)) / 2,
           b.box.y + (b.box.h - static_cast<int>(ts.h)) / 2);
}

void draw_records(Pen& pen, const Tally& t, const std::vector<RecordsButton>& buttons, int hx,
                  int hy) {
  // Filling the whole panel first wipes the previous tab's texts, so a repaint needs no other
  // clearing.
  pen.box(kPanelColor, kPanelX, kPanelY, kPanelW, kPanelH);
  const Size title = pen.text_size(Font::srift, kRecordsTitle, kWhite);
  pen.text(Font::srift, kRecordsTitle, kWhite, (kOlcu.w - title.w) / 2, 48);
  // Starts one step early because the loop steps before it draws, which leaves y on the last row.
  // With seven rows that is 308, so the heading below lands at 340 and the first line of levels at
  // 366; another row would push both down by 28.
  int y = kFirstRow - kRowStep;
  for (const RecordsRow& row : records_rows(t)) {
    y += kRowStep;
    pen.text(Font::srift2, row.label, kWhite, kLabelX, y);
    pen.text(Font::srift2, row.value + (row.fresh ? " *" : ""), row.fresh ? kYellow : kWhite,
             kValueX, y);
  }
  y += kRowStep + 4;
  pen.text(Font::srift2, in_srift2("Ən sürətli səviyyələr"), kWhite, kLabelX, y);
  // The mark's meaning on the heading's line, at the panel's right.
  const char* legend = in_srift2("* son oyunun rekordu");
  pen.text(
      Font::srift2, legend, kYellow,
      kPanelX + kPanelW - 10 - static_cast<int>(pen.text_size(Font::srift2, legend, kYellow).w), y);
  const auto levels = level_times(t);
  for (std::size_t n = 0; n < levels.size(); ++n) {
    const int col = static_cast<int>(n) % kLevelColumns;
    const int line = static_cast<int>(n) / kLevelColumns;
    pen.text(Font::srift2, levels[n].first, levels[n].second ? kYellow : kWhite,
             kLabelX + col * kLevelColumnW, y + 26 + kLevelRowStep * line);
  }
  // Sits 8 below the top of the bottom buttons, beside the switch that starts where this label
  // ends.
  pen.text(Font::srift2, kShowTimeLabel, kWhite, kLabelX, kPanelY + kPanelH - kButtonH - 8);
  for (const RecordsButton& b : buttons) draw_button(pen, b, hx, hy);
}

} // namespace

// The right edge is fixed beside the help button, so a longer text grows the box to the left.
PanelBox records_button_box(Pen& pen) {
  const int w = text_w(pen, kRecordsButton) + kPadding;
  const int right = kHelpBox.x - kCornerGap;
  return {right - w, kGearBox.y, w, kGearBox.h};
}

void draw_records_button(Host& h, const PanelBox& b) {
  draw_corner_button(h, b, kRecordsButton);
}

std::vector<RecordsRow> records_rows(const Tally& t) {
  const auto count = [](std::int64_t n) { return std::to_string(n); };
  return {
      {in_srift2("Oyunlar"), count(t.played)},
      {in_srift2("Qələbələr"), count(t.won)},
      {in_srift2("Məğlubiyyətlər"), count(t.lost)},
      {in_srift2("Ən yüksək səviyyə"), figure(t.best_level, false), fresh(t.best_level)},
      {in_srift2("Ən çox pul"), figure(t.most_money, false), fresh(t.most_money)},
      {in_srift2("Ən sürətli qələbə"), figure(t.fastest_win, true), fresh(t.fastest_win)},
      {in_srift2("Ümumi oyun vaxtı"), time_text(t.time)},
  };
}

std::vector<std::pair<std::string, bool>> level_times(const Tally& t) {
  std::vector<std::pair<std::string, bool>> out;
  for (const auto& [level, rec] : t.fastest_levels)
    out.emplace_back(std::to_string(level) + ": " + time_text(rec.value), rec.last_game);
  return out;
}

// Returns false only when the window is to be closed, true when the panel itself is left. A null
// `r` shows the panel with empty records.
bool records_panel(Host& h, const Records* r) {
  Pen& pen = h.pen();
  const Records none;
  const Records& shown = r != nullptr ? *r : none;
  // The tab of the last game's records first.
  const auto marked = [](const Tally& t) {
    bool any = false;
    for (const RecordsRow& row : records_rows(t)) any = any || row.fresh;
    for (const auto& level : level_times(t)) any = any || level.second;
    return any;
  };
  // Opens on the second tab only if it alone has a mark; with marks in both or in neither, the
  // first tab opens.
  bool other = marked(shown.other) && !marked(shown.normal);
  // Done once, before the loop: dimming again at each repaint would darken the frame further, from
  // 200 to 70 to 24.
  pen.dim(kDimKeep);
  PanelPress press;
  std::optional<Settings> drawn;
  std::vector<RecordsButton> buttons;
  int hover = -1;
  for (;;) {
    const Mouse m = h.poll_mouse();
    if (drawn != h.settings()) {
      drawn = h.settings();
      buttons = lay_out_records_buttons(*drawn, other,
                                        [&](const std::string& t) { return text_w(pen, t); });
      // No pass computes -2, so the test below is sure to repaint after a new layout, even with
      // the pointer on no button.
      hover = -2;
    }
    int now = -1;
    for (std::size_t n = 0; n < buttons.size(); ++n)
      if (buttons[n].box.holds(m.x, m.y)) now = static_cast<int>(n);
    if (now != hover) {
      hover = now;
      draw_records(pen, other ? shown.other : shown.normal, buttons, m.x, m.y);
      h.present();
    }
    h.wait_for_event(1.0);
    for (const Event& e : h.events()) {
      if (e.close) return false;
      if (e.input == Input::pause_key) return true;
      const RecordsButton* b = button_at(buttons, e.x, e.y);
      // Called for events off the buttons too, since a press or release there must replace or
      // clear the remembered one.
      if (!press.acts(e.input, b)) continue;
      if (b->action == RecordsAction::close) return true;
      if (b->action == RecordsAction::show_time) {
        Settings s = h.settings();
        s.show_game_time = !s.show_game_time;
        h.change_settings(s);
      } else {
        other = b->action == RecordsAction::other_tab;
      }
      // An empty `drawn` differs from any settings, which forces a new layout. A tab switch needs
      // this, as it changes no setting. The buttons stay as they are until the next pass, so `b`
      // remains valid here.
      drawn.reset();
    }
  }
}

void draw_level_time(Pen& pen, Int level, std::int64_t centiseconds, const Records* r) {
  const char* label = in_srift2("Səviyyənin oyun vaxtı");
  const std::string time = time_text(centiseconds);
  const Size l = pen.text_size(Font::srift2, label, kWhite);
  const Size t = pen.text_size(Font::srift2, time, kWhite);
  // Centres label, gap of 10 and time as one piece: widths of 200 and 50 in a picture 800 wide
  // start the label at 270 and the time at 480.
  const Int x = (kOlcu.w - l.w - 10 - t.w) / 2;
  pen.text(Font::srift2, label, kWhite, x, 220);
  pen.text(Font::srift2, time, kWhite, x + l.w + 10, 220);
  // Only what beats every kept time of the level: the game's kind is the records' to judge.
  const Records none;
  const Records& kept = r != nullptr ? *r : none;
  if (beats_level_record(kept.normal, level, centiseconds) &&
      beats_level_record(kept.other, level, centiseconds)) {
    const char* mark = in_srift2("Yeni rekord!");
    const Size m = pen.text_size(Font::srift2, mark, kYellow);
    pen.text(Font::srift2, mark, kYellow, (kOlcu.w - m.w) / 2, 190);
  }
}

void draw_running_time(Pen& pen, const DrawList& c, const GameTime& t) {
  const std::string time = time_text(t.centiseconds());
  const Size s = pen.text_size(Font::srift2, time, kWhite);
  const Int x = kOlcu.w - 4 - s.w;
  // The clock gives way to the status bar when fewer than 8 pixels would part them: with the clock
  // at 736, a bar ending at 728 still lets it show, one ending at 729 doesn't.
  if (pen.status_bar_right(c) + 8 > x) return;
  pen.text(Font::srift2, time, kWhite, x, 4);
}

} // namespace tulmerok
