/*
 * Turns a recording into per-game summaries and keeps the best figures with the recordings that
 * prove them. Follower walks the recording's steps, checks that each screen follows from the one
 * before, and replays the frames of play to collect level, money and time. Those summaries feed
 * the verifier's printed lines, and count_game, which moves the records they beat. records_text
 * and parse_records carry the records to and from a line-based text, and drop_unproved holds each
 * record against a summary obtained again from its proof. Times stay as frame counts per rate
 * until they are shown or compared.
 */
#include "save/records.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <utility>

#include "os/files.h"
#include "os/messages.h"
#include "play/play_frames.h"
#include "save/number.h"

namespace tulmerok {

// ---- Game time ---------------------------------------------------------------------------

void GameTime::add(const GameTime& other) {
  // Counts are merged rate by rate, so adding times loses no fraction; rounding happens only in
  // centiseconds().
  for (const auto& [fps, n] : other.frames_at_) frames_at_[fps] += n;
}

// Counts frames at every rate, including those at zero or below, which centiseconds() leaves out.
std::int64_t GameTime::frames() const {
  std::int64_t n = 0;
  for (const auto& [fps, count] : frames_at_) n += count;
  return n;
}

namespace {
__extension__ typedef __int128 Wide; // exact sums of fractions
// Euclid's algorithm: exchange puts the old b in a and the remainder in b. For 12 and 18 the pairs
// run (18, 12), (12, 6), (6, 0), giving 6.
Wide gcd_of(Wide a, Wide b) {
  while (b != 0) a = std::exchange(b, a % b);
  return a;
}
} // namespace

// Example: 1 frame at rate 3 and 3 frames at rate 7. The first gives 33 whole and 1/3; the second
// 42 whole and 6/7. Over 21 the remainders make 7 + 18 = 25, which carries 1 and leaves 4/21, so
// the result is 76. Rounding each rate by itself would have given 75.
std::int64_t GameTime::centiseconds() const {
  // Exact: the whole hundredths at every rate, then the sum of their remainders as one
  // fraction. A game's rates are a few dozen small numbers, whose common denominator fits
  // 128 bits many times over; a rate that would not fit (a record no game reaches) drops
  // its remainder.
  constexpr Wide kMaxDen = Wide{1} << 100;
  std::int64_t whole = 0;
  Wide num = 0, den = 1;
  for (const auto& [fps, n] : frames_at_) {
    if (fps <= 0) continue;
    const Wide rate = fps;
    // Widened before the multiplication, so a large frame count cannot overflow 64 bits here.
    const Wide hundredths = Wide{n} * 100;
    whole += static_cast<std::int64_t>(hundredths / rate);
    const Wide rest = hundredths % rate;
    if (rest == 0) continue;
    // Dividing by the gcd before multiplying keeps the intermediate value no larger than the
    // result.
    const Wide lcm = den / gcd_of(den, rate) * rate;
    if (lcm > kMaxDen) continue;
    // num / den is below 1 on entry and rest / rate is too, so the new sum is below 2 and at most
    // one whole hundredth is carried. Taking num modulo den restores the invariant for the next
    // rate.
    num = num * (lcm / den) + rest * (lcm / rate);
    den = lcm;
    whole += static_cast<std::int64_t>(num / den);
    num %= den;
  }
  return whole;
}

std::string time_text(std::int64_t centiseconds) {
  // A negative time is shown as 0:00.00. Example: 6305 gives 6305 / 6000 = 1 minute, 63 % 60 = 3
  // seconds and 5 hundredths, each padded to two digits: "1:03.05".
  const std::int64_t c = std::max<std::int64_t>(centiseconds, 0);
  const std::int64_t s = c / 100 % 60;
  const std::string cc = std::to_string(c % 100);
  const std::string ss = std::to_string(s);
  return std::to_string(c / 6000) + ":" + (s < 10 ? "0" : "") + ss + "." +
         (c % 100 < 10 ? "0" : "") + cc;
}

// ---- What a recording says ---------------------------------------------------------------

std::vector<std::string> demo_assists(const Demo& demo) {
  std::vector<std::string> out;
  const auto note = [&](const Assists& a) {
    // A default Assists stands for play without assists; only fields that differ from it are
    // named.
    const Assists faithful;
    std::vector<std::string> on;
    if (a.game_speed != faithful.game_speed) on.push_back("speed=" + std::to_string(a.game_speed));
    if (a.sound_pauses != faithful.sound_pauses) on.emplace_back("sound-pauses=off");
    if (a.title_wait != faithful.title_wait) on.emplace_back("title-wait=off");
    // Duplicates are dropped by their text and first appearance sets the order. Two different
    // speeds during one recording therefore give two entries.
    for (std::string& w : on)
      if (std::find(out.begin(), out.end(), w) == out.end()) out.push_back(std::move(w));
  };
  note(demo.assists);
  // The header gives what was in force at the start; the steps add what changed later. An assist
  // switched off again stays in the list.
  for (const DemoStep& s : demo.steps)
    if (s.kind == DemoStep::Kind::assists) note(s.assists);
  return out;
}

namespace {

enum class At : std::uint8_t { nothing, title, play, level, result };

// Follows a recording's screens and plays its play screens.
class Follower {
public:
  // Only a reference to the recording is kept, so it must outlive the Follower.
  explicit Follower(const Demo& d) : demo_(d), assists_(d.assists) {}

