// tulmerok-replay, run in-process: the trace is a pure function of scenario and seed, every
// line carries the keys tools downstream read, bad input is refused with status 2 and one
// line of explanation, screenshots are real 800 x 600 PNG files, and a run ends at the first
// hand-over.
#include "tools/replay/replay.h"

#include "tests/watchdog.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace tulmerok {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// What one call of the runner gave back: the exit status it returned and the full text it wrote to
// each of its two streams.
struct ToolResult {
  int status;
  std::string out;
  std::string err;
};

// Calls replay_main directly instead of starting a process, with string streams in place of stdout
// and stderr. The list holds the arguments alone, with no program name in front.
ToolResult run_tool(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = replay_main(args, out, err);
  return {status, out.str(), err.str()};
}

// Parses each line as a JSON document of its own. A blank or broken line makes json::parse throw,
// which fails the calling test, while the newline that ends the trace adds no extra element
// because getline stops there.
std::vector<json> trace_lines(const std::string& trace) {
  std::vector<json> lines;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  return lines;
}

// Each test writes its scenarios into a directory of its own.
class Replay : public ::testing::Test {
protected:
  // The test name and process id keep tests that run in parallel out of each other's directory,
  // and remove_all clears what an earlier process with the same id left. The name of a
  // parameterized test contains a slash, so the path can be two levels deep and needs
  // create_directories.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(::testing::TempDir()) /
           ("tulmerok_replay_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The temporary stream closes at the end of its statement, so the text is on disk before the
  // path is handed to the runner. Binary mode keeps the bytes as given.
  std::string write_file(const std::string& name, const std::string& text) const {
    const fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  // Pastes record and mouse in as raw JSON. The record comes without brackets, as in "5, 6, 0",
  // and gets them here, while mouse must bring its own, as in "[[1, 2]]".
  static std::string scenario_json(const std::string& record, unsigned seed, int frames,
                                   const std::string& mouse) {
    return R"({"record": [)" + record + R"(], "seed": )" + std::to_string(seed) +
           R"(, "frames": )" + std::to_string(frames) + R"(, "mouse": )" + mouse + "}";
  }
  // Puts the extra arguments between --assets and the scenario path, which stays last.
  ToolResult run(const std::string& scenario_path, std::vector<std::string> extra = {}) const {
    std::vector<std::string> args = {"--assets", TULMEROK_ASSETS};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(scenario_path);
    return run_tool(args);
  }

  fs::path dir_;
};

// The inside of a record: nine values in the order in which the state keys begin, k to kred. The
// fifth, 2, is not negative and the seventh, 1, is below 20, so neither ending of
// RunStopsAtTheFirstHandOver comes at the first frame.
constexpr const char* kDefault = "5, 6, 0, 0, 2, 0, 1, 100, 0";
// Rich enough for the vehicle, the mosque and both viruses: most rules take part.
constexpr const char* kRich = "5, 6, 0, 3, 12, 0, 8, 5000, 0";
// Five points, one of them outside the 800 x 600 window. In a run longer than five frames the
// pointer rests at [420, 310] from frame 5 on.
constexpr const char* kPath = "[[100, 100], [300, 200], [700, 500], [-50, 900], [420, 310]]";

TEST_F(Replay, SameScenarioAndSeedGiveTheSameBytesAnotherSeedDoesNot) {
  const std::string a = write_file("a.json", scenario_json(kRich, 7, 400, kPath));
  // Differs from the first scenario in the seed alone, so a different trace can only come from the
  // random draws.
  const std::string b = write_file("b.json", scenario_json(kRich, 8, 400, kPath));
  const ToolResult first = run(a);
  const ToolResult again = run(a);
  const ToolResult other = run(b);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.err, "");
  // The full count also shows that no hand-over ended the run early. If a rule change makes this
  // record win or lose before frame 400, this line fails first, and the comparisons below cover
  // fewer frames.
  EXPECT_EQ(trace_lines(first.out).size(), 402U); // header, frame 0, 400 frames
  EXPECT_EQ(first.out, again.out);
  ASSERT_EQ(other.status, 0) << other.err;
  // Only the header's seed would differ if the seed were ignored by the random source.
  const auto skip_header = [](const std::string& s) { return s.substr(s.find('\n')); };
  EXPECT_NE(skip_header(first.out), skip_header(other.out));
  // Rendering reads the rules' output and must not feed back into it.
  const ToolResult drawn = run(a, {"--render"});
  EXPECT_EQ(drawn.out, first.out);
}

TEST_F(Replay, EveryLineCarriesEveryKey) {
  const ToolResult r =
      run(write_file("s.json", scenario_json(kDefault, 3, 5, "[[400, 250], [420, 260]]")));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<json> lines = trace_lines(r.out);
  // Header, frame 0 and frames 1 to 5, so lines[n] holds frame n - 1. This has to be an ASSERT
  // because the checks below index up to lines[6].
  ASSERT_EQ(lines.size(), 7U);

  const json& header = lines[0].at("header");
  // Compared as parsed JSON, so spacing does not matter, but the order and the values of all nine
  // numbers do.
  EXPECT_EQ(header.at("record"), json::parse(std::string("[") + kDefault + "]"));
  EXPECT_EQ(header.at("seed"), 3);
  const json& sizes = header.at("sizes");
  for (const char* key :
       {"virus", "virus2", "evil", "mescid", "heart", "bell", "office", "ev", "villa", "bank"}) {
    // These two checks must stop the test on failure: sizes is const, and operator[] on a const
    // json object or array requires the element to exist.
    ASSERT_TRUE(sizes.contains(key)) << key;
    ASSERT_EQ(sizes[key].size(), 2U) << key;
    EXPECT_GT(sizes[key][0].get<int>(), 0) << key;
    EXPECT_GT(sizes[key][1].get<int>(), 0) << key;
  }
  EXPECT_EQ(sizes.at("faces").size(), 5U);
  EXPECT_EQ(sizes.at("vehicles").size(), 4U);
  ASSERT_EQ(sizes.at("walkers").size(), 3U);
  // Each of the three walkers has eight entries, unlike the single images above, which have one
  // width and height pair each.
  for (const json& w : sizes["walkers"]) EXPECT_EQ(w.size(), 8U);

  const std::vector<std::string> state_keys = {
      "k",    "l",       "j",        "ur",    "b",     "s",     "sev",    "muk",
      "kred", "tmr",     "t",        "xes",   "i",     "vez",   "x",      "y",
      "xIst", "yIst",    "virus1",   "x2",    "y2",    "x2Ist", "y2Ist",  "evx",
      "evy",  "uf",      "saq",      "bonus", "r",     "bon_x", "bon_y",  "tm",
      "mesc", "ev",      "avtb",     "ms",    "av_x",  "av_y",  "avt_x",  "avt_y",
      "tes",  "qiz_kor", "qiz2_kor", "ireli", "qiz_x", "qiz_y", "qiz_dey"};
  const json& f0 = lines[1];
  // Exactly f, rand and state. The start has no mouse, fps, sounds or end, since no frame has been
  // played yet.
  EXPECT_EQ(f0.size(), 3U) << f0.dump();
  EXPECT_EQ(f0.at("f"), 0);
  EXPECT_TRUE(f0.at("rand").is_array());
  const json& s0 = f0.at("state");
  // The equal count together with the presence of each listed key means that the state has these
  // keys and no others. A key added to the trace has to be added to state_keys as well, or this
  // fails.
  EXPECT_EQ(s0.size(), state_keys.size());
  for (const std::string& key : state_keys) EXPECT_TRUE(s0.contains(key)) << key;
  // The values the format promises before the first frame.
  EXPECT_EQ(s0["virus1"], false);
  EXPECT_EQ(s0["mesc"], false);
  EXPECT_EQ(s0["avtb"], false);
  EXPECT_EQ(s0["qiz_dey"], 0);
  EXPECT_EQ(s0["r"], 1);
  EXPECT_EQ(s0["bon_x"], 0);
  EXPECT_EQ(s0["bon_y"], 0);
  EXPECT_TRUE(s0["ev"].is_null());

  // Starts at 2 to skip the header and frame 0, whose shape is different.
  for (std::size_t n = 2; n < lines.size(); ++n) {
    const json& f = lines[n];
    // f and the six keys checked below make seven, so an extra key in a frame fails here.
    EXPECT_EQ(f.size(), 7U) << f.dump();
    EXPECT_EQ(f.at("f"), n - 1);
    for (const char* key : {"mouse", "fps", "rand", "sounds", "end", "state"})
      EXPECT_TRUE(f.contains(key)) << key;
    // The record is at level 1, where a frame normally runs at 31. An enemy touch or the end of a
    // level changes the rate of a frame, so the pointer path of this scenario must bring about
    // neither within five frames.
    EXPECT_EQ(f["fps"], 31);
    EXPECT_TRUE(f["end"].is_null());
    for (const std::string& key : state_keys) EXPECT_TRUE(f["state"].contains(key)) << key;
    // Each draw is a triple of lower bound, upper bound and drawn value. The two comparisons check
    // that the value lies within its bounds, which are inclusive.
    for (const json& draw : f["rand"]) {
      ASSERT_EQ(draw.size(), 3U);
      EXPECT_LE(draw[0].get<long>(), draw[2].get<long>());
      EXPECT_LE(draw[2].get<long>(), draw[1].get<long>());
    }
  }
  // Frame n reads entry n - 1, and the last entry repeats past the end of the list.
  EXPECT_EQ(lines[2]["mouse"], json::parse("[400, 250]"));
  EXPECT_EQ(lines[3]["mouse"], json::parse("[420, 260]"));
  EXPECT_EQ(lines[6]["mouse"], json::parse("[420, 260]"));
  // The first frame spawns a bonus and speeds the viruses up.
  EXPECT_EQ(lines[2]["state"]["bonus"], true);
  // k is the first value of the record, 5 in kDefault, so a single frame has raised it by one.
  EXPECT_EQ(lines[2]["state"]["k"], 6);
}

// One input to be refused. The scenario is either literal file text or one of the words good,
// large and deep, which the test swaps for generated text. The extra arguments go in front of the
// scenario path.
struct BadCase {
  const char* name;
  const char* scenario; // nullptr: no file is written, the path names a missing one
  std::vector<std::string> extra;
};

TEST_F(Replay, BadScenarioOrArgumentIsRefusedWithOneLine) {
  // The valid scenario that the argument cases share. It has three frames, so a screenshot of
  // frame 2 is possible and one of frame 99 is not.
  const std::string good = R"({"record": [5, 6, 0, 0, 2, 0, 1, 100, 0], "seed": 1, )"
                           R"("frames": 3, "mouse": [[1, 2]]})";
  // An option at the end of extra is followed directly by the scenario path, so in
  // assets_without_value the path stands where the directory belongs. In
  // screenshot_after_the_run_ends, frame 3 lies within the three frames asked for, but the fifth
  // record value of -1 loses the game at frame 1, so frame 3 never comes.
  const std::vector<BadCase> cases = {
      {"missing_file", nullptr, {}},
      {"empty_file", "", {}},
      {"bad_json", R"({"record": [5, 6, 0, 0, 2, 0, 1, 100, 0], "seed": 1,)", {}},
      {"not_an_object", "[1, 2, 3]", {}},
      {"record_eight",
       R"({"record": [5, 6, 0, 0, 2, 0, 1, 100], "seed": 1, "frames": 3,
                          "mouse": []})",
       {}},
      {"record_ten",
       R"({"record": [5, 6, 0, 0, 2, 0, 1, 100, 0, 0], "seed": 1, "frames": 3,
                        "mouse": []})",
       {}},
      {"record_string",
       R"({"record": [5, 6, 0, 0, 2, 0, 1, "100", 0], "seed": 1,
                           "frames": 3, "mouse": []})",
       {}},
      {"record_fraction",
       R"({"record": [5, 6, 0, 0, 2, 0, 1, 100.5, 0], "seed": 1,
                             "frames": 3, "mouse": []})",
       {}},
      {"record_missing", R"({"seed": 1, "frames": 3, "mouse": []})", {}},
      {"mouse_one_number",
       R"({"record": [5, 6, 0, 0, 2, 0, 1, 100, 0], "seed": 1,
                              "frames": 3, "mouse": [[1, 2], [3]]})",
       {}},
      {"mouse_three_numbers",
       R"({"record": [5, 6, 0, 0, 2, 0, 1, 100, 0], "seed": 1,
                                 "frames": 3, "mouse": [[1, 2, 3]]})",
       {}},
      {"mouse_not_integer",
       R"({"record": [5, 6, 0, 0, 2, 0, 1, 100, 0], "seed": 1,
                               "frames": 3, "mouse": [[1, "a"]]})",
       {}},
      {"mouse_not_a_list",
       R"({"record": [5, 6, 0, 0, 2, 0, 1, 100, 0], "seed": 1,
                              "frames": 3, "mouse": {"x": 1}})",
       {}},
      {"negative_frames",
       R"({"record": [5, 6, 0, 0, 2, 0, 1, 100, 0], "seed": 1,
                             "frames": -1, "mouse": []})",
       {}},
      {"negative_seed",
       R"({"record": [5, 6, 0, 0, 2, 0, 1, 100, 0], "seed": -1,
                          "frames": 3, "mouse": []})",
       {}},
      {"unknown_option", "good", {"--fast"}},
      {"abbreviated_option", "good", {"--rend"}},
      {"value_to_a_switch", "good", {"--render=1"}},
      {"double_dash", "good", {"--"}},
      {"assets_without_value", "good", {"--assets"}},
      {"screenshot_no_equals", "good", {"--screenshot", "5"}},
      {"screenshot_no_frame", "good", {"--screenshot", "=x.png"}},
      {"screenshot_no_file", "good", {"--screenshot", "5="}},
      {"screenshot_word_frame", "good", {"--screenshot", "five=x.png"}},
      {"screenshot_negative_frame", "good", {"--screenshot", "-1=x.png"}},
      {"screenshot_unwritable", "good", {"--screenshot", "2=/nonexistent-dir/x.png"}},
      {"missing_assets", "good", {"--assets", "/nonexistent-assets"}},
      // A screenshot the run can never take is refused, not silently left out.
      {"screenshot_past_the_last_frame", "good", {"--screenshot", "99=x.png"}},
      {"screenshot_of_frame_0", "good", {"--screenshot", "0=x.png"}},
      {"screenshot_frame_twice", "good", {"--screenshot", "2=x.png", "--screenshot", "2=y.png"}},
      {"screenshot_after_the_run_ends",
       R"({"record": [5, 6, 0, 0, -1, 0, 1, 100, 0], "seed": 1,
                                           "frames": 3, "mouse": [[1, 2]]})",
       {"--screenshot", "3=x.png"}},
      {"screenshot_on_a_full_device", "good", {"--screenshot", "2=/dev/full"}},
      // Memory stays bounded: a scenario past the size limit, and one nesting without end.
      {"scenario_too_large", "large", {}},
      {"nested_without_end", "deep", {}},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // For a case without scenario text this path stays unwritten, and as the directory was created
    // fresh for the test, it names a file that does not exist.
    std::string path = (dir_ / (std::string(c.name) + ".json")).string();
    if (c.scenario != nullptr) {
      std::string text = c.scenario;
      if (text == "good") text = good;
      // Trailing spaces leave the JSON valid, so the size alone is wrong: 17 MiB, against the 16
      // MiB that AScenarioAtTheSizeLimitRuns stays just under.
      if (text == "large") text = good + std::string(std::size_t{17} << 20, ' ');
      // About a million open brackets in 1 MiB, well below the size limit, so it is the nesting
      // that has to be refused and not the length.
      if (text == "deep") text = std::string(std::size_t{1} << 20, '[');
      path = write_file(std::string(c.name) + ".json", text);
    }
    std::vector<std::string> args = {"--assets", TULMEROK_ASSETS};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    args.push_back(path);
    const ToolResult r = run_tool(args);
    EXPECT_EQ(r.status, 2);
    // Stops here on empty output, because back() below is undefined on an empty string.
    ASSERT_FALSE(r.err.empty());
    // One newline in all, and that one at the very end, means exactly one complete line. A message
    // with a line break inside it would fail.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.err.back(), '\n') << r.err;
  }
  // No scenario at all, and two of them.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{},
        std::vector<std::string>{write_file("a.json", good), "b.json"}}) {
    const ToolResult r = run_tool(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // The same good scenario runs: the failures above come from what each case broke.
  EXPECT_EQ(run(write_file("good.json", good)).status, 0);
  // The cases name these pictures by relative path, so a refused run that still wrote one would
  // leave it in the working directory. The check needs a working directory that holds no such
  // files beforehand.
  EXPECT_FALSE(fs::exists("x.png"));
  EXPECT_FALSE(fs::exists("y.png"));
}

TEST_F(Replay, HelpAndVersionAnswerOnStdoutAndRunNothing) {
  // A scenario that would fail if it were read: --help and --version win over it.
  const std::string missing = (dir_ / "missing.json").string();
  const std::string version = std::string("tulmerok-replay ") + TULMEROK_VERSION + "\n";
  struct Case {
    std::vector<std::string> args;
    std::string out_begins;
  };
  // The flag is tried both before and after the missing scenario, and behind an assets directory
  // that does not exist, so neither its position nor a bad value elsewhere may matter.
  for (const Case& c : std::vector<Case>{
           {{"--help"}, "Usage: tulmerok-replay "},
           {{"--assets", "/nonexistent-assets", "--help", missing}, "Usage: tulmerok-replay "},
           {{"--version"}, version},
           {{missing, "--version"}, version},
       }) {
    SCOPED_TRACE(c.args.front() + " ... " + c.args.back());
    const ToolResult r = run_tool(c.args);
    EXPECT_EQ(r.status, 0);
    // Compares the beginning only, as the rest of the usage text may change. substr cuts at the
    // end of a short output, so too little text fails the comparison and does not throw.
    EXPECT_EQ(r.out.substr(0, c.out_begins.size()), c.out_begins);
    EXPECT_EQ(r.err, "");
  }
  // The loop checked just the beginning. This makes sure that nothing follows the version line.
  EXPECT_EQ(run_tool({"--version"}).out, version);
  // The usage names every option the runner takes.
  const std::string usage = run_tool({"--help"}).out;
  for (const char* opt : {"--assets", "--render", "--screenshot", "--help", "--version"})
    EXPECT_NE(usage.find(opt), std::string::npos) << opt;
}

TEST_F(Replay, ScreenshotIsAn800By600PictureOfThatFrame) {
  const std::string scenario = write_file("s.json", scenario_json(kRich, 5, 4, kPath));
  const std::string first = (dir_ / "f1.png").string();
  const std::string third = (dir_ / "f3.png").string();
  // Two pictures from one run, with frame 2 between them left out so that the last check can show
  // it was not written.
  const ToolResult r = run(scenario, {"--screenshot", "1=" + first, "--screenshot", "3=" + third});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const std::string& path : {first, third}) {
    SCOPED_TRACE(path);
    SDL_Surface* s = IMG_Load(path.c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 800);
    EXPECT_EQ(s->h, 600);
    // The background covers the frame: a picture that is one colour was never drawn.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB888, 0);
    ASSERT_NE(rgb, nullptr);
    const auto* px = static_cast<const Uint32*>(rgb->pixels);
    // SDL gives the pitch in bytes and it may exceed the visible width, so rows are stepped by
    // pitch / 4 and not by w.
    const int pitch = rgb->pitch / 4;
    std::size_t differ = 0;
    // Every seventh pixel both ways gives 115 columns by 86 rows, 9890 samples. More than 1000 of
    // them, about a tenth, must differ from the top left pixel.
    for (int y = 0; y < rgb->h; y += 7)
      for (int x = 0; x < rgb->w; x += 7) differ += px[y * pitch + x] != px[0];
    EXPECT_GT(differ, 1000U);
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(s);
  }
  // Frames without a screenshot write nothing.
  EXPECT_FALSE(fs::exists(dir_ / "f2.png"));
}

