/*
 * Checks where the window settings are kept, how they survive a save and a load, and which sizes a
 * window is given. The file tests work in fresh temporary directories. Loading has one answer for
 * a missing or unusable file, a default WindowSettings, while saving reports failure by its bool
 * and must then leave what stood at the target. The size test feeds in work areas as plain numbers
 * and opens no window.
 */
#include "app/window_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "os/files.h"
#include "tests/temp_dir.h"

namespace tulmerok {
namespace {

namespace fs = std::filesystem;

TEST(WindowSettings, ConfigDirectoryFollowsTheBaseDirectoryRules) {
  struct Case {
    const char* xdg;
    const char* home;
    std::string want;
  };
  // An empty or relative value counts as unset: "relative/conf" falls through to
  // "/home/a/.config/tulmerok", and a relative home leaves no directory at all, given as "". With
  // an absolute first value the home is not needed.
  const Case cases[] = {
      {"/x/conf", "/home/a", "/x/conf/tulmerok"},
      {nullptr, "/home/a", "/home/a/.config/tulmerok"},
      {"", "/home/a", "/home/a/.config/tulmerok"},
      {"relative/conf", "/home/a", "/home/a/.config/tulmerok"},
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
      {nullptr, "relative/home", ""},
      {"/x/conf", nullptr, "/x/conf/tulmerok"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(os::xdg_config_directory(c.xdg, c.home), c.want)
        << (c.xdg ? c.xdg : "null") << " " << (c.home ? c.home : "null");
  EXPECT_EQ(window_settings_path("/x/conf/tulmerok"), "/x/conf/tulmerok/window.txt");
  // Joining "" and the file name blindly would give "/window.txt", at the root of the file system.
  EXPECT_EQ(window_settings_path(""), "") << "no directory: nothing remembered";
}

TEST(WindowSettings, RoundTripsThroughItsFileCreatingTheDirectory) {
  test::TempDir dir("tulmerok-settings");
  const std::string path = (dir.path() / "conf/tulmerok/window.txt").string();
  EXPECT_EQ(load_window_settings(path), WindowSettings{}) << "no file yet: the defaults";
  // The later saves replace an existing file. 1031 x 777 is not 4 : 3, so a remembered size must
  // come back as it was, not corrected to the picture's shape.
  for (const WindowSettings s : {WindowSettings{true, 1600, 1200}, WindowSettings{false, 1031, 777},
                                 WindowSettings{false, 800, 600}}) {
    ASSERT_TRUE(save_window_settings(path, s));
    EXPECT_EQ(load_window_settings(path), s);
  }
  // Only the file itself is left: no temporary beside it.
  int files = 0;
  for (const auto& e : fs::directory_iterator(fs::path(path).parent_path())) {
    ++files;
    EXPECT_EQ(e.path().filename(), "window.txt");
  }
  EXPECT_EQ(files, 1);
  EXPECT_EQ(fs::status(fs::path(path).parent_path()).permissions() & fs::perms::others_all,
            fs::perms::none);
}

TEST(WindowSettings, ADamagedOrStrangeFileGivesTheDefaults) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  // The returned function holds its own copy of the text, since the argument is gone by the time a
  // case runs it.
  const auto write = [](const std::string& text) {
    return [text](const fs::path& p) { std::ofstream(p, std::ios::binary) << text; };
  };
  std::string garbage;
  // 37 shares no factor with 256, so the bytes 11, 48, 85 and so on pass through all 256 values
  // before repeating, zero and newline among them, and are the same on every run.
  for (int i = 0; i < 3000; ++i) garbage += static_cast<char>((i * 37 + 11) % 256);
  // The fifo has no writer, so a load that opened it in blocking mode would hang here instead of
  // failing.
  const Case cases[] = {
      {"garbage", write(garbage)},
      {"empty", write("")},
      {"a key missing", write("fullscreen 1\nwidth 1600\n")},
      {"a key twice", write("fullscreen 1\nwidth 1600\nheight 1200\nwidth 900\n")},
      {"an unknown key", write("fullscreen 1\nwidth 1600\nheight 1200\ncolour 3\n")},
      {"cut short", write("fullscreen 1\nwidth 1600\nheight 12")},
      {"too wide", write("fullscreen 0\nwidth 16385\nheight 600\n")},
      {"too small", write("fullscreen 0\nwidth 800\nheight 149\n")},
      {"negative", write("fullscreen 0\nwidth -800\nheight 600\n")},
      {"fullscreen 2", write("fullscreen 2\nwidth 800\nheight 600\n")},
      {"a number with junk", write("fullscreen 1\nwidth 1600px\nheight 1200\n")},
      {"huge", write(std::string(1 << 20, '\n'))},
      {"a directory", [](const fs::path& p) { fs::create_directory(p); }},
      {"a fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    test::TempDir dir("tulmerok-settings");
    const fs::path p = dir.path() / "window.txt";
    c.make(p);
    EXPECT_EQ(load_window_settings(p.string()), WindowSettings{}) << c.name;
  }
  // The same keys in another order are fine.
  EXPECT_EQ(parse_window_settings("height 700\nfullscreen 1\nwidth 900\n"),
            (WindowSettings{true, 900, 700}));
}

TEST(WindowSettings, SizesKeepThePicturesShapeAndFitTheWorkArea) {
  struct Case {
    const char* what;
    int n; // --scale n; 0: a first start with nothing remembered
    int area_w, area_h;
    std::pair<int, int> want;
  };
  // The wanted sizes are multiples of 200 x 150. On 1920 x 1080, 1600 x 1200 is too tall and 1400
  // x 1050 is the next that fits. A first start keeps some height spare: 1200 x 900 would just
  // fill an area 900 high, yet 1000 x 750 is wanted.
  const Case cases[] = {
      {"scale 2 fits", 2, 2560, 1400, {1600, 1200}},
      {"scale 2 on 1920 x 1080: 1.75 times", 2, 1920, 1080, {1400, 1050}},
      {"scale 3 on 2560 x 1440: 2.25 times", 3, 2560, 1440, {1800, 1350}},
      {"scale 3 on a narrow area", 3, 1000, 2000, {1000, 750}},
      {"scale 1 on a small screen stays the picture", 1, 640, 480, {800, 600}},
      {"scale 2 on a small screen", 2, 640, 480, {800, 600}},
      {"first start on 1024 x 768", 0, 1024, 768, {800, 600}},
      {"first start on 1920 x 1080", 0, 1920, 1080, {1200, 900}},
      {"first start on 2560 x 1440", 0, 2560, 1440, {1600, 1200}},
      {"first start on 1920 x 900", 0, 1920, 900, {1000, 750}},
      {"first start on 3840 x 2160", 0, 3840, 2160, {2400, 1800}},
      {"first start on a tall, narrow area", 0, 1000, 2000, {1000, 750}},
  };
  for (const Case& c : cases) {
    const auto got = c.n == 0 ? first_window_size(c.area_w, c.area_h)
                              : scaled_window_size(c.n, c.area_w, c.area_h);
    EXPECT_EQ(got, c.want) << c.what;
    EXPECT_EQ(got.first * 3, got.second * 4) << c.what << ": not 4 : 3";
  }
}

TEST(WindowSettings, ASaveThatCannotBeWrittenFailsAndKeepsTheOldFile) {
  test::TempDir dir("tulmerok-settings");
  // The directory's place is taken by a file.
  std::ofstream(dir.path() / "tulmerok") << "x";
  EXPECT_FALSE(save_window_settings((dir.path() / "tulmerok/window.txt").string(), {}));
  // This is the path that window_settings_path gives when there is no directory.
  EXPECT_FALSE(save_window_settings("", {}));
  // A target that is a directory is not replaced.
  const fs::path target = dir.path() / "window.txt";
  // The child makes the target a directory with contents, so the last check shows that those
  // survive too.
  fs::create_directories(target / "inside");
  EXPECT_FALSE(save_window_settings(target.string(), {true, 900, 700}));
  EXPECT_TRUE(fs::is_directory(target / "inside"));
}

} // namespace
} // namespace tulmerok
