// A file kept open to be read in parts (the fonts): opened with the same refusals as a file
// read whole, never blocking on what stands under the name, and giving the bytes where they
// lie.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "os/files.h"
#include "temp_dir.h"

namespace tulmerok {
namespace {

TEST(RegularFile, OpensWhatAWholeReadTakesAndReadsItsParts) {
  test::TempDir dir;
  std::ofstream("font.ttf", std::ios::binary) << "0123456789";
  ASSERT_EQ(::mkfifo("fifo", 0644), 0);
  ASSERT_EQ(::mkdir("folder", 0755), 0);
  struct Case {
    const char* path;
    std::size_t max;
    const char* why; // nullptr: opened
  };
  const Case cases[] = {{"font.ttf", 10, nullptr},
                        {"font.ttf", 9, "too large"},
                        {"missing.ttf", 100, "No such file or directory"},
                        {"folder", 100, "not a regular file"},
                        {"fifo", 100, "not a regular file"},
                        {"/dev/zero", 100, "not a regular file"}};
  for (const Case& c : cases) {
    std::string why, whole_why;
    const auto file = os::open_regular_file(c.path, c.max, &why);
    const auto whole = os::read_regular_file(c.path, c.max, &whole_why);
    EXPECT_EQ(file != nullptr, c.why == nullptr) << c.path;
    EXPECT_EQ(whole.has_value(), c.why == nullptr) << c.path;
    if (c.why != nullptr) {
      EXPECT_EQ(why, c.why) << c.path;
      EXPECT_EQ(whole_why, c.why) << c.path;
    }
  }
  const auto file = os::open_regular_file("font.ttf", 100);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->size(), 10u);
  char got[8] = {};
  EXPECT_EQ(file->read_at(3, got, 4), 4u);
  EXPECT_EQ(std::string(got, 4), "3456");
  EXPECT_EQ(file->read_at(8, got, 4), 2u) << "the end";
  EXPECT_EQ(std::string(got, 2), "89");
  EXPECT_EQ(file->read_at(10, got, 4), 0u) << "past the end";
  EXPECT_EQ(file->read_at(0, got, 4), 4u) << "the start again";
  EXPECT_EQ(std::string(got, 4), "0123");
}

} // namespace
} // namespace tulmerok