TEST_F(Replay, RunStopsAtTheFirstHandOver) {
  struct Case {
    const char* record;
    const char* end;
  };
  // The seventh value decides the win: 20 is enough, and so is 1000000000, far beyond it. A
  // negative fifth value loses at level 1, but the last case has both and still wins, so the win
  // is tested before the loss.
  for (const Case& c : {Case{"5, 6, 0, 0, 2, 0, 20, 100, 0", "win"},
                        Case{"5, 6, 0, 0, 5, 0, 1000000000, 100, 0", "win"},
                        Case{"5, 6, 0, 0, -1, 0, 1, 100, 0", "lose"},
                        Case{"5, 6, 0, 0, -1, 0, 20, 100, 0", "win"}}) {
    SCOPED_TRACE(c.record);
    const ToolResult r = run(write_file("s.json", scenario_json(c.record, 1, 100, "[[400, 300]]")));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<json> lines = trace_lines(r.out);
    // Header, frame 0 and frame 1, although 100 frames were asked for: the run ended with its
    // first frame.
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[2]["f"], 1);
    EXPECT_EQ(lines[2]["end"], c.end);
    // The hand-over comes before the frame counter moves.
    EXPECT_EQ(lines[2]["state"]["t"], 0);
  }
  // Zero frames: the header and the start only.
  const ToolResult r = run(write_file("z.json", scenario_json(kDefault, 1, 0, "[]")));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(trace_lines(r.out).size(), 2U);
}

