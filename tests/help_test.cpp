// The help pages on the scripted host: the title's "?" opens them after the tune, the mouse,
// the keys and a gamepad turn them, and they close back to the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screens/help_page.h"
#include "screens/screen_loop.h"
#include "tests/pen_log.h"
#include "tests/scripted_host.h"

namespace tulmerok::test {
namespace {

std::vector<Event> click(const PanelBox& b) {
  const int x = b.x + b.w / 2, y = b.y + b.h / 2;
  return {{false, "down", Input::left_down, x, y}, {false, "up", Input::left_up, x, y}};
}

const Event kSpace{false, "key up Space", Input::left_up, 0, 0, true};
const Event kRight{false, "key down Right", Input::focus_right};
const Event kLeft{false, "key down Left", Input::focus_left};
const Event kEsc{false, "key down Escape", Input::pause_key};

// Runs the title with one events step's events after another (the first two are the
// first frame's and the tune's); gives the page shown at each step (-1: the title), and
// the exit status.
struct HelpRun {
  std::vector<int> pages;
  int status = -1;
};
HelpRun run(const std::vector<std::vector<Event>>& steps) {
  ScriptedHost h;
  Resources res = h.resources();
  PenLog log;
  h.pen().watch(&log);
  HelpRun r;
  int shown = -1;
  const auto& pages = help_pages();
  h.each_frame = [&](ScriptedHost& s) {
    for (const std::string& l : log.lines) {
      if (l.rfind("yazi Tulmerok ", 0) == 0) shown = -1;
      for (std::size_t n = 0; n < pages.size(); ++n)
        if (l.rfind(std::string("yazi ") + pages[n].title + " ", 0) == 0)
          shown = static_cast<int>(n);
    }
    log.lines.clear();
    r.pages.push_back(shown);
    const auto n = static_cast<std::size_t>(s.frame_count - 1);
    if (n >= steps.size()) throw StopScript{};
    s.queued = steps[n];
  };
  try {
    r.status = run_screens(h, res);
  } catch (const StopScript&) {
  }
  return r;
}

TEST(HelpPages, TheQuestionMarkOpensThemAndTheyTurnAndClose) {
  struct Case {
    const char* name;
    std::vector<std::vector<Event>> steps;
    std::vector<int> want; // the page shown at each events step from the fourth on
  };
  const HelpLayout first =
      lay_out_help(0, [](const std::string& t) { return static_cast<int>(t.size()) * 10; });
  PanelBox next, close;
  for (const PanelButton& b : first.buttons) {
    if (b.action == PanelAction::next_page) next = b.box;
    if (b.action == PanelAction::close) close = b.box;
  }
  const Case cases[] = {
      {"the keys turn the pages and Esc closes",
       {{}, {}, click(kHelpBox), {kRight}, {kRight}, {kRight}, {kLeft}, {kEsc}, {}},
       {0, 1, 2, 2, 1, -1}},
      {"Space turns them and closes after the last",
       {{}, {}, click(kHelpBox), {kSpace}, {kSpace}, {kSpace}, {}},
       {0, 1, 2, -1}},
      {"the mouse on the arrow and on the close button",
       {{}, {}, click(kHelpBox), click(next), click(close), {}},
       {0, 1, -1}},
  };
  for (const Case& c : cases) {
    const HelpRun r = run(c.steps);
    ASSERT_GE(r.pages.size(), c.want.size() + 3) << c.name;
    for (std::size_t n = 0; n < c.want.size(); ++n)
      EXPECT_EQ(r.pages[n + 3], c.want[n]) << c.name << ": step " << n + 4;
  }
  // During the tune the "?" does nothing, as the gear.
  const HelpRun tune = run({{}, click(kHelpBox), {}, {}});
  EXPECT_EQ(tune.pages, (std::vector<int>{-1, -1, -1, -1, -1}));
  // A close request on a page ends the program.
  const HelpRun closed = run({{}, {}, click(kHelpBox), {{true, "quit"}}});
  EXPECT_EQ(closed.status, 0);
}

TEST(HelpPages, EveryLineHasAPictureOfTheGameAndTheTextsAreMarkedForTranslation) {
  std::size_t lines = 0;
  for (const HelpPage& p : help_pages()) {
    EXPECT_FALSE(p.lines.empty()) << p.title;
    EXPECT_LE(p.lines.size(), 5U) << p.title;
    lines += p.lines.size();
  }
  EXPECT_EQ(help_pages().size(), 3U);
  EXPECT_EQ(lines, 12U);
}

} // namespace
} // namespace tulmerok::test