  // Meant for one call per Follower: it consumes the state gathered in the members and moves
  // games_ out.
  DemoSummary run() {
    DemoSummary out;
    out.ended = demo_.ended;
    out.frames = demo_.frames;
    out.assists = demo_assists(demo_);
    for (const DemoStep& s : demo_.steps) {
      // Tested before each step, so a close is accepted only as the last step of a recording.
      if (closed_) astray(os::translated("it goes on after the window was closed"));
      step(s);
    }
    // In a whole recording the frame that ends a play screen must be followed by the next screen.
    // A cut one may stop just between the two; its game is then reported as unfinished even if
    // that frame won or lost.
    if (demo_.ended && at_ == At::play && son_ != Son::yox)
      astray(os::translated("a play screen handed over to no screen"));
    // A game still open here never reached a result screen. An end mark or a closed window makes
    // it left, otherwise the recording was cut.
    if (game_) finish(demo_.ended || closed_ ? GameEnd::left : GameEnd::unfinished);
    out.games = std::move(games_);
    return out;
  }

private:
  [[noreturn]] void astray(const char* why) const {
    throw DemoError(os::formatted("the recording does not follow the rules at frame %lld: %s",
                                  static_cast<long long>(frame_), why));
  }

  // Needs an open game. Emptying game_ afterwards keeps run() from adding the same game a second
  // time and keeps later assists from marking it.
  void finish(GameEnd end) {
    game_->end = end;
    games_.push_back(*game_);
    game_.reset();
  }

  void frames(const DemoStep& s) {
    if (at_ == At::nothing) astray(os::translated("a frame before any screen"));
    // These frames advance the position used in error messages but add nothing to the game's time.
    if (s.close || at_ != At::play) { // nothing of the rules runs
      frame_ += s.count;
      closed_ = s.close;
      return;
    }
    for (std::int64_t n = 0; n < s.count; ++n) {
      ++frame_;
      // Checked per frame, not per step: the hand-over may come on the last frame of a step, but
      // one more frame after it, in this step or a later one, is an error.
      if (son_ != Son::yox) astray(os::translated("a frame of play after its hand-over"));
      const Oyun& o = play_->state();
      // The rate is read before run(), which may change the state it comes from; the frame is
      // charged at the rate it began with.
      const Int fps = o.fps();
      son_ = play_->run(s.pointer.x, s.pointer.y, *dice_).son;
      game_->time.frame(fps);
      level_time_.frame(fps);
      // `o` refers to the live state, so these are the figures after the frame. The maximum is
      // kept because money may fall again.
      game_->money = std::max(game_->money, o.muk);
      game_->level = std::max(game_->level, o.sev);
    }
  }

