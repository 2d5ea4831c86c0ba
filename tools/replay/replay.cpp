/*
 * Turns a scenario, or one play screen of a demo, into a JSON Lines trace of the play screen's
 * state. Command-line words become Options, the chosen source becomes a Scenario, and replay_main
 * feeds its pointer positions one frame at a time to PlayFrames, with RecordingDice noting what
 * each step drew. Every trace line empties that list of draws, so lines must be written in the
 * order the steps ran. Failures travel as ReplayError up to replay_main, which prints the message
 * and returns 2. With --verify the trace is skipped and verify_demo does the work.
 */
#include "tools/replay/replay.h"

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "draw/pen.h"
#include "os/files.h"
#include "os/long_options.h"
#include "play/oyun.h"
#include "play/play_frames.h"
#include "save/demo.h"
#include "save/number.h"
#include "save/records.h"

namespace tulmerok {

namespace {

// Not derived from std::exception, so a handler for that type does not catch it; replay_main
// catches it by name. AssetError and DemoError are turned into this type where they can arise,
// because replay_main has no outer handler for them.
struct ReplayError {
  std::string msg;
};

// The largest scenario read: over a million pointer positions (more than four hours of
// play at 60 frames a second), and what bounds the runner's memory (about 4 bytes for every
// byte of a scenario while it is read).
constexpr std::size_t kMaxScenarioBytes = std::size_t{16} << 20;

// A scenario nests three deep ({"mouse": [[x, y]]}); anything far deeper is no scenario.
constexpr int kMaxScenarioDepth = 32;

// Remembers every draw, for the trace.
class RecordingDice : public Dice {
public:
  explicit RecordingDice(std::uint64_t seed) : zar_(seed) {}
  // Keeps the bounds beside the result: uniform(1, 6) giving 4 is stored as {1, 6, 4}. The value
  // comes unchanged from zar_, so recording does not alter the run. The list grows until
  // write_draws empties it.
  Int uniform(Int lo, Int hi) override {
    const Int v = zar_.uniform(lo, hi);
    draws.push_back({lo, hi, v});
    return v;
  }
  std::vector<std::array<Int, 3>> draws;

private:
  MtDice zar_;
};

// The mouse list need not be as long as `frames`: a shorter one has its last position held, an
// empty one means (0, 0) throughout, and surplus positions go unused. A scenario made from a demo
// has exactly one position a frame.
struct Scenario {
  Veri veri;
  std::uint64_t seed = 0;
  Int frames = 0;
  std::vector<std::pair<Int, Int>> mouse;
};

// An empty string stands for an option that was not given, so an empty value such as --demo ""
// counts as absent. The screenshots are keyed by frame in ascending order, which replay_main
// relies on when it names the last one.
struct Options {
  bool help = false;
  bool version = false;
  std::string assets;
  std::string scenario;
  bool render = false;
  std::map<Int, std::string> screenshots;
  std::string demo;            // --demo FILE: the scenario is a play screen of this demo
  Int play = 1;                // --play N: its Nth play screen
  bool print_scenario = false; // --scenario: print that scenario instead of running it
  std::string verify;          // --verify FILE: what that recording's games came to
};

// Reads a scenario while it is parsed and keeps nothing but the scenario: a long pointer
// path costs its 16 bytes a position, not a document tree many times the file's size.
class ScenarioReader final : public nlohmann::json_sax<nlohmann::json> {
public:
  explicit ScenarioReader(std::string path) : path_(std::move(path)) {}

  // The scenario read; throws ReplayError for what is missing.
  Scenario take() {
    // Zero is a valid seed and frame count, and an empty pointer list is valid too, so the values
    // cannot show whether their keys were present; the four flags do. The scenario is moved out,
    // so call this once, after parsing.
    if (!record_) throw ReplayError{"\"record\" must be a list of nine integers"};
    if (!seed_) throw ReplayError{"\"seed\" must be an unsigned integer"};
    if (!frames_) throw ReplayError{"\"frames\" is missing"};
    if (!mouse_) throw ReplayError{"\"mouse\" must be a list of [x, y] positions"};
    return std::move(s_);
  }

