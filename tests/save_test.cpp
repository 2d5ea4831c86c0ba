#include "save/progress.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "os/files.h"
#include "save/number.h"
#include "tests/watchdog.h"

namespace tulmerok {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const Veri kSample = Veri::from({9, 10, 4, 10, 3, 17, 2, 35, 0});

constexpr uid_t kPlayer = 65534; // "nobody", when the tests run as root

// This process as the player from now on, when it runs as root (a child's business).
bool become_player() {
  return ::geteuid() != 0 ||
         (::setgroups(0, nullptr) == 0 && ::setgid(kPlayer) == 0 && ::setuid(kPlayer) == 0);
}

// A fresh empty directory per test, removed afterwards.
class SaveFile : public ::testing::Test {
protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "tulmerok_save_"s + info->test_suite_name() + "_" + info->name() + "_" +
                       std::to_string(::getpid());
    std::replace(name.begin(), name.end(), '/', '_'); // parameterised names hold slashes
    dir_ = fs::path(::testing::TempDir()) / name;
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name = "save.txt") const { return (dir_ / name).string(); }

  void write_bytes(const std::string& bytes) const {
    std::ofstream(path(), std::ios::binary) << bytes;
  }
  std::string read_bytes() const {
    std::ifstream in(path(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    return names;
  }

  // Starts a child that saves one record after another (as the player when `as_player`),
  // and kills it `delay_us` after its first save is done. Gives whether that one was.
  bool kill_saving(bool as_player, useconds_t delay_us) const {
    int ready[2];
    if (::pipe(ready) != 0) return false;
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
      ::close(ready[0]);
      if (as_player && !become_player()) std::_Exit(1);
      for (Int n = 1;; ++n) {
        // Records of every length, and records longer than any before them.
        const Int wide = n % 3 == 0 ? 1000000 : 1;
        if (!saxla(Veri::from({5, 6, 0, n % 50, 2, 0, 1, 100 + n * wide, 0}), path()))
          std::_Exit(1);
        if (n == 1 && ::write(ready[1], "x", 1) != 1) std::_Exit(1);
      }
    }
    ::close(ready[1]);
    char c = 0;
    const bool started = ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
    if (delay_us > 0) ::usleep(delay_us);
    ::kill(pid, SIGKILL);
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && started;
  }

  fs::path dir_;
};

struct ReadCase {
  const char* name;
  std::string text;
  Veri expected;
};
void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.name;
}

