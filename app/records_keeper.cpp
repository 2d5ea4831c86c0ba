/*
 * Keeps the player's records together with the recordings that prove them. At the start the
 * records are parsed and checked against summaries of their proofs, and the file is saved again if
 * there was anything to complain of. During play count_ended_games rereads the session's
 * recording, counts the games past counted_, stores a copy of the recording as proof when a record
 * moved, then saves. It does nothing until follow_recording has named a recording, and no file is
 * written when writes_ is false or dir_ is empty. verify_recording stands apart and checks one
 * file through verify_demo.
 */
#include "app/records_keeper.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

#include "app/failed_start.h"
#include "draw/pen.h"
#include "draw/surface.h"
#include "os/files.h"
#include "os/messages.h"

namespace tulmerok {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxRecordsBytes = 64 << 10;

void complain(const std::string& line) {
  std::fprintf(stderr, "tulmerok: %s\n", line.c_str());
}

// A name the game may write: no link stands there (nor at its folder) that could lead the
// write elsewhere.
bool no_link_at(const std::string& path) {
  std::error_code ec;
  for (const fs::path& p : {fs::path(path), fs::path(path).parent_path()}) {
    // symlink_status looks at the link itself, where status would follow it and never report one.
    // A lookup that fails counts as no link.
    const auto st = fs::symlink_status(p, ec);
    if (!ec && st.type() == fs::file_type::symlink) return false;
  }
  return true;
}

bool write_file(const std::string& path, const std::string& text) {
  if (!no_link_at(path) || !os::replace_file(path, text)) {
    complain(os::formatted("cannot write '%s'", path.c_str()));
    return false;
  }
  return true;
}

} // namespace

int verify_recording(const std::string& path) {
  const SurfacePtr surface = screen_surface();
  if (!surface) {
    show_answer(std::string("tulmerok: cannot make a drawing surface: ") + SDL_GetError() + "\n",
                true);
    return 2;
  }
  // The pen is built only to learn the image sizes that verify_demo needs; the surface is declared
  // before it and so outlives it.
  ImageSizes sizes;
  try {
    Pen pen(surface.get(), os::assets_directory());
    sizes = pen.game_sizes();
  } catch (const std::exception& e) {
    show_answer(std::string("tulmerok: ") + e.what() + "\n", true);
    return 2;
  }
  std::string out, err;
  const int status = verify_demo("tulmerok", path, TULMEROK_VERSION, sizes, out, err);
  // Where a window program's answers reach its player (a console or a box on Windows).
  if (!out.empty()) show_answer(out, false);
  if (!err.empty()) show_answer(err, true);
  return status;
}

RecordsKeeper::RecordsKeeper(std::string dir, const ImageSizes& sizes, bool writes)
    : dir_(std::move(dir)), sizes_(sizes), writes_(writes) {
  if (dir_.empty()) return;
  std::string why;
  bool refused = false;
  const auto text = os::read_regular_file(dir_ + "/records.txt", kMaxRecordsBytes, &why, &refused);
  if (!text) {
    if (refused)
      complain(os::formatted("the records are not read: '%s' is %s",
                             (dir_ + "/records.txt").c_str(), why.c_str()));
    // The records stay empty, and as save() is not reached the file on disk is left as it stands.
    return;
  }
  std::vector<std::string> complaints;
  records_ = parse_records(*text, &complaints);
  // Each recording read once, whatever number of records it proves.
  std::map<std::string, std::optional<DemoSummary>> read;
  drop_unproved(
      records_,
      [&](const Proof& p) -> std::optional<GameSummary> {
        auto at = read.find(p.file);
        // A recording that failed is remembered too, as nullopt, so a second record naming it
        // neither reads it again nor repeats the complaint.
        if (at == read.end()) {
          std::optional<DemoSummary> s;
          try {
            s = summarize_demo_file(dir_ + "/records/" + p.file, TULMEROK_VERSION, sizes_);
          } catch (const DemoError& e) {
            complaints.push_back(e.what());
          }
          at = read.emplace(p.file, std::move(s)).first;
        }
        const auto& s = at->second;
        // Proof counts games from 1: game 3 is games[2], and 0 or a number past the last game
        // proves nothing.
        if (!s || p.game < 1 || static_cast<std::size_t>(p.game) > s->games.size())
          return std::nullopt;
        const GameSummary& g = s->games[static_cast<std::size_t>(p.game) - 1];
        // A game the recording does not see to its end proves nothing yet.
        if (g.end == GameEnd::unfinished) return std::nullopt;
        return g;
      },
      &complaints);
  for (const std::string& c : complaints) complain(c);
  // Complaints from parsing count here as well as those about proofs. In a playback save() returns
  // at once.
  if (!complaints.empty()) save();
}

