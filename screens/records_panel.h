// The player's records: their panel from the title screen (in the options panel's style),
// and the game times the "show game time" setting adds to the level and play screens.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "play/cizim.h"
#include "save/records.h"
#include "screens/host.h"
#include "screens/options_panel.h"

namespace tulmerok {

class Pen;

// The title's "Rekordlar" button, left of the "?" and the gear.
PanelBox records_button_box(Pen& pen);
void draw_records_button(Host& h, const PanelBox& box);

// The panel, in the options panel's place: two tabs, the games from the start as the rules
// have them and the others (assisted, or continued from a save); the shown one's labels from
// kRecordsLabelX, their figures from kRecordsValueX.
inline constexpr PanelBox kRecordsPanel{60, 40, 680, 520};
inline constexpr int kRecordsLabelX = 80, kRecordsValueX = 440;
// The switch's label, left of its button.
inline constexpr const char* kShowTimeLabel = in_srift2("Oyun vaxtını göstər");

enum class RecordsAction : std::uint8_t { close, show_time, normal_tab, other_tab };
struct RecordsButton {
  RecordsAction action;
  PanelBox box;
  std::string text;
  bool on = false;
};
// The tabs (`other`: the others' shown), the switch and "Bağla" for `s`; `text_width`
// measures a text of the button font.
std::vector<RecordsButton>
lay_out_records_buttons(const Settings& s, bool other,
                        const std::function<int(const std::string&)>& text_width);

// One line of the panel: a label and its figure, marked when the last game set it.
struct RecordsRow {
  std::string label;
  std::string value;
  bool fresh = false;
};
// The rows the panel shows for `t`, then its fastest levels as "level: time" texts.
std::vector<RecordsRow> records_rows(const Tally& t);
std::vector<std::pair<std::string, bool>> level_times(const Tally& t);

// The records panel until "Bağla" or Esc (its switch turns "show game time" on and off);
// false when the window is to be closed. `r` may be null: no records are kept.
bool records_panel(Host& h, const Records* r);

// The level screen's game time of level `level` and, when it beats the kept one, the mark.
void draw_level_time(Pen& pen, Int level, std::int64_t centiseconds, const Records* r);
// The play screen's running game time, in the status bar's right end when the bar leaves it
// free (otherwise not at all: it hides nothing the rules draw).
void draw_running_time(Pen& pen, const DrawList& c, const GameTime& t);

} // namespace tulmerok