const std::vector<ReadCase> kReadCases = {
    {"file_form", "9-10-4-10-3-17-2-35-0-", kSample},
    {"no_final_hyphen_is_nine_fields", "9-10-4-10-3-17-2-35-0", kDefaultRecord},
    {"leading_and_trailing_empty", "-9-10-4-10-3-17-2-35-0-", kSample},
    {"empty_field_in_the_middle", "9-10--4-10-3-17-2-35-0", kSample},
    {"several_empties", "9-10--4-10-3-17-2-35-0--", kSample},
    {"empty_text", "", kDefaultRecord},
    {"hyphens_only", "----------", kDefaultRecord},
    {"level_20", "5-6-0-0-2-0-20-100-0-", Veri::from({5, 6, 0, 0, 2, 0, 20, 100, 0})},
    {"leading_zeros_are_decimal", "007-010-0-0-2-0-1-100-0-",
     Veri::from({7, 10, 0, 0, 2, 0, 1, 100, 0})},
    {"bound_itself_is_read", "1000000000-6-0-0-2-0-1-100-0-",
     Veri::from({1000000000, 6, 0, 0, 2, 0, 1, 100, 0})},
    {"above_bound", "1000000001-6-0-0-2-0-1-100-0-", kDefaultRecord},
    {"twenty_digits", "5-6-0-0-2-0-1-18446744073709551616-0-", kDefaultRecord},
    {"too_few_empties", "1-2-3-4-5-6-7-8-9-10", kDefaultRecord},
    {"extra_field_not_empty", "9-10-4-10-3-17-2-35-0-1-", kDefaultRecord},
    {"letter_in_field", "9-10-4-x-3-17-2-35-0-", kDefaultRecord},
    {"plus_sign", "9-10-4-+10-3-17-2-35-0-", kDefaultRecord},
    {"blank_in_field", "9-10-4- 10-3-17-2-35-0-", kDefaultRecord},
    {"line_end", "9-10-4-10-3-17-2-35-0\n-", kDefaultRecord},
    {"nul_byte", "9-10-4-1\0-3-17-2-35-0-"s, kDefaultRecord},
    {"non_utf8", "9-10-4-\xff\xfe-3-17-2-35-0-", kDefaultRecord},
    {"empty_field_left_over", "9-10-4-10-3-17-2-35--", kDefaultRecord},
    // As many editors save it: the game's own files never end in a line end.
    {"trailing_lf", "9-10-4-10-3-17-2-35-0-\n", kSample},
    {"trailing_crlf", "9-10-4-10-3-17-2-35-0-\r\n", kSample},
    {"trailing_lf_after_extra_empties", "-9-10-4-10-3-17-2-35-0-\n", kSample},
    {"two_line_ends", "9-10-4-10-3-17-2-35-0-\n\n", kDefaultRecord},
    {"trailing_cr_alone", "9-10-4-10-3-17-2-35-0-\r", kDefaultRecord},
    {"line_end_on_nine_fields", "9-10-4-10-3-17-2-35-0\n", kDefaultRecord},
    // Windows Notepad begins a UTF-8 file with a byte-order mark.
    {"byte_order_mark",
     "\xEF\xBB\xBF"
     "9-10-4-10-3-17-2-35-0-",
     kSample},
    {"byte_order_mark_and_crlf",
     "\xEF\xBB\xBF"
     "9-10-4-10-3-17-2-35-0-\r\n",
     kSample},
    {"two_byte_order_marks",
     "\xEF\xBB\xBF\xEF\xBB\xBF"
     "9-10-4-10-3-17-2-35-0-",
     kDefaultRecord},
    {"byte_order_mark_inside",
     "9-10-4-\xEF\xBB\xBF"
     "10-3-17-2-35-0-",
     kDefaultRecord},
    {"half_a_byte_order_mark",
     "\xEF\xBB"
     "9-10-4-10-3-17-2-35-0-",
     kDefaultRecord},
};

class ReadText : public SaveFile, public ::testing::WithParamInterface<ReadCase> {};

