#include "save/progress.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

namespace tulmerok {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const Veri kSample = Veri::from({9, 10, 4, 10, 3, 17, 2, 35, 0});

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

  fs::path dir_;
};

struct ReadCase {
  const char* name;
  std::string text;
  Veri expected;
};

const std::vector<ReadCase> kReadCases = {
    {"file_form", "9-10-4-10-3-17-2-35-0-", kSample},
    {"no_final_hyphen_is_nine_fields", "9-10-4-10-3-17-2-35-0", kDefaultVeri},
    {"leading_and_trailing_empty", "-9-10-4-10-3-17-2-35-0-", kSample},
    {"empty_field_in_the_middle", "9-10--4-10-3-17-2-35-0", kSample},
    {"several_empties", "9-10--4-10-3-17-2-35-0--", kSample},
    {"empty_text", "", kDefaultVeri},
    {"hyphens_only", "----------", kDefaultVeri},
    {"level_20", "5-6-0-0-2-0-20-100-0-", Veri::from({5, 6, 0, 0, 2, 0, 20, 100, 0})},
    {"leading_zeros_are_decimal", "007-010-0-0-2-0-1-100-0-",
     Veri::from({7, 10, 0, 0, 2, 0, 1, 100, 0})},
    {"bound_itself_is_read", "1000000000-6-0-0-2-0-1-100-0-",
     Veri::from({1000000000, 6, 0, 0, 2, 0, 1, 100, 0})},
    {"above_bound", "1000000001-6-0-0-2-0-1-100-0-", kDefaultVeri},
    {"twenty_digits", "5-6-0-0-2-0-1-18446744073709551616-0-", kDefaultVeri},
    {"too_few_empties", "1-2-3-4-5-6-7-8-9-10", kDefaultVeri},
    {"extra_field_not_empty", "9-10-4-10-3-17-2-35-0-1-", kDefaultVeri},
    {"letter_in_field", "9-10-4-x-3-17-2-35-0-", kDefaultVeri},
    {"plus_sign", "9-10-4-+10-3-17-2-35-0-", kDefaultVeri},
    {"blank_in_field", "9-10-4- 10-3-17-2-35-0-", kDefaultVeri},
    {"line_end", "9-10-4-10-3-17-2-35-0\n-", kDefaultVeri},
    {"nul_byte", "9-10-4-1\0-3-17-2-35-0-"s, kDefaultVeri},
    {"non_utf8", "9-10-4-\xff\xfe-3-17-2-35-0-", kDefaultVeri},
    {"empty_field_left_over", "9-10-4-10-3-17-2-35--", kDefaultVeri},
};

class ReadText : public SaveFile, public ::testing::WithParamInterface<ReadCase> {};

// Each case both as text and as the bytes of a file, so the reader must keep every byte.
TEST_P(ReadText, GivesRecord) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(oxu_metn(c.text), c.expected);
  write_bytes(c.text);
  ASSERT_EQ(read_bytes(), c.text);
  EXPECT_EQ(davam(path()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadText, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileForm, ExactBytes) {
  EXPECT_EQ(fayl_formasi(kDefaultVeri), "5-6-0-0-2-0-1-100-0-");
  EXPECT_EQ(fayl_formasi(kSample), "9-10-4-10-3-17-2-35-0-");
  EXPECT_EQ(fayl_formasi(Veri::from({kSaveValueBound, 0, 0, 0, 0, 0, 0, 0, 600})),
            "1000000000-0-0-0-0-0-0-0-600-");
}

TEST_F(SaveFile, WritesFileFormAndReadsItBack) {
  const std::vector<Veri> records = {
      kSample, kDefaultVeri, Veri::from({5, 6, 0, 0, 2, 0, 20, 100, 0}),
      Veri::from({0, 0, 0, 0, 0, 0, 0, 0, 0}),
      Veri::from({12, 13, 7, 190, 25, 99, 19, kSaveValueBound, 500})};
  for (const Veri& v : records) {
    ASSERT_TRUE(saxla(v, path()));
    EXPECT_EQ(read_bytes(), fayl_formasi(v));
    EXPECT_EQ(davam(path()), v);
  }
}

TEST_F(SaveFile, ReplacesLongerOldFile) {
  write_bytes(std::string(500, '7'));
  ASSERT_TRUE(saxla(kSample, path()));
  EXPECT_EQ(read_bytes(), "9-10-4-10-3-17-2-35-0-");
}

TEST_F(SaveFile, MissingFileGivesDefault) {
  EXPECT_EQ(davam(path()), kDefaultVeri);
}

TEST_F(SaveFile, UnreadableFileGivesDefault) {
  fs::create_directory(path());
  EXPECT_EQ(davam(path()), kDefaultVeri);
}

TEST_F(SaveFile, OversizedFileGivesDefault) {
  // Short enough, the trailing hyphens are only empty fields to drop.
  write_bytes("9-10-4-10-3-17-2-35-0-" + std::string(1000, '-'));
  EXPECT_EQ(davam(path()), kSample);
  write_bytes("9-10-4-10-3-17-2-35-0-" + std::string(2 << 20, '-'));
  EXPECT_EQ(davam(path()), kDefaultVeri);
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
  EXPECT_FALSE(saxla(Veri::from({5, 6, 0, 0, 2, 0, 1, kSaveValueBound + 1, 0}), path()));
  EXPECT_EQ(read_bytes(), "9-10-4-10-3-17-2-35-0-");
}

// Holding "Saxla" saves every frame; afterwards there is exactly one complete file.
TEST_F(SaveFile, RepeatedSavesLeaveOneCompleteFile) {
  for (Eded frame = 0; frame < 60; ++frame) {
    const Veri v = Veri::from({5, 6, 0, frame, 2, 0, 1, 100 + frame * 1000, 0});
    ASSERT_TRUE(saxla(v, path()));
    ASSERT_EQ(davam(path()), v);
  }
  EXPECT_EQ(read_bytes(), "5-6-0-59-2-0-1-59100-0-");
  EXPECT_EQ(entries(), std::vector<std::string>{"save.txt"});
}

} // namespace
} // namespace tulmerok
