// Demo files: the text form, and a real session recorded through the screens and played
// back frame for frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/demo_host.h"
#include "app/recordings.h"
#include "os/files.h"
#include "play/oyun.h"
#include "save/demo.h"
#include "screens/options_panel.h"
#include "screens/screen_loop.h"
#include "tests/scripted_host.h"
#include "tests/temp_dir.h"
#include "tools/replay/replay.h"

namespace tulmerok {
namespace {

using test::ScriptedHost;
using test::TempDir;

// Each image gets its own width, 10 plus its index, so two swapped entries would show. Each call
// gives equal sizes, which lets a test build the expected value afresh.
ImageSizes some_sizes() {
  ImageSizes s;
  for (std::size_t n = 0; n < kImgCount; ++n) s.img[n] = {static_cast<Int>(10 + n), 20};
  return s;
}

std::string header() {
  return DemoWriter("1.0.0", some_sizes()).take();
}

// ---- The text form -----------------------------------------------------------------------

TEST(DemoFormat, WhatTheWriterWritesIsReadBackStepByStep) {
  DemoWriter w("1.0.0", some_sizes());
  DemoStep title;
  title.kind = DemoStep::Kind::title;
  w.screen(title);
  for (int n = 0; n < 5; ++n) w.frame({0, 0, false}, false);
  w.frame({400, 300, false}, false);
  w.frame({399, 302, true}, false);
  w.frame({399, 302, true}, false);
  DemoStep play;
  play.kind = DemoStep::Kind::play;
  play.seed = 18446744073709551615ULL;
  play.record = Veri{5, 6, 0, 9, 3, 0, 1, -21, 0};
  w.screen(play);
  w.frame({399, 302, false}, false);
  w.frame({399, 302, false}, true);
  w.end();
  const std::string text = w.take();
  const Demo d = read_demo(text);
  EXPECT_TRUE(d.ended);
  EXPECT_EQ(d.frames, 10);
  EXPECT_EQ(d.game_version, "1.0.0");
  EXPECT_EQ(d.sizes.img, some_sizes().img);
  std::vector<DemoStep> want(6);
  want[0].kind = DemoStep::Kind::title;
  want[1].count = 5;
  want[2].pointer = {400, 300, false};
  want[3].pointer = {399, 302, true};
  want[3].count = 2; // the run of one unchanged frame is counted into the step before it
  want[4] = play;
  want[5].pointer = {399, 302, false};
  ASSERT_EQ(d.steps.size(), 7U) << text;
  for (std::size_t n = 0; n < want.size(); ++n) EXPECT_EQ(d.steps[n], want[n]) << "step " << n;
  EXPECT_TRUE(d.steps[6].close);
  EXPECT_EQ(d.steps[6].pointer, (DemoPointer{399, 302, false}));
}

// The assists in force from the start are in the header, a change as a step; a demo that
// names none is of the faithful game.
TEST(DemoFormat, TheAssistsRoundTripThroughTheHeaderAndTheSteps) {
  const Assists slow{60, false, false};
  DemoWriter w("1.0.0", some_sizes(), slow);
  DemoStep title;
  title.kind = DemoStep::Kind::title;
  w.screen(title);
  w.frame({1, 2, false}, false);
  DemoStep change;
  change.kind = DemoStep::Kind::assists;
  change.assists = {100, true, false};
  w.screen(change);
  w.frame({1, 2, false}, false);
  w.end();
  const std::string text = w.take();
  EXPECT_EQ(text.substr(header().size()),
            "assists speed=60 sound-pauses=off title-wait=off\ntitle\n1 2\n"
            "assists speed=100 sound-pauses=on title-wait=off\n1\nend 2\n");
  const Demo d = read_demo(text);
  EXPECT_EQ(d.assists, slow);
  ASSERT_EQ(d.steps.size(), 4U);
  EXPECT_EQ(d.steps[2], change);
  EXPECT_EQ(d.frames, 2);
  EXPECT_EQ(read_demo(header() + "title\n").assists, Assists{});
  EXPECT_EQ(DemoWriter("1.0.0", some_sizes(), Assists{}).take(), header());
}

TEST(DemoFormat, DamagedFilesAreRefusedWithALineSayingWhy) {
  const std::string h = header();
  struct Case {
    const char* name;
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"empty", "", "the demo is empty"},
      {"not a demo", "5-6-0-0-2-0-1-100-0-", "not a Tulmerok demo"},
      {"a picture", "\x89PNG\r\n\x1a\n", "not a Tulmerok demo"},
      {"another format", "tulmerok-demo 2\n", "of format 2; this game reads format 1"},
      {"header alone, cut", "tulmerok-demo 1", "ends in the middle of line 1"},
      {"no sizes", "tulmerok-demo 1\ngame 1.0.0\n", "has no image sizes"},
      {"too few sizes", "tulmerok-demo 1\ngame 1.0.0\nsizes 1x1 2x2\n", "damaged at line 3"},
      {"truncated mid-frame", h + "title\n3\n12 -", "ends in the middle of line 6"},
      {"garbage frame", h + "title\n12 x\n", "damaged at line 5: '12 x'"},
      {"binary garbage", h + "\x01\x02\x03\n", "damaged at line 4: '\?\?\?'"},
      {"blank line", h + "title\n\n", "damaged at line 5"},
      {"double blank", h + "1  2\n", "damaged at line 4"},
      {"zero run", h + "0\n", "too many frames at line 4"},
      {"huge run", h + "600000000\n", "too many frames at line 4"},
      {"runs adding up", h + "400000000\n400000000\n", "too many frames at line 5"},
      {"huge number", h + "99999999999999999999\n", "damaged at line 4"},
      {"pointer far away", h + "999999999 0\n999999999 0\n", "pointer out of range at line 5"},
      {"bad record", h + "play 1 5-6-0-\n", "damaged at line 4"},
      {"record without its dashes", h + "level 5\n", "damaged at line 4"},
      {"record with a field too many", h + "level 5-6-0-0-2-0-1-100-0-7-\n", "damaged at line 4"},
      {"seed below zero", h + "play -1 5-6-0-0-2-0-1-100-0-\n", "damaged at line 4"},
      {"record out of range", h + "level 5-6-0-0-2-0-1-1000000001-0-\n", "damaged at line 4"},
      {"wrong end count", h + "3\nend 4\n", "says it holds 4 frames but holds 3"},
      {"after the end", h + "3\nend 3\n1\n", "goes on after its end (line 6)"},
      {"flag twice", h + "1 1 d d\n", "damaged at line 4"},
      {"assists without values", h + "assists\n", "damaged at line 4"},
      {"a speed off its steps", h + "assists speed=55 sound-pauses=on title-wait=on\n",
       "damaged at line 4"},
      {"a speed too slow", h + "assists speed=40 sound-pauses=on title-wait=on\n",
       "damaged at line 4"},
      {"assists in another order", h + "assists sound-pauses=on speed=60 title-wait=on\n",
       "damaged at line 4"},
      {"an assist left out", h + "assists speed=60 sound-pauses=on\n", "damaged at line 4"},
      {"an assist of its own", h + "assists speed=60 sound-pauses=on title-wait=on x=1\n",
       "damaged at line 4"},
  };
  for (const Case& c : cases) {
    try {
      read_demo(c.text);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const DemoError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(c.says), std::string::npos) << c.name << ": " << what;
      EXPECT_EQ(what.find('\n'), std::string::npos) << c.name << ": " << what;
    }
  }
}

