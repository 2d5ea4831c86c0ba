#include "screens/options_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "draw/pen.h"
#include "os/messages.h"
#include "play/sekiller.h"

namespace tulmerok {

namespace {

constexpr int kPanelX = 60, kPanelY = 40, kPanelW = 680, kPanelH = 520;
constexpr int kLabelX = 90, kControlX = 400;
constexpr int kFirstRow = 120, kRowStep = 50, kRowH = 42;
constexpr int kGap = 8, kPadding = 20, kMinButtonW = 44;
// The pause's way out of the game, and what it asks at the first press.
constexpr const char* kLeave = in_srift2("Oyundan çıx");
constexpr const char* kLeaveSure = in_srift2("Bəli, çıx");
// The buttons that turn a value down and up.
constexpr const char* kMinus = untranslated_in_srift2("−");
constexpr const char* kPlus = untranslated_in_srift2("+");
// The assists' page gives its longer labels more room.
constexpr int kAssistControlX = 470;

const char* on_off(bool on) {
  return on ? in_srift2("Açıq") : in_srift2("Bağlı");
}

std::string percent(int v) {
  return std::to_string(v) + " %";
}

} // namespace

std::vector<std::string> wrapped_text(const char* text, int width,
                                      const std::function<int(const std::string&)>& text_width) {
  std::vector<std::string> lines;
  std::string line, word;
  const std::string shown = std::string(os::translated(text)) + " ";
  for (const char c : shown) {
    if (c != ' ') {
      word += c;
      continue;
    }
    if (word.empty()) continue;
    std::string longer = line;
    if (!longer.empty()) longer += ' ';
    longer += word;
    if (!line.empty() && text_width(longer) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = std::move(longer);
    }
    word.clear();
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

namespace {

// One row of a panel at `row` (moved on to the next): its label, then its buttons from `x`
// left to right, each as wide as its text needs, and `value`, if any, between the first two
// in a width that does not change with it.
void add_panel_row(PanelLayout& l, int& row, int x, const char* label,
                   std::vector<PanelButton> buttons, const std::string& value,
                   const std::function<int(const std::string&)>& text_width) {
  l.texts.push_back({label, Font::srift2, kLabelX, row + 8});
  for (std::size_t n = 0; n < buttons.size(); ++n) {
    PanelButton& b = buttons[n];
    const int w = std::max(kMinButtonW, text_width(b.text) + kPadding);
    b.box = {x, row, w, kRowH};
    l.buttons.push_back(std::move(b));
    x += w + kGap;
    if (n == 0 && !value.empty()) {
      const int vw = text_width("100 %") + kPadding;
      l.texts.push_back({value, Font::srift2, x + (vw - text_width(value)) / 2, row + 8});
      x += vw + kGap;
    }
  }
  row += kRowStep;
}

// The assists' page: why they are there, then a row for each; "Geri" goes back.
PanelLayout lay_out_assists(const Settings& s,
                            const std::function<int(const std::string&)>& text_width) {
  PanelLayout l;
  l.panel = {kPanelX, kPanelY, kPanelW, kPanelH};
  l.texts.push_back({in_srift("Kömək"), Font::srift, 0, 56});
  int y = 104;
  for (const std::string& line :
       wrapped_text(in_srift2("Oyun olduğu kimi oynanmaq üçündür; bu seçimlər hər kəs oynaya "
                              "bilsin deyə var."),
                    kPanelW - 2 * (kLabelX - kPanelX), text_width)) {
    l.texts.push_back({line, Font::srift2, kLabelX, y});
    y += 28;
  }
  int row = 200;
  const auto add_row = [&](const char* label, std::vector<PanelButton> buttons,
                           const std::string& value = "") {
    add_panel_row(l, row, kAssistControlX, label, std::move(buttons), value, text_width);
  };
  add_row(in_srift2("Oyunun sürəti"),
          {{PanelAction::game_speed_down, {}, kMinus}, {PanelAction::game_speed_up, {}, kPlus}},
          percent(s.game_speed));
  add_row(in_srift2("Başlıq musiqisini gözləmə"),
          {{PanelAction::title_wait, {}, on_off(!s.title_wait), !s.title_wait}});
  add_row(in_srift2("Effektlər oyunu saxlayır"),
          {{PanelAction::sound_pauses, {}, on_off(s.sound_pauses), s.sound_pauses}});
  // Not an assist: how fast the keys and a gamepad move the pointer.
  add_row(
      in_srift2("Göstəricinin sürəti"),
      {{PanelAction::pointer_speed_down, {}, kMinus}, {PanelAction::pointer_speed_up, {}, kPlus}},
      std::to_string(s.pointer_speed));
  const std::string back = in_srift2("Geri");
  const int cw = std::max(200, text_width(back) + kPadding);
  l.buttons.push_back({PanelAction::close,
                       {(static_cast<int>(kOlcu.w) - cw) / 2, kPanelY + kPanelH - 80, cw, 52},
                       back,
                       false});
  return l;
}

// The window size a "Pəncərə" button asks the host for, in times the picture's; 0 for the
// largest that fits.
double window_times(PanelAction a) {
  switch (a) {
  case PanelAction::size_1:
    return 1.0;
  case PanelAction::size_1_5:
    return 1.5;
  case PanelAction::size_2:
    return 2.0;
  default:
    return 0.0;
  }
}

// The window size button lit for `s`: the one the window is the size of; else "Sığdır" when
// the window fills the work area (`largest`: the largest step that fits, 0 x 0 when
// unknown); else the nearest.
std::optional<PanelAction> lit_size(const Settings& s, std::pair<int, int> largest) {
  if (s.fullscreen) return std::nullopt;
  const auto off_by = [&](PanelAction a) {
    const double times = window_times(a);
    return std::abs(s.width - static_cast<double>(kOlcu.w) * times) +
           std::abs(s.height - static_cast<double>(kOlcu.h) * times);
  };
  PanelAction nearest = PanelAction::size_1;
  for (PanelAction a : {PanelAction::size_1_5, PanelAction::size_2})
    if (off_by(a) < off_by(nearest)) nearest = a;
  if (off_by(nearest) == 0) return nearest;
  // As large as the largest step that fits, or larger (maximised): it fills the work area.
  if (largest.first > 0 && s.width >= largest.first && s.height >= largest.second)
    return PanelAction::size_fit;
  return nearest;
}

} // namespace

std::string system_language() {
  return std::string(os::first_spoken(os::system_languages()));
}

std::string shown_language(const Settings& s) {
  return s.language.empty() ? system_language() : s.language;
}

PanelLayout lay_out_panel(PanelKind kind, const Settings& s,
                          const std::function<int(const std::string&)>& text_width,
                          bool window_sizes, std::pair<int, int> largest) {
  if (kind == PanelKind::assists) return lay_out_assists(s, text_width);
  PanelLayout l;
  l.panel = {kPanelX, kPanelY, kPanelW, kPanelH};
  l.texts.push_back(
      {kind == PanelKind::pause ? in_srift("Fasilə") : in_srift("Seçimlər"), Font::srift, 0, 56});
  int row = kFirstRow;
  const auto add_row = [&](const char* label,
                           std::vector<std::pair<PanelAction, std::string>> buttons,
                           std::vector<bool> on, const std::string& value = "") {
    std::vector<PanelButton> row_buttons;
    for (std::size_t n = 0; n < buttons.size(); ++n)
      row_buttons.push_back({buttons[n].first, {}, std::move(buttons[n].second), on[n]});
    add_panel_row(l, row, kControlX, label, std::move(row_buttons), value, text_width);
  };
  const std::optional<PanelAction> lit = lit_size(s, largest);
  const auto sized = [&](PanelAction a) { return lit == a; };
  add_row(in_srift2("Tam ekran"), {{PanelAction::fullscreen, on_off(s.fullscreen)}},
          {s.fullscreen});
  if (window_sizes)
    add_row(in_srift2("Pəncərə"),
            {{PanelAction::size_1, untranslated_in_srift2("1×")},
             {PanelAction::size_1_5, in_srift2("1,5×")},
             {PanelAction::size_2, untranslated_in_srift2("2×")},
             {PanelAction::size_fit, in_srift2("Sığdır")}},
            {sized(PanelAction::size_1), sized(PanelAction::size_1_5), sized(PanelAction::size_2),
             sized(PanelAction::size_fit)});
  add_row(in_srift2("Musiqi"), {{PanelAction::music_down, kMinus}, {PanelAction::music_up, kPlus}},
          {false, false}, percent(s.music_volume));
  add_row(in_srift2("Effektlər"),
          {{PanelAction::effects_down, kMinus}, {PanelAction::effects_up, kPlus}}, {false, false},
          percent(s.effects_volume));
  add_row(in_srift2("Səs"), {{PanelAction::mute, on_off(!s.mute)}}, {!s.mute});
  add_row(in_srift2("Effektlər oyunu saxlayır"),
          {{PanelAction::sound_pauses, on_off(s.sound_pauses)}}, {s.sound_pauses});
  // The texts are drawn and their fonts chosen for the language of the start: another one
  // shows from the next start, and the row says so beside it.
  // The system's language with the gear beside it: the game follows the system.
  const std::string language = shown_language(s);
  add_row(in_srift2("Dil"),
          {{PanelAction::language, s.language.empty() ? language + " " + kGear : language}},
          {false});
  if (language != os::current_language()) {
    const PanelBox& b = l.buttons.back().box;
    l.texts.push_back({in_srift2("Növbəti açılışda"), Font::srift2, b.x + b.w + kGap, b.y + 8});
  }
  // The assists' page, from the bottom row's left.
  {
    const std::string assists = in_srift2("Kömək");
    const int w = std::max(120, text_width(assists) + kPadding);
    l.buttons.push_back(
        {PanelAction::assists, {kLabelX, kPanelY + kPanelH - 80, w, 52}, assists, false});
  }
  const std::string close = kind == PanelKind::pause ? in_srift2("Davam") : in_srift2("Bağla");
  const int cw = std::max(200, text_width(close) + kPadding);
  if (kind == PanelKind::pause) {
    // Right of "Davam", as wide as the wider of its two texts.
    const int lw = std::max(text_width(kLeave), text_width(kLeaveSure)) + 2 * kPadding;
    l.buttons.push_back(
        {PanelAction::leave,
         {(static_cast<int>(kOlcu.w) + cw) / 2 + 2 * kGap, kPanelY + kPanelH - 80, lw, 52},
         kLeave,
         false});
  }
  l.buttons.push_back({PanelAction::close,
                       {(static_cast<int>(kOlcu.w) - cw) / 2, kPanelY + kPanelH - 80, cw, 52},
                       close,
                       false});
  return l;
}

namespace {

// Draws the panel; (hx, hy): the pointer's place; `focus`: the button the keys are on, drawn
// as hovered (-1: none).
void draw_panel(Pen& pen, const PanelLayout& l, int hx, int hy, int focus) {
  pen.box(kPanelColor, l.panel.x, l.panel.y, l.panel.w, l.panel.h);
  for (const PanelText& t : l.texts) {
    int x = t.x;
    if (x == 0) x = static_cast<int>(kOlcu.w - pen.text_size(t.font, t.text, kWhite).w) / 2;
    pen.text(t.font, t.text, kWhite, x, t.y);
  }
  for (std::size_t n = 0; n < l.buttons.size(); ++n) {
    const PanelButton& b = l.buttons[n];
    const bool lit = focus >= 0 ? static_cast<int>(n) == focus : b.box.holds(hx, hy);
    const Color c = lit ? kHoverColor : b.on ? kOnColor : kButtonColor;
    pen.box(c, b.box.x, b.box.y, b.box.w, b.box.h);
    const Size ts = pen.text_size(Font::srift2, b.text, kWhite);
    pen.text(Font::srift2, b.text, kWhite, b.box.x + (b.box.w - static_cast<int>(ts.w)) / 2,
             b.box.y + (b.box.h - static_cast<int>(ts.h)) / 2);
  }
}

// The settings after `a`; the window sizes are the host's to make.
void act(Host& h, PanelAction a) {
  Settings s = h.settings();
  const auto step = [](int& v, int by) { v = std::clamp(v + by, 0, 100); };
  switch (a) {
  case PanelAction::close:
  case PanelAction::leave:
  case PanelAction::assists: // run_panel opens the page
  case PanelAction::previous_page:
  case PanelAction::next_page:
    return;
  case PanelAction::fullscreen:
    s.fullscreen = !s.fullscreen;
    break;
  case PanelAction::size_1:
  case PanelAction::size_1_5:
  case PanelAction::size_2:
  case PanelAction::size_fit:
    h.size_window(window_times(a));
    return;
  case PanelAction::music_down:
    step(s.music_volume, -kVolumeStep);
    break;
  case PanelAction::music_up:
    step(s.music_volume, kVolumeStep);
    break;
  case PanelAction::effects_down:
    step(s.effects_volume, -kVolumeStep);
    break;
  case PanelAction::effects_up:
    step(s.effects_volume, kVolumeStep);
    break;
  case PanelAction::mute:
    s.mute = !s.mute;
    break;
  case PanelAction::sound_pauses:
    s.sound_pauses = !s.sound_pauses;
    break;
  case PanelAction::game_speed_down:
  case PanelAction::game_speed_up:
    s.game_speed = std::clamp(
        s.game_speed + (a == PanelAction::game_speed_up ? kGameSpeedStep : -kGameSpeedStep),
        kSlowestGameSpeed, 100);
    break;
  case PanelAction::title_wait:
    s.title_wait = !s.title_wait;
    break;
  case PanelAction::pointer_speed_down:
  case PanelAction::pointer_speed_up:
    s.pointer_speed =
        std::clamp(s.pointer_speed + (a == PanelAction::pointer_speed_up ? kPointerSpeedStep
                                                                         : -kPointerSpeedStep),
                   kSlowestPointerSpeed, kFastestPointerSpeed);
    break;
  case PanelAction::language: {
    // The system's, then each of the game's languages in turn, then the system's again.
    const auto* at = std::find(os::kLanguages.begin(), os::kLanguages.end(), s.language);
    if (s.language.empty())
      s.language = os::kLanguages.front();
    else
      s.language = at == os::kLanguages.end() || at + 1 == os::kLanguages.end()
                       ? std::string()
                       : std::string(*(at + 1));
    break;
  }
  }
  h.change_settings(s);
}

PauseEnd run_panel(Host& h, PanelKind kind) {
  Pen& pen = h.pen();
  const auto width = [&](const std::string& t) {
    return static_cast<int>(pen.text_size(Font::srift2, t, kWhite).w);
  };
  if (kind != PanelKind::assists) pen.dim(kDimKeep); // a page over the panel: dimmed already
  PanelPress press;
  std::optional<Settings> drawn; // the settings last drawn
  PanelLayout l;
  int hover = -1;     // the button under the pointer when last drawn
  bool sure = false;  // "Oyundan çıx" pressed once: the next press leaves
  bool asked = false; // `sure` as last laid out
  // The button the keys or a gamepad have the focus on (-1: none, the pointer's turn), and
  // where the pointer stood when they took it: moving the mouse gives it back.
  int focus = -1, drawn_focus = -1;
  Mouse focus_from;
  for (;;) {
    const Mouse m = h.poll_mouse();
    if (focus >= 0 && (m.x != focus_from.x || m.y != focus_from.y)) focus = -1;
    if (drawn != h.settings() || asked != sure) {
      drawn = h.settings();
      asked = sure;
      l = lay_out_panel(kind, *drawn, width, h.player_host().window_sizes(),
                        h.player_host().largest_window());
      for (PanelButton& b : l.buttons)
        if (b.action == PanelAction::leave && sure) {
          b.text = kLeaveSure;
          b.on = true;
        }
      hover = -2;
      focus = std::min(focus, static_cast<int>(l.buttons.size()) - 1);
    }
    int now = -1;
    for (std::size_t n = 0; n < l.buttons.size(); ++n)
      if (l.buttons[n].box.holds(m.x, m.y)) now = static_cast<int>(n);
    if (now != hover || focus != drawn_focus) {
      hover = now;
      drawn_focus = focus;
      draw_panel(pen, l, m.x, m.y, focus);
      h.present();
    }
    h.wait_for_event(1.0);
    for (const Event& e : h.events()) {
      if (e.close) return PauseEnd::close;
      if (e.input == Input::pause_key) return PauseEnd::resume;
      if (const auto to = moved_focus(l.buttons, focus, e.input)) {
        focus = *to;
        focus_from = m;
        continue;
      }
      const PanelButton* b = e.from_keys && focus >= 0 ? &l.buttons[static_cast<std::size_t>(focus)]
                                                       : button_at(l.buttons, e.x, e.y);
      if (!press.acts(e.input, b)) continue;
      if (b->action == PanelAction::close) return PauseEnd::resume;
      if (b->action == PanelAction::leave && sure) return PauseEnd::leave;
      sure = b->action == PanelAction::leave;
      if (b->action == PanelAction::assists && run_panel(h, PanelKind::assists) == PauseEnd::close)
        return PauseEnd::close;
      act(h, b->action);
      drawn.reset(); // drawn again, with what changed
    }
  }
}

} // namespace

std::optional<int> moved_focus(const std::vector<PanelButton>& buttons, int focus, Input way) {
  if (way != Input::focus_left && way != Input::focus_right && way != Input::focus_up &&
      way != Input::focus_down)
    return std::nullopt;
  if (buttons.empty()) return -1;
  if (focus < 0 || focus >= static_cast<int>(buttons.size())) return 0;
  const PanelBox& at = buttons[static_cast<std::size_t>(focus)].box;
  const int cx = at.x + at.w / 2;
  int best = focus;
  long best_cost = -1;
  for (std::size_t n = 0; n < buttons.size(); ++n) {
    const PanelBox& b = buttons[n].box;
    const int bx = b.x + b.w / 2;
    long cost = -1;
    // Left and right within the row, the nearest first; up and down to the nearest row,
    // the button nearest in x.
    if ((way == Input::focus_left && b.y == at.y && bx < cx) ||
        (way == Input::focus_right && b.y == at.y && bx > cx))
      cost = std::abs(bx - cx);
    if ((way == Input::focus_up && b.y < at.y) || (way == Input::focus_down && b.y > at.y))
      cost = 10000L * std::abs(b.y - at.y) + std::abs(bx - cx);
    if (cost >= 0 && (best_cost < 0 || cost < best_cost)) {
      best = static_cast<int>(n);
      best_cost = cost;
    }
  }
  return best;
}

PauseEnd pause_play(Host& h) {
  const FocusKeys keys(h);
  return run_panel(h, PanelKind::pause);
}

bool title_options(Host& h) {
  const FocusKeys keys(h);
  return run_panel(h, PanelKind::title) != PauseEnd::close;
}

void draw_gear(Host& h) {
  draw_corner_button(h, kGearBox, kGear);
}

void draw_corner_button(Host& h, const PanelBox& g, const char* sign) {
  Pen& pen = h.pen();
  const Mouse m = h.poll_mouse();
  pen.box(g.holds(m.x, m.y) ? kHoverColor : kButtonColor, g.x, g.y, g.w, g.h);
  const Size ts = pen.text_size(Font::srift2, sign, kWhite);
  pen.text(Font::srift2, sign, kWhite, g.x + (g.w - static_cast<int>(ts.w)) / 2,
           g.y + (g.h - static_cast<int>(ts.h)) / 2);
}

} // namespace tulmerok