// Something other than a regular file given as the scenario or standing under an image's
// name: refused at once with status 2 and one line, never waited on.
struct NotAFileCase {
  const char* name;
  // Prepares `dir` and gives the arguments.
  std::function<std::vector<std::string>(const fs::path& dir, const std::string& good)> args;
};
// Found by GoogleTest through the argument's namespace, so it has to stay beside the struct.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const NotAFileCase& c, std::ostream* os) {
  *os << c.name;
}

// Takes the temporary directory and helpers from Replay. WithParamInterface adds only the
// parameter, as Replay already derives from ::testing::Test.
class ReplayNotAFile : public Replay, public ::testing::WithParamInterface<NotAFileCase> {};

TEST_P(ReplayNotAFile, IsRefusedAtOnceWithOneLine) {
  const std::string good = write_file("good.json", scenario_json(kDefault, 1, 3, "[[1, 2]]"));
  // Built before the death test starts, so the directory, the FIFOs and the links already exist
  // when the runner is called.
  const std::vector<std::string> args = GetParam().args(dir_, good);
  // EXPECT_EXIT runs the statement in a child process and matches the pattern against the child's
  // stderr, which is why the lambda passes r.err on to std::cerr. The lambda's own verdict has to
  // come back as exit code 0.
  EXPECT_EXIT(test::finish_in_time([&] {
                const ToolResult r = run_tool(args);
                std::cerr << r.err;
                return r.status == 2 && std::count(r.err.begin(), r.err.end(), '\n') == 1 &&
                       r.err.back() == '\n';
              }),
              ::testing::ExitedWithCode(0), "tulmerok-replay: ");
}