// A missing end line is no damage as long as the last line is whole: `ended` is merely false. The
// run of 7 and the single move make 8 frames. The row "truncated mid-frame" above shows the other
// case, a last line without its newline.
TEST(DemoFormat, ADemoCutAtALineEndIsReadUpToItsLastWholeFrame) {
  const Demo d = read_demo(header() + "title\n7\n3 4 d\n");
  EXPECT_FALSE(d.ended);
  EXPECT_EQ(d.frames, 8);
  EXPECT_EQ(d.steps.back().pointer, (DemoPointer{3, 4, true}));
}

TEST(DemoFormat, OnlyThisGameWithTheseImagesPlaysIt) {
  const Demo d = read_demo(header());
  EXPECT_NO_THROW(check_demo_matches(d, "1.0.0", some_sizes()));
  ImageSizes other = some_sizes();
  other[Img::heart] = {31, 29};
  // Gives the error text, or "accepted" when nothing is thrown, so that a missing error fails the
  // comparison with a readable value.
  const auto message = [&](std::string_view version, const ImageSizes& s) -> std::string {
    try {
      check_demo_matches(d, version, s);
    } catch (const DemoError& e) {
      return e.what();
    }
    return "accepted";
  };
  EXPECT_EQ(message("1.0.1", some_sizes()),
            "the demo was recorded by Tulmerok 1.0.0, this is 1.0.1");
  EXPECT_EQ(message("1.0.0", other),
            "the demo was recorded with other images: heart.png was 29x20, here it is 31x29");
}

