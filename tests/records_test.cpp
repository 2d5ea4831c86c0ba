// The player's records: game time from the frame rates, what the verifier says of a
// recording (whole, cut, edited, garbage), the records a game sets, and their proof.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "app/records_keeper.h"
#include "save/records.h"
#include "temp_dir.h"
#include "tools/replay/replay.h"

namespace tulmerok {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

std::string demo_text(const std::string& name) {
  std::ifstream in(std::string(TULMEROK_SOURCE_DIR) + "/tests/demos/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(GameTime, FramesLastAsLongAsTheRateTheyWaitedAt) {
  struct Case {
    const char* what;
    std::vector<std::pair<Int, std::int64_t>> frames; // rate, frames
    std::int64_t centiseconds;
  };
  const Case cases[] = {
      {"a second at level 1", {{31, 31}}, 100},
      // Level 1 ends: the tenth heart's frame at 31, the hand-over's at 0 + 2.
      {"across a level-up", {{31, 15}, {2, 1}}, 98},
      {"thirds add up to a whole second", {{3, 3}}, 100},
      {"remainders of several rates add up", {{3, 1}, {6, 4}}, 100},
      {"an enemy touch slows one frame to 1 + sev", {{32, 64}, {3, 1}}, 233},
      {"a frame at no rate takes no time", {{0, 5}, {31, 31}}, 100},
      {"an hour at 50", {{50, 180'000}}, 360'000},
  };
  for (const Case& c : cases) {
    GameTime t;
    std::int64_t n = 0;
    for (const auto& [fps, count] : c.frames) {
      for (std::int64_t f = 0; f < count; ++f) t.frame(fps);
      n += count;
    }
    EXPECT_EQ(t.centiseconds(), c.centiseconds) << c.what;
    EXPECT_EQ(t.frames(), n) << c.what;
  }
  // Per level and in all: the sum of two levels is exact, not the sum of rounded parts.
  GameTime a, b;
  a.frame(3);
  b.frame(3);
  b.frame(3);
  EXPECT_EQ(a.centiseconds() + b.centiseconds(), 99);
  a.add(b);
  EXPECT_EQ(a.centiseconds(), 100);
}

TEST(GameTime, ShownAsMinutesSecondsAndHundredths) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0:00.00"}, {98, "0:00.98"}, {6123, "1:01.23"}, {59999, "9:59.99"}, {360000, "60:00.00"}};
  for (const auto& [c, text] : cases) EXPECT_EQ(time_text(c), text) << c;
}

// The verifier over the recordings of tests/demos and over damaged ones, as the replay
// runner's --verify prints them.
class Verifier : public ::testing::Test {
protected:
  int verify(const std::string& text, std::string& out, std::string& err) {
    write(dir_.path() / "game.demo", text);
    std::ostringstream o, e;
    const int status = replay_main({"--assets", TULMEROK_ASSETS, "--verify", "game.demo"}, o, e);
    out = o.str();
    err = e.str();
    return status;
  }
  TempDir dir_;
};

TEST_F(Verifier, SaysWhatTheTestDemosCameTo) {
  struct Case {
    const char* demo;
    const char* lines;
  };
  const Case cases[] = {
      {"win_at_level_20.demo",
       "recording: whole, frames 365, games 1, assists none\n"
       "game 1: won at level 20, from a saved game at level 20, money 100, frames 1, "
       "time 0:00.02\n"},
      {"lost_then_left_at_title.demo", "recording: whole, frames 437, games 1, assists none\n"
                                       "game 1: lost at level 1, from a saved game at level 1, "
                                       "money 100, frames 1, time 0:00.03\n"},
      {"level_saved_and_continued.demo", "recording: whole, frames 124, games 1, assists none\n"
                                         "game 1: left at level 2, from a saved game at level 1, "
                                         "money 21, frames 46, time 0:01.92, level 1 "
                                         "0:00.98\n"},
      {"left_at_the_title.demo", "recording: whole, frames 27, games 0, assists none\n"},
      {"basla_wander_close.demo",
       "recording: whole, frames 873, games 1, assists none\n"
       "game 1: left at level 1, from the start, money 100, frames 810, time 0:26.23\n"},
  };
  for (const Case& c : cases) {
    std::string out, err;
    EXPECT_EQ(verify(demo_text(c.demo), out, err), 0) << c.demo << err;
    EXPECT_EQ(out, c.lines) << c.demo;
    EXPECT_EQ(err, "") << c.demo;
  }
}

TEST_F(Verifier, ACutRecordingIsUnfinishedAtItsLastWholeFrameAndDamageIsRefused) {
  const std::string whole = demo_text("davam_level_saxla.demo");
  const auto upto = [&](const std::string& line) {
    return whole.substr(0, whole.find("\n" + line + "\n") + line.size() + 2);
  };
  std::string swapped = whole;
  swapped.replace(swapped.find("4\n486 -209\n"), 11, "486 -209\n4\n");
  std::string edited = whole;
  edited.replace(edited.find("level 6-7-1-10-10-0-2-0-0-"), 26, "level 6-7-1-10-10-0-2-900-0-");
  std::mt19937 gen(5);
  std::string garbage;
  for (int n = 0; n < 3000; ++n) garbage += static_cast<char>(gen() & 0xff);
  struct Case {
    const char* what;
    std::string text;
    int status;
    const char* says; // the start of the first line out, or of the one line on stderr
  };
  const Case cases[] = {
      {"cut at a line end in play", upto("50 140"), 0,
       "recording: unfinished at frame 5, frames 5, games 1, assists none\n"
       "game 1: unfinished at level 1, from a saved game at level 1, money 21, frames 3, time "
       "0:00.09\n"},
      {"cut at the level screen", upto("level 6-7-1-10-10-0-2-0-0-"), 0,
       "recording: unfinished at frame 18, frames 18, games 1, assists none\n"
       "game 1: unfinished at level 2, from a saved game at level 1, money 21, frames 16, time "
       "0:00.98, level 1 "
       "0:00.98\n"},
      {"cut in the middle of a line", whole.substr(0, whole.find("486 -209") + 3), 2,
       "tulmerok-replay: game.demo: the demo ends in the middle of line 19"},
      {"a frame out of its order", swapped, 2,
       "tulmerok-replay: game.demo: the recording does not follow the rules at frame 15"},
      {"a level record edited", edited, 2,
       "tulmerok-replay: game.demo: the recording does not follow the rules at frame 18"},
      {"binary garbage", garbage, 2, "tulmerok-replay: game.demo: not a Tulmerok demo"},
      {"another game's images", whole.substr(0, 40) + "1" + whole.substr(41), 2,
       "tulmerok-replay: game.demo: the demo was recorded with other images"},
  };
  for (const Case& c : cases) {
    std::string out, err;
    EXPECT_EQ(verify(c.text, out, err), c.status) << c.what << err;
    if (c.status == 0) {
      EXPECT_EQ(out, c.says) << c.what;
      EXPECT_EQ(err, "") << c.what;
    } else {
      EXPECT_EQ(out, "") << c.what;
      EXPECT_EQ(err.rfind(c.says, 0), 0U) << c.what << ": " << err;
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": " << err;
    }
  }
}

GameSummary game(GameEnd end, Int level, Int money, std::int64_t frames_at_31,
                 const std::map<Int, std::int64_t>& levels = {}) {
  GameSummary g;
  g.from_start = true;
  g.end = end;
  g.level = level;
  g.money = money;
  for (std::int64_t n = 0; n < frames_at_31; ++n) g.time.frame(31);
  for (const auto& [l, frames] : levels)
    for (std::int64_t n = 0; n < frames; ++n) g.levels[l].frame(31);
  return g;
}

TEST(Records, AFinishedGameSetsWhatItBeatsAndMarksIt) {
  Records r;
  EXPECT_TRUE(
      count_game(r, game(GameEnd::left, 3, 400, 620, {{1, 310}, {2, 155}}), false, {"a.demo", 1}));
  ASSERT_TRUE(r.normal.best_level && r.normal.most_money);
  EXPECT_EQ(*r.normal.best_level, (Record{3, {"a.demo", 1}, true}));
  EXPECT_EQ(r.normal.most_money->value, 400);
  EXPECT_FALSE(r.normal.fastest_win); // left, not won
  EXPECT_EQ(r.normal.fastest_levels.at(1).value, 1000);
  EXPECT_EQ(r.normal.fastest_levels.at(2).value, 500);
  EXPECT_EQ(r.normal.played, 1);
  EXPECT_EQ(r.normal.time, 2000);

  // A second game: faster at level 1, slower at 2, as much money (a tie keeps the first).
  EXPECT_TRUE(
      count_game(r, game(GameEnd::lost, 2, 400, 400, {{1, 248}, {2, 200}}), false, {"b.demo", 2}));
  EXPECT_EQ(r.normal.fastest_levels.at(1), (Record{800, {"b.demo", 2}, true}));
  EXPECT_EQ(r.normal.fastest_levels.at(2), (Record{500, {"a.demo", 1}, false}));
  EXPECT_EQ(*r.normal.most_money, (Record{400, {"a.demo", 1}, false}));
  EXPECT_FALSE(r.normal.best_level->last_game);
  EXPECT_EQ(r.normal.played, 2);
  EXPECT_EQ(r.normal.lost, 1);

  // An assisted win counts apart; the marks of the game before go.
  EXPECT_TRUE(count_game(r, game(GameEnd::won, 20, 50, 31), true, {"c.demo", 1}));
  EXPECT_EQ(r.other.won, 1);
  EXPECT_EQ(r.other.fastest_win->value, 100);
  EXPECT_FALSE(r.normal.fastest_win);
  EXPECT_EQ(r.normal.played, 2);
  EXPECT_FALSE(r.normal.fastest_levels.at(1).last_game);
  // A game that beats nothing moves nothing but the counts.
  EXPECT_FALSE(count_game(r, game(GameEnd::lost, 1, 10, 31), false, {"d.demo", 1}));
  EXPECT_EQ(r.normal.played, 3);
  EXPECT_TRUE(beats_level_record(r.normal, 1, 799));
  EXPECT_FALSE(beats_level_record(r.normal, 1, 800));
  EXPECT_TRUE(beats_level_record(r.normal, 7, 1 << 30)); // no record yet
  // A game continued from a save (which anyone may edit) proves nothing of its start: a win
  // from a save at level 20 is no fastest win of the games from the start.
  GameSummary saved = game(GameEnd::won, 20, 100, 1);
  saved.from_start = false;
  count_game(r, saved, false, {"e.demo", 1});
  EXPECT_FALSE(r.normal.fastest_win);
  EXPECT_EQ(r.other.fastest_win->proof, (Proof{"e.demo", 1}));
}

TEST(Records, TheFileReadsBackAndDamagedLinesAreDropped) {
  Records r;
  count_game(r, game(GameEnd::won, 20, 900, 62, {{19, 31}}), false,
             {"2027-01-03_09-05-00.demo", 2});
  count_game(r, game(GameEnd::left, 4, 50, 31), true, {"x.demo", 1});
  ASSERT_TRUE(r.other.best_level);
  std::vector<std::string> complaints;
  EXPECT_EQ(parse_records(records_text(r), &complaints), r);
  EXPECT_TRUE(complaints.empty());

  const std::string text = records_text(r) +
                           "normal level-3 12 ../../etc/passwd 1\n" // not a proof's name
                           "normal played many\n"
                           "normal level-0 12 a.demo 1\n"
                           "sideways played 3\n";
  EXPECT_EQ(parse_records(text, &complaints), r);
  EXPECT_EQ(complaints.size(), 4U);
  complaints.clear();
  EXPECT_EQ(parse_records("played 3\n", &complaints), Records{});
  EXPECT_EQ(complaints.size(), 1U);
  EXPECT_EQ(parse_records("", &complaints), Records{});
  for (const char* bad : {"", ".demo", "a/b.demo", "..demo", "a.txt", "a b.demo"})
    EXPECT_FALSE(is_proof_name(bad)) << bad;
  EXPECT_TRUE(is_proof_name("2027-01-03_09-05-00_2.demo"));
}

// The keeper in a state directory: a game counted from its recording keeps its proof, a
// restart keeps the records, and a missing or edited proof drops them with a line each.
TEST(RecordsKeeperTest, KeepsProofAcrossARestartAndDropsWhatItNoLongerProves) {
  TempDir dir;
  const fs::path state = dir.path() / "state";
  const std::string demo = demo_text("level_saved_and_continued.demo");
  write(state / "recordings/2027-01-03_09-05-00.demo", demo);
  const ImageSizes sizes = read_demo(demo).sizes;
  {
    RecordsKeeper k(state.string(), sizes);
    k.follow_recording((state / "recordings/2027-01-03_09-05-00.demo").string());
    k.count_ended_games();
    k.count_ended_games(); // counted once
    // "Davam" from a save: with the other games.
    EXPECT_EQ(k.records().other.played, 1);
    EXPECT_EQ(k.records().normal, Tally{});
    ASSERT_EQ(k.records().other.fastest_levels.count(1), 1U);
    EXPECT_EQ(k.records().other.fastest_levels.at(1).value, 98);
  }
  EXPECT_EQ(read(state / "records/2027-01-03_09-05-00.demo"), demo);
  const Records kept = RecordsKeeper(state.string(), sizes).records();
  EXPECT_EQ(kept.other.best_level->value, 2);
  EXPECT_EQ(kept.other.fastest_levels.at(1).value, 98);

  // Its proof edited: the recording is refused, and with it every record of that game.
  std::string edited = demo;
  edited.replace(edited.find("486 -209"), 8, "300 -209"); // the face misses the heart
  write(state / "records/2027-01-03_09-05-00.demo", edited);
  // A playback's keeper drops them too, but writes nothing.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(RecordsKeeper(state.string(), sizes, false).records().other.best_level);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(parse_records(read(state / "records.txt"), nullptr), kept);
  EXPECT_EQ(read(state / "records/2027-01-03_09-05-00.demo"), edited);
  testing::internal::CaptureStderr();
  const Records dropped = RecordsKeeper(state.string(), sizes).records();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(dropped.other.best_level);
  EXPECT_TRUE(dropped.other.fastest_levels.empty());
  EXPECT_EQ(dropped.other.played, 1); // the counts stay
  EXPECT_NE(said.find("is dropped"), std::string::npos) << said;
  // ... and the records file says so from now on; the proof nobody names is gone.
  EXPECT_EQ(parse_records(read(state / "records.txt"), nullptr), dropped);
  EXPECT_FALSE(fs::exists(state / "records/2027-01-03_09-05-00.demo"));
}

// A clock set back names a new session as an older one whose proof is kept: the new proof
// goes beside it, and both sessions' records stand after a restart.
TEST(RecordsKeeperTest, AnOlderProofUnderTheSameNameIsKept) {
  TempDir dir;
  const fs::path state = dir.path() / "state";
  const std::string name = "2027-01-03_09-05-00.demo";
  const std::string won = demo_text("win_at_level_20.demo");
  const ImageSizes sizes = read_demo(won).sizes;
  write(state / "recordings" / name, won);
  {
    RecordsKeeper k(state.string(), sizes);
    k.follow_recording((state / "recordings" / name).string());
    k.count_ended_games();
  }
  write(state / "recordings" / name, demo_text("level_saved_and_continued.demo"));
  {
    RecordsKeeper k(state.string(), sizes);
    k.follow_recording((state / "recordings" / name).string());
    k.count_ended_games();
  }
  const Records r = RecordsKeeper(state.string(), sizes).records();
  ASSERT_TRUE(r.other.fastest_win);
  EXPECT_EQ(r.other.fastest_win->proof.file, name);
  ASSERT_EQ(r.other.fastest_levels.count(1), 1U);
  EXPECT_EQ(r.other.fastest_levels.at(1).proof.file, "2027-01-03_09-05-00_r2.demo");
  EXPECT_EQ(read(state / "records" / name), won);
  EXPECT_EQ(r.other.played, 2);
}

// A game from the start counts with those as the rules have them, unless its recording has
// an assist on as it begins or turns one on during it.
TEST(RecordsKeeperTest, AGamePlayedWithAnAssistOnIsCountedApart) {
  const std::string plain = demo_text("basla_wander_close.demo");
  const std::size_t header = plain.find("\ntitle\n") + 1;
  std::string from_start = plain, during = plain;
  from_start.insert(header, "assists speed=60 sound-pauses=on title-wait=on\n");
  during.insert(during.find('\n', during.find("\nplay ") + 1) + 1,
                "assists speed=100 sound-pauses=off title-wait=on\n");
  const std::pair<std::string, bool> cases[] = {{plain, false}, {from_start, true}, {during, true}};
  for (const auto& [text, assisted] : cases) {
    TempDir dir;
    write(dir.path() / "recordings/a.demo", text);
    RecordsKeeper k(dir.path().string(), read_demo(text).sizes);
    k.follow_recording((dir.path() / "recordings/a.demo").string());
    k.count_ended_games();
    const Tally& counted = assisted ? k.records().other : k.records().normal;
    EXPECT_EQ(counted.played, 1) << assisted;
    ASSERT_TRUE(counted.best_level) << assisted;
    EXPECT_EQ(counted.best_level->value, 1);
    EXPECT_EQ((assisted ? k.records().normal : k.records().other), Tally{}) << assisted;
  }
  // What the verifier says of the two.
  for (const auto& [text, names] :
       {std::pair{from_start, "speed=60"}, std::pair{during, "sound-pauses=off"}}) {
    const DemoSummary d = summarize_demo(read_demo(text));
    const auto lines = verify_lines(d);
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0], std::string("recording: whole, frames 873, games 1, assists ") + names);
    EXPECT_NE(lines[1].find(", from the start, assisted, money 100,"), std::string::npos)
        << lines[1];
  }
}

TEST(RecordsKeeperTest, AMissingProofDropsItsRecordsWithALine) {
  TempDir dir;
  Records r;
  count_game(r, game(GameEnd::left, 2, 300, 31, {{1, 31}}), false, {"gone.demo", 1});
  write(dir.path() / "records.txt", records_text(r));
  testing::internal::CaptureStderr();
  const Records left = RecordsKeeper(dir.path().string(), ImageSizes{}).records();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(left.normal.best_level || left.normal.most_money);
  EXPECT_TRUE(left.normal.fastest_levels.empty());
  EXPECT_EQ(left.normal.played, 1);
  EXPECT_NE(said.find("gone.demo"), std::string::npos) << said;
}

} // namespace
} // namespace tulmerok