void RecordsKeeper::save() {
  if (!writes_ || dir_.empty() || !os::make_directories(dir_)) return;
  write_file(dir_ + "/records.txt", records_text(records_));
  // The proofs no record names any more: only names this game gave (is_proof_name).
  std::error_code ec;
  const std::vector<Proof> kept = proofs(records_);
  // With ec given, a missing records folder yields an empty range instead of an exception.
  for (const auto& e : fs::directory_iterator(dir_ + "/records", ec)) {
    const std::string name = e.path().filename().string();
    // is_regular_file follows links, so the separate is_symlink test is what leaves links alone.
    if (!is_proof_name(name) || !e.is_regular_file(ec) || e.is_symlink(ec)) continue;
    bool named = false;
    for (const Proof& p : kept) named = named || p.file == name;
    if (!named) fs::remove(e.path(), ec);
  }
}

std::string RecordsKeeper::proof_name(const std::string& recording, const std::string& text) {
  // Once chosen, the name holds for the session, so later games replace the same proof file.
  if (!proof_name_.empty()) return proof_name_;
  // The recording's own name, unless an older session's proof holds it (a clock set back).
  const std::string stem = recording.substr(0, recording.size() - 5);
  for (int n = 1; n < 100 && proof_name_.empty(); ++n) {
    const std::string name = n == 1 ? recording : stem + "_r" + std::to_string(n) + ".demo";
    const std::string path = dir_ + "/records/" + name;
    std::error_code ec;
    // Only a definite not_found makes the name free; a lookup that fails for another reason counts
    // as taken.
    const bool taken = fs::symlink_status(path, ec).type() != fs::file_type::not_found;
    const auto old = taken ? os::read_regular_file(path, kMaxDemoBytes) : std::nullopt;
    // A taken name is still usable when the old file is a beginning of this recording, since
    // replacing it then loses nothing. Otherwise 2026-12-17_09-05-00.demo gives way to
    // 2026-12-17_09-05-00_r2.demo, and so on.
    if (!taken || (old && text.starts_with(*old))) proof_name_ = name;
  }
  return proof_name_.empty() ? recording : proof_name_;
}

void RecordsKeeper::count_ended_games() {
  if (!writes_ || dir_.empty() || recording_.empty()) return;
  const std::string name = fs::path(recording_).filename().string();
  if (!is_proof_name(name)) return;
  std::string why;
  const auto text = os::read_regular_file(recording_, kMaxDemoBytes, &why);
  if (!text) return;
  DemoSummary s;
  try {
    const Demo demo = read_demo(*text);
    check_demo_matches(demo, TULMEROK_VERSION, sizes_);
    s = summarize_demo(demo);
  } catch (const DemoError& e) {
    complain(os::formatted("the records leave this game out: %s", e.what()));
    return;
  }
  const std::string proof_file = proof_name(name, *text);
  // Kept so that the records can be put back if their proof cannot be written.
  const Records before = records_;
  bool counted = false, moved = false;
  // Stops at the first unfinished game and leaves it for a later call. With counted_ at 2 and five
  // games of which the last is unfinished, games 3 and 4 are counted and counted_ becomes 4.
  while (counted_ < s.games.size() && s.games[counted_].end != GameEnd::unfinished) {
    const Proof proof{proof_file, static_cast<int>(counted_) + 1};
    // count_game stands left of the || so that it runs for every game; the other way round, the
    // first moved record would stop the rest from being counted.
    moved = count_game(records_, s.games[counted_], false, proof) || moved;
    ++counted_;
    counted = true;
  }
  if (!counted) return;
  // The proof first: a record never names a recording that is not there.
  const bool proved = !moved || (os::make_directories(dir_ + "/records") &&
                                 write_file(dir_ + "/records/" + proof_file, *text));
  if (!proved) {
    // Unproved, they would be dropped at the next start: the counts go on, the records stay.
    for (auto [now, then] :
         {std::pair{&records_.normal, &before.normal}, std::pair{&records_.other, &before.other}}) {
      // Only these four fields go back. counted_ keeps its new value, so the same games are not
      // counted twice by the next call.
      now->best_level = then->best_level;
      now->most_money = then->most_money;
      now->fastest_win = then->fastest_win;
      now->fastest_levels = then->fastest_levels;
    }
  }
  save();
}

} // namespace tulmerok