TEST(DemoFormat, AnHourOfRestlessPlayStaysWellUnderAMegabyte) {
  // 50 frames a second (level 19), the pointer moving in every frame and the button going
  // down and up every few seconds.
  DemoWriter w("1.0.0", some_sizes());
  // Sizes of successive take() calls are summed, which counts each byte once only because take()
  // hands over just what was written since the last call.
  std::size_t bytes = w.take().size();
  DemoPointer p{400, 300, false};
  for (int f = 0; f < 50 * 3600; ++f) {
    p.x = 400 + (f * 7) % 300 / 10;
    p.y = 300 + (f * 3) % 200 / 10;
    // The button changes every 150 frames, which is 3 seconds down and 3 seconds up at 50 frames a
    // second.
    p.left = (f / 150) % 2 == 1;
    w.frame(p, false);
    if (f % 50 == 0) bytes += w.take().size();
  }
  // Collects the frames written after the last multiple of 50. The limit leaves about 5.5 bytes
  // for each of the 180000 frames.
  bytes += w.take().size();
  EXPECT_LT(bytes, 1'000'000U);
  RecordProperty("bytes_per_hour", static_cast<int>(bytes));
}

// The steps' memory stays near the file's size whatever its lines (a step is 16 bytes, the
// shortest line that makes a new one 4), and a demo past the bound is refused as its step
// past the bound is read, with a line saying so.
TEST(DemoFormat, StepsStayNearTheFilesSizeAndPastTheBoundAreRefused) {
  struct Case {
    const char* name;
    const char* line_a; // the lines alternate
    const char* line_b;
    std::size_t steps; // what 100000 lines make
  };
  const Case cases[] = {
      {"closes_in_every_frame", "q", "q", 2}, // the title and one counted step
      {"runs", "7", "9", 2},                  // likewise
      {"pointer_moving_in_every_frame", "1 0", "-1 0", 100001},
      {"button_down_and_up", "0 0 d", "0 0 u", 100001},
  };
  for (const Case& c : cases) {
    std::string text = header() + "title\n";
    for (int n = 0; n < 100000; ++n) text.append(n % 2 == 0 ? c.line_a : c.line_b).append("\n");
    const Demo d = read_demo(text);
    EXPECT_EQ(d.steps.size(), c.steps) << c.name;
    EXPECT_LE(d.steps.bytes(), 4 * text.size() + 64) << c.name;
    EXPECT_EQ(read_demo(text, c.steps).steps.size(), c.steps) << c.name;
    if (c.steps > 2) {
      try {
        (void)read_demo(text, c.steps - 1);
        ADD_FAILURE() << c.name << ": read past the bound";
      } catch (const DemoError& e) {
        EXPECT_EQ(std::string(e.what()), "the demo holds more than " + std::to_string(c.steps - 1) +
                                             " steps (line " + std::to_string(c.steps + 3) + ")")
            << c.name;
      }
    }
  }
}

// ---- A real session through the screens ---------------------------------------------------

// What a host saw of a session: a hash of every presented picture, every sound started.
struct Seen {
  std::vector<std::uint64_t> pictures;
  std::vector<std::string> sounds;
  std::vector<std::string> lines;
  double seconds = 0; // on the host's clock, from the first frame to the end
};

// Mixes in each byte by XOR and then multiplies, so both value and position count; unsigned
// overflow simply wraps. The surface must have 4 bytes a pixel. Rows are found by pitch but read
// only to w * 4, which keeps padding bytes out of the hash.
std::uint64_t hash_of(SDL_Surface* s) {
  std::uint64_t h = 1469598103934665603ULL;
  const auto* p = static_cast<const unsigned char*>(s->pixels);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w * 4; ++x) h = (h ^ p[y * s->pitch + x]) * 1099511628211ULL;
  return h;
}

void watch(ScriptedHost& h, Seen& seen) {
  // The callback holds `seen` by reference, so `seen` must outlive the host's last picture. Hashes
  // are appended to whatever is there already.
  h.on_present = [&seen](ScriptedHost& s) { seen.pictures.push_back(hash_of(s.surface())); };
}

// The player's pointer for a game from `veri` with seed `seed`: a walk through the buildings
// for the first 60 frames, then onto the bonus as soon as one shows.
std::vector<std::pair<int, int>> chase_the_bonus(const Veri& veri, std::uint64_t seed,
                                                 const ImageSizes& sizes) {
  MtDice zar(seed);
  Oyun o;
  oyun_basla(o, veri, sizes, zar);
  DrawList cizim;
  std::vector<std::pair<int, int>> path;
  for (int f = 0; f < 2000; ++f) {
    std::pair<int, int> p{100 + (f * 5) % 600, 150 + (f * 3) % 400};
    if (o.bonus && f >= 60)
      p = {static_cast<int>(o.bon_x + sizes[Img::heart].w / 2),
           static_cast<int>(o.bon_y + sizes[Img::heart].h / 2)};
    path.push_back(p);
    const Son son = oyun_kadr(o, p.first, p.second, zar, cizim).son;
    if (son == Son::seviyye) return path;
    if (son != Son::yox) break;
  }
  ADD_FAILURE() << "the level was not completed: " << record_text(o.veri()) << " at " << o.t;
  return path;
}

