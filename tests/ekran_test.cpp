// The screens run by `run_screens` on the scripted host: what each frame draws, when it presents,
// its sounds and lines, its hand-overs and how the program ends. Frames are counted by the
// events steps, which every screen takes once per frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "save/progress.h"
#include "screens/help_page.h"
#include "screens/options_panel.h"
#include "screens/records_panel.h"
#include "screens/screen_loop.h"
#include "tests/pen_log.h"
#include "tests/scripted_host.h"
#include "tests/temp_dir.h"

namespace tulmerok::test {
namespace {

namespace fs = std::filesystem;

constexpr double kEps = 1e-9;

// Runs screens and keeps, for every frame n (from 1), what was drawn after its events step,
// and the virtual time and the number of presents at its events step.
class FrameRecorder {
public:
  explicit FrameRecorder(ScriptedHost& h) : h_(h) {
    h.pen().watch(&log_);
    h.each_frame = [this](ScriptedHost& s) {
      drawn.push_back(std::exchange(log_.lines, {}));
      vaxt.push_back(s.t);
      presents.push_back(s.presents);
      if (script) script(s);
    };
  }

  // run_screens's exit status, or -1 when the script stopped it.
  int run(Resources& res, Ekran first = GirisEkrani{}) {
    int status = -1;
    try {
      status = run_screens(h_, res, std::move(first));
    } catch (const StopScript&) {
    }
    drawn.push_back(std::exchange(log_.lines, {}));
    return status;
  }