  void begin_play(const DemoStep& s) {
    // From the title a new game opens. From a level screen the open game goes on, and only with
    // the very record that screen carried; any other origin is refused.
    if (at_ == At::title) {
      game_ = GameSummary{};
      game_->first_level = s.record.sev;
      game_->from_start = s.record == kDefaultRecord;
      // Assists switched on before the game began are seen here; those that come on during it are
      // caught in step().
      game_->assisted = assists_.any();
      game_->level = s.record.sev;
      game_->money = s.record.muk;
    } else if (at_ != At::level || s.record != level_record_) {
      astray(os::translated("a play screen that no button of the screen before starts"));
    }
    // The old play screen was built on the old dice, so it goes before they are replaced. The new
    // dice must exist before the new PlayFrames, and the step's seed makes the replay draw the
    // same numbers.
    play_.reset();
    dice_ = std::make_unique<MtDice>(s.seed);
    play_ = std::make_unique<PlayFrames>(s.record, demo_.sizes, *dice_);
    level_ = s.record.sev;
    level_time_ = GameTime{};
    son_ = Son::yox;
  }

  // Checks each change of screen against at_ and son_ before taking it over. game_ holds a value
  // exactly while at_ is play or level: begin_play opens it, finish closes it, and a title in
  // between is refused.
  void step(const DemoStep& s) {
    switch (s.kind) {
    case DemoStep::Kind::frames:
      frames(s);
      return;
    case DemoStep::Kind::title:
      if (at_ == At::play || at_ == At::level)
        astray(os::translated("the title screen begins in the middle of a game"));
      at_ = At::title;
      return;
    case DemoStep::Kind::play:
      begin_play(s);
      at_ = At::play;
      return;
    case DemoStep::Kind::level:
      // The at_ test comes first because play_ is null until the first play screen. The recorded
      // record must equal the one the replayed state yields, so an altered level or sum of money
      // is noticed.
      if (at_ != At::play || son_ != Son::seviyye || s.record != play_->state().veri())
        astray(os::translated("a level screen where no level was completed"));
      // Filed under the level the play screen began with, not the one the state has moved on to.
      game_->levels[level_] = level_time_;
      level_record_ = s.record;
      at_ = At::level;
      return;
    case DemoStep::Kind::result:
      if (at_ != At::play || (son_ != Son::qalib && son_ != Son::meglub))
        astray(os::translated("a win or lose screen where the game went on"));
      finish(son_ == Son::qalib ? GameEnd::won : GameEnd::lost);
      at_ = At::result;
      return;
    case DemoStep::Kind::assists: // from the next frame on
      assists_ = s.assists;
      if (game_ && assists_.any()) game_->assisted = true;
      return;
    }
  }