constexpr std::uint64_t kSeed = 20261217;
// The same nine numbers as the save.txt written in record_a_session. The path is worked out from
// this record while the game loads the file, so the two must change together.
const Veri kNearALevel{5, 6, 0, 9, 9, 0, 1, 21, 0};

// Title, "Davam" (a save one heart before the level), the play screen chasing the bonus,
// the level screen: "Saxla" held, then "Bitir".
// `settings`: the player's; `also` acts in every frame after the script.
std::string record_a_session(Seen& seen, std::string* save_after, const Settings& settings = {},
                             const std::function<void(ScriptedHost&)>& also = {}) {
  TempDir dir("tulmerok-demo");
  { std::ofstream("save.txt") << "5-6-0-9-9-0-1-21-0-"; }
  ScriptedHost h;
  h.change_settings(settings);
  Resources res = h.resources();
  const double start = h.t;
  res.play_seed = [] { return kSeed; };
  watch(h, seen);
  const auto path = chase_the_bonus(kNearALevel, kSeed, h.pen().game_sizes());
  const long play_frames = static_cast<long>(path.size());
  const ButtonPlaces b = button_places(res);
  const auto middle = [&](Int x) {
    return Mouse{static_cast<int>(x + res.en / 2), static_cast<int>(b.duy_y + res.hun / 2), true};
  };
  h.each_frame = [&](ScriptedHost& s) {
    const long k = s.frame_count;
    if (k == 1) s.mouse = {30, 40, false};
    if (k == 2) s.mouse = middle(b.or_duy_x); // "Davam"
    if (k > 2 && k <= 2 + play_frames) {
      const auto& p = path[static_cast<std::size_t>(k - 3)];
      s.mouse = {p.first, p.second, false};
    }
    const long level = k - 2 - play_frames; // frames of the level screen
    if (level == 1) s.mouse = {10, 10, false};
    if (level == 62) s.mouse = middle(b.or_duy_x); // "Saxla", held for three frames
    if (level == 65) s.mouse.left = false;
    if (level == 70) s.mouse = middle(b.sag_duy_x); // "Bitir"
    if (k > 3000) throw test::StopScript{};
    if (also) also(s);
  };
  const std::string demo = (dir.path() / "a.demo").string();
  RecordingHost rec(h, res, {std::fopen(demo.c_str(), "wb")});
  EXPECT_EQ(run_screens(rec, res, GirisEkrani{}, [&](Ekran& e) { rec.screen_begins(e); }), 0);
  rec.game_ended();
  seen.sounds.clear();
  for (const auto& s : h.sounds) seen.sounds.push_back(s.file);
  seen.lines = h.printed_lines;
  seen.seconds = h.t - start;
  *save_after = test::save_text();
  std::ifstream f(demo, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Plays `text` back in a directory whose save.txt holds another game; gives what was seen.
void play_back(const std::string& text, Seen& seen, int speed = 1,
               const std::function<void(ScriptedHost&)>& each_frame = {}, bool own_speed = false) {
  TempDir dir("tulmerok-playback");
  { std::ofstream("save.txt") << "7-8-0-0-2-0-5-300-0-"; }
  ScriptedHost h;
  Resources res = h.resources();
  watch(h, seen);
  // The player's own pointer, held down over "Bitir" everywhere: ignored.
  const ButtonPlaces b = button_places(res);
  h.mouse = {static_cast<int>(b.sag_duy_x + res.en / 2), static_cast<int>(b.duy_y + res.hun / 2),
             true};
  h.each_frame = each_frame;
  const double start = h.t;
  PlaybackHost pb(h, res, read_demo(text), speed, own_speed);
  EXPECT_EQ(run_screens(pb, res, GirisEkrani{}, [&](Ekran& e) { pb.screen_begins(e); }), 0);
  pb.game_ended();
  seen.seconds = h.t - start;
  for (const auto& s : h.sounds) seen.sounds.push_back(s.file);
  seen.lines = h.printed_lines;
  EXPECT_EQ(test::save_text(), "7-8-0-0-2-0-5-300-0-");
}

// The session is recorded once for the whole suite and shared by its tests. They must leave these
// members alone, so a test that needs a damaged demo changes its own copy.
class DemoSession : public ::testing::Test {
protected:
  static void SetUpTestSuite() { text_ = record_a_session(recorded_, &saved_); }
  static std::string text_, saved_;
  static Seen recorded_;
};
std::string DemoSession::text_, DemoSession::saved_;
Seen DemoSession::recorded_;

TEST_F(DemoSession, TheRecordingHoldsEveryScreenAndTheSavedRecord) {
  const Demo d = read_demo(text_);
  EXPECT_TRUE(d.ended);
  std::vector<DemoStep::Kind> screens;
  for (const DemoStep& s : d.steps)
    if (s.kind != DemoStep::Kind::frames) screens.push_back(s.kind);
  using K = DemoStep::Kind;
  EXPECT_EQ(screens, (std::vector<K>{K::title, K::play, K::level})) << text_;
  if (std::getenv("TULMEROK_SHOW_DEMO") != nullptr) std::cout << text_;
  const auto level = std::find_if(d.steps.begin(), d.steps.end(),
                                  [](const DemoStep& s) { return s.kind == K::level; });
  EXPECT_EQ(record_text(level->record), saved_);
  EXPECT_EQ(level->record.sev, 2);
  const auto play = std::find_if(d.steps.begin(), d.steps.end(),
                                 [](const DemoStep& s) { return s.kind == K::play; });
  EXPECT_EQ(play->seed, kSeed);
  EXPECT_EQ(play->record, kNearALevel);
}

TEST_F(DemoSession, PlaybackShowsTheSamePicturesAndSoundsAndWritesNoSave) {
  Seen played;
  play_back(text_, played);
  // Without a lower limit, two empty lists would compare equal and the test would prove nothing.
  ASSERT_GT(recorded_.pictures.size(), 100U);
  EXPECT_EQ(played.pictures, recorded_.pictures);
  EXPECT_EQ(played.sounds, recorded_.sounds);
}

TEST_F(DemoSession, ADemoCutByAKillPlaysBackUpToItsLastWholeFrame) {
  // Cut in the middle of the play screen, at the end of a line.
  std::string cut = text_.substr(0, text_.find("\nlevel "));
  // Looks back from 200 bytes before the end for a newline and keeps it, so the cut falls between
  // two lines. A text of 5000 bytes is searched backwards from position 4800.
  cut = cut.substr(0, cut.rfind('\n', cut.size() - 200) + 1);
  const Demo d = read_demo(cut);
  Seen played;
  play_back(cut, played);
  ASSERT_GT(played.pictures.size(), 10U);
  // Needed before the comparison: std::equal takes the length from the first list alone and would
  // read past the end of a shorter second one.
  ASSERT_LT(played.pictures.size(), recorded_.pictures.size());
  EXPECT_TRUE(
      std::equal(played.pictures.begin(), played.pictures.end(), recorded_.pictures.begin()));
}

TEST(DemoLeave, LeavingTheGameFromThePauseEndsTheRecordingAtThatFrame) {
  // Title, "Davam", twenty frames of play, Esc, "Oyundan çıx" twice: back on the title, which
  // the recording no longer holds; its playback ends where the player left.
  TempDir dir("tulmerok-demo-leave");
  { std::ofstream("save.txt") << "5-6-0-9-9-0-1-21-0-"; }
  ScriptedHost h;
  Resources res = h.resources();
  res.play_seed = [] { return kSeed; };
  Seen seen;
  watch(h, seen);
  const ButtonPlaces b = button_places(res);
  PanelBox leave;
  for (const PanelButton& pb :
       lay_out_panel(PanelKind::pause, h.settings(), [&](const std::string& t) {
         return static_cast<int>(h.pen().text_size(Font::srift2, t, kWhite).w);
       }).buttons)
    if (pb.action == PanelAction::leave) leave = pb.box;
  ASSERT_GT(leave.w, 0);
  const int lx = leave.x + leave.w / 2, ly = leave.y + leave.h / 2;
  long back_on_title = 0;
  h.each_frame = [&](ScriptedHost& s) {
    const long k = s.frame_count;
    if (k == 1) s.mouse = {30, 40, false};
    if (k == 2)
      s.mouse = {static_cast<int>(b.or_duy_x + res.en / 2), static_cast<int>(b.duy_y + res.hun / 2),
                 true}; // "Davam"
    if (k > 2 && k < 23) s.mouse = {200 + static_cast<int>(k) * 5, 300, false};
    if (k == 23) s.queued = {{false, "key down Escape", Input::pause_key}};
    if (k == 25 || k == 27)
      s.queued = {{false, "down", Input::left_down, lx, ly}, {false, "up", Input::left_up, lx, ly}};
    if (back_on_title > 0 && k == back_on_title + 3) s.queued = {{true, "close"}};
    if (k > 400) throw test::StopScript{};
  };
  const std::string demo = (dir.path() / "a.demo").string();
  RecordingHost rec(h, res, {std::fopen(demo.c_str(), "wb")});
  std::vector<std::string> begun;
  EXPECT_EQ(run_screens(rec, res, GirisEkrani{},
                        [&](Ekran& e) {
                          if (std::holds_alternative<GirisEkrani>(e) && h.frame_count > 2)
                            back_on_title = h.frame_count;
                          rec.screen_begins(e);
                        }),
            0);
  rec.game_ended();
  ASSERT_GT(back_on_title, 0) << "not back on the title";
  rec.flush();
  std::ifstream f(demo, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  const Demo d = read_demo(text);
  EXPECT_TRUE(d.ended);
  std::vector<DemoStep::Kind> screens;
  for (const DemoStep& st : d.steps)
    if (st.kind != DemoStep::Kind::frames) screens.push_back(st.kind);
  EXPECT_EQ(screens, (std::vector<DemoStep::Kind>{DemoStep::Kind::title, DemoStep::Kind::play}))
      << text;
  Seen played;
  play_back(text, played);
  ASSERT_GE(played.pictures.size(), 20U);
  ASSERT_LT(played.pictures.size(), seen.pictures.size());
  EXPECT_TRUE(std::equal(played.pictures.begin(), played.pictures.end(), seen.pictures.begin()));
}

TEST_F(DemoSession, EscEndsThePlaybackAtOnce) {
  Seen played;
  // Keeps Escape to a single event, even if the callback runs again before the next picture.
  // play_back also expects oyna to return 0, so this way out counts as a normal end.
  bool sent = false;
  play_back(text_, played, 1, [&](ScriptedHost& h) {
    if (h.presents == 30 && !sent) {
      h.queued.push_back({false, "key down Escape"});
      sent = true;
    }
  });
  // The key is read within the frame that comes after the thirtieth picture.
  EXPECT_GE(played.pictures.size(), 30U);
  EXPECT_LE(played.pictures.size(), 31U);
  EXPECT_TRUE(
      std::equal(played.pictures.begin(), played.pictures.end(), recorded_.pictures.begin()));
}

TEST_F(DemoSession, TheSpeedShrinksEveryWaitAndChangesNothingElse) {
  Seen normal, fast, raised;
  play_back(text_, normal, 1);
  play_back(text_, fast, 8);
  // '+' (or '=' and the keypad's) doubles the speed during the title music, '-' halves it.
  play_back(text_, raised, 1, [&](ScriptedHost& h) {
    if (h.frame_count == 1)
      h.queued = {{false, "key down +"},
                  {false, "key down Keypad +"},
                  {false, "key down ="},
                  {false, "key down -"}};
  });
  EXPECT_EQ(fast.pictures, normal.pictures);
  EXPECT_EQ(raised.pictures, normal.pictures);
  EXPECT_EQ(fast.sounds, normal.sounds);
  EXPECT_GT(normal.seconds, 15.5); // the title music alone
  EXPECT_NEAR(fast.seconds * 8, normal.seconds, 0.5);
  EXPECT_NEAR(raised.seconds * 4, normal.seconds, 0.5);
}

// A game played with assists says so in its header and where they changed; played back, it
// comes at the pace it was played (the play screen at its speed, the title without its
// wait), unless --speed sets the pace; the pictures are the same either way.
TEST(DemoAssists, AnAssistedGameIsNamedAndPlaysBackAtItsOwnPace) {
  Settings slow;
  slow.game_speed = 50;
  slow.title_wait = false;
  Seen recorded;
  std::string saved;
  const std::string text = record_a_session(recorded, &saved, slow, [](ScriptedHost& h) {
    // Faster again at the tenth frame of play.
    if (h.frame_count == 12) {
      Settings s = h.settings();
      s.game_speed = 80;
      h.change_settings(s);
    }
  });
  EXPECT_NE(text.find("\nassists speed=50 sound-pauses=on title-wait=off\ntitle\n"),
            std::string::npos)
      << text.substr(0, 400);
  const Demo d = read_demo(text);
  EXPECT_EQ(d.assists, (Assists{50, true, false}));
  const auto change = std::find_if(d.steps.begin(), d.steps.end(), [](const DemoStep& s) {
    return s.kind == DemoStep::Kind::assists;
  });
  ASSERT_NE(change, d.steps.end()) << text.substr(0, 600);
  EXPECT_EQ(change->assists, (Assists{80, true, false}));

  Seen played, own;
  play_back(text, played);
  play_back(text, own, 1, {}, true);
  EXPECT_EQ(played.pictures, recorded.pictures);
  EXPECT_EQ(own.pictures, recorded.pictures);
  EXPECT_NEAR(played.seconds, recorded.seconds, 0.2);
  EXPECT_LT(recorded.seconds, 15.5) << "the title waited for its tune";
  EXPECT_LT(own.seconds, played.seconds - 0.5) << "--speed did not replace the game speed";
}

TEST_F(DemoSession, AFaithfulGameNamesNoAssists) {
  EXPECT_EQ(text_.find("assists"), std::string::npos);
  EXPECT_EQ(read_demo(text_).assists, Assists{});
}

TEST_F(DemoSession, AGameThatGoesAnotherWayIsToldAndStopped) {
  // The level screen of the demo carries another record than this game's.
  std::string other = text_;
  const std::size_t at = other.find("\nlevel ") + 7;
  other.replace(at, 1, other[at] == '9' ? "8" : "9");
  TempDir dir("tulmerok-playback");
  ScriptedHost h;
  Resources res = h.resources();
  PlaybackHost pb(h, res, read_demo(other), 8);
  try {
    run_screens(pb, res, GirisEkrani{}, [&](Ekran& e) { pb.screen_begins(e); });
    ADD_FAILURE() << "played on";
  } catch (const DemoMismatch& e) {
    EXPECT_NE(std::string(e.what()).find("the level screen carries another record"),
              std::string::npos)
        << e.what();
  }
}

// A file whose writes fail (a full disk: /dev/full) is told once and written no more; the
// game and the other recording go on.
TEST(RecordingHostFiles, AFailedWriteIsToldAndTheOtherFileGoesOn) {
  TempDir dir("tulmerok-full");
  ScriptedHost h;
  Resources res = h.resources();
  std::vector<std::size_t> failed;
  {
    RecordingHost rec(h, res, {std::fopen("/dev/full", "wb"), std::fopen("b.demo", "wb")},
                      [&](std::size_t n) { failed.push_back(n); });
    h.each_frame = [](ScriptedHost& s) {
      s.mouse = {static_cast<int>(s.frame_count % 700), 40, false};
      if (s.frame_count > 40) throw test::StopScript{};
    };
    EXPECT_THROW(run_screens(rec, res, GirisEkrani{}, [&](Ekran& e) { rec.screen_begins(e); }),
                 test::StopScript);
    rec.flush();
    rec.flush();
  }
  EXPECT_EQ(failed, std::vector<std::size_t>{0});
  std::ifstream f("b.demo", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  EXPECT_EQ(text.rfind("tulmerok-demo 1\n", 0), 0U);
  EXPECT_NE(text.find("\ntitle\n"), std::string::npos);
}

TEST_F(DemoSession, TheReplayRunnerTracesItsPlayScreenAsAScenarioWouldUpToTheLevel) {
  TempDir dir("tulmerok-demo-replay");
  // The temporary stream is destroyed at the end of the statement, so the file is closed and
  // complete before replay_main opens it.
  std::ofstream("a.demo") << text_;
  const std::string assets = TULMEROK_ASSETS;
  std::ostringstream scenario, err, from_demo, from_scenario;
  ASSERT_EQ(replay_main({"--assets", assets, "--demo", "a.demo", "--scenario"}, scenario, err), 0)
      << err.str();
  std::ofstream("a.json") << scenario.str();
  ASSERT_EQ(replay_main({"--assets", assets, "--demo", "a.demo"}, from_demo, err), 0) << err.str();
  ASSERT_EQ(replay_main({"--assets", assets, "a.json"}, from_scenario, err), 0) << err.str();
  // The demo played directly and the scenario drawn from it must give the same trace, character
  // for character.
  EXPECT_EQ(from_demo.str(), from_scenario.str());
  // The rules hand over to the level screen with the record the recorded game carried there.
  std::string last, line;
  // The trace has one JSON object on each line; the last one holds the end and the final state.
  for (std::istringstream in(from_demo.str()); std::getline(in, line);) last = line;
  const auto j = nlohmann::json::parse(last);
  EXPECT_EQ(j["end"], "level");
  const Demo d = read_demo(text_);
  for (const DemoStep& s : d.steps) {
    if (s.kind != DemoStep::Kind::level) continue;
    const auto& st = j["state"];
    // The values are listed in the field order of Veri, so a new or moved field has to be followed
    // here.
    EXPECT_EQ((Veri{st["k"], st["l"], st["j"], st["ur"], st["b"], st["s"], st["sev"], st["muk"],
                    st["kred"]}),
              s.record);
  }
  // Asking for a play screen the demo does not have, or for a demo and a scenario at once.
  std::ostringstream none, why;
  EXPECT_EQ(replay_main({"--assets", assets, "--demo", "a.demo", "--play", "2"}, none, why), 2);
  // Compared before the next call, which writes to the same stream. Both refusals give exit code
  // 2.
  EXPECT_EQ(why.str(), "tulmerok-replay: --play 2: the demo has 1 play screen\n");
  EXPECT_EQ(replay_main({"--demo", "a.demo", "a.json"}, none, why), 2);
}

// ---- Where the recordings are kept --------------------------------------------------------

TEST(Recordings, TheDirectoryFollowsTheBaseDirectoryRules) {
  struct Case {
    const char *state, *home, *dir;
  };
  // A relative path counts as not set: a relative state directory falls back to the home
  // directory, and a relative home gives an empty result, meaning there is no place for
  // recordings.
  const Case cases[] = {
      {"/x/state", "/home/a", "/x/state/tulmerok"},
      {"relative", "/home/a", "/home/a/.local/state/tulmerok"},
      {nullptr, "/home/a", "/home/a/.local/state/tulmerok"},
      {nullptr, "home", ""},
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(os::xdg_state_directory(c.state, c.home), c.dir)
        << (c.state ? c.state : "null") << ", " << (c.home ? c.home : "null");
}

std::vector<std::string> names_in(const std::filesystem::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Only the game's own dated names are pruned, oldest first, and an empty one (what a full
// disk left) takes none of the twenty places; the player's own demos and other files stay.
TEST(Recordings, TheNewestTwentyOfTheGamesOwnAreKept) {
  TempDir dir("tulmerok-recordings");
  const std::filesystem::path rec = dir.path() / "r";
  std::filesystem::create_directory(rec);
  const auto write = [](const std::filesystem::path& p, const char* text) {
    std::ofstream(p) << text;
  };
  for (int n = 10; n < 40; ++n)
    write(rec / ("2020-01-01_00-00-" + std::to_string(n) + ".demo"), "tulmerok-demo 1\n");
  for (const char* empty : {"2020-01-01_00-00-00.demo", "2020-01-01_00-00-01_2.demo"})
    write(rec / empty, "");
  const std::vector<std::string> players = {"0000-my-best.demo", "2020-01-01.demo",
                                            "2020-01-01_00-00-00_0.demo", "notes.txt",
                                            "trip-01.demo"};
  for (const std::string& name : players) write(rec / name, "mine");
  std::string path;
  std::FILE* f = new_recording(rec.string(), &path);
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  const std::vector<std::string> left = names_in(rec);
  std::vector<std::string> dated;
  for (const std::string& name : left)
    if (is_recording_name(name) && std::filesystem::file_size(rec / name) > 0)
      dated.push_back(name);
  ASSERT_EQ(dated.size(), 19U);                    // and the new, still empty, one
  EXPECT_EQ(dated[0], "2020-01-01_00-00-21.demo"); // the oldest eleven went
  for (const std::string& name : players)
    EXPECT_TRUE(std::find(left.begin(), left.end(), name) != left.end()) << name;
  EXPECT_TRUE(std::filesystem::exists(rec / "2020-01-01_00-00-00.demo"));
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST(Recordings, OnlyTheGamesNamesAreItsOwn) {
  struct Case {
    const char* name;
    bool own;
  };
  const Case cases[] = {
      {"2026-12-17_09-05-00.demo", true},
      {"2026-12-17_09-05-00_2.demo", true},
      {"2026-12-17_09-05-00_99.demo", true},
      {"2026-12-17_09-05-00_100.demo", false},
      {"2026-12-17_09-05-00_0.demo", false},
      {"2026-12-17_09-05-00_.demo", false},
      {"2026-12-17_09-05-0.demo", false},
      {"2026-12-17 09-05-00.demo", false},
      {"2026-12-17_09-05-00.demo.bak", false},
      {"0000-my-best.demo", false},
      {"trip-01.demo", false},
      {"x2026-12-17_09-05-00.demo", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_recording_name(c.name), c.own) << c.name;
}

// Links planted in the recordings folder: at the next names the game writes (its target
// is never made), and as the folder itself (nothing in it is made or removed).
TEST(Recordings, PlantedLinksAreNeverFollowed) {
  TempDir dir("tulmerok-recordings");
  const std::filesystem::path rec = dir.path() / "r";
  const std::filesystem::path away = dir.path() / "away";
  std::filesystem::create_directory(rec);
  std::filesystem::create_directory(away);
  const std::time_t now = std::time(nullptr);
  for (std::time_t t = now; t < now + 3; ++t) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", std::localtime(&t));
    for (const char* suffix : {"", "_2"}) {
      const std::string name = std::string(stamp) + suffix + ".demo";
      std::filesystem::create_symlink(away / name, rec / name);
    }
  }
  std::string path;
  std::FILE* f = new_recording(rec.string(), &path);
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_FALSE(std::filesystem::is_symlink(path)) << path;
  EXPECT_TRUE(std::filesystem::is_empty(away));

  // A linked folder of thirty demos and the game's names: none is touched, none is added.
  for (int n = 10; n < 40; ++n) {
    std::ofstream(away / ("trip-" + std::to_string(n) + ".demo")) << "mine";
    std::ofstream(away / ("2020-01-01_00-00-" + std::to_string(n) + ".demo")) << "tulmerok-demo";
  }
  const std::vector<std::string> before = names_in(away);
  std::filesystem::create_symlink(away, dir.path() / "linked");
  EXPECT_EQ(new_recording((dir.path() / "linked").string(), nullptr), nullptr);
  EXPECT_EQ(names_in(away), before);
}

} // namespace
} // namespace tulmerok