  bool null() override { return scalar(std::nullopt, false); }
  bool boolean(bool) override { return scalar(std::nullopt, false); }
  bool number_integer(number_integer_t v) override { return scalar(v, false); }
  // The parser reports non-negative integers here and negative ones through number_integer. A seed
  // may use all 64 unsigned bits, so it is stored before any narrowing to Int. For another key
  // 9223372036854775808, one above INT64_MAX, is passed on as `huge`, so that the message says out
  // of range instead of not an integer.
  bool number_unsigned(number_unsigned_t v) override {
    if (v > static_cast<std::uint64_t>(INT64_MAX)) {
      if (depth_ == 1 && field_ == Field::seed) return seed(v);
      return scalar(std::nullopt, true);
    }
    if (depth_ == 1 && field_ == Field::seed) return seed(v);
    return scalar(static_cast<Int>(v), false);
  }
  bool number_float(number_float_t, const string_t&) override {
    return scalar(std::nullopt, false);
  }
  bool string(string_t&) override { return scalar(std::nullopt, false); }
  bool binary(binary_t&) override { return scalar(std::nullopt, false); }

  bool start_object(std::size_t) override {
    // The outermost object is the scenario itself and is let through. Any object further in has to
    // pass container(), which refuses it under the scenario's own keys.
    if (depth_ > 0) container();
    return enter();
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool key(string_t& k) override {
    // Only top-level keys choose the field. Deeper ones leave it alone, so in {"note": {"seed":
    // 5}} the field stays `other` and the 5 is ignored instead of becoming the seed.
    if (depth_ == 1)
      field_ = k == "record"   ? Field::record
               : k == "seed"   ? Field::seed
               : k == "frames" ? Field::frames
               : k == "mouse"  ? Field::mouse
                               : Field::other;
    return true;
  }
  bool start_array(std::size_t) override {
    if (depth_ == 0) throw ReplayError{"scenario must be a JSON object"};
    // depth_ is still the depth outside the new array here. For "mouse" the outer list opens at
    // depth 1 and each point at depth 2, so the points' numbers arrive at depth 3; the record's
    // numbers arrive at depth 2.
    if ((depth_ == 1 && field_ == Field::record) || (depth_ == 2 && field_ == Field::mouse)) {
      count_ = 0; // the record's nine values, or one point's two
    } else if (depth_ == 1 && field_ == Field::mouse) {
      // If "mouse" is given twice, the later list replaces the earlier one instead of being
      // appended to it. The other keys behave alike, since their later values overwrite the
      // earlier ones.
      s_.mouse.clear();
    } else {
      container();
    }
    return enter();
  }
  bool end_array() override {
    --depth_;
    // depth_ has already been lowered, so these tests see the same depth as start_array did when
    // the array opened. Too many entries are refused in scalar(); the counts here catch too few,
    // such as a point [5].
    if (depth_ == 1 && field_ == Field::record) {
      if (count_ != 9) throw ReplayError{"\"record\" must be a list of nine integers"};
      s_.veri = Veri::from(rec_);
      record_ = true;
    } else if (depth_ == 1 && field_ == Field::mouse) {
      mouse_ = true;
    } else if (depth_ == 2 && field_ == Field::mouse) {
      if (count_ != 2) throw ReplayError{"every \"mouse\" entry must be two integers [x, y]"};
      s_.mouse.emplace_back(pair_[0], pair_[1]);
    }
    return true;
  }
  // Throws instead of returning false, so a syntax error ends the parse with the file's name in
  // the message.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    throw ReplayError{"scenario '" + path_ + "' is not valid JSON: " + e.what()};
  }

private:
  enum class Field { other, record, seed, frames, mouse };