  const Demo& demo_;
  Assists assists_; // in force now
  At at_ = At::nothing;
  // Frames followed so far on all screens; astray() reports it.
  std::int64_t frame_ = 0;
  bool closed_ = false;
  std::optional<GameSummary> game_;
  std::vector<GameSummary> games_;
  std::unique_ptr<MtDice> dice_;
  std::unique_ptr<PlayFrames> play_;
  // What the last replayed frame handed over to; yox while play goes on.
  Son son_ = Son::yox;
  // The level the current play screen started at, the key for level_time_ in the summary.
  Int level_ = 1;
  GameTime level_time_;
  // The record of the last level screen, which the next play screen must start from.
  Veri level_record_;
};

// These words are part of the verifier's fixed output, so they are not translated.
const char* end_word(GameEnd e) {
  switch (e) {
  case GameEnd::won:
    return "won";
  case GameEnd::lost:
    return "lost";
  case GameEnd::left:
    return "left";
  case GameEnd::unfinished:
    break;
  }
  return "unfinished";
}

} // namespace

DemoSummary summarize_demo(const Demo& demo) {
  return Follower(demo).run();
}

DemoSummary summarize_demo_file(const std::string& path, std::string_view game_version,
                                const ImageSizes& sizes) {
  std::string why;
  const auto text = os::read_regular_file(path, kMaxDemoBytes, &why);
  // Thrown outside the try block, because this message already names the path; the handler below
  // would put it in front a second time.
  if (!text) throw DemoError(os::formatted("cannot read '%s': %s", path.c_str(), why.c_str()));
  try {
    const Demo demo = read_demo(*text);
    // The match is checked before the replay, since the rules and image sizes used there must be
    // those of the recording.
    check_demo_matches(demo, game_version, sizes);
    return summarize_demo(demo);
  } catch (const DemoError& e) {
    throw DemoError(path + ": " + e.what());
  }
}

// The verifier speaks one fixed form in every language, for whoever compares its lines.
std::vector<std::string> verify_lines(const DemoSummary& d) {
  std::vector<std::string> out;
  std::string assists;
  for (const std::string& a : d.assists) assists += (assists.empty() ? "" : " ") + a;
  out.push_back(
      "recording: " +
      (d.ended ? std::string("whole") : "unfinished at frame " + std::to_string(d.frames)) +
      ", frames " + std::to_string(d.frames) + ", games " + std::to_string(d.games.size()) +
      ", assists " + (assists.empty() ? "none" : assists));
  // Games are numbered from 1, as in Proof::game.
  for (std::size_t n = 0; n < d.games.size(); ++n) {
    const GameSummary& g = d.games[n];
    std::string l =
        "game " + std::to_string(n + 1) + ": " + end_word(g.end) + " at level " +
        std::to_string(g.level) +
        (g.from_start ? std::string(", from the start")
                      : ", from a saved game at level " + std::to_string(g.first_level)) +
        (g.assisted ? ", assisted" : "") + ", money " + std::to_string(g.money) + ", frames " +
        std::to_string(g.time.frames()) + ", time " + time_text(g.time.centiseconds());
    // The map is ordered, so levels are listed in ascending order.
    for (const auto& [level, t] : g.levels)
      l += ", level " + std::to_string(level) + " " + time_text(t.centiseconds());
    out.push_back(l);
  }
  return out;
}

int verify_demo(const std::string& program, const std::string& path, std::string_view game_version,
                const ImageSizes& sizes, std::string& out, std::string& err) {
  try {
    // All lines are made before the first is appended, so a DemoError leaves `out` as it was.
    // Other exceptions pass through to the caller.
    for (const std::string& l : verify_lines(summarize_demo_file(path, game_version, sizes)))
      out += l + '\n';
    return 0;
  } catch (const DemoError& e) {
    err += program + ": " + e.what() + '\n';
    return 2;
  }
}

// ---- Records -------------------------------------------------------------------------------

namespace {

// Must match the first line of the file exactly; changing it makes parse_records reject every file
// written before.
constexpr std::string_view kRecordsMagic = "tulmerok-records 1";

// Splits at every single space: "a  b" gives an empty middle word, while one trailing space adds
// none. The views point into `line`, and a non-empty line yields at least one word.
std::vector<std::string_view> words_of(std::string_view line) {
  std::vector<std::string_view> out;
  while (!line.empty()) {
    const std::size_t sp = line.find(' ');
    out.push_back(line.substr(0, sp));
    if (sp == std::string_view::npos) break;
    line.remove_prefix(sp + 1);
  }
  return out;
}

// Gives five words, or six with the mark, such as "normal best-level 7 a.demo 2 new". Spaces
// separate the fields, so the file name must satisfy is_proof_name to be read back.
std::string record_line(const std::string& group, const std::string& what, const Record& r) {
  return group + ' ' + what + ' ' + std::to_string(r.value) + ' ' + r.proof.file + ' ' +
         std::to_string(r.proof.game) + (r.last_game ? " new" : "") + '\n';
}

// Every record of `t`, with its name in the records file.
template <typename T, typename F> void each_record(T& t, F f) {
  // T may be const or not, so the same walk serves writing, collecting proofs and clearing marks.
  // The names must match those parse_records knows.
  if (t.best_level) f("best-level", *t.best_level);
  if (t.most_money) f("most-money", *t.most_money);
  if (t.fastest_win) f("fastest-win", *t.fastest_win);
  for (auto& [level, r] : t.fastest_levels) f("level-" + std::to_string(level), r);
}

void clear_marks(Tally& t) {
  each_record(t, [](const std::string&, Record& r) { r.last_game = false; });
}

// Puts `value` in `slot` when it beats what stands there (`higher`: more is better).
bool beat(std::optional<Record>& slot, std::int64_t value, bool higher, const Proof& p) {
  // An empty slot is always beaten. Equal values do not count: a time of 5000 against a kept 5000
  // leaves the older record and its proof.
  if (slot && (higher ? value <= slot->value : value >= slot->value)) return false;
  slot = Record{value, p, true};
  return true;
}

} // namespace

bool is_proof_name(std::string_view name) {
  // Six characters is one before ".demo", so "a.demo" passes and ".demo" does not.
  if (name.size() < 6 || name.size() > 100 || name.substr(name.size() - 5) != ".demo" ||
      name[0] == '.')
    return false;
  // With no slash or space allowed, a name stays a single path component and a single word of a
  // records line. The explicit ranges do not depend on the locale.
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           c == '-' || c == '.';
  });
}

