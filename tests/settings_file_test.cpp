#include "app/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "os/files.h"
#include "tests/temp_dir.h"

namespace tulmerok {
namespace {

namespace fs = std::filesystem;

TEST(SettingsFile, ConfigDirectoryFollowsTheBaseDirectoryRules) {
  struct Case {
    const char* xdg;
    const char* home;
    std::string want;
  };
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
}

TEST(SettingsFile, EveryOptionRoundTripsThroughTheFile) {
  test::TempDir dir("tulmerok-settings");
  const std::string conf = (dir.path() / "conf/tulmerok").string();
  EXPECT_TRUE(load_settings(conf).settings == Settings{}) << "no file yet: the defaults";
  Settings odd;
  odd.fullscreen = true;
  odd.width = 1031;
  odd.height = 777;
  odd.music_volume = 0;
  odd.effects_volume = 30;
  odd.mute = true;
  odd.sound_pauses = false;
  odd.language = "ru";
  for (const Settings& s : {odd, Settings{}}) {
    ASSERT_TRUE(save_settings(conf, s));
    const LoadedSettings got = load_settings(conf);
    EXPECT_TRUE(got.settings == s);
    EXPECT_EQ(got.warning, "");
    EXPECT_EQ(settings_language(conf), s.language);
  }
  // Only the file itself: no temporary beside it, and a directory only its owner enters.
  int files = 0;
  for (const auto& e : fs::directory_iterator(conf)) {
    ++files;
    EXPECT_EQ(e.path().filename(), "settings.ini");
  }
  EXPECT_EQ(files, 1);
  EXPECT_EQ(fs::status(conf).permissions() & fs::perms::others_all, fs::perms::none);
  // Written by hand: comments, blanks, other spacing, keys left out keep their defaults.
  std::string why;
  const auto hand = parse_settings(
      "; mine\r\n[sound]\n  mute=1 \n\n[window]\nwidth = 1200\n# height stays\n", why);
  ASSERT_TRUE(hand) << why;
  Settings want;
  want.mute = true;
  want.width = 1200;
  EXPECT_TRUE(*hand == want);
}

TEST(SettingsFile, ADamagedFileGivesTheDefaultsAndOneWarning) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* says; // part of the warning
  };
  const auto write = [](const std::string& text) {
    return [text](const fs::path& p) { std::ofstream(p, std::ios::binary) << text; };
  };
  std::string garbage;
  for (int i = 0; i < 3000; ++i) garbage += static_cast<char>((i * 37 + 11) % 256);
  const Case cases[] = {
      {"garbage", write(garbage), "line 1"},
      {"cut short", write("[window]\nwidth = 1600\nheight = 12"), "line 3: cut short"},
      {"a key before any section", write("mute = 1\n"), "line 1: an unknown key"},
      {"a key in the wrong section", write("[window]\nmute = 1\n"), "line 2: an unknown key"},
      {"an unknown section", write("[colours]\n"), "line 1: an unknown section"},
      {"an unclosed section", write("[sound\n"), "line 1: a section without"},
      {"no '='", write("[sound]\nmute 1\n"), "line 2: no '='"},
      {"a key twice", write("[sound]\nmute = 1\nmute = 0\n"), "line 3: a key given twice"},
      {"a volume too high", write("[sound]\nmusic = 101\n"), "line 2: a value out of bounds"},
      {"a negative volume", write("[sound]\neffects = -1\n"), "a value out of bounds"},
      {"a switch of 2", write("[sound]\nmute = 2\n"), "a value out of bounds"},
      {"an unknown language", write("[game]\nlanguage = ru_RU\n"), "line 2: a language other"},
      {"a language twice", write("[game]\nlanguage = en\nlanguage=\n"), "a key given twice"},
      {"too narrow", write("[window]\nwidth = 199\n"), "a value out of bounds"},
      {"a number with junk", write("[window]\nwidth = 1600px\n"), "a value out of bounds"},
      {"no number", write("[window]\nwidth =\n"), "a value out of bounds"},
      {"huge", write(std::string(1 << 20, '\n')), "too large"},
      {"a directory", [](const fs::path& p) { fs::create_directory(p); }, "not a regular file"},
      {"a fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "not a regular file"},
  };
  for (const Case& c : cases) {
    test::TempDir dir("tulmerok-settings");
    const fs::path p = dir.path() / "settings.ini";
    c.make(p);
    const LoadedSettings got = load_settings(dir.path().string());
    EXPECT_TRUE(got.settings == Settings{}) << c.name;
    EXPECT_NE(got.warning.find(c.says), std::string::npos) << c.name << ": " << got.warning;
    EXPECT_EQ(got.warning.find('\n'), std::string::npos) << c.name << ": one line";
    EXPECT_EQ(got.warning.rfind("tulmerok: ", 0), 0U) << c.name;
  }
}

// window.txt of older versions: read once into settings.ini, then gone; a damaged one
// gives the defaults and is gone too. Anything no file of ours can be is left alone.
TEST(SettingsFile, TheOldWindowFileIsMovedIn) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    Settings want;
    bool gone = true;
  };
  const auto write = [](const std::string& text) {
    return [text](const fs::path& p) { std::ofstream(p, std::ios::binary) << text; };
  };
  Settings big;
  big.fullscreen = true;
  big.width = 1600;
  big.height = 1200;
  Settings other_order;
  other_order.fullscreen = true;
  other_order.width = 900;
  other_order.height = 700;
  std::string garbage;
  for (int i = 0; i < 3000; ++i) garbage += static_cast<char>((i * 37 + 11) % 256);
  const Case cases[] = {
      {"as written", write("fullscreen 1\nwidth 1600\nheight 1200\n"), big},
      {"another order", write("height 700\nfullscreen 1\nwidth 900\n"), other_order},
      {"garbage", write(garbage), {}},
      {"empty", write(""), {}},
      {"a key missing", write("fullscreen 1\nwidth 1600\n"), {}},
      {"a key twice", write("fullscreen 1\nwidth 1600\nheight 1200\nwidth 900\n"), {}},
      {"an unknown key", write("fullscreen 1\nwidth 1600\nheight 1200\ncolour 3\n"), {}},
      {"a key of settings.ini's [sound]",
       write("fullscreen 1\nwidth 1600\nheight 1200\nmute 1\n"),
       {}},
      {"cut short", write("fullscreen 1\nwidth 1600\nheight 12"), {}},
      {"too wide", write("fullscreen 0\nwidth 16385\nheight 600\n"), {}},
      {"too small", write("fullscreen 0\nwidth 800\nheight 149\n"), {}},
      {"negative", write("fullscreen 0\nwidth -800\nheight 600\n"), {}},
      {"fullscreen 2", write("fullscreen 2\nwidth 800\nheight 600\n"), {}},
      {"a number with junk", write("fullscreen 1\nwidth 1600px\nheight 1200\n"), {}},
      {"huge", write(std::string(1 << 20, '\n')), {}, false},
      {"a directory", [](const fs::path& p) { fs::create_directory(p); }, {}, false},
      {"a fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, {}, false},
  };
  for (const Case& c : cases) {
    test::TempDir dir("tulmerok-settings");
    const fs::path old = dir.path() / "window.txt";
    c.make(old);
    const LoadedSettings got = load_settings(dir.path().string());
    EXPECT_TRUE(got.settings == c.want) << c.name;
    EXPECT_EQ(got.warning, "") << c.name;
    EXPECT_EQ(fs::exists(old), !c.gone) << c.name;
    if (c.gone) {
      EXPECT_TRUE(load_settings(dir.path().string()).settings == c.want) << c.name << ": kept";
    }
  }
  // settings.ini wins over a window.txt left beside it, which stays untouched.
  test::TempDir dir("tulmerok-settings");
  ASSERT_TRUE(save_settings(dir.path().string(), Settings{}));
  std::ofstream(dir.path() / "window.txt") << "fullscreen 1\nwidth 1600\nheight 1200\n";
  EXPECT_TRUE(load_settings(dir.path().string()).settings == Settings{});
  EXPECT_TRUE(fs::exists(dir.path() / "window.txt"));
}