  bool enter() {
    // With the limit at 32, opening a 33rd level throws. Only values under unknown keys can get
    // that deep, because container() refuses stray nesting under "record" and "mouse" at once.
    if (++depth_ > kMaxScenarioDepth)
      throw ReplayError{"scenario nests deeper than " + std::to_string(kMaxScenarioDepth) +
                        " levels"};
    return true;
  }
  // An array or object where the scenario's own keys want something else.
  void container() const {
    // At the top level this throws for each known key and returns only for an unknown one, whose
    // contents are then read and dropped. "frames": [] is thus reported as not being an integer.
    if (depth_ == 1) scalar_at_top(std::nullopt, false);
    if (depth_ >= 2 && field_ == Field::record)
      throw ReplayError{"\"record\" entry must be an integer"};
    if (depth_ >= 2 && field_ == Field::mouse)
      throw ReplayError{"every \"mouse\" entry must be two integers [x, y]"};
  }
  bool seed(std::uint64_t v) {
    s_.seed = v;
    seed_ = true;
    return true;
  }
  // A value of the scenario's own keys: nothing when it is no integer; `huge` when it is
  // one beyond any Int.
  void scalar_at_top(std::optional<Int> v, bool huge) const {
    // A valid seed never gets here, because number_unsigned stores it first. What does arrive for
    // "seed", such as -1, 1.5 or a string, is therefore wrong. "record" and "mouse" want lists, so
    // a single value is wrong for them whatever it is.
    switch (field_) {
    case Field::record:
      throw ReplayError{"\"record\" must be a list of nine integers"};
    case Field::mouse:
      throw ReplayError{"\"mouse\" must be a list of [x, y] positions"};
    case Field::seed:
      throw ReplayError{"\"seed\" must be an unsigned integer"};
    case Field::frames:
      if (huge) throw ReplayError{"\"frames\" is out of range"};
      if (!v) throw ReplayError{"\"frames\" must be an integer"};
      if (*v < 0) throw ReplayError{"\"frames\" must not be negative"};
      break;
    case Field::other:
      break;
    }
  }
  bool scalar(std::optional<Int> v, bool huge) {
    if (depth_ == 0) throw ReplayError{"scenario must be a JSON object"};
    if (depth_ == 1) {
      // This check has to come before the value is used: for "frames" it throws when `v` is empty,
      // which is what makes reading *v below valid.
      scalar_at_top(v, huge);
      if (field_ == Field::frames) {
        s_.frames = *v;
        frames_ = true;
      }
      return true;
    }
    if (field_ == Field::record && depth_ == 2) {
      if (huge) throw ReplayError{"\"record\" entry is out of range"};
      if (!v) throw ReplayError{"\"record\" entry must be an integer"};
      if (*v < -kRecordBound || *v > kRecordBound)
        throw ReplayError{"\"record\" values must lie within -1000000000 and 1000000000"};
      // Tested before the write, so a tenth number is refused instead of landing past the end of
      // rec_. The same test on count_ protects pair_ from a third coordinate.
      if (count_ == 9) throw ReplayError{"\"record\" must be a list of nine integers"};
      rec_[count_++] = *v;
    } else if (field_ == Field::mouse && depth_ == 2) {
      throw ReplayError{"every \"mouse\" entry must be two integers [x, y]"};
    } else if (field_ == Field::mouse && depth_ == 3) {
      if (huge) throw ReplayError{"mouse x is out of range"};
      if (!v) throw ReplayError{"mouse positions must be integers"};
      if (*v < -kRecordBound || *v > kRecordBound)
        throw ReplayError{"mouse positions must lie within -1000000000 and 1000000000"};
      if (count_ == 2) throw ReplayError{"every \"mouse\" entry must be two integers [x, y]"};
      pair_[count_++] = *v;
    }
    return true;
  }