std::string records_text(const Records& r) {
  std::string out = std::string(kRecordsMagic) + '\n';
  // Pointers in the list avoid copying either Tally.
  for (const auto& [group, t] : {std::pair<std::string, const Tally*>{"normal", &r.normal},
                                 std::pair<std::string, const Tally*>{"other", &r.other}}) {
    out += group + " played " + std::to_string(t->played) + '\n';
    out += group + " won " + std::to_string(t->won) + '\n';
    out += group + " lost " + std::to_string(t->lost) + '\n';
    out += group + " time " + std::to_string(t->time) + '\n';
    each_record(*t, [&, g = group](const std::string& what, const Record& rec) {
      out += record_line(g, what, rec);
    });
  }
  return out;
}

Records parse_records(std::string_view text, std::vector<std::string>* complaints) {
  Records r;
  const auto complain = [&](std::string_view line) {
    if (complaints != nullptr)
      complaints->push_back(os::formatted("a damaged line of the records is dropped: '%s'",
                                          std::string(line.substr(0, 60)).c_str()));
  };
  std::size_t nl = text.find('\n');
  // Without a newline, substr takes the whole text. An empty text gives empty records and no
  // complaint; any other first line rejects the whole file.
  if (text.substr(0, nl) != kRecordsMagic) {
    if (!text.empty() && complaints != nullptr)
      complaints->push_back(os::translated("the records file is not one this game wrote"));
    return r;
  }
  text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
  while (!text.empty()) {
    nl = text.find('\n');
    const std::string_view line = text.substr(0, nl);
    // The line is cut off before it is judged, so each `continue` below still moves on. The last
    // line needs no newline.
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    if (line.empty()) continue;
    const auto w = words_of(line);
    Tally* t = w[0] == "normal" ? &r.normal : w[0] == "other" ? &r.other : nullptr;
    if (t == nullptr || w.size() < 3) {
      complain(line);
      continue;
    }
    const auto value = parse_number<std::int64_t>(w[2], 0);
    if (!value) {
      complain(line);
      continue;
    }
    // Three words are a counter, more are a record. When a name occurs twice, the later line
    // replaces the earlier.
    if (w.size() == 3) {
      std::int64_t* n = w[1] == "played" ? &t->played
                        : w[1] == "won"  ? &t->won
                        : w[1] == "lost" ? &t->lost
                        : w[1] == "time" ? &t->time
                                         : nullptr;
      if (n == nullptr)
        complain(line);
      else
        *n = *value;
      continue;
    }
    // Four words leave `game` empty, so a record without a game number is dropped. A sixth word
    // must be exactly "new".
    const auto game = w.size() >= 5 ? parse_number<int>(w[4], 1) : std::nullopt;
    const bool mark = w.size() == 6 && w[5] == "new";
    if (!game || (w.size() != 5 && !mark) || !is_proof_name(w[3])) {
      complain(line);
      continue;
    }
    const Record rec{*value, Proof{std::string(w[3]), *game}, mark};
    if (w[1] == "best-level") {
      t->best_level = rec;
    } else if (w[1] == "most-money") {
      t->most_money = rec;
    } else if (w[1] == "fastest-win") {
      t->fastest_win = rec;
    } else if (w[1].substr(0, 6) == "level-") {
      const auto level = parse_number<Int>(w[1].substr(6), 1, kRecordBound);
      if (level)
        t->fastest_levels[*level] = rec;
      else
        complain(line);
    } else {
      complain(line);
    }
  }
  return r;
}

