// The pause and the options on the scripted host: a pause leaves the play screen's state
// as it was, the panel's buttons act on release, and play without the sound pauses runs
// through the same states frame for frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "play/oyun.h"
#include "screens/options_panel.h"
#include "screens/screen_loop.h"
#include "tests/pen_log.h"
#include "tests/scripted_host.h"

namespace tulmerok::test {
namespace {

// Level 8 with lives to spare and money for the vehicle: mosque, vehicle, both viruses, bonuses.
constexpr Veri kBusy{5, 6, 0, 0, 60, 0, 8, 1000, 0};
constexpr int kFrames = 900;

// A pointer that sweeps the field in a slow figure, crossing buildings, viruses and roads.
Mouse path(long frame) {
  const double a = static_cast<double>(frame) * 0.021;
  return {400 + static_cast<int>(330 * std::sin(a)),
          330 + static_cast<int>(230 * std::sin(2.3 * a)), false};
}

// One run of the busy play screen; what it was after every frame, and its sounds.
struct PlayRun {
  std::vector<Oyun> states;
  std::vector<std::string> sounds;
  std::vector<double> frame_times; // virtual time at each frame's events step
  std::vector<ScriptedHost::SoundStop> stops;
  std::vector<ScriptedHost::StartedSound> started;
  long panel_texts = 0; // "Fasilə" drawn
};

// What the script does while the panel stands: `pause_at`: the play frame after which the
// pause comes (as `how`); the panel then sees `waits` events steps before it is left
// by `resume`.
enum class Resume : std::uint8_t { key, click_davam };
struct PauseScript {
  long pause_at = -1;
  Input how = Input::pause_key;
  int waits = 5;
  Resume resume = Resume::key;
};

PlayRun play(const Settings& settings, const PauseScript& p = {}) {
  ScriptedHost h;
  h.change_settings(settings);
  Resources res = h.resources();
  res.play_seed = [] { return std::uint64_t{20261217}; };
  PlayRun run;
  res.after_frame = [&](const Oyun& o) {
    run.states.push_back(o);
    run.states.back().sizes = nullptr; // where each run keeps its image sizes
  };
  PenLog log;
  h.pen().watch(&log);
  long in_pause = -1; // events steps seen by the panel
  PanelBox davam;
  h.each_frame = [&](ScriptedHost& s) {
    const long frames = static_cast<long>(run.states.size());
    if (s.frame_count > 3 * kFrames) throw StopScript{}; // the play screen handed over
    if (in_pause >= 0) {
      ++in_pause;
      s.mouse = {400, 300, false}; // wanders over the panel meanwhile
      if (in_pause == p.waits) {
        if (p.resume == Resume::key) {
          s.queued = {{false, "key down Escape", Input::pause_key}};
        } else {
          const int x = davam.x + davam.w / 2, y = davam.y + davam.h / 2;
          s.queued = {{false, "down", Input::left_down, x, y}, {false, "up", Input::left_up, x, y}};
        }
        s.mouse = path(frames);
        in_pause = -1;
      }
      return;
    }
    if (frames >= kFrames) throw StopScript{};
    s.mouse = path(frames);
    run.frame_times.push_back(s.t);
    if (frames == p.pause_at && !s.queued.size()) {
      s.queued = {{false, "pause", p.how}};
      in_pause = 0;
      const PanelLayout l =
          lay_out_panel(PanelKind::pause, s.settings(), [&](const std::string& t) {
            return static_cast<int>(s.pen().text_size(Font::srift2, t, kWhite).w);
          });
      davam = l.buttons.back().box;
    }
  };
  try {
    run_screens(h, res, OyunEkrani{kBusy});
  } catch (const StopScript&) {
  }
  for (const auto& s : h.sounds) run.sounds.push_back(s.file);
  run.started = h.sounds;
  run.stops = h.stopped_sounds;
  for (const std::string& line : log.lines)
    if (line.rfind("yazi Fasilə ", 0) == 0) ++run.panel_texts;
  return run;
}

const PlayRun& unpaused() {
  static const PlayRun r = play(Settings{});
  return r;
}

TEST(PauseTest, TheBusySequenceIsBusy) {
  const PlayRun& r = unpaused();
  ASSERT_FALSE(r.states.empty());
  ASSERT_EQ(r.states.size(), static_cast<std::size_t>(kFrames));
  EXPECT_GE(r.sounds.size(), 20U) << "too few effects to show anything";
  EXPECT_TRUE(std::any_of(r.states.begin(), r.states.end(), [](const Oyun& o) { return o.avtb; }))
      << "no vehicle came";
  EXPECT_EQ(r.states.back().sev, 8) << "the level must not end within the sequence";
  EXPECT_GT(r.states.back().b, 0);
}

// Every field of the state after every frame, and every sound, as without the pause.
TEST(PauseTest, APauseBetweenTwoFramesLeavesEveryFieldAsItWas) {
  struct Case {
    const char* name;
    PauseScript p;
  };
  const Case cases[] = {
      {"Esc, then Esc", {300, Input::pause_key, 5, Resume::key}},
      {"focus lost, then a click on Davam", {301, Input::pause, 3, Resume::click_davam}},
      {"at the first frame", {0, Input::pause_key, 2, Resume::click_davam}},
      {"right after a sound's pause", {0, Input::pause, 9, Resume::key}},
  };
  const PlayRun& want = unpaused();
  for (Case c : cases) {
    if (std::string(c.name) == "right after a sound's pause") {
      // The frame after the first one that held still for a sound.
      const auto& s = want.started;
      ASSERT_FALSE(s.empty());
      for (std::size_t n = 0; n + 1 < want.frame_times.size(); ++n)
        if (want.frame_times[n] <= s[0].started_at && s[0].started_at < want.frame_times[n + 1])
          c.p.pause_at = static_cast<long>(n + 1);
    }
    const PlayRun got = play(Settings{}, c.p);
    ASSERT_EQ(got.states.size(), want.states.size()) << c.name;
    for (std::size_t n = 0; n < want.states.size(); ++n)
      ASSERT_TRUE(got.states[n] == want.states[n]) << c.name << ": frame " << n + 1;
    EXPECT_EQ(got.sounds, want.sounds) << c.name;
    EXPECT_GE(got.panel_texts, 1) << c.name << ": no \"Fasilə\"";
    // The pause itself took time; the frames after it came at their own pace.
    const auto at = static_cast<std::size_t>(c.p.pause_at);
    EXPECT_GE(got.frame_times[at + 1] - got.frame_times[at], c.p.waits * 1.0 - 1e-9) << c.name;
  }
}

// Effects held or not: the same state after every frame, and no wait longer than a frame.
TEST(PauseTest, WithoutTheSoundPausesTheSameStatesComeWithoutWaits) {
  Settings off;
  off.sound_pauses = false;
  const PlayRun& on = unpaused();
  const PlayRun got = play(off);
  ASSERT_EQ(got.states.size(), on.states.size());
  for (std::size_t n = 0; n < on.states.size(); ++n)
    ASSERT_TRUE(got.states[n] == on.states[n]) << "frame " << n + 1;
  EXPECT_EQ(got.sounds, on.sounds);
  for (std::size_t n = 1; n < got.frame_times.size(); ++n) {
    const double period = 1.0 / static_cast<double>(got.states[n - 1].fps());
    ASSERT_LE(got.frame_times[n] - got.frame_times[n - 1], period + 1e-9) << "frame " << n;
  }
  // Each sound stops at the first frame that comes after its pause would have ended.
  const std::pair<const char*, double> pauses[] = {{"crash.wav", 0.1}, {"horn.wav", 0.5},
                                                   {"punch.wav", 0.1}, {"bite.wav", 0.1},
                                                   {"cry.wav", 0.3},   {"laugh.wav", 0.3}};
  for (const auto& s : got.started) {
    double vaxt = -1;
    for (const auto& [fayl, v] : pauses)
      if (s.file == fayl) vaxt = v;
    ASSERT_GT(vaxt, 0) << s.file;
    const auto due =
        std::lower_bound(got.frame_times.begin(), got.frame_times.end(), s.started_at + vaxt);
    if (due == got.frame_times.end()) continue; // the run ended first
    std::optional<double> stop;
    for (const auto& st : got.stops)
      if (st.handle == s.handle) stop = st.stopped_at;
    ASSERT_TRUE(stop) << s.file << " at " << s.started_at << " never stopped";
    EXPECT_DOUBLE_EQ(*stop, *due) << s.file << " at " << s.started_at;
  }
}

// At every game speed the same states and sounds come; each frame comes later by what the
// slower rate adds to its period, and each sound holds the game still for its own seconds.
TEST(PauseTest, TheGameSpeedSlowsTheFramesAndNothingElse) {
  const PlayRun& faithful = unpaused();
  for (int speed = 50; speed <= 100; speed += 10) {
    Settings s;
    s.game_speed = speed;
    const PlayRun got = play(s);
    ASSERT_EQ(got.states.size(), faithful.states.size()) << speed;
    for (std::size_t n = 0; n < faithful.states.size(); ++n)
      ASSERT_TRUE(got.states[n] == faithful.states[n]) << speed << " %: frame " << n + 1;
    EXPECT_EQ(got.sounds, faithful.sounds) << speed;
    // A frame comes a period after the one before, or when the sounds of that one have
    // held the game still for longer (the faithful game shows how long they held it).
    for (std::size_t n = 1; n < got.frame_times.size(); ++n) {
      const double fps = static_cast<double>(faithful.states[n - 1].fps());
      const double held = faithful.frame_times[n] - faithful.frame_times[n - 1];
      ASSERT_NEAR(got.frame_times[n] - got.frame_times[n - 1],
                  std::max(1.0 / play_rate(fps, speed), held), 1e-6)
          << speed << " %: frame " << n;
    }
  }
}

TEST(PauseTest, ThePlayRateIsTheRulesRateTimesTheSpeed) {
  struct Case {
    double fps;
    int speed;
    double want;
  };
  const Case cases[] = {{30, 100, 30},  {30, 50, 15}, {31, 60, 18.6},
                        {49, 90, 44.1}, {1, 50, 0.5}, {0, 50, 0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(play_rate(c.fps, c.speed), c.want) << c.fps;
}

PanelLayout layout(Host& h, PanelKind kind) {
  return lay_out_panel(kind, h.settings(), [&](const std::string& t) {
    return static_cast<int>(h.pen().text_size(Font::srift2, t, kWhite).w);
  });
}

PanelBox box_of(const PanelLayout& l, PanelAction a) {
  for (const PanelButton& b : l.buttons)
    if (b.action == a) return b.box;
  ADD_FAILURE() << "no button for action " << static_cast<int>(a);
  return {};
}

std::vector<Event> click(PanelBox from, PanelBox to) {
  return {{false, "down", Input::left_down, from.x + from.w / 2, from.y + from.h / 2},
          {false, "up", Input::left_up, to.x + to.w / 2, to.y + to.h / 2}};
}

// The options from the title: one click on `a` (pressed on `from` when given), then Esc.
struct Clicked {
  Settings settings;
  std::vector<double> window_sizes;
  bool closed_by_the_click = false;
};
Clicked click_on(PanelAction a, const Settings& start, std::optional<PanelAction> from = {}) {
  ScriptedHost h;
  h.change_settings(start);
  const PanelLayout l = layout(h, PanelKind::title);
  Clicked out;
  h.each_frame = [&](ScriptedHost& s) {
    if (s.frame_count == 1) s.queued = click(box_of(l, from.value_or(a)), box_of(l, a));
    if (s.frame_count == 2) s.queued = {{false, "key down Escape", Input::pause_key}};
    if (s.frame_count == 3) throw StopScript{};
  };
  try {
    EXPECT_TRUE(title_options(h));
    out.closed_by_the_click = h.frame_count == 1;
  } catch (const StopScript&) {
  }
  out.settings = h.settings();
  out.window_sizes = h.window_sizes;
  return out;
}

TEST(OptionsPanel, EachButtonActsOnceOnARelease) {
  Settings start;
  start.music_volume = 50;
  Settings loud = start;
  loud.music_volume = 100;
  loud.effects_volume = 0;
  struct Case {
    PanelAction a;
    Settings start;
    Settings want;
    std::vector<double> sizes;
  };
  const auto with = [](Settings s, auto change) {
    change(s);
    return s;
  };
  const Case cases[] = {
      {PanelAction::fullscreen, start, with(start, [](Settings& s) { s.fullscreen = true; }), {}},
      {PanelAction::mute, start, with(start, [](Settings& s) { s.mute = true; }), {}},
      {PanelAction::sound_pauses,
       start,
       with(start, [](Settings& s) { s.sound_pauses = false; }),
       {}},
      {PanelAction::music_down, start, with(start, [](Settings& s) { s.music_volume = 40; }), {}},
      {PanelAction::music_up, start, with(start, [](Settings& s) { s.music_volume = 60; }), {}},
      {PanelAction::effects_down,
       start,
       with(start, [](Settings& s) { s.effects_volume = 90; }),
       {}},
      // The volumes stop at their ends.
      {PanelAction::music_up, loud, loud, {}},
      {PanelAction::effects_down, loud, loud, {}},
      {PanelAction::effects_up, loud, with(loud, [](Settings& s) { s.effects_volume = 10; }), {}},
      {PanelAction::size_1, start, start, {1.0}},
      {PanelAction::size_1_5, start, start, {1.5}},
      {PanelAction::size_2, start, start, {2.0}},
      {PanelAction::size_fit, start, start, {0.0}},
      // The language: from the system's to the first, on to the next, round to the system's.
      {PanelAction::language, start, with(start, [](Settings& s) { s.language = "az"; }), {}},
      {PanelAction::language,
       with(start, [](Settings& s) { s.language = "tr"; }),
       with(start, [](Settings& s) { s.language = "ru"; }),
       {}},
      {PanelAction::language, with(start, [](Settings& s) { s.language = "ru"; }), start, {}},
  };
  for (const Case& c : cases) {
    const Clicked got = click_on(c.a, c.start);
    EXPECT_TRUE(got.settings == c.want) << "action " << static_cast<int>(c.a);
    EXPECT_EQ(got.window_sizes, c.sizes) << "action " << static_cast<int>(c.a);
  }
  // Pressed on one button and let go on another: nothing.
  const Clicked slid = click_on(PanelAction::mute, start, PanelAction::fullscreen);
  EXPECT_TRUE(slid.settings == start);
  // "Bağla" closes at once.
  EXPECT_TRUE(click_on(PanelAction::close, start).closed_by_the_click);
}

TEST(OptionsPanel, TheWindowSizeRowLightsTheSizeTheWindowHas) {
  // One button lit whenever the window is a window: the size it is, else "Sığdır" when it
  // fills the work area, else the nearest; none in full screen.
  struct Case {
    const char* what;
    int w, h;
    bool fullscreen;
    std::pair<int, int> largest;
    std::optional<PanelAction> lit;
  };
  const Case cases[] = {
      {"1×", 800, 600, false, {1400, 1050}, PanelAction::size_1},
      {"2× where it fits", 1600, 1200, false, {1600, 1200}, PanelAction::size_2},
      {"2× lowered to what fits", 1400, 1050, false, {1400, 1050}, PanelAction::size_fit},
      {"dragged to a size of its own", 1300, 940, false, {1400, 1050}, PanelAction::size_1_5},
      {"maximised by the window manager", 1918, 1055, false, {1400, 1050}, PanelAction::size_fit},
      {"a little over 1×", 860, 640, false, {0, 0}, PanelAction::size_1},
      {"full screen", 800, 600, true, {1400, 1050}, std::nullopt},
  };
  const auto width = [](const std::string& t) { return static_cast<int>(t.size()) * 10; };
  for (const Case& c : cases) {
    Settings s;
    s.width = c.w;
    s.height = c.h;
    s.fullscreen = c.fullscreen;
    std::vector<PanelAction> lit;
    for (const PanelButton& b : lay_out_panel(PanelKind::pause, s, width, true, c.largest).buttons)
      if (b.on && b.action != PanelAction::fullscreen && b.action != PanelAction::mute &&
          b.action != PanelAction::sound_pauses)
        lit.push_back(b.action);
    EXPECT_EQ(lit, c.lit ? std::vector{*c.lit} : std::vector<PanelAction>{}) << c.what;
  }
}

// "Kömək" opens the assists' page over the panel; its buttons act there, "Geri" goes back
// to the panel, whose Esc closes it.
TEST(OptionsPanel, TheAssistsPageSetsTheAssists) {
  struct Case {
    std::vector<PanelAction> clicks; // on the assists' page
    Settings want;
  };
  const auto with = [](auto change) {
    Settings s;
    change(s);
    return s;
  };
  const Case cases[] = {
      {{PanelAction::game_speed_down}, with([](Settings& s) { s.game_speed = 90; })},
      {std::vector<PanelAction>(6, PanelAction::game_speed_down),
       with([](Settings& s) { s.game_speed = 50; })},
      {{PanelAction::game_speed_down, PanelAction::game_speed_up, PanelAction::game_speed_up},
       Settings{}},
      {{PanelAction::title_wait}, with([](Settings& s) { s.title_wait = false; })},
      {{PanelAction::sound_pauses}, with([](Settings& s) { s.sound_pauses = false; })},
      {{}, Settings{}},
  };
  for (const Case& c : cases) {
    ScriptedHost h;
    const PanelLayout main = layout(h, PanelKind::title);
    const PanelLayout page = layout(h, PanelKind::assists);
    std::vector<std::vector<Event>> steps{
        click(box_of(main, PanelAction::assists), box_of(main, PanelAction::assists))};
    for (const PanelAction a : c.clicks) steps.push_back(click(box_of(page, a), box_of(page, a)));
    steps.push_back(click(box_of(page, PanelAction::close), box_of(page, PanelAction::close)));
    steps.push_back({{false, "key down Escape", Input::pause_key}});
    PenLog log;
    h.pen().watch(&log);
    h.each_frame = [&](ScriptedHost& s) {
      const auto n = static_cast<std::size_t>(s.frame_count - 1);
      if (n >= steps.size()) throw StopScript{};
      s.queued = steps[n];
    };
    EXPECT_TRUE(title_options(h));
    EXPECT_TRUE(h.settings() == c.want) << c.clicks.size();
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(),
                            [](const std::string& l) { return l.rfind("yazi Kömək ", 0) == 0; }));
  }
}

// The keys and a gamepad: the focus moves along the rows and between them, and Space,
// Enter or A act on the button it is on, whatever the pointer.
TEST(OptionsPanel, TheFocusMovesAlongTheRowsAndTheKeysActOnIt) {
  ScriptedHost h;
  const PanelLayout l = layout(h, PanelKind::pause);
  const auto at = [&](PanelAction a) {
    for (std::size_t n = 0; n < l.buttons.size(); ++n)
      if (l.buttons[n].action == a) return static_cast<int>(n);
    ADD_FAILURE() << "no button " << static_cast<int>(a);
    return -1;
  };
  struct Case {
    int from;
    Input way;
    int want;
  };
  const Case cases[] = {
      {-1, Input::focus_down, 0}, // the first button takes it
      {-1, Input::focus_left, 0},
      {at(PanelAction::fullscreen), Input::focus_down, at(PanelAction::size_1)},
      {at(PanelAction::size_1), Input::focus_right, at(PanelAction::size_1_5)},
      {at(PanelAction::size_fit), Input::focus_right, at(PanelAction::size_fit)}, // the row's end
      {at(PanelAction::size_2), Input::focus_up, at(PanelAction::fullscreen)},
      {at(PanelAction::fullscreen), Input::focus_up, at(PanelAction::fullscreen)},
      {at(PanelAction::music_up), Input::focus_down, at(PanelAction::effects_up)},
      {at(PanelAction::language), Input::focus_down, at(PanelAction::close)},
      {at(PanelAction::close), Input::focus_left, at(PanelAction::assists)},
  };
  for (const Case& c : cases) EXPECT_EQ(moved_focus(l.buttons, c.from, c.way), c.want) << c.from;
  EXPECT_EQ(moved_focus(l.buttons, 0, Input::left_down), std::nullopt);

  // From the title: down once, Space (the pointer far away): full screen; then down to
  // "Bağla" and Enter closes the panel.
  h.mouse = {10, 590, false};
  const Event press{false, "key down Space", Input::left_down, 10, 590, true};
  const Event release{false, "key up Space", Input::left_up, 10, 590, true};
  const Event down{false, "key down Down", Input::focus_down};
  h.each_frame = [&](ScriptedHost& s) {
    if (s.frame_count == 1) s.queued = {down, press, release};
    if (s.frame_count == 2) s.queued = std::vector<Event>(8, down);
    if (s.frame_count == 3) s.queued = {press, release};
    if (s.frame_count == 4) throw StopScript{};
  };
  bool closed = false;
  try {
    closed = title_options(h);
  } catch (const StopScript&) {
  }
  EXPECT_TRUE(closed);
  EXPECT_EQ(h.frame_count, 3);
  EXPECT_TRUE(h.settings().fullscreen);
}

// Every text and button of the panel inside it, and the panel inside the picture, for the
// widest texts the settings can give.
TEST(OptionsPanel, FitsThePicture) {
  ScriptedHost h;
  for (const PanelKind kind : {PanelKind::pause, PanelKind::title, PanelKind::assists}) {
    for (const bool on : {false, true}) {
      Settings s;
      s.fullscreen = on;
      s.mute = on;
      s.sound_pauses = on;
      s.music_volume = on ? 100 : 0;
      s.game_speed = on ? 100 : 50;
      s.title_wait = on;
      s.language = on ? "ru" : ""; // another than the one in use: the row says when it shows
      h.change_settings(s);
      const PanelLayout l = layout(h, kind);
      const PanelBox& p = l.panel;
      EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x + p.w <= 800 && p.y + p.h <= 600);
      const auto inside = [&](int x, int y, int w, int hh) {
        return x >= p.x && y >= p.y && x + w <= p.x + p.w && y + hh <= p.y + p.h;
      };
      for (const PanelButton& b : l.buttons)
        EXPECT_TRUE(inside(b.box.x, b.box.y, b.box.w, b.box.h)) << b.text;
      for (const PanelText& t : l.texts) {
        const Size sz = h.pen().text_size(t.font, t.text, kWhite);
        const int x = t.x == 0 ? (800 - static_cast<int>(sz.w)) / 2 : t.x;
        EXPECT_TRUE(inside(x, t.y, static_cast<int>(sz.w), static_cast<int>(sz.h))) << t.text;
        // No text runs into a button of its row.
        for (const PanelButton& b : l.buttons) {
          if (b.box.y <= t.y && t.y < b.box.y + b.box.h && x < b.box.x) {
            EXPECT_LE(x + static_cast<int>(sz.w), b.box.x) << t.text << " / " << b.text;
          }
        }
      }
    }
  }
}

// WCAG's contrast of two colours.
double contrast(Color a, Color b) {
  const auto lum = [](Color c) {
    const auto lin = [](std::uint8_t v) {
      const double x = v / 255.0;
      return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
  };
  const double la = lum(a), lb = lum(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(OptionsPanel, WhiteTextsReadOnEveryBackground) {
  for (const Color c : {kPanelColor, kButtonColor, kHoverColor, kOnColor})
    EXPECT_GE(contrast(kWhite, c), 4.5) << int(c.r) << " " << int(c.g) << " " << int(c.b);
}

// The gear opens the options on a click after the tune; a click during the tune does nothing.
TEST(OptionsPanel, TheTitleGearOpensThemAfterTheTune) {
  ScriptedHost h;
  Resources res = h.resources();
  PenLog log;
  h.pen().watch(&log);
  long seen = 0; // "Seçimlər" drawn
  h.each_frame = [&](ScriptedHost& s) {
    for (const std::string& line : log.lines)
      if (line.rfind("yazi Seçimlər ", 0) == 0) ++seen;
    log.lines.clear();
    if (s.frame_count == 2) { // the events of the tune
      s.queued = click(kGearBox, kGearBox);
    } else if (s.frame_count == 3) {
      EXPECT_EQ(seen, 0) << "a click during the tune opened the options";
      s.queued = click(kGearBox, kGearBox);
    } else if (s.frame_count == 4) {
      EXPECT_GT(seen, 0) << "the gear did not open the options";
      s.queued = {{true, "quit"}};
    }
  };
  EXPECT_EQ(run_screens(h, res), 0);
  EXPECT_TRUE(h.was_shut_down);
}

} // namespace
} // namespace tulmerok::test