  std::string path_;
  Scenario s_;
  int depth_ = 0;              // arrays and objects open around the next value
  Field field_ = Field::other; // the top-level key being read
  std::size_t count_ = 0;      // entries of the record or of a pointer position so far
  std::array<Int, 9> rec_{};
  std::array<Int, 2> pair_{};
  bool record_ = false, seed_ = false, frames_ = false, mouse_ = false;
};

Scenario read_scenario(const std::string& path) {
  // Read without blocking: a FIFO or a directory named as the scenario is refused at once.
  std::string why;
  const auto text = os::read_regular_file(path, kMaxScenarioBytes, &why);
  if (!text) {
    // read_regular_file gives its reason as text, so this comparison depends on that exact
    // wording. The shift turns the limit of 16777216 bytes back into 16 MiB for the message.
    if (why == "too large")
      why += " (more than " + std::to_string(kMaxScenarioBytes >> 20) + " MiB)";
    throw ReplayError{"cannot read scenario file '" + path + "': " + why};
  }
  ScenarioReader reader(path);
  // The result can be ignored: the reader's handlers return true or throw, so reaching the next
  // line means the whole text was parsed. Whether every key was present is left to take().
  nlohmann::json::sax_parse(*text, &reader);
  return reader.take();
}

// The scenario of the `n`th play screen of the demo file `path`: its record and seed, and
// the pointer of every frame it ran (a frame with a close request ends it unread).
Scenario demo_scenario(const std::string& path, Int n, Demo& demo) {
  std::string why;
  const auto text = os::read_regular_file(path, kMaxDemoBytes, &why);
  if (!text) throw ReplayError{"cannot read demo file '" + path + "': " + why};
  try {
    demo = read_demo(*text);
  } catch (const DemoError& e) {
    throw ReplayError{path + ": " + e.what()};
  }
  Scenario s;
  Int seen = 0;
  bool in_it = false;
  // Steps before the wanted play screen are passed over while `seen` counts the play screens. For
  // n = 2 the first play step makes it 1 and its frames are skipped, the second makes it 2 and its
  // frames are collected. After that, the first step that is neither frames nor an assists change
  // ends the search.
  for (const DemoStep& step : demo.steps) {
    if (step.kind == DemoStep::Kind::frames) {
      if (!in_it) continue;
      if (step.close) break;
      // One step can stand for many frames with the same pointer: a count of 3 at (400, 300) adds
      // three equal positions, as the scenario wants one for every frame.
      for (std::int64_t f = 0; f < step.count; ++f)
        s.mouse.emplace_back(step.pointer.x, step.pointer.y);
      continue;
    }
    // A change of the assists changes when frames come, not what they read.
    if (step.kind == DemoStep::Kind::assists) continue;
    if (in_it) break;
    if (step.kind == DemoStep::Kind::play && ++seen == n) {
      in_it = true;
      s.veri = step.record;
      s.seed = step.seed;
    }
  }
  // When the screen was not found the loop ran to the end, so `seen` is the demo's full number of
  // play screens.
  if (!in_it)
    throw ReplayError{"--play " + std::to_string(n) + ": the demo has " + std::to_string(seen) +
                      " play screen" + (seen == 1 ? "" : "s")};
  s.frames = static_cast<Int>(s.mouse.size());
  return s;
}

// Writes the four keys that ScenarioReader requires, so the output can be saved and run as a
// scenario. Positions go ten to a line.
void print_scenario(std::ostream& o, const Scenario& s) {
  o << "{\n  \"record\": [";
  const auto rec = s.veri.fields();
  for (std::size_t n = 0; n < 9; ++n) o << (n ? ", " : "") << rec[n];
  o << "],\n  \"seed\": " << s.seed << ",\n  \"frames\": " << s.frames << ",\n  \"mouse\": [";
  for (std::size_t n = 0; n < s.mouse.size(); ++n)
    o << (n % 10 == 0 ? "\n    " : " ") << '[' << s.mouse[n].first << ", " << s.mouse[n].second
      << ']' << (n + 1 < s.mouse.size() ? "," : "");
  o << "\n  ]\n}\n";
}

constexpr const char* kUsage =
    "Usage: tulmerok-replay [OPTION]... SCENARIO.json\n"
    "   or: tulmerok-replay [OPTION]... --demo FILE [--play N] [--scenario]\n"
    "   or: tulmerok-replay [--assets DIR] --verify FILE.demo\n"
    "Runs the play screen's rules headless on a virtual clock from a scenario (record, seed,\n"
    "frames, pointer path) and prints the state after every frame as JSON Lines.\n"
    "\n"
    "  --assets DIR             read the images from DIR (default: the working directory)\n"
    "  --render                 draw every frame as well\n"
    "  --screenshot N=FILE.png  write frame N as an 800 x 600 PNG picture (repeatable)\n"
    "  --demo FILE              run a play screen of a recorded game instead of a scenario\n"
    "  --play N                 the demo's Nth play screen (default: the first)\n"
    "  --scenario               print that play screen as a scenario instead of running it\n"
    "  --verify FILE.demo       play a recording headless and print what its games came to\n"
    "  --help                   show this help and exit\n"
    "  --version                show the version and exit\n"
    "\n"
    "Exit status: 0 when the run is done, 2 for a bad scenario, option or file.\n";

// read_options casts r.option to this enum, so its order and that of kOptions must stay the same;
// an option added to one needs adding at the same place in the other.
enum class Option { help, version, assets, render, demo, verify, scenario, play, screenshot };
constexpr os::LongOption kOptions[] = {
    {"help", false},  {"version", false},  {"assets", true}, {"render", false},   {"demo", true},
    {"verify", true}, {"scenario", false}, {"play", true},   {"screenshot", true}};

// Goes through all the arguments before judging how they combine, so a bad option is refused even
// beside --help. A repeated option takes its last value, except --screenshot, which adds one
// picture each time and refuses a frame named twice.
Options read_options(const std::vector<std::string>& args) {
  Options s;
  for (const os::OptionRead& r : os::read_long_options(args, kOptions)) {
    using Kind = os::OptionRead::Kind;
    if (r.kind == Kind::missing_value) throw ReplayError{r.text + " needs a value"};
    if (r.kind == Kind::unknown) throw ReplayError{"unknown option '" + r.text + "'"};
    if (r.kind == Kind::operand) {
      if (!s.scenario.empty())
        throw ReplayError{"only one scenario file, got '" + s.scenario + "' and '" + r.text + "'"};
      s.scenario = r.text;
      continue;
    }
    const std::string& v = r.value;
    switch (static_cast<Option>(r.option)) {
    case Option::help:
      s.help = true;
      break;
    case Option::version:
      s.version = true;
      break;
    case Option::assets:
      s.assets = v;
      break;
    case Option::render:
      s.render = true;
      break;
    case Option::demo:
      s.demo = v;
      break;
    case Option::verify:
      s.verify = v;
      break;
    case Option::scenario:
      s.print_scenario = true;
      break;
    case Option::play: {
      const auto play = parse_number<Int>(v, 1);
      if (!play) throw ReplayError{"--play wants a play screen's number from 1, got '" + v + "'"};
      s.play = *play;
      break;
    }
    case Option::screenshot: {
      // The first '=' divides the value, so a file name may contain others: "12=a=b.png" means
      // frame 12 and the file "a=b.png". Nothing before it or nothing after it is refused.
      const auto eq = v.find('=');
      if (eq == std::string::npos || eq == 0 || eq + 1 == v.size())
        throw ReplayError{"--screenshot wants N=FILE.png, got '" + v + "'"};
      const auto frame = parse_number<Int>(std::string_view(v).substr(0, eq), 0);
      if (!frame)
        throw ReplayError{"--screenshot wants a frame number before '=', got '" + v + "'"};
      if (!s.screenshots.emplace(*frame, v.substr(eq + 1)).second)
        throw ReplayError{"--screenshot names frame " + std::to_string(*frame) + " twice"};
      break;
    }
    }
  }
  if (!s.demo.empty() && !s.scenario.empty())
    throw ReplayError{"either a scenario or --demo, not both"};
  if (!s.verify.empty() && (!s.demo.empty() || !s.scenario.empty()))
    throw ReplayError{"--verify takes no scenario and no --demo"};
  if (s.scenario.empty() && s.demo.empty() && s.verify.empty() && !s.help && !s.version)
    throw ReplayError{
        "usage: tulmerok-replay [--assets DIR] [--render] [--screenshot N=FILE.png]... "
        "SCENARIO.json"};
  return s;
}

void cut(std::ostream& o, const char* key, Int a, Int b) {
  o << '"' << key << "\": [" << a << ", " << b << ']';
}

// Writes the image sizes as one JSON object. The single images each end with a comma, which is
// correct only because "faces" follows them; keep an entry after the loop if the lists change.
void write_sizes(std::ostream& o, const ImageSizes& olc) {
  static constexpr std::pair<const char*, Img> single_images[] = {
      {"virus", Img::virus},   {"virus2", Img::virus2}, {"evil", Img::evil},
      {"mescid", Img::mescid}, {"heart", Img::heart},   {"bell", Img::bell},
      {"office", Img::office}, {"ev", Img::ev},         {"villa", Img::villa},
      {"bank", Img::bank}};
  o << '{';
  for (const auto& [name, img] : single_images) {
    cut(o, name, olc[img].w, olc[img].h);
    o << ", ";
  }
  auto list = [&](auto first, std::size_t count) {
    o << '[';
    for (std::size_t n = 0; n < count; ++n) {
      const Size w = olc[first[n]];
      o << (n ? ", " : "") << '[' << w.w << ", " << w.h << ']';
    }
    o << ']';
  };
  o << "\"faces\": ";
  list(kSekiller.data(), kSekiller.size());
  o << ", \"vehicles\": ";
  list(kMasinlar.data(), kMasinlar.size());
  o << ", \"walkers\": [";
  for (std::size_t t = 0; t < kQiz.size(); ++t) {
    std::array<Img, 8> frames{};
    // Each kQiz entry stands for eight images in a row, the entry itself and those reached by
    // adding 1 to 7. They are gathered into an array because list() reads its images by index.
    for (std::size_t n = 0; n < 8; ++n) frames[n] = kQiz[t] + static_cast<Int>(n);
    o << (t ? ", " : "");
    list(frames.data(), frames.size());
  }
  o << "]}";
}

// Writes a screenshot whole or not at all: a FIFO, a device or a full disk under its name is
// refused, never waited on or left with part of a picture.
void write_screenshot(SDL_Surface* s, const std::string& path) {
  // The picture is encoded in full before the file is touched, so a failed encoding leaves an
  // existing file as it was.
  const auto bytes = png_bytes(s);
  if (!bytes) throw ReplayError{std::string("cannot encode a screenshot: ") + IMG_GetError()};
  if (os::replace_file(path, *bytes)) return;
  std::error_code ec;
  // Looked up only after the write has failed, to choose the message. A regular file or a missing
  // one is no obstacle by itself, so the cause is then sought in the directory, the permissions or
  // the disk.
  const auto kind = std::filesystem::status(path, ec).type();
  const bool other = kind != std::filesystem::file_type::regular &&
                     kind != std::filesystem::file_type::not_found && !ec;
  throw ReplayError{
      "cannot write screenshot '" + path + "': " +
      (other ? "not a regular file" : "no such directory, no permission, or the disk is full")};
}

// A stream writes a bool as 1 or 0 by default, which JSON would read as a number.
const char* bool_s(bool b) {
  return b ? "true" : "false";
}

void write_state(std::ostream& o, const Oyun& s) {
  o << "{\"k\": " << s.k << ", \"l\": " << s.l << ", \"j\": " << s.j << ", \"ur\": " << s.ur
    << ", \"b\": " << s.b << ", \"s\": " << s.s << ", \"sev\": " << s.sev << ", \"muk\": " << s.muk
    << ", \"kred\": " << s.kred << ", \"tmr\": " << s.tmr << ", \"t\": " << s.t
    << ", \"xes\": " << s.xes << ", \"i\": " << s.i << ", \"vez\": " << s.vez << ", \"x\": " << s.x
    << ", \"y\": " << s.y << ", \"xIst\": " << s.xIst << ", \"yIst\": " << s.yIst
    << ", \"virus1\": " << bool_s(s.virus1) << ", \"x2\": " << s.x2 << ", \"y2\": " << s.y2
    << ", \"x2Ist\": " << s.x2Ist << ", \"y2Ist\": " << s.y2Ist << ", \"evx\": " << s.evx
    << ", \"evy\": " << s.evy << ", \"uf\": " << s.uf << ", \"saq\": " << s.saq
    << ", \"bonus\": " << bool_s(s.bonus) << ", \"r\": " << s.r << ", \"bon_x\": " << s.bon_x
    << ", \"bon_y\": " << s.bon_y << ", \"tm\": " << s.tm << ", \"mesc\": " << bool_s(s.mesc)
    << ", \"ev\": ";
  // An empty area becomes null, so a reader of the trace can tell it from one with coordinates.
  // Otherwise the order is both x bounds, then both y bounds.
  if (s.ev.empty()) {
    o << "null";
  } else {
    o << '[' << s.ev.x.a << ", " << s.ev.x.b << ", " << s.ev.y.a << ", " << s.ev.y.b << ']';
  }
  o << ", \"avtb\": " << bool_s(s.avtb) << ", \"ms\": " << s.ms << ", \"av_x\": " << s.av_x
    << ", \"av_y\": " << s.av_y << ", \"avt_x\": " << s.avt_x << ", \"avt_y\": " << s.avt_y
    << ", \"tes\": " << s.tes << ", \"qiz_kor\": " << s.qiz_kor << ", \"qiz2_kor\": " << s.qiz2_kor
    << ", \"ireli\": " << bool_s(s.ireli) << ", \"qiz_x\": " << s.qiz_x
    << ", \"qiz_y\": " << s.qiz_y << ", \"qiz_dey\": " << s.qiz_dey << '}';
}

void write_draws(std::ostream& o, std::vector<std::array<Int, 3>>& c) {
  o << '[';
  for (std::size_t n = 0; n < c.size(); ++n)
    o << (n ? ", " : "") << '[' << c[n][0] << ", " << c[n][1] << ", " << c[n][2] << ']';
  o << ']';
  // Emptying the list here is what limits each trace line to the draws made since the line before
  // it.
  c.clear();
}

// The names carry their own quotes, so that null can be written bare when the frame did not end
// the play screen.
const char* end_name(Son s) {
  switch (s) {
  case Son::seviyye:
    return "\"level\"";
  case Son::qalib:
    return "\"win\"";
  case Son::meglub:
    return "\"lose\"";
  case Son::yox:
    break;
  }
  return "null";
}

// The trace's header line and frame 0's: the record, seed and sizes the run starts with, and
// what starting the state drew from the dice.
void write_start(std::ostream& out, const Scenario& sc, const ImageSizes& olc, RecordingDice& zar,
                 const Oyun& o) {
  out << "{\"header\": {\"record\": [";
  const auto rec = sc.veri.fields();
  for (std::size_t n = 0; n < 9; ++n) out << (n ? ", " : "") << rec[n];
  out << "], \"seed\": " << sc.seed << ", \"sizes\": ";
  write_sizes(out, olc);
  out << "}}\n";
  out << "{\"f\": 0, \"rand\": ";
  write_draws(out, zar.draws);
  out << ", \"state\": ";
  write_state(out, o);
  out << "}\n";
}

// A frame's trace line: the pointer, the rate it was waited at, the dice drawn, the sounds,
// the hand-over and the state after it.
void write_frame(std::ostream& out, Int f, std::pair<Int, Int> m, Int fps, RecordingDice& zar,
                 const FrameResult& result, const Oyun& o) {
  out << "{\"f\": " << f << ", \"mouse\": [" << m.first << ", " << m.second << "], \"fps\": " << fps
      << ", \"rand\": ";
  write_draws(out, zar.draws);
  out << ", \"sounds\": [";
  for (std::size_t n = 0; n < result.sound_count; ++n) {
    // A new stream formats the number with default settings, whatever precision or flags the
    // caller has set on `out`.
    std::ostringstream v;
    v << result.sounds[n].vaxt;
    out << (n ? ", " : "") << "[\"" << file_name(result.sounds[n].fayl) << "\", " << v.str() << ']';
  }
  out << "], \"end\": " << end_name(result.son) << ", \"state\": ";
  write_state(out, o);
  out << "}\n";
}

// --verify: the images' sizes, then the recording's games through the rules.
int verify(const Options& options, std::ostream& out, std::ostream& err) {
  // Declared before the pen, which is given its raw pointer, so that the surface is destroyed
  // after it. Nothing is drawn here; the pen serves only to obtain the images' sizes.
  const SurfacePtr surface = screen_surface();
  if (!surface) throw ReplayError{std::string("cannot make a drawing surface: ") + SDL_GetError()};
  Pen pen(surface.get(), options.assets);
  ImageSizes sizes;
  try {
    sizes = pen.game_sizes();
  } catch (const AssetError& e) {
    throw ReplayError{e.what()};
  }
  std::string lines, error;
  const int status =
      verify_demo("tulmerok-replay", options.verify, TULMEROK_VERSION, sizes, lines, error);
  // Both texts are written whatever the status is, so lines gathered before a failure are still
  // printed. The status becomes the program's result.
  out << lines;
  err << error;
  return status;
}

} // namespace

// Returns the exit status instead of exiting, and writes only to the two streams. The order
// matters: help, version and --scenario are answered before any image is needed. Exceptions other
// than ReplayError and std::bad_alloc pass through to the caller.
int replay_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    const Options options = read_options(args);
    if (options.help) {
      out << kUsage;
      return 0;
    }
    if (options.version) {
      out << "tulmerok-replay " TULMEROK_VERSION "\n";
      return 0;
    }
    if (!options.verify.empty()) return verify(options, out, err);
    Demo demo;
    const Scenario sc = options.demo.empty() ? read_scenario(options.scenario)
                                             : demo_scenario(options.demo, options.play, demo);
    if (options.print_scenario) {
      print_scenario(out, sc);
      return 0;
    }
    // Refused before the run starts, so a number that can never come up costs no time and leaves
    // no partial trace. Frame 0 is the starting state and has no picture.
    for (const auto& [frame, file] : options.screenshots)
      if (frame < 1 || frame > sc.frames)
        throw ReplayError{"--screenshot " + std::to_string(frame) + "=" + file +
                          ": the scenario runs frames 1 to " + std::to_string(sc.frames)};