bool count_game(Records& r, const GameSummary& g, bool assisted, const Proof& proof) {
  // Marks are cleared in both tallies, although the game counts in only one, so that the marks
  // left all belong to this game.
  clear_marks(r.normal);
  clear_marks(r.other);
  Tally& t = assisted || g.assisted || !g.from_start ? r.other : r.normal;
  ++t.played;
  if (g.end == GameEnd::won) ++t.won;
  if (g.end == GameEnd::lost) ++t.lost;
  // Each game's time is cut to whole hundredths before it is added, so the total is a sum of the
  // times shown per game.
  t.time += g.time.centiseconds();
  bool moved = beat(t.best_level, g.level, true, proof);
  // beat() stands before `|| moved` on purpose: the other way round, an earlier success would skip
  // the call and leave this record unchanged.
  moved = beat(t.most_money, g.money, true, proof) || moved;
  if (g.end == GameEnd::won)
    moved = beat(t.fastest_win, g.time.centiseconds(), false, proof) || moved;
  // Completed levels count whatever the game's end, so a lost game can still set a level time.
  // beat() works on a copy, and the map is written only when it succeeds.
  for (const auto& [level, time] : g.levels) {
    std::optional<Record> slot;
    if (const auto at = t.fastest_levels.find(level); at != t.fastest_levels.end())
      slot = at->second;
    if (beat(slot, time.centiseconds(), false, proof)) {
      t.fastest_levels[level] = *slot;
      moved = true;
    }
  }
  return moved;
}

// Follows the tie rule of beat(): an equal time is no record, and a level without one is always
// beaten.
bool beats_level_record(const Tally& t, Int level, std::int64_t centiseconds) {
  const auto at = t.fastest_levels.find(level);
  return at == t.fastest_levels.end() || centiseconds < at->second.value;
}

std::vector<Proof> proofs(const Records& r) {
  std::vector<Proof> out;
  for (const Tally* t : {&r.normal, &r.other})
    each_record(*t, [&](const std::string&, const Record& rec) {
      // One recording often holds several records; each file and game pair is listed once.
      if (std::find(out.begin(), out.end(), rec.proof) == out.end()) out.push_back(rec.proof);
    });
  return out;
}

void drop_unproved(Records& r,
                   const std::function<std::optional<GameSummary>(const Proof&)>& proved,
                   std::vector<std::string>* complaints) {
  // `proved` is asked once per file and game, and an empty answer is remembered too, so a missing
  // proof is not looked up again for its other records.
  std::map<std::pair<std::string, int>, std::optional<GameSummary>> seen;
  const auto game = [&](const Proof& p) -> const std::optional<GameSummary>& {
    const auto key = std::make_pair(p.file, p.game);
    auto at = seen.find(key);
    if (at == seen.end()) at = seen.emplace(key, proved(p)).first;
    // References into a std::map stay valid when more entries are added, so the caller may hold
    // this one.
    return at->second;
  };
  for (Tally* t : {&r.normal, &r.other}) {
    const auto check = [&](const std::string& what, std::optional<std::int64_t> shown,
                           const Record& rec) {
      // The figure must match exactly: a proof that shows a better value than the record does not
      // back it either.
      if (shown && *shown == rec.value) return true;
      if (complaints != nullptr)
        complaints->push_back(
            os::formatted("the record %s is dropped: game %d of its recording %s does not show it",
                          what.c_str(), rec.proof.game, rec.proof.file.c_str()));
      return false;
    };
    const auto drop = [&](const char* what, std::optional<Record>& slot, auto figure) {
      if (!slot) return;
      const auto& g = game(slot->proof);
      // `figure` runs only when there is a summary. The complaint is made from the slot's content,
      // so the slot is emptied after check().
      if (!check(what, g ? figure(*g) : std::nullopt, *slot)) slot.reset();
    };
    drop("best-level", t->best_level,
         [](const GameSummary& g) { return std::optional<std::int64_t>(g.level); });
    drop("most-money", t->most_money,
         [](const GameSummary& g) { return std::optional<std::int64_t>(g.money); });
    // A game that was not won yields no figure, so its time cannot back a fastest win.
    drop("fastest-win", t->fastest_win, [](const GameSummary& g) {
      return g.end == GameEnd::won ? std::optional<std::int64_t>(g.time.centiseconds())
                                   : std::nullopt;
    });
    std::erase_if(t->fastest_levels, [&](const auto& entry) {
      const auto& g = game(entry.second.proof);
      // Stays empty when the proof has no summary or its game did not complete this level; either
      // way the entry is erased.
      std::optional<std::int64_t> shown;
      if (g)
        if (const auto at = g->levels.find(entry.first); at != g->levels.end())
          shown = at->second.centiseconds();
      return !check("level-" + std::to_string(entry.first), shown, entry.second);
    });
  }
}

} // namespace tulmerok