const NotAFileCase kNotAFileCases[] = {
    {"scenario_is_a_directory",
     [](const fs::path& dir, const std::string&) {
       return std::vector<std::string>{"--assets", TULMEROK_ASSETS, dir.string()};
     }},
    {"scenario_is_a_fifo",
     [](const fs::path& dir, const std::string&) {
       const std::string p = (dir / "s.json").string();
       // Opening a FIFO for reading normally blocks until someone opens it for writing. Nobody
       // does here, so a runner that simply opened the scenario would hang.
       EXPECT_EQ(::mkfifo(p.c_str(), 0644), 0);
       return std::vector<std::string>{"--assets", TULMEROK_ASSETS, p};
     }},
    {"image_is_a_fifo",
     [](const fs::path& dir, const std::string& good) {
       const fs::path assets = dir / "assets";
       fs::create_directory(assets);
       // Links every real image into a directory of its own, so that virus.png is the only
       // difference from a working set of assets.
       for (const auto& e : fs::directory_iterator(TULMEROK_ASSETS))
         fs::create_symlink(e.path(), assets / e.path().filename());
       // Removes the link and not the image it points to. It has to go first, since mkfifo fails
       // on a name that is already taken.
       fs::remove(assets / "virus.png");
       EXPECT_EQ(::mkfifo((assets / "virus.png").c_str(), 0644), 0);
       return std::vector<std::string>{"--assets", assets.string(), good};
     }},
    {"screenshot_is_a_fifo",
     [](const fs::path& dir, const std::string& good) {
       const std::string p = (dir / "shot.png").string();
       // Here the block would come on writing, as nobody reads from the FIFO. Frame 2 is within
       // the three frames of the scenario, so the frame number is no reason to refuse.
       EXPECT_EQ(::mkfifo(p.c_str(), 0644), 0);
       return std::vector<std::string>{"--assets", TULMEROK_ASSETS, "--screenshot", "2=" + p, good};
     }},
};

// A scenario at the size limit, most of it a pointer path, is read and run.
TEST_F(Replay, AScenarioAtTheSizeLimitRuns) {
  // Adds 12 characters at a time until 200 short of 16 MiB, about 1.4 million points. The last
  // point and the roughly 76 characters that scenario_json puts around the list fit into the
  // remainder, leaving the file about 110 bytes under the limit.
  std::string mouse = "[";
  while (mouse.size() < (std::size_t{16} << 20) - 200) mouse += "[123, 456], ";
  // The last point comes without a comma, since JSON allows none before the closing bracket.
  mouse += "[1, 2]]";
  const ToolResult r = run(write_file("big.json", scenario_json(kDefault, 1, 3, mouse)));
  EXPECT_EQ(r.status, 0) << r.err;
  // Header, frame 0 and three frames. Only the first three points are used, but the whole list has
  // to be read to get there.
  EXPECT_EQ(trace_lines(r.out).size(), 5U);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores. SetUp uses it for the directory as well.
INSTANTIATE_TEST_SUITE_P(Cases, ReplayNotAFile, ::testing::ValuesIn(kNotAFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tulmerok