// Each case both as text and as the bytes of a file, so the reader must keep every byte.
TEST_P(ReadText, GivesRecord) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(parse_record(c.text), c.expected);
  write_bytes(c.text);
  ASSERT_EQ(read_bytes(), c.text);
  EXPECT_EQ(davam(path()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadText, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The one reader of whole numbers behind save.txt, demo files, settings.ini and both command
// lines: a sign only in front, nothing around the digits, the bounds and the type's range kept.
TEST(ParseNumber, TakesOnlyAWholeNumberWithinItsBounds) {
  struct Case {
    std::string_view text;
    std::optional<int> want; // within 0 to 100
  };
  const Case cases[] = {
      {"0", 0},    {"100", 100}, {"007", 7},  {"-0", 0},
      {"101", {}}, {"-1", {}},   {"", {}},    {"-", {}},
      {"+5", {}},  {" 5", {}},   {"5 ", {}},  {"5\n", {}},
      {"5x", {}},  {"0x10", {}}, {"1e2", {}}, {"99999999999999999999", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(parse_number(c.text, 0, 100), c.want) << "'" << c.text << "'";
  EXPECT_EQ(parse_number<Int>("-9223372036854775808"), std::numeric_limits<Int>::min())
      << "the whole range by default";
  EXPECT_EQ(parse_number<Int>("9223372036854775808"), std::nullopt) << "past the type";
  EXPECT_EQ(parse_number<std::uint64_t>("-1"), std::nullopt) << "no sign on an unsigned type";
}

TEST(FileForm, ExactBytes) {
  EXPECT_EQ(record_text(kDefaultRecord), "5-6-0-0-2-0-1-100-0-");
  EXPECT_EQ(record_text(kSample), "9-10-4-10-3-17-2-35-0-");
  EXPECT_EQ(record_text(Veri::from({kRecordBound, 0, 0, 0, 0, 0, 0, 0, 600})),
            "1000000000-0-0-0-0-0-0-0-600-");
}

TEST_F(SaveFile, WritesFileFormAndReadsItBack) {
  const std::vector<Veri> records = {kSample, kDefaultRecord,
                                     Veri::from({5, 6, 0, 0, 2, 0, 20, 100, 0}),
                                     Veri::from({0, 0, 0, 0, 0, 0, 0, 0, 0}),
                                     Veri::from({12, 13, 7, 190, 25, 99, 19, kRecordBound, 500})};
  for (const Veri& v : records) {
    ASSERT_TRUE(saxla(v, path()));
    EXPECT_EQ(read_bytes(), record_text(v));
    EXPECT_EQ(davam(path()), v);
  }
}

TEST_F(SaveFile, ReplacesLongerOldFile) {
  write_bytes(std::string(500, '7'));
  ASSERT_TRUE(saxla(kSample, path()));
  EXPECT_EQ(read_bytes(), "9-10-4-10-3-17-2-35-0-");
}

TEST_F(SaveFile, MissingFileGivesDefault) {
  EXPECT_EQ(davam(path()), kDefaultRecord);
}

TEST_F(SaveFile, UnreadableFileGivesDefault) {
  fs::create_directory(path());
  EXPECT_EQ(davam(path()), kDefaultRecord);
}

TEST_F(SaveFile, OversizedFileGivesDefault) {
  // Short enough, the trailing hyphens are only empty fields to drop.
  write_bytes("9-10-4-10-3-17-2-35-0-" + std::string(1000, '-'));
  EXPECT_EQ(davam(path()), kSample);
  write_bytes("9-10-4-10-3-17-2-35-0-" + std::string(2 << 20, '-'));
  EXPECT_EQ(davam(path()), kDefaultRecord);
}

TEST_F(SaveFile, MissingDirectoryFails) {
  EXPECT_FALSE(saxla(kSample, path("no_such_dir/save.txt")));
  EXPECT_EQ(entries(), std::vector<std::string>{});
}

TEST_F(SaveFile, FailedRenameKeepsNoTemporary) {
  fs::create_directory(path());
  EXPECT_FALSE(saxla(kSample, path()));
  EXPECT_EQ(entries(), std::vector<std::string>{"save.txt"});
  EXPECT_TRUE(fs::is_directory(path()));
}

TEST_F(SaveFile, UnwritableValuesKeepOldFile) {
  ASSERT_TRUE(saxla(kSample, path()));
  EXPECT_FALSE(saxla(Veri::from({-1, 6, 0, 0, 2, 0, 1, 100, 0}), path()));
  EXPECT_EQ(read_bytes(), "9-10-4-10-3-17-2-35-0-");
}

// A record loaded at the bound grows past it at the first bonus; every later save must still
// write it, and it must read back as a record no rule can tell from the one played.
struct GrownCase {
  const char* name;
  Veri played;
  Veri saved;
};
void PrintTo(const GrownCase& c, std::ostream* os) {
  *os << c.name;
}

constexpr Int B = kRecordBound;
const GrownCase kGrownCases[] = {
    {"at_the_bound", Veri::from({B, B, B, B, B, B, 19, B, 600}),
     Veri::from({B, B, B, B, B, B, 19, B, 600})},
    {"j_one_past", Veri::from({6, 7, B + 1, 3, 2, 0, 1, 100, 0}),
     Veri::from({6, 7, B, 3, 2, 0, 1, 100, 0})},
    {"speeds_lives_hits_money_past", Veri::from({B + 2, B + 3, 0, 0, B + 1, B + 9, 4, B + 500, 0}),
     Veri::from({B, B, 0, 0, B, B, 4, B, 0})},
    // Hearts toward the next level are the last digit of `ur`.
    {"ur_keeps_its_last_digit", Veri::from({5, 6, 0, B + 13, 2, 0, 3, 100, 500}),
     Veri::from({5, 6, 0, B - 7, 2, 0, 3, 100, 500})},
    {"ur_at_a_tenth_heart", Veri::from({5, 6, 0, B + 10, 2, 0, 3, 100, 0}),
     Veri::from({5, 6, 0, B - 10, 2, 0, 3, 100, 0})},
};

class GrownRecord : public SaveFile, public ::testing::WithParamInterface<GrownCase> {};

TEST_P(GrownRecord, IsSavedAndReadsBack) {
  const GrownCase& c = GetParam();
  EXPECT_EQ(saved_form(c.played), c.saved);
  EXPECT_EQ(c.saved.ur % 10, c.played.ur % 10);
  ASSERT_TRUE(saxla(kSample, path()));
  ASSERT_TRUE(saxla(c.played, path()));
  EXPECT_EQ(read_bytes(), record_text(c.saved));
  EXPECT_EQ(davam(path()), c.saved);
}

INSTANTIATE_TEST_SUITE_P(Cases, GrownRecord, ::testing::ValuesIn(kGrownCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Holding "Saxla" saves every frame; afterwards there is exactly one complete file.
TEST_F(SaveFile, RepeatedSavesLeaveOneCompleteFile) {
  for (Int frame = 0; frame < 60; ++frame) {
    const Veri v = Veri::from({5, 6, 0, frame, 2, 0, 1, 100 + frame * 1000, 0});
    ASSERT_TRUE(saxla(v, path()));
    ASSERT_EQ(davam(path()), v);
  }
  EXPECT_EQ(read_bytes(), "5-6-0-59-2-0-1-59100-0-");
  EXPECT_EQ(entries(), std::vector<std::string>{"save.txt"});
}

fs::perms mode_of(const std::string& p) {
  return fs::status(p).permissions() & fs::perms::mask;
}

// Something that is not a regular file stands at the save's name: "Davam" must still go on
// at once, with the default record.
struct SpecialCase {
  const char* name;
  std::function<void(const fs::path& dir)> make; // makes dir/save.txt
};
void PrintTo(const SpecialCase& c, std::ostream* os) {
  *os << c.name;
}

class SpecialSaveFile : public SaveFile, public ::testing::WithParamInterface<SpecialCase> {};

TEST_P(SpecialSaveFile, ReadsAsDefaultWithoutBlocking) {
  GetParam().make(dir_);
  EXPECT_EXIT(test::finish_in_time([&] { return davam(path()) == kDefaultRecord; }),
              ::testing::ExitedWithCode(0), "");
}

const SpecialCase kSpecialCases[] = {
    {"fifo", [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "save.txt").c_str(), 0644), 0); }},
    {"link_to_fifo",
     [](const fs::path& d) {
       ASSERT_EQ(::mkfifo((d / "pipe").c_str(), 0644), 0);
       fs::create_symlink("pipe", d / "save.txt");
     }},
    // A writer holds it open with a valid record waiting in it: a blocking reader would
    // get the record and then wait for the end of the file for ever.
    {"fifo_with_record_and_writer",
     [](const fs::path& d) {
       const std::string p = (d / "save.txt").string();
       ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
       const int fd = ::open(p.c_str(), O_RDWR | O_NONBLOCK);
       ASSERT_GE(fd, 0);
       ASSERT_EQ(::write(fd, "9-10-4-10-3-17-2-35-0-", 22), 22); // left open for the child
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, SpecialSaveFile, ::testing::ValuesIn(kSpecialCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A player who keeps the save elsewhere (a synced folder) links save.txt there: the link
// stays, its final target gets the new record, and no temporary file is left anywhere.
struct LinkCase {
  const char* name;
  const char* link;   // what save.txt points to
  bool target_exists; // elsewhere/real.txt holds an older record beforehand
};
void PrintTo(const LinkCase& c, std::ostream* os) {
  *os << c.name;
}

class LinkedSaveFile : public SaveFile, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkedSaveFile, SavesToTheFinalTargetAndKeepsTheLink) {
  const LinkCase& c = GetParam();
  const fs::path elsewhere = dir_ / "elsewhere";
  fs::create_directory(elsewhere);
  fs::create_symlink("real.txt", elsewhere / "hop");
  if (c.target_exists)
    std::ofstream(elsewhere / "real.txt", std::ios::binary) << "1-1-1-1-1-1-1-1-1-";
  const std::string link =
      std::string(c.link) == "ABSOLUTE" ? (elsewhere / "real.txt").string() : c.link;
  fs::create_symlink(link, path());

  ASSERT_TRUE(saxla(kSample, path()));
  ASSERT_TRUE(fs::is_symlink(path()));
  EXPECT_EQ(fs::read_symlink(path()).string(), link);
  std::ifstream in(elsewhere / "real.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "9-10-4-10-3-17-2-35-0-");
  EXPECT_EQ(davam(path()), kSample);
  std::vector<std::string> there;
  for (const auto& e : fs::directory_iterator(elsewhere)) there.push_back(e.path().filename());
  std::sort(there.begin(), there.end());
  EXPECT_EQ(there, (std::vector<std::string>{"hop", "real.txt"}));
  auto here = entries();
  std::sort(here.begin(), here.end());
  EXPECT_EQ(here, (std::vector<std::string>{"elsewhere", "save.txt"}));
}

const LinkCase kLinkCases[] = {
    {"absolute", "ABSOLUTE", true},
    {"relative", "elsewhere/real.txt", true},
    {"chain_of_two", "elsewhere/hop", true},
    {"dangling_target_is_created", "elsewhere/real.txt", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, LinkedSaveFile, ::testing::ValuesIn(kLinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A link to something that is not a regular file is never replaced by a save.
TEST_F(SaveFile, LinkToAFifoIsNeitherFollowedNorReplaced) {
  ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
  fs::create_symlink("pipe", path());
  EXPECT_EXIT(test::finish_in_time([&] { return !saxla(kSample, path()); }),
              ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(fs::is_symlink(path()));
  EXPECT_TRUE(fs::is_fifo(path("pipe")));
}

// The old save wrote through a link planted at its predictable temporary name.
TEST_F(SaveFile, ALinkPlantedAtATemporaryNameIsNotFollowed) {
  std::ofstream(path("victim"), std::ios::binary) << "keep me";
  for (const std::string& name :
       {"save.txt.tmp" + std::to_string(::getpid()), ".save.txt.tmp." + std::to_string(::getpid())})
    fs::create_symlink(path("victim"), path(name));
  ASSERT_TRUE(saxla(kSample, path()));
  std::ifstream in(path("victim"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
  EXPECT_EQ(read_bytes(), "9-10-4-10-3-17-2-35-0-");
}

// Saves killed at random points leave save.txt complete, and the next save leaves no
// temporary file of theirs behind.
TEST_F(SaveFile, KilledSavesLeaveACompleteFileAndNoTemporaries) {
  for (int kill = 0; kill < 25; ++kill) {
    ASSERT_TRUE(kill_saving(false, 0));
    ASSERT_TRUE(std::regex_match(read_bytes(), std::regex("5-6-0-[0-9]+-2-0-1-[0-9]+-0-")))
        << read_bytes();
  }
  ASSERT_TRUE(saxla(kSample, path()));
  EXPECT_EQ(entries(), std::vector<std::string>{"save.txt"});
  EXPECT_EQ(read_bytes(), "9-10-4-10-3-17-2-35-0-");
}

// Only leftovers of processes that are gone are removed, never what a running game (or
// anyone else) is writing.
TEST_F(SaveFile, OnlyTemporariesOfGoneProcessesAreRemoved) {
  const pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) std::_Exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string stale = ".save.txt.tmp." + std::to_string(gone) + ".k2j4h5g6f7";
  const std::string live = ".save.txt.tmp." + std::to_string(::getppid()) + ".a1b2c3d4e5";
  const std::string other = ".other.txt.tmp." + std::to_string(gone) + ".a1b2c3d4e5";
  for (const std::string& name : {stale, live, other}) std::ofstream(path(name)) << "partial";
  ASSERT_TRUE(saxla(kSample, path()));
  auto left = entries();
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{other, live, "save.txt"})); // sorted
}

// Who may write what: the file keeps its mode; a save.txt the player cannot write is left
// as it is; a writable file in a directory the player cannot write to is rewritten in
// place. Run as an ordinary player even when the tests run as root.
struct AccessCase {
  const char* name;
  fs::perms dir_mode;
  fs::perms file_mode;
  bool players_file; // owned by the player (else by root)
  bool saved;
};
void PrintTo(const AccessCase& c, std::ostream* os) {
  *os << c.name;
}

class SaveAccess : public SaveFile, public ::testing::WithParamInterface<AccessCase> {};

TEST_P(SaveAccess, KeepsTheModeAndWritesOnlyWhatThePlayerMay) {
  const AccessCase& c = GetParam();
  const bool root = ::geteuid() == 0;
  if (!c.players_file && !root) {
    GTEST_SKIP() << "needs root to give the file another owner";
  }
  write_bytes("1-1-1-1-1-1-1-1-1-");
  if (root) {
    ASSERT_EQ(::chown(dir_.c_str(), kPlayer, kPlayer), 0);
    if (c.players_file) {
      ASSERT_EQ(::chown(path().c_str(), kPlayer, kPlayer), 0);
    }
  }
  fs::permissions(path(), c.file_mode);
  fs::permissions(dir_, c.dir_mode);
  EXPECT_EXIT(
      test::finish_in_time([&] { return become_player() && saxla(kSample, path()) == c.saved; }),
      ::testing::ExitedWithCode(0), "");
  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_EQ(read_bytes(), c.saved ? "9-10-4-10-3-17-2-35-0-" : "1-1-1-1-1-1-1-1-1-");
  EXPECT_EQ(mode_of(path()), c.file_mode);
  EXPECT_EQ(entries(), std::vector<std::string>{"save.txt"});
}

using P = fs::perms;
constexpr P kRw = P::owner_read | P::owner_write;
constexpr P kR = P::owner_read;
constexpr P kAllRead = P::owner_read | P::group_read | P::others_read;
constexpr P kDirRw = P::owner_all;
constexpr P kDirRo = P::owner_read | P::owner_exec;

const AccessCase kAccessCases[] = {
    {"private_0600_stays_0600", kDirRw, kRw, true, true},
    {"shared_0664_stays_0664", kDirRw, kRw | P::group_read | P::group_write | P::others_read, true,
     true},
    {"read_only_0444_left_alone", kDirRw, kAllRead, true, false},
    {"read_only_0400_left_alone", kDirRw, kR, true, false},
    {"someone_elses_0644_left_alone", kDirRw, kRw | P::group_read | P::others_read, false, false},
    {"directory_read_only_file_rewritten_in_place", kDirRo, kRw, true, true},
    {"directory_and_file_read_only_left_alone", kDirRo, kR, true, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, SaveAccess, ::testing::ValuesIn(kAccessCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A game run as root in a player's folder leaves the player's save the player's.
TEST_F(SaveFile, ASaveKeepsTheFilesOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the file another owner";
  write_bytes("1-1-1-1-1-1-1-1-1-");
  ASSERT_EQ(::chown(path().c_str(), kPlayer, kPlayer + 1), 0);
  fs::permissions(path(), kRw | P::group_read | P::group_write);
  ASSERT_TRUE(saxla(kSample, path()));
  EXPECT_EQ(read_bytes(), "9-10-4-10-3-17-2-35-0-");
  struct stat st {};
  ASSERT_EQ(::stat(path().c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kPlayer);
  EXPECT_EQ(st.st_gid, kPlayer + 1);
  EXPECT_EQ(mode_of(path()), kRw | P::group_read | P::group_write);
  // A new file is the writer's own.
  fs::remove(path());
  ASSERT_TRUE(saxla(kSample, path()));
  ASSERT_EQ(::stat(path().c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 0U);
}

// In a directory the player cannot write to, save.txt is rewritten in place. Saves killed
// at random points there must leave a record "Davam" continues from, the old one or a new
// one, never an empty or torn file; records of every length follow each other.
TEST_F(SaveFile, KilledInPlaceSavesLeaveARecord) {
  const bool root = ::geteuid() == 0;
  const std::string old_record = "12-13-7-190-25-99-19-1000000-500-";
  for (int kill = 0; kill < 40; ++kill) {
    write_bytes(old_record);
    if (root) {
      ASSERT_EQ(::chown(dir_.c_str(), kPlayer, kPlayer), 0);
      ASSERT_EQ(::chown(path().c_str(), kPlayer, kPlayer), 0);
    }
    fs::permissions(dir_, kDirRo);
    // Somewhere in the saves that follow the first.
    const bool started = kill_saving(true, static_cast<useconds_t>(200 + 397 * kill % 3000));
    fs::permissions(dir_, kDirRw);
    ASSERT_TRUE(started) << "the first in-place save failed";
    const Veri left = davam(path());
    ASSERT_NE(left, kDefaultRecord) << "after kill " << kill << ": '" << read_bytes() << "'";
    EXPECT_TRUE(left == parse_record(old_record) ||
                (left.k == 5 && left.sev == 1 && left.muk > 100))
        << read_bytes();
  }
  EXPECT_EQ(entries(), std::vector<std::string>{"save.txt"});
}

// Root running the game in a player's folder: a link the player could have planted or
// pointed is never written through, with the reason said (a link and target of the user the
// game runs as still are: LinkedSaveFile). `make` builds the case in the folder and gives
// the save's path; dir/victim (a file or a link to one) must keep "untouched".
struct ForeignLinkCase {
  const char* name;
  std::function<std::string(const fs::path& dir)> make;
};
void PrintTo(const ForeignLinkCase& c, std::ostream* os) {
  *os << c.name;
}

class ForeignLink : public SaveFile, public ::testing::WithParamInterface<ForeignLinkCase> {};

TEST_P(ForeignLink, IsNotWrittenThrough) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link another owner";
  const std::string save = GetParam().make(dir_);
  std::string why;
  EXPECT_FALSE(saxla(kSample, save, &why));
  EXPECT_EQ(why, "a link or its target belongs to another user");
  std::ifstream in(path("victim"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "untouched");
  EXPECT_FALSE(fs::exists(path("made_by_root")));
}

void give_to_player(const fs::path& p) {
  ASSERT_EQ(::lchown(p.c_str(), kPlayer, kPlayer), 0);
}

void write_untouched(const fs::path& p) {
  std::ofstream(p, std::ios::binary) << "untouched";
}

const ForeignLinkCase kForeignLinkCases[] = {
    {"players_link_to_roots_file",
     [](const fs::path& d) {
       write_untouched(d / "victim");
       fs::create_symlink(d / "victim", d / "save.txt");
       give_to_player(d / "save.txt");
       return (d / "save.txt").string();
     }},
    {"players_dangling_link",
     [](const fs::path& d) {
       write_untouched(d / "victim");
       fs::create_symlink(d / "made_by_root", d / "save.txt");
       give_to_player(d / "save.txt");
       return (d / "save.txt").string();
     }},
    {"roots_link_to_players_file",
     [](const fs::path& d) {
       write_untouched(d / "victim");
       give_to_player(d / "victim");
       fs::create_symlink(d / "victim", d / "save.txt");
       return (d / "save.txt").string();
     }},
    {"chain_through_a_players_link",
     [](const fs::path& d) {
       write_untouched(d / "victim");
       fs::create_symlink(d / "victim", d / "hop");
       give_to_player(d / "hop");
       fs::create_symlink(d / "hop", d / "save.txt");
       return (d / "save.txt").string();
     }},
    {"players_link_on_the_way_to_the_folder",
     [](const fs::path& d) {
       fs::create_directory(d / "roots");
       write_untouched(d / "roots" / "save.txt");
       fs::create_symlink(d / "roots" / "save.txt", d / "victim");
       fs::create_symlink(d / "roots", d / "folder");
       give_to_player(d / "folder");
       return (d / "folder" / "save.txt").string();
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, ForeignLink, ::testing::ValuesIn(kForeignLinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A save.txt past what davam reads, in a folder the player cannot write to: padded in place
// it would stay past it and "Davam" would start a new game, so the save is refused.
TEST_F(SaveFile, AnInPlaceSaveNeverLeavesAFileDavamRefuses) {
  const bool root = ::geteuid() == 0;
  write_bytes(std::string((1 << 20) + 10, '0') + "9-10-4-10-3-17-2-35-0-");
  if (root) {
    ASSERT_EQ(::chown(dir_.c_str(), kPlayer, kPlayer), 0);
    ASSERT_EQ(::chown(path().c_str(), kPlayer, kPlayer), 0);
  }
  fs::permissions(dir_, kDirRo);
  EXPECT_EXIT(test::finish_in_time([&] {
                std::string why;
                return become_player() &&
                       !saxla(Veri::from({5, 6, 0, 0, 2, 0, 1, 100, 0}), path(), &why) &&
                       why == "too large";
              }),
              ::testing::ExitedWithCode(0), "");
  fs::permissions(dir_, kDirRw);
  EXPECT_EQ(fs::file_size(path()), (1U << 20) + 10 + 22);
}

// Even root leaves a write-protected save alone.
TEST_F(SaveFile, WriteProtectedFileLeftAloneByEveryone) {
  write_bytes("1-1-1-1-1-1-1-1-1-");
  fs::permissions(path(), kAllRead);
  EXPECT_FALSE(saxla(kSample, path()));
  EXPECT_EQ(read_bytes(), "1-1-1-1-1-1-1-1-1-");
}

// What stands in the way of a save that failed, as the level screen says it; as an ordinary
// player even when the tests run as root.
TEST_F(SaveFile, AFailedSaveSaysWhatStandsInItsWay) {
  using os::WriteProblem;
  struct Case {
    const char* name;
    std::function<void()> make;
    WriteProblem problem;
  };
  const Case cases[] = {
      {"a folder the player may not write",
       [&] { fs::permissions(dir_, P::owner_read | P::owner_exec); },
       WriteProblem::folder_not_writable},
      {"a write-protected file",
       [&] {
         write_bytes("1-1-1-1-1-1-1-1-1-");
         fs::permissions(path(), kR);
       },
       WriteProblem::write_protected},
      {"a directory at the name", [&] { fs::create_directory(path()); }, WriteProblem::not_a_file},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::permissions(dir_, fs::perms::owner_all);
    fs::remove_all(path());
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(dir_.c_str(), kPlayer, kPlayer), 0);
    }
    c.make();
    EXPECT_EXIT(test::finish_in_time([&] {
                  return become_player() && !saxla(kSample, path()) &&
                         os::write_problem(path()) == c.problem;
                }),
                ::testing::ExitedWithCode(0), "");
  }
  fs::permissions(dir_, fs::perms::owner_all);
  fs::remove_all(path());
  EXPECT_TRUE(saxla(kSample, path()));
  EXPECT_EQ(os::write_problem(path()), os::WriteProblem::unknown);
}

} // namespace
} // namespace tulmerok
