// Long runs through the real screens on the scripted host with a dry pen: a thousand levels
// in a row, a hundred whole games, and one play screen whose frame counter wraps. A player
// script watches what each frame draws and acts at the next events step, as a person at the
// mouse would. Memory must stay flat however long the game runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <bitset>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "save/progress.h"
#include "screens/screen_loop.h"
#include "tests/scripted_host.h"
#include "tests/temp_dir.h"

namespace tulmerok::test {
namespace {

namespace fs = std::filesystem;

constexpr int kLevels = 1000;
constexpr int kGames = 100;
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own bookkeeping grows with every allocation; LeakSanitizer checks memory
// in that build instead.
constexpr bool kAsan = true;
#else
constexpr bool kAsan = false;
#endif
constexpr long kRssGrowthKb = 1024;

long rss_kb() {
  std::ifstream f("/proc/self/statm");
  long size = 0;
  long resident = 0;
  f >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Rich enough never to lose in a thousand levels; one heart short of completing level 1.
constexpr Veri kRich{5, 6, 0, 9, 1'000'000, 0, 1, 1'000'000, 0};

// The player: tells the screens apart by what they draw and clicks like a person.
class Player : private PenObserver {
public:
  struct Choices {
    bool start_new = false;    // on the title: "Başla" (else "Davam")
    bool take_bonuses = true;  // go for every bonus shown
    std::optional<Mouse> park; // where the pointer rests during play
  };

  Player(ScriptedHost& h, Resources& res, Choices choices) : h_(h), choices_(choices) {
    const ButtonPlaces y = button_places(res);
    const int w = static_cast<int>(res.en / 2);
    const int hh = static_cast<int>(res.hun / 2);
    left_button_ = {static_cast<int>(y.sol_duy_x) + w, static_cast<int>(y.duy_y) + hh, true};
    middle_button_ = {static_cast<int>(y.or_duy_x) + w, static_cast<int>(y.duy_y) + hh, true};
    left_x_ = y.sol_duy_x;
    button_y_ = y.duy_y;
    const Size heart = h.pen().load(Img::heart);
    heart_w_ = static_cast<int>(heart.w);
    heart_h_ = static_cast<int>(heart.h);
    h.pen().watch(this);
    h.each_frame = [this](ScriptedHost& s) { act(s); };
  }

  // Called at every events step after the player has acted.
  std::function<void()> after_each;

  long levels = 0;                           // level screens entered ("tada.wav")
  long wins = 0;                             // win screens ("win.wav")
  long losses = 0;                           // lose screens ("fail.wav")
  long play_frames = 0;                      // frames of play
  std::optional<std::pair<Int, Int>> bonus_; // the bonus drawn in the last frame

private:
  // A dry pen: the images drawn are seen, no pixels are put anywhere.
  bool wants_pixels() const override { return false; }
  void drew_image(Img img, Int x, Int y) override {
    seen_.set(static_cast<std::size_t>(img));
    if (img == Img::blu || img == Img::heart || img == Img::atm) bonus_ = {x, y};
    if ((img == Img::b_but || img == Img::bb_but) && x == left_x_ && y == button_y_)
      left_button_seen_ = true;
  }

  bool saw(Img img) const { return seen_.test(static_cast<std::size_t>(img)); }

  void act(ScriptedHost& s) {
    if (saw(Img::fon_w) || saw(Img::meg)) {
      // A message screen: release the button until "Davam et" is on offer.
      if (left_button_seen_) {
        s.mouse = left_button_;
      } else {
        s.mouse.left = false;
      }
    } else if (saw(Img::g_but) || saw(Img::bg_but)) {
      s.mouse = choices_.start_new ? left_button_ : middle_button_;
    } else if (saw(Img::evil)) {
      ++play_frames;
      if (choices_.take_bonuses && bonus_) {
        s.mouse = {static_cast<int>(bonus_->first) + heart_w_ / 2,
                   static_cast<int>(bonus_->second) + heart_h_ / 2, false};
      } else if (choices_.park) {
        s.mouse = *choices_.park;
      }
    }
    for (const ScriptedHost::StartedSound& sound : s.sounds) {
      levels += sound.file == "tada.wav";
      wins += sound.file == "win.wav";
      losses += sound.file == "fail.wav";
    }
    // Keep the host's records from growing with the run.
    s.sounds.clear();
    s.stopped_sounds.clear();
    s.printed_lines.clear();
    if (after_each) after_each();
    seen_.reset();
    bonus_.reset();
    left_button_seen_ = false;
  }

  ScriptedHost& h_;
  Choices choices_;
  Mouse left_button_, middle_button_;
  Int left_x_ = 0, button_y_ = 0;
  int heart_w_ = 0, heart_h_ = 0;
  std::bitset<kImgCount> seen_;
  bool left_button_seen_ = false;
};

// Runs the screens from the title until the script stops them.
void run_until_stopped(ScriptedHost& h, Resources& res) {
  try {
    run_screens(h, res);
    FAIL() << "the program ended before the script stopped it";
  } catch (const StopScript&) {
  }
}

Resources resources(ScriptedHost& h) {
  Resources res = h.resources();
  res.play_seed = [n = std::uint64_t{0}]() mutable { return ++n; };
  return res;
}

TEST(Soak, ThousandLevelsInARow) {
  TempDir dir;
  ASSERT_TRUE(saxla(kRich));
  const std::string saved = save_text();
  ScriptedHost h;
  Resources res = resources(h);
  Player p(h, res, {});
  long rss_first_level = 0;
  long rss_first_game = 0;
  p.after_each = [&] {
    if (p.levels == 1 && rss_first_level == 0) rss_first_level = rss_kb();
    if (p.wins == 1 && rss_first_game == 0) rss_first_game = rss_kb();
    if (p.levels >= kLevels) throw StopScript{};
  };
  run_until_stopped(h, res);
  const long rss_end = rss_kb();

  EXPECT_EQ(p.levels, kLevels);
  // "Davam" starts one heart short of level 1; levels 2 to 19 follow, then the win screen
  // and the title, where "Davam" reads the same record again.
  EXPECT_EQ(p.wins, kLevels / 19);
  EXPECT_EQ(p.losses, 0);
  EXPECT_EQ(save_text(), saved); // "Saxla" was never held
  RecordProperty("play_frames", std::to_string(p.play_frames));
  RecordProperty("rss_kb_first_level", std::to_string(rss_first_level));
  RecordProperty("rss_kb_first_game", std::to_string(rss_first_game));
  RecordProperty("rss_kb_end", std::to_string(rss_end));
  if (!kAsan) {
    EXPECT_LT(rss_end - rss_first_level, kRssGrowthKb)
        << "after level 1: " << rss_first_level << " kB, after the first game: " << rss_first_game
        << " kB, at the end: " << rss_end << " kB";
  }
}

TEST(Soak, HundredLostGames) {
  TempDir dir;
  ScriptedHost h;
  Resources res = resources(h);
  // On the enemy's way along the top border.
  Player p(h, res, {.start_new = true, .take_bonuses = false, .park = Mouse{400, 60, false}});
  long rss_first_game = 0;
  p.after_each = [&] {
    if (p.losses == 1 && rss_first_game == 0) rss_first_game = rss_kb();
    if (p.losses >= kGames) throw StopScript{};
  };
  run_until_stopped(h, res);
  const long rss_end = rss_kb();

  EXPECT_EQ(p.losses, kGames);
  EXPECT_EQ(p.levels, 0);
  EXPECT_EQ(p.wins, 0);
  EXPECT_FALSE(fs::exists("save.txt"));
  RecordProperty("play_frames", std::to_string(p.play_frames));
  RecordProperty("rss_kb_first_game", std::to_string(rss_first_game));
  RecordProperty("rss_kb_end", std::to_string(rss_end));
  if (!kAsan) {
    EXPECT_LT(rss_end - rss_first_game, kRssGrowthKb)
        << "after the first game: " << rss_first_game << " kB, at the end: " << rss_end << " kB";
  }
}

TEST(Soak, FrameCounterWrapsInOnePlayScreen) {
  TempDir dir;
  ASSERT_TRUE(saxla(kRich));
  ScriptedHost h;
  Resources res = resources(h);
  // Far outside the window nothing reaches the face, so the one play screen runs on.
  Player p(h, res, {.start_new = false, .take_bonuses = false, .park = Mouse{-5000, -5000, false}});
  // Play frames in which a bonus appeared; the frame before had none.
  std::vector<long> spawns;
  bool shown_before = false;
  long rss_start = 0;
  p.after_each = [&] {
    if (p.play_frames == 1000) rss_start = rss_kb();
    const bool shown = p.bonus_.has_value();
    if (shown && !shown_before) spawns.push_back(p.play_frames);
    shown_before = shown;
    // Two more spawns after the wrap are enough.
    if (p.play_frames > 1'000'000 && spawns.size() >= 2 &&
        spawns.back() - spawns[spawns.size() - 2] == 450 && spawns.back() > 1'000'000 + 450)
      throw StopScript{};
    if (p.play_frames > 1'002'000) throw StopScript{};
  };
  run_until_stopped(h, res);
  const long rss_end = rss_kb();

  EXPECT_EQ(p.levels, 0);
  EXPECT_EQ(p.wins + p.losses, 0);
  EXPECT_GT(p.play_frames, 1'000'000);
  // Every 450 frames, but only 100 from the last multiple of 450 below 1000000 to the 0
  // that follows it.
  std::vector<long> gaps;
  for (std::size_t n = 1; n < spawns.size(); ++n) gaps.push_back(spawns[n] - spawns[n - 1]);
  ASSERT_GT(gaps.size(), 2222U);
  EXPECT_EQ(std::count(gaps.begin(), gaps.end(), 100), 1);
  EXPECT_EQ(std::count(gaps.begin(), gaps.end(), 450), static_cast<long>(gaps.size()) - 1);
  EXPECT_EQ(spawns.front(), 1);
  RecordProperty("play_frames", std::to_string(p.play_frames));
  RecordProperty("rss_kb_frame_1000", std::to_string(rss_start));
  RecordProperty("rss_kb_end", std::to_string(rss_end));
  if (!kAsan) {
    EXPECT_LT(rss_end - rss_start, kRssGrowthKb)
        << "at frame 1000: " << rss_start << " kB, at the end: " << rss_end << " kB";
  }
}

} // namespace
} // namespace tulmerok::test