TEST(SettingsFile, ASaveThatCannotBeWrittenFailsAndKeepsWhatIsThere) {
  test::TempDir dir("tulmerok-settings");
  // The directory's place is taken by a file.
  std::ofstream(dir.path() / "tulmerok") << "x";
  EXPECT_FALSE(save_settings((dir.path() / "tulmerok").string(), {}));
  EXPECT_FALSE(save_settings("", {}));
  // A target that is a directory is not replaced.
  fs::create_directories(dir.path() / "settings.ini/inside");
  EXPECT_FALSE(save_settings(dir.path().string(), {}));
  EXPECT_TRUE(fs::is_directory(dir.path() / "settings.ini/inside"));
}

// Root running the game with a player's HOME: a settings.ini the player linked to a file of
// root's is not written through, and the reason is given; the user's own link is.
TEST(SettingsFile, APlayersLinkIsNotWrittenThroughByRoot) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link another owner";
  test::TempDir dir("tulmerok-settings");
  const fs::path victim = dir.path() / "victim";
  std::ofstream(victim) << "root's own";
  fs::create_symlink(victim, dir.path() / "settings.ini");
  std::string why;
  EXPECT_TRUE(save_settings(dir.path().string(), Settings{}, &why)) << why;
  ASSERT_EQ(::lchown((dir.path() / "settings.ini").c_str(), 65534, 65534), 0);
  Settings muted;
  muted.mute = true;
  EXPECT_FALSE(save_settings(dir.path().string(), muted, &why));
  EXPECT_EQ(why, "a link or its target belongs to another user");
  EXPECT_TRUE(load_settings(dir.path().string()).settings == Settings{});
  EXPECT_TRUE(fs::is_symlink(dir.path() / "settings.ini"));
}

} // namespace
} // namespace tulmerok