    const SurfacePtr surface = screen_surface();
    if (!surface)
      throw ReplayError{std::string("cannot make a drawing surface: ") + SDL_GetError()};
    Pen pen(surface.get(), options.assets);
    ImageSizes olc;
    try {
      olc = pen.game_sizes();
      // A demo is compared with this version and these image sizes before it is run, which is why
      // the check has to wait until the sizes are known.
      if (!options.demo.empty()) check_demo_matches(demo, TULMEROK_VERSION, olc);
    } catch (const AssetError& e) {
      throw ReplayError{e.what()};
    } catch (const DemoError& e) {
      throw ReplayError{options.demo + ": " + e.what()};
    }

    RecordingDice zar(sc.seed);
    PlayFrames play(sc.veri, olc, zar);
    // The loop reads `o` again after each run, so it relies on state() giving a reference to the
    // live state and not a copy.
    const Oyun& o = play.state();

    // Must follow the construction of `play` and precede the first run, so that frame 0 holds just
    // the draws made while the state was set up.
    write_start(out, sc, olc, zar, o);

    std::size_t shots_taken = 0;
    Int last = 0; // the last frame run
    for (Int f = 1; f <= sc.frames; ++f) {
      last = f;
      std::pair<Int, Int> m{0, 0};
      // Frame f uses position f - 1, held at the last one when the path is shorter than the run.
      // With three positions and five frames, the indexes are 0, 1, 2, 2, 2.
      if (!sc.mouse.empty())
        m = sc.mouse[static_cast<std::size_t>(
            std::min<Int>(f - 1, static_cast<Int>(sc.mouse.size()) - 1))];
      // Read before the run, which can change the state and with it the rate; the trace wants the
      // rate that applied to this frame.
      const Int fps = o.fps();
      const FrameResult result = play.run(m.first, m.second, zar);
      const auto shot = options.screenshots.find(f);
      if (options.render || shot != options.screenshots.end()) {
        try {
          pen.draw(play.draw_list());
        } catch (const AssetError& e) {
          throw ReplayError{e.what()};
        }
      }
      if (shot != options.screenshots.end()) {
        write_screenshot(surface.get(), shot->second);
        ++shots_taken;
      }
      write_frame(out, f, m, fps, zar, result, o);
      // Tested after the line is written, so the frame that hands over is in the trace with its
      // "end" value.
      if (result.son != Son::yox) break;
    }
    // Sends the trace out before a possible error message, so that the two appear in order when
    // they share a terminal.
    out.flush();
    // Every requested frame was within the scenario, so a shortfall means that the run ended
    // early. The highest frame is then surely among the missed ones: with 10 and 50 asked for and
    // a hand-over at 30, one picture was taken and 50 is named. The status is 2 although the trace
    // is complete up to the hand-over.
    if (shots_taken < options.screenshots.size())
      throw ReplayError{"--screenshot " + std::to_string(options.screenshots.rbegin()->first) +
                        ": the run ended at frame " + std::to_string(last) +
                        " (a hand-over) before it"};
    return 0;
  } catch (const ReplayError& e) {
    err << "tulmerok-replay: " << e.msg << '\n';
    return 2;
  } catch (const std::bad_alloc&) {
    err << "tulmerok-replay: out of memory\n";
    return 2;
  }
}

} // namespace tulmerok