  std::vector<std::vector<std::string>> drawn; // [0]: before the first events step
  std::vector<double> vaxt{0};
  std::vector<long> presents{0};
  std::function<void(ScriptedHost&)> script;

private:
  ScriptedHost& h_;
  PenLog log_;
};

bool is_title_frame(const std::vector<std::string>& c) {
  return !c.empty() && c[0] == "doldur 255 255 255";
}
bool is_play_frame(const std::vector<std::string>& c) {
  return !c.empty() && c[0] == "doldur 0 0 0";
}
bool contains_line(const std::vector<std::string>& c, const std::string& s) {
  return std::find(c.begin(), c.end(), s) != c.end();
}

Mouse pointer_on(Int x, const ButtonPlaces& y, bool left = true) {
  return {static_cast<int>(x + 1), static_cast<int>(y.duy_y + 1), left};
}

std::string text_line(const std::string& s, Int x, Int y) {
  return "yazi " + s + " " + std::to_string(x) + " " + std::to_string(y);
}
std::string image_line(const char* fayl, Int x, Int y) {
  return std::string("sekil ") + fayl + " " + std::to_string(x) + " " + std::to_string(y);
}

// The label of a button drawn by the centring rule, measured in the real font.
std::string label_line(Pen& pen, const char* s, Int x, const ButtonPlaces& y,
                       const Resources& res) {
  const Size t = pen.text_size(Font::srift2, s, kWhite);
  return text_line(s, x + res.en / 2 - t.w / 2, y.duy_y + res.hun / 2 - t.h / 2);
}

Color pixel_at(SDL_Surface* s, int x, int y) {
  Uint32 v = 0;
  std::memcpy(&v, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4, sizeof v);
  Color r;
  SDL_GetRGB(v, s->format, &r.r, &r.g, &r.b);
  return r;
}

// A message of a known size, as the play screen would render it.
Message message_of_size(int w, int h) {
  return Message(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888),
                 SurfaceDeleter{});
}

class ScreensTest : public ::testing::Test {
protected:
  ScriptedHost h;
  Resources res = h.resources();
  ButtonPlaces y = button_places(res);
  FrameRecorder rec{h};
  double t0 = h.t; // the frame clock starts here
  TempDir temp_dir{"tulmerok-ekran"};
};

TEST(ButtonPlaces, StandAtTheQuartersAndBelowTheMiddle) {
  struct Case {
    Int en, hun;
    ButtonPlaces places;
  };
  const Case cases[] = {
      {120, 40, {140, 340, 540, 340}},
      {121, 40, {140, 339, 540, 340}}, // gaps of 199 and 201
      {160, 56, {120, 320, 520, 356}},
  };
  for (const Case& c : cases) {
    Resources res;
    res.en = c.en;
    res.hun = c.hun;
    const ButtonPlaces y = button_places(res);
    EXPECT_EQ(y.sol_duy_x, c.places.sol_duy_x) << c.en;
    EXPECT_EQ(y.or_duy_x, c.places.or_duy_x) << c.en;
    EXPECT_EQ(y.sag_duy_x, c.places.sag_duy_x) << c.en;
    EXPECT_EQ(y.duy_y, c.places.duy_y) << c.en;
  }
}

// Frame 1 is drawn and presented, then the tune holds everything for 15.5 s; from then on
// the screen runs at 30 frames per second, each button showing the pointer over it.
TEST_F(ScreensTest, TitleFramesAndTune) {
  std::vector<double> present_times; // the title presents what it has just drawn, then waits
  h.on_present = [&](ScriptedHost& s) { present_times.push_back(s.t); };
  rec.script = [&](ScriptedHost& s) {
    if (s.frame_count == 2) s.mouse = pointer_on(y.sol_duy_x, y, false);
    if (s.frame_count == 3) s.mouse = pointer_on(y.or_duy_x, y, false);
    if (s.frame_count == 4) s.mouse = pointer_on(y.sag_duy_x, y, false);
    if (s.frame_count == 5) throw StopScript{};
  };
  ASSERT_EQ(rec.run(res), -1);

  Pen& pen = h.pen();
  const Size t = pen.text_size(Font::title, "Tulmerok", kWhite);
  const Size gear = pen.text_size(Font::srift2, kGear, kWhite);
  const Size help = pen.text_size(Font::srift2, "?", kWhite);
  const PanelBox cup = records_button_box(pen);
  const Size cup_text = pen.text_size(Font::srift2, "Rekordlar", kWhite);
  const std::vector<std::string> first = {
      "doldur 255 255 255",
      "sekil fon.jpg -200 -200",
      text_line("Tulmerok", 400 - t.w / 2, 300 - t.h / 2),
      image_line("b_but.png", y.sol_duy_x, y.duy_y),
      label_line(pen, "Başla", y.sol_duy_x, y, res),
      image_line("g_but.png", y.or_duy_x, y.duy_y),
      label_line(pen, "Davam", y.or_duy_x, y, res),
      image_line("r_but.png", y.sag_duy_x, y.duy_y),
      label_line(pen, "Bitir", y.sag_duy_x, y, res),
      // The options' gear, in the corner, and the help's "?" beside it.
      text_line(kGear, kGearBox.x + (kGearBox.w - gear.w) / 2,
                kGearBox.y + (kGearBox.h - gear.h) / 2),
      text_line("?", kHelpBox.x + (kHelpBox.w - help.w) / 2,
                kHelpBox.y + (kHelpBox.h - help.h) / 2),
      // ... and the records' button left of them.
      text_line("Rekordlar", cup.x + (cup.w - cup_text.w) / 2, cup.y + (cup.h - cup_text.h) / 2),
  };
  EXPECT_EQ(cup.y, kGearBox.y);
  EXPECT_EQ(cup.x + cup.w + 8, kHelpBox.x);
  EXPECT_EQ(rec.drawn[1], first);
  const char* sekiller[][3] = {{"bb_but.png", "g_but.png", "r_but.png"},
                               {"b_but.png", "bg_but.png", "r_but.png"},
                               {"b_but.png", "g_but.png", "br_but.png"}};
  for (int n = 2; n <= 4; ++n) {
    std::vector<std::string> expected = first;
    expected[3] = image_line(sekiller[n - 2][0], y.sol_duy_x, y.duy_y);
    expected[5] = image_line(sekiller[n - 2][1], y.or_duy_x, y.duy_y);
    expected[7] = image_line(sekiller[n - 2][2], y.sag_duy_x, y.duy_y);
    EXPECT_EQ(rec.drawn[n], expected) << "frame " << n;
  }

  ASSERT_EQ(h.sounds.size(), 1U);
  EXPECT_EQ(h.sounds[0].file, "selvan.wav");
  const double tune = t0 + 1.0 / 30;
  EXPECT_NEAR(h.sounds[0].started_at, tune, kEps);
  ASSERT_EQ(h.stopped_sounds.size(), 1U);
  EXPECT_EQ(h.stopped_sounds[0].handle, h.sounds[0].handle);
  EXPECT_NEAR(h.stopped_sounds[0].stopped_at, tune + 15.5, kEps);
  EXPECT_EQ(rec.presents[2], 1); // presented before the tune
  EXPECT_NEAR(rec.vaxt[2], tune + 15.5, kEps);
  // The frames lost to the tune are not made up: the next wait starts after it.
  EXPECT_NEAR(rec.vaxt[3], rec.vaxt[2], kEps);
  EXPECT_NEAR(rec.vaxt[4] - rec.vaxt[3], 1.0 / 30, kEps);
  EXPECT_EQ(rec.presents[5], 4);
  ASSERT_EQ(present_times.size(), 4U);
  for (std::size_t n = 0; n < 4; ++n) EXPECT_NEAR(present_times[n], rec.vaxt[n + 1], kEps) << n;
}

// A held left button over "Başla" or "Davam" hands over in the frame it is seen: that
// frame ends after the hovered image, unpresented, and the play screen runs at tmr + sev.
TEST_F(ScreensTest, HeldButtonStartsThePlayScreen) {
  struct Case {
    const char* name;
    bool davam;
    long frame_count;
    const char* save;
    double fps;
    std::size_t tune;
  };
  const Case cases[] = {
      {"Başla in the first frame, before the tune", false, 1, nullptr, 31, 0},
      {"Başla after the tune", false, 2, nullptr, 31, 1},
      {"Başla ignores save.txt", false, 2, "5-6-0-0-2-0-5-100-0-", 31, 1},
      {"Davam from save.txt at level 5", true, 2, "5-6-0-0-2-0-5-100-0-", 35, 1},
      {"Davam without save.txt", true, 2, nullptr, 31, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove("save.txt");
    if (c.save != nullptr) std::ofstream("save.txt") << c.save;
    ScriptedHost h;
    Resources res = h.resources();
    FrameRecorder rec(h);
    std::vector<std::size_t> sounds{0};
    rec.script = [&](ScriptedHost& s) {
      sounds.push_back(s.sounds.size());
      if (s.frame_count == c.frame_count)
        s.mouse = pointer_on(c.davam ? y.or_duy_x : y.sol_duy_x, y);
      if (s.frame_count == c.frame_count + 4) throw StopScript{};
    };
    ASSERT_EQ(rec.run(res), -1);

    const auto& son = rec.drawn[c.frame_count];
    ASSERT_TRUE(is_title_frame(son));
    EXPECT_EQ(son.back(), c.davam ? image_line("bg_but.png", y.or_duy_x, y.duy_y)
                                  : image_line("bb_but.png", y.sol_duy_x, y.duy_y));
    EXPECT_FALSE(contains_line(son, image_line("r_but.png", y.sag_duy_x, y.duy_y)));
    EXPECT_EQ(rec.presents[c.frame_count + 1], c.frame_count - 1);
    for (long n = c.frame_count + 1; n <= c.frame_count + 3; ++n)
      EXPECT_TRUE(is_play_frame(rec.drawn[n])) << "frame " << n;
    // Pacing, in frames without a sound effect holding the game still.
    for (long n = c.frame_count + 2; n <= c.frame_count + 3; ++n) {
      if (sounds[n + 1] == sounds[n]) {
        EXPECT_NEAR(rec.vaxt[n + 1] - rec.vaxt[n], 1.0 / c.fps, kEps) << "frame " << n;
      }
    }
    std::size_t tune = 0;
    for (const auto& s : h.sounds) tune += s.file == "selvan.wav" ? 1 : 0;
    EXPECT_EQ(tune, c.tune);
  }
}

// Without the wait for the title tune the title is live from its first frame: the tune
// plays on while the frames come at 30 a second, a press on "Başla" at 1 s starts the game
// and stops the tune, and a click on the gear opens the options during it.
TEST_F(ScreensTest, WithoutTheTitleWaitTheTitleIsLiveDuringTheTune) {
  Settings s;
  s.title_wait = false;
  h.change_settings(s);
  rec.script = [&](ScriptedHost& sh) {
    if (sh.frame_count == 31) sh.mouse = pointer_on(y.sol_duy_x, y);
    if (sh.frame_count == 33) throw StopScript{};
  };
  ASSERT_EQ(rec.run(res), -1);
  ASSERT_FALSE(h.sounds.empty());
  EXPECT_EQ(h.sounds[0].file, "selvan.wav");
  EXPECT_NEAR(h.sounds[0].started_at, t0 + 1.0 / 30, kEps);
  for (long n = 2; n <= 31; ++n) EXPECT_NEAR(rec.vaxt[n] - rec.vaxt[n - 1], 1.0 / 30, kEps) << n;
  EXPECT_NEAR(rec.vaxt[31] - t0, 1.0, kEps);
  EXPECT_TRUE(is_play_frame(rec.drawn[32])) << "Başla at 1 s did not start the game";
  ASSERT_EQ(h.stopped_sounds.size(), 1U);
  EXPECT_EQ(h.stopped_sounds[0].handle, h.sounds[0].handle);
  EXPECT_NEAR(h.stopped_sounds[0].stopped_at, rec.vaxt[31], kEps);
}

// ... the gear opens the options during the tune, and a tune left alone stops after its
// 15.5 s.
TEST_F(ScreensTest, WithoutTheTitleWaitTheGearActsDuringTheTuneWhichEndsOnTime) {
  Settings s;
  s.title_wait = false;
  h.change_settings(s);
  bool options = false;
  rec.script = [&](ScriptedHost& sh) {
    if (sh.frame_count == 5)
      sh.queued = {{false, "down", Input::left_down, kGearBox.x + 5, kGearBox.y + 5},
                   {false, "up", Input::left_up, kGearBox.x + 5, kGearBox.y + 5}};
    if (sh.frame_count == 6) {
      options = std::any_of(rec.drawn[5].begin(), rec.drawn[5].end(),
                            [](const std::string& l) { return l.rfind("yazi Seçimlər ", 0) == 0; });
      sh.queued = {{false, "key down Escape", Input::pause_key}};
    }
    if (sh.t > t0 + 20) throw StopScript{};
  };
  ASSERT_EQ(rec.run(res), -1);
  EXPECT_TRUE(options) << "the gear did not open the options during the tune";
  ASSERT_EQ(h.stopped_sounds.size(), 1U);
  EXPECT_GE(h.stopped_sounds[0].stopped_at, h.sounds[0].started_at + 15.5);
  EXPECT_LT(h.stopped_sounds[0].stopped_at, h.sounds[0].started_at + 15.5 + 1.0 / 30 + kEps);
}

// The buttons look at the mouse as it stands in their own frame: a click pressed and
// released while the tune holds the screen is only two more lines on standard output.
TEST_F(ScreensTest, ClickDuringTheTuneDoesNothing) {
  h.on_present = [&](ScriptedHost& s) {
    if (s.presents != 1) return;
    s.queued = {{false, "mouse button down left"}, {false, "mouse button up left"}};
    s.mouse = pointer_on(y.sol_duy_x, y, false);
  };
  rec.script = [&](ScriptedHost& s) {
    if (s.frame_count == 5) throw StopScript{};
  };
  ASSERT_EQ(rec.run(res), -1);
  for (int n = 1; n <= 4; ++n) EXPECT_TRUE(is_title_frame(rec.drawn[n])) << "frame " << n;
  EXPECT_EQ(h.presents, 4);
  EXPECT_EQ(h.printed_lines,
            (std::vector<std::string>{"mouse button down left", "mouse button up left"}));
}

TEST_F(ScreensTest, TitleWritesOneLinePerEventItTakes) {
  rec.script = [&](ScriptedHost& s) {
    if (s.frame_count == 1) s.queued = {{false, "motion 1"}, {false, "motion 2"}};
    if (s.frame_count == 3) s.queued = {{false, "key"}};
    if (s.frame_count == 4) {
      s.queued = {{false, "button down"}};
      s.mouse = pointer_on(y.sol_duy_x, y);
    }
    if (s.frame_count == 5) s.queued = {{false, "motion on the play screen"}};
    if (s.frame_count == 6) s.queued = {{false, "and another"}};
    if (s.frame_count == 7) throw StopScript{};
  };
  ASSERT_EQ(rec.run(res), -1);
  ASSERT_TRUE(is_play_frame(rec.drawn[5]));
  EXPECT_EQ(h.printed_lines,
            (std::vector<std::string>{"motion 1", "motion 2", "key", "button down"}));
}

// The program ends at the close request: events queued behind it are never taken.
TEST_F(ScreensTest, TitleCloseEndsAtTheCloseEvent) {
  rec.script = [&](ScriptedHost& s) {
    if (s.frame_count == 1) s.queued = {{false, "motion"}, {true, "quit"}, {false, "motion after"}};
    if (s.frame_count == 2) throw StopScript{};
  };
  EXPECT_EQ(rec.run(res), 0);
  EXPECT_TRUE(h.was_shut_down);
  EXPECT_EQ(h.printed_lines, (std::vector<std::string>{"motion", "quit"}));
  EXPECT_EQ(h.presents, 0);
}

TEST_F(ScreensTest, CloseDuringTheTuneActsAfterIt) {
  h.on_present = [&](ScriptedHost& s) {
    if (s.presents == 1) s.queued = {{true, "quit"}};
  };
  rec.script = [&](ScriptedHost& s) {
    if (s.frame_count == 3) throw StopScript{};
  };
  EXPECT_EQ(rec.run(res), 0);
  EXPECT_EQ(h.frame_count, 2);
  EXPECT_NEAR(h.t, t0 + 1.0 / 30 + 15.5, kEps);
  EXPECT_TRUE(h.was_shut_down);
  EXPECT_EQ(h.presents, 1);
  EXPECT_EQ(h.printed_lines, std::vector<std::string>{"quit"});
  EXPECT_EQ(h.stopped_sounds.size(), 1U);
}

// Won and lost: frame 1 shows what the surface held, frames 2 to 60 * muddet + 1 the
// message; the time is up in frame 60 * muddet + 1, which stops the sound and hands over
// to the title without presenting its own drawing.
// A game played with an assist says so in the corner of its level and result screens, from
// their first frame; the faithful game's show nothing more than they always did.
TEST_F(ScreensTest, AnAssistedGameIsMarkedOnTheLevelAndResultScreens) {
  struct Case {
    const char* name;
    Settings settings;
    bool assisted_before; // an assist was on earlier in the game
    bool marked;
  };
  Settings slow, live, quiet;
  slow.game_speed = 60;
  live.title_wait = false;
  quiet.sound_pauses = false;
  const Case cases[] = {
      {"faithful", Settings{}, false, false},       {"at 60 %", slow, false, true},
      {"the title live", live, false, true},        {"no sound pauses", quiet, false, true},
      {"assisted earlier", Settings{}, true, true},
  };
  for (const Case& c : cases) {
    for (const bool level : {true, false}) {
      ScriptedHost sh;
      sh.change_settings(c.settings);
      Resources r = sh.resources();
      r.assisted = c.assisted_before;
      FrameRecorder fr(sh);
      fr.script = [](ScriptedHost& s) {
        if (s.frame_count == 3) throw StopScript{};
      };
      const MessageScreen m{message_of_size(301, 29), Img::fon_w, Sound::tada, 1};
      if (level)
        fr.run(r, SeviyyeEkrani{m, kDefaultRecord, std::nullopt});
      else
        fr.run(r, NeticeEkrani{m});
      const bool mark =
          std::any_of(fr.drawn[1].begin(), fr.drawn[1].end(),
                      [](const std::string& l) { return l.rfind("yazi kömək ", 0) == 0; });
      EXPECT_EQ(mark, c.marked) << c.name << (level ? ", level screen" : ", result screen");
    }
  }
}

TEST_F(ScreensTest, ResultScreenTimeUp) {
  struct Case {
    Sound musiqi;
    Img sekil;
    const char* sekil_fayl;
    int muddet;
    long son;
  };
  const Case cases[] = {
      {Sound::win, Img::fon_w, "fon.jpg", 6, 361},
      {Sound::fail, Img::meg, "meg.jpg", 7, 421},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sekil_fayl);
    ScriptedHost h;
    Resources res = h.resources();
    FrameRecorder rec(h);
    const double t0 = h.t;
    SDL_FillRect(h.surface(), nullptr, SDL_MapRGB(h.surface()->format, 10, 20, 30));
    std::vector<Color> presents;
    h.on_present = [&](ScriptedHost& s) {
      if (s.presents <= 2) presents.push_back(pixel_at(s.surface(), 5, 5));
    };
    rec.script = [&](ScriptedHost& s) {
      if (s.frame_count == c.son + 2) throw StopScript{};
    };
    ASSERT_EQ(rec.run(res, NeticeEkrani{{message_of_size(301, 29), c.sekil, c.musiqi, c.muddet}}),
              -1);

    ASSERT_EQ(presents.size(), 2U);
    EXPECT_EQ(presents[0], (Color{10, 20, 30}));
    EXPECT_NE(presents[1], (Color{10, 20, 30}));
    const std::vector<std::string> frame_count = {image_line(c.sekil_fayl, 0, 0), "mesaj 249 285"};
    for (long n = 1; n <= c.son; ++n) {
      ASSERT_EQ(rec.drawn[n], frame_count) << "frame " << n;
      ASSERT_NEAR(rec.vaxt[n], t0 + n / 60.0, 1e-6) << "frame " << n;
    }
    EXPECT_EQ(rec.presents[c.son + 1], c.son); // 60 * muddet of them show the message
    EXPECT_TRUE(is_title_frame(rec.drawn[c.son + 1]));
    ASSERT_GE(h.sounds.size(), 1U);
    EXPECT_EQ(h.sounds[0].file, file_name(c.musiqi));
    EXPECT_NEAR(h.sounds[0].started_at, rec.vaxt[1], kEps);
    ASSERT_GE(h.stopped_sounds.size(), 1U);
    EXPECT_EQ(h.stopped_sounds[0].handle, h.sounds[0].handle);
    EXPECT_NEAR(h.stopped_sounds[0].stopped_at, rec.vaxt[c.son], kEps);
    // Then only the title tune.
    ASSERT_EQ(h.sounds.size(), 2U);
    EXPECT_EQ(h.sounds[1].file, "selvan.wav");
  }
}

SeviyyeEkrani seviyye_ekrani(const Veri& veri) {
  return SeviyyeEkrani{{message_of_size(301, 29), Img::fon_w, Sound::tada, 1}, veri, {}};
}

TEST_F(ScreensTest, LevelScreenShowsItsButtonsFromFrame61) {
  rec.script = [&](ScriptedHost& s) {
    if (s.frame_count == 91) throw StopScript{};
  };
  ASSERT_EQ(rec.run(res, seviyye_ekrani(kDefaultRecord)), -1);
  Pen& pen = h.pen();
  const std::vector<std::string> message_frame = {"sekil fon.jpg 0 0", "mesaj 249 285"};
  std::vector<std::string> with_buttons = message_frame;
  for (const auto& s :
       {image_line("b_but.png", y.sol_duy_x, y.duy_y),
        label_line(pen, "Davam et", y.sol_duy_x, y, res),
        image_line("g_but.png", y.or_duy_x, y.duy_y), label_line(pen, "Saxla", y.or_duy_x, y, res),
        image_line("r_but.png", y.sag_duy_x, y.duy_y),
        label_line(pen, "Bitir", y.sag_duy_x, y, res)})
    with_buttons.push_back(s);
  for (long n = 1; n <= 90; ++n)
    ASSERT_EQ(rec.drawn[n], n <= 60 ? message_frame : with_buttons) << "frame " << n;
  ASSERT_EQ(h.sounds.size(), 1U);
  EXPECT_EQ(h.sounds[0].file, "tada.wav");
  EXPECT_NEAR(h.sounds[0].started_at, rec.vaxt[1], kEps);
  ASSERT_EQ(h.stopped_sounds.size(), 1U);
  EXPECT_NEAR(h.stopped_sounds[0].stopped_at, rec.vaxt[61], kEps);
  EXPECT_EQ(h.presents, 90);
}

// Held from the first frame, "Davam et" acts in frame 61, one frame before the buttons are
// first presented, and the next level's play screen runs at 30 + sev.
TEST_F(ScreensTest, LevelScreenContinueActsInFrame61) {
  const Veri veri{6, 7, 1, 10, 3, 2, 3, 250, 0};
  rec.script = [&](ScriptedHost& s) {
    if (s.frame_count == 1) s.mouse = pointer_on(y.sol_duy_x, y);
    if (s.frame_count == 63) throw StopScript{};
  };
  ASSERT_EQ(rec.run(res, seviyye_ekrani(veri)), -1);
  EXPECT_EQ(rec.drawn[61].back(), image_line("bb_but.png", y.sol_duy_x, y.duy_y));
  EXPECT_FALSE(contains_line(rec.drawn[61], image_line("g_but.png", y.or_duy_x, y.duy_y)));
  EXPECT_TRUE(is_play_frame(rec.drawn[62]));
  EXPECT_EQ(rec.presents[62], 61);
  EXPECT_NEAR(rec.vaxt[62] - rec.vaxt[61], 1.0 / 33, kEps);
  EXPECT_FALSE(fs::exists("save.txt"));
}

TEST_F(ScreensTest, LevelScreenSaveIsWrittenInEveryFrameHeld) {
  const Veri veri{9, 10, 4, 10, 3, 17, 2, 35, 0};
  int lines_written = 0;
  rec.script = [&](ScriptedHost& s) {
    if (s.frame_count == 50) s.mouse = pointer_on(y.or_duy_x, y);
    if (s.frame_count > 50 && fs::exists("save.txt")) {
      EXPECT_GE(s.frame_count, 62) << "written before the buttons";
      EXPECT_EQ(save_text(), "9-10-4-10-3-17-2-35-0-");
      fs::remove("save.txt");
      ++lines_written;
    }
    if (s.frame_count == 70) s.mouse = pointer_on(y.or_duy_x, y, false);
    if (s.frame_count == 75) throw StopScript{};
  };
  ASSERT_EQ(rec.run(res, seviyye_ekrani(veri)), -1);
  EXPECT_EQ(lines_written, 9); // frames 61 to 69
  for (long n = 61; n <= 74; ++n)
    EXPECT_EQ(rec.drawn[n].size(), 8U) << "frame " << n; // still the level screen
}

// A "Saxla" that saves nothing says why under the buttons until a press saves; a save that
// works draws exactly the level screen.
TEST_F(ScreensTest, LevelScreenSaysAFailedSaveUntilASaveWorks) {
  struct Case {
    const char* name;
    std::function<void()> block; // makes save.txt unwritable
    const char* line;
  };
  const Case cases[] = {
      {"a directory", [] { fs::create_directory("save.txt"); }, "Saxlanmadı: save.txt fayl deyil"},
      {"write-protected",
       [] {
         std::ofstream("save.txt") << "5-6-0-0-2-0-1-100-0-";
         fs::permissions("save.txt", fs::perms::owner_read);
       },
       "Saxlanmadı: fayl yazılmağa bağlıdır"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedHost h2;
    Resources res2 = h2.resources();
    FrameRecorder rec2(h2);
    c.block();
    rec2.script = [&](ScriptedHost& s) {
      if (s.frame_count == 62) s.mouse = pointer_on(y.or_duy_x, y);
      if (s.frame_count == 64) s.mouse = pointer_on(y.or_duy_x, y, false);
      if (s.frame_count == 70) {
        fs::permissions("save.txt", fs::perms::owner_all);
        fs::remove_all("save.txt");
        s.mouse = pointer_on(y.or_duy_x, y);
      }
      if (s.frame_count == 71) s.mouse = pointer_on(y.or_duy_x, y, false);
      if (s.frame_count == 74) throw StopScript{};
    };
    ASSERT_EQ(rec2.run(res2, seviyye_ekrani(kDefaultRecord)), -1);
    Pen& pen = h2.pen();
    const Size t = pen.text_size(Font::srift2, c.line, kWhite);
    const std::string shown = text_line(c.line, 400 - t.w / 2, y.duy_y + res2.hun + 16);
    for (long n = 61; n <= 73; ++n) {
      const bool failed = n >= 62 && n < 70;
      EXPECT_EQ(rec2.drawn[n].size(), failed ? 9U : 8U) << "frame " << n;
      EXPECT_EQ(rec2.drawn[n].back() == shown, failed) << "frame " << n;
    }
    EXPECT_EQ(save_text(), record_text(kDefaultRecord));
    fs::remove("save.txt");
  }
}

// Every way out gives status 0; only a close on the title shuts the media library down,
// and none of them writes save.txt.
TEST_F(ScreensTest, ExitPaths) {
  enum How { close_window, press_bitir };
  struct Case {
    const char* name;
    int ekran; // 0 title, 1 play, 2 level, 3 won, 4 lost
    long frame_count;
    How how;
    bool was_shut_down;
    long presents; // a close is taken before the frame's present
  };
  const Case cases[] = {
      {"title close in frame 1", 0, 1, close_window, true, 0},
      {"title close after the tune", 0, 3, close_window, true, 2},
      {"title Bitir", 0, 2, press_bitir, false, 1},
      {"play close", 1, 2, close_window, false, 1},
      {"level close in the message", 2, 30, close_window, false, 29},
      {"level close in the first button frame", 2, 61, close_window, false, 60},
      {"level close with buttons", 2, 80, close_window, false, 79},
      {"level Bitir, after the frame's present", 2, 61, press_bitir, false, 61},
      {"won close", 3, 100, close_window, false, 99},
      {"lost close in the time-up frame", 4, 421, close_window, false, 420},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedHost h;
    Resources res = h.resources();
    FrameRecorder rec(h);
    rec.script = [&](ScriptedHost& s) {
      if (s.frame_count == c.frame_count && c.how == close_window) s.queued = {{true, "quit"}};
      if (s.frame_count == c.frame_count && c.how == press_bitir)
        s.mouse = pointer_on(y.sag_duy_x, y);
      if (s.frame_count > c.frame_count + 3) throw StopScript{};
    };
    const Ekran screens[] = {
        GirisEkrani{},
        OyunEkrani{kDefaultRecord},
        seviyye_ekrani(kDefaultRecord),
        NeticeEkrani{{message_of_size(10, 10), Img::fon_w, Sound::win, 6}},
        NeticeEkrani{{message_of_size(10, 10), Img::meg, Sound::fail, 7}},
    };
    EXPECT_EQ(rec.run(res, screens[c.ekran]), 0);
    EXPECT_EQ(h.frame_count, c.frame_count);
    EXPECT_EQ(h.was_shut_down, c.was_shut_down);
    EXPECT_EQ(h.presents, c.presents);
    EXPECT_FALSE(fs::exists("save.txt"));
  }
}

// A record already past level 19 wins, one with lives below 0 loses: either way in the
// play screen's first frame, whose black clearing is what the result screen first shows.
TEST_F(ScreensTest, PlayScreenEndsInItsFirstFrame) {
  struct Case {
    Veri veri;
    const char* musiqi;
    const char* sekil;
  };
  const Case cases[] = {
      {{5, 6, 0, 0, 2, 0, 20, 100, 0}, "win.wav", "sekil fon.jpg 0 0"},
      {{5, 6, 0, 0, -1, 0, 1, 100, 0}, "fail.wav", "sekil meg.jpg 0 0"},
      {{5, 6, 0, 0, -1, 0, 20, 100, 0}, "win.wav", "sekil fon.jpg 0 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.musiqi);
    ScriptedHost h;
    Resources res = h.resources();
    FrameRecorder rec(h);
    std::vector<Color> presents;
    h.on_present = [&](ScriptedHost& s) { presents.push_back(pixel_at(s.surface(), 400, 20)); };
    rec.script = [&](ScriptedHost& s) {
      if (s.frame_count == 3) throw StopScript{};
    };
    ASSERT_EQ(rec.run(res, OyunEkrani{c.veri}), -1);
    EXPECT_EQ(rec.drawn[1], std::vector<std::string>{"doldur 0 0 0"});
    ASSERT_FALSE(rec.drawn[2].empty());
    EXPECT_EQ(rec.drawn[2][0], c.sekil);
    ASSERT_EQ(h.sounds.size(), 1U);
    EXPECT_EQ(h.sounds[0].file, c.musiqi);
    EXPECT_NEAR(h.sounds[0].started_at, rec.vaxt[2], kEps);
    ASSERT_EQ(presents.size(), 2U);
    EXPECT_EQ(presents[1], (Color{0, 0, 0}));
  }
}

// Title, play, lose screen and back: the second visit to the title plays its tune again
// after its own first present.
TEST_F(ScreensTest, LostGameReturnsToTheTitleAndItsTune) {
  res.veri.b = -1; // the game is lost in its first frame
  rec.script = [&](ScriptedHost& s) {
    if (s.frame_count == 2) s.mouse = pointer_on(y.sol_duy_x, y);
    if (s.frame_count == 3) s.mouse = {};
    if (s.frame_count == 427) throw StopScript{};
  };
  ASSERT_EQ(rec.run(res), -1);
  EXPECT_TRUE(is_play_frame(rec.drawn[3]));
  EXPECT_EQ(rec.drawn[4][0], "sekil meg.jpg 0 0");
  EXPECT_EQ(rec.drawn[424][0], "sekil meg.jpg 0 0");
  EXPECT_TRUE(is_title_frame(rec.drawn[425]));
  EXPECT_TRUE(is_title_frame(rec.drawn[426]));
  ASSERT_EQ(h.sounds.size(), 3U);
  EXPECT_EQ(h.sounds[0].file, "selvan.wav");
  EXPECT_EQ(h.sounds[1].file, "fail.wav");
  EXPECT_EQ(h.sounds[2].file, "selvan.wav");
  EXPECT_NEAR(h.sounds[1].started_at, rec.vaxt[4], kEps);
  EXPECT_NEAR(h.sounds[2].started_at, rec.vaxt[425] + 1.0 / 30, kEps);
  EXPECT_EQ(rec.presents[426], 1 + 1 + 421 + 1);
  EXPECT_NEAR(rec.vaxt[426], h.sounds[2].started_at + 15.5, kEps);
}

} // namespace
} // namespace tulmerok::test
