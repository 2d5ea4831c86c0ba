// "How to play": the "?" beside the title's gear opens pages that tell the rules with the
// game's own pictures. Mouse, finger, keys and gamepad turn the pages and close them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "play/sekiller.h"
#include "screens/options_panel.h"

namespace tulmerok {

// One line of a page: a picture of the game beside what it means.
struct HelpLine {
  Img picture;
  const char* text;
};
struct HelpPage {
  const char* title;
  std::vector<HelpLine> lines;
};
// Every page, in order.
const std::vector<HelpPage>& help_pages();

// Page `page` laid out in the 800 x 600 picture: its texts (each line broken to fit), where
// each picture stands (the box it is fitted into), and the buttons "‹", "Bağla", "›".
struct HelpLayout {
  PanelBox panel;
  std::vector<PanelText> texts;
  std::vector<std::pair<Img, PanelBox>> pictures;
  std::vector<PanelButton> buttons;
};
HelpLayout lay_out_help(std::size_t page, const std::function<int(const std::string&)>& text_width);

// Shows the pages over the title until "Bağla", Esc or Start; false when the window is to
// be closed.
bool show_help(Host& h);

// The "?" on the title screen, beside the gear.
inline constexpr PanelBox kHelpBox{696, 8, 44, 44};
void draw_help_button(Host& h);

} // namespace tulmerok
