// The player's records and the proof behind each: what a recording says of its games
// (played headless through the rules), and the records file that keeps the best of them with
// the name of the recording that set each. No SDL here.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "play/veri.h"
#include "save/demo.h"

namespace tulmerok {

// Game time: frames of play, each as long as the rate it waited at makes it (`tmr` + `sev`
// frames a second), so it is the same on every machine, whatever paused the game.
class GameTime {
public:
  void frame(Int fps) { ++frames_at_[fps]; }
  void add(const GameTime& other);
  [[nodiscard]] std::int64_t frames() const;
  // Hundredths of a second, the fraction dropped; a frame at no rate (or below) takes none.
  [[nodiscard]] std::int64_t centiseconds() const;
  friend bool operator==(const GameTime&, const GameTime&) = default;

private:
  std::map<Int, std::int64_t> frames_at_; // frames waited at each rate
};

// "m:ss.cc" (minutes as many as there are).
std::string time_text(std::int64_t centiseconds);

enum class GameEnd : std::uint8_t {
  won,
  lost,
  left,       // the program ended during the game
  unfinished, // the recording ends (cut by a kill) during the game
};

// What one game of a recording came to: a game begins at a play screen started from the
// title and goes on through every level screen's "Davam et".
struct GameSummary {
  Int first_level = 1; // the level it began at ("Davam" may start a later one)
  // It began with "Başla"'s record: a saved one proves nothing of how it was reached.
  bool from_start = false;
  bool assisted = false; // an assist was in force as it began or came on during it
  Int level = 1;         // the highest level it reached (20 once the last one is completed)
  GameEnd end = GameEnd::unfinished;
  Int money = 0;                  // the most money it held
  GameTime time;                  // all its frames of play
  std::map<Int, GameTime> levels; // each level completed, from its first frame to its level-up
};

struct DemoSummary {
  std::vector<GameSummary> games;
  bool ended = false;               // the recording has its end mark
  std::int64_t frames = 0;          // its frames, all screens (up to the last whole one when cut)
  std::vector<std::string> assists; // every assist the recording has on at any time
};

// The assists a recording has on at any time, its header's and those turned on during it
// ("speed=60", "sound-pauses=off", "title-wait=off"); none for a game as the rules have it.
std::vector<std::string> demo_assists(const Demo& demo);
// Whether its header says the recording begins with an assist on.
inline bool demo_is_assisted(const Demo& demo) {
  return demo.assists.any();
}

// Plays every play screen of `demo` through the rules. Throws DemoError when its screens do
// not follow from its frames (edited, or frames out of their order).
DemoSummary summarize_demo(const Demo& demo);

// Reads, checks against this game and summarizes the recording `path`; throws DemoError with
// one line saying why it cannot.
DemoSummary summarize_demo_file(const std::string& path, std::string_view game_version,
                                const ImageSizes& sizes);

// The verifier's lines: per game its result, money, frames, game times; then the assists.
std::vector<std::string> verify_lines(const DemoSummary& summary);

// `--verify FILE`: the lines on `out`, exit status 0; a recording it cannot read or follow
// gives one line on `err` (after `program`: ), status 2.
int verify_demo(const std::string& program, const std::string& path, std::string_view game_version,
                const ImageSizes& sizes, std::string& out, std::string& err);

// ---- Records -------------------------------------------------------------------------------

// The recording that set a record (a file in the records folder) and which of its games.
struct Proof {
  std::string file;
  int game = 1; // from 1
  friend bool operator==(const Proof&, const Proof&) = default;
};

struct Record {
  std::int64_t value = 0; // a level, money, or a time in hundredths of a second
  Proof proof;
  bool last_game = false; // set in the last game counted
  friend bool operator==(const Record&, const Record&) = default;
};

// Games of one kind: played from the start as the rules have it, or the others (with an
// assist, or continued from a saved record).
struct Tally {
  std::int64_t played = 0, won = 0, lost = 0;
  std::int64_t time = 0; // hundredths of a second of play, all games
  std::optional<Record> best_level, most_money, fastest_win;
  std::map<Int, Record> fastest_levels; // by level
  friend bool operator==(const Tally&, const Tally&) = default;
};

struct Records {
  Tally normal, other;
  friend bool operator==(const Records&, const Records&) = default;
};

// Names a proof file may have: a plain file name of the records folder ending in ".demo".
bool is_proof_name(std::string_view name);

// The records file's text, and its reading: damaged lines are dropped, each with a line in
// `complaints`.
std::string records_text(const Records& r);
Records parse_records(std::string_view text, std::vector<std::string>* complaints);

// Counts the finished game `g` (won, lost or left), proved by `proof`, with the other games
// when it was assisted (`g.assisted`, or `assisted`) or did not begin from the start: the records
// it beats (ties keep the older) point to it and carry the mark of the last game; the other marks
// go. Gives whether any record moved.
bool count_game(Records& r, const GameSummary& g, bool assisted, const Proof& proof);

// For the level screen's mark: whether completing `level` in `centiseconds` beats the kept
// record.
bool beats_level_record(const Tally& t, Int level, std::int64_t centiseconds);

// Every proof a record names.
std::vector<Proof> proofs(const Records& r);

// Drops every record whose proof `proved` does not back: `proved(proof)` gives the game's
// summary (or nothing when the recording is missing, damaged or has no such game). Each
// dropped record gives a line in `complaints`.
void drop_unproved(Records& r,
                   const std::function<std::optional<GameSummary>(const Proof&)>& proved,
                   std::vector<std::string>* complaints);

} // namespace tulmerok
