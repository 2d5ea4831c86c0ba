/*
 * Puts settings on disk and reads them back, checking what is accepted, what is refused and what
 * happens to the files. The tests write bytes as settings.ini or the older window.txt into a
 * temporary directory, let load_settings return the settings with a warning, and let save_settings
 * write them again; parse_settings takes text without a file. One rule runs through the case
 * tables: a file is taken whole or not at all, so a single bad line gives the defaults for all
 * options. Refused input must still be there after the next save.
 */
#include "app/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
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
  // XDG_CONFIG_HOME counts only as an absolute path; null, empty or relative, it gives way to
  // .config under the home directory, which must be absolute too. With neither, the result is an
  // empty string, a directory save_settings refuses.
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
  // Null is printed as a word because streaming a null char pointer is undefined.
  for (const Case& c : cases)
    EXPECT_EQ(os::xdg_config_directory(c.xdg, c.home), c.want)
        << (c.xdg ? c.xdg : "null") << " " << (c.home ? c.home : "null");
}

TEST(SettingsFile, EveryOptionRoundTripsThroughTheFile) {
  test::TempDir dir("tulmerok-settings");
  // Neither of the two levels exists yet, so the first save has to create both.
  const std::string conf = (dir.path() / "conf/tulmerok").string();
  EXPECT_TRUE(load_settings(conf).settings == Settings{}) << "no file yet: the defaults";
  // Values inside the bounds and on the steps: a game speed of 70 is allowed where 75 is not, a
  // pointer speed of 700 where 450 is not.
  Settings odd;
  odd.fullscreen = true;
  odd.width = 1031;
  odd.height = 777;
  odd.music_volume = 0;
  odd.effects_volume = 30;
  odd.mute = true;
  odd.sound_pauses = false;
  odd.game_speed = 70;
  odd.title_wait = false;
  odd.pointer_speed = 700;
  odd.language = "ru";
  // The defaults are saved second, over the odd values, so an option that the save left standing
  // from the old file would show.
  for (const Settings& s : {odd, Settings{}}) {
    ASSERT_TRUE(save_settings(conf, s));
    const LoadedSettings got = load_settings(conf);
    EXPECT_TRUE(got.settings == s);
    EXPECT_EQ(got.warning, "");
    // The language can also be read by itself, and must agree with the full load.
    EXPECT_EQ(settings_language(conf), s.language);
  }
  // Only the file itself: no temporary beside it, and a directory only its owner enters.
  int files = 0;
  for (const auto& e : fs::directory_iterator(conf)) {
    ++files;
    EXPECT_EQ(e.path().filename(), "settings.ini");
  }
  EXPECT_EQ(files, 1);
  // The mask picks out the read, write and enter bits for other users; none of them may be set.
  EXPECT_EQ(fs::status(conf).permissions() & fs::perms::others_all, fs::perms::none);
  // Written by hand: comments, blanks, other spacing, keys left out keep their defaults.
  std::string why;
  // Mixes both line ends, both comment signs and blanks around a key. The height is only named in
  // a comment, so it keeps its default.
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
  // Returns a function that holds its own copy of the text, since the file is written later, once
  // the case has its directory. Binary mode keeps line ends and NUL bytes as given.
  const auto write = [](const std::string& text) {
    return [text](const fs::path& p) { std::ofstream(p, std::ios::binary) << text; };
  };
  std::string garbage;
  for (int i = 0; i < 3000; ++i) garbage += static_cast<char>((i * 37 + 11) % 256);
  // Strings with NUL bytes carry their length, or they would end at the first one. The 15 bytes of
  // UTF-16 stop halfway through the closing bracket, and D83D is the first half of a pair with a
  // line end where the second should be. A height cut down to 12 is still a number, so only the
  // lower bound catches it. 64 * 1024 + 1 is one byte over the limit, and its blank lines would
  // otherwise be valid.
  const Case cases[] = {
      {"garbage", write(garbage), "line 1"},
      {"cut short in a number", write("[window]\nwidth = 1600\nheight = 12"),
       "line 3: a value out of bounds"},
      {"UTF-16 of an odd length", write(std::string("\xFF\xFE[\0s\0o\0u\0n\0d\0]", 15)),
       "damaged UTF-16 text"},
      {"UTF-16 with half a pair", write(std::string("\xFE\xFF\xD8\x3D\0\n", 6)),
       "damaged UTF-16 text"},
      {"just too large", write(std::string(64 * 1024 + 1, '\n')), "too large"},
      {"a key before any section", write("mute = 1\n"), "line 1: an unknown key"},
      {"a key in the wrong section", write("[window]\nmute = 1\n"), "line 2: an unknown key"},
      {"an unknown section", write("[colours]\n"), "line 1: an unknown section"},
      {"an unclosed section", write("[sound\n"), "line 1: a section without"},
      {"no '='", write("[sound]\nmute 1\n"), "line 2: no '='"},
      {"a key twice", write("[sound]\nmute = 1\nmute = 0\n"), "line 3: a key given twice"},
      {"a volume too high", write("[sound]\nmusic = 101\n"), "line 2: a value out of bounds"},
      {"a negative volume", write("[sound]\neffects = -1\n"), "a value out of bounds"},
      {"a switch of 2", write("[sound]\nmute = 2\n"), "a value out of bounds"},
      {"a game speed off its steps", write("[assist]\ngame_speed = 75\n"),
       "line 2: a value out of bounds"},
      {"a game speed too slow", write("[assist]\ngame_speed = 40\n"), "a value out of bounds"},
      {"an assist in another section", write("[sound]\ngame_speed = 60\n"), "an unknown key"},
      {"a pointer speed off its steps", write("[input]\npointer_speed = 450\n"),
       "a value out of bounds"},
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
  // Opening a fifo for reading normally waits for a writer, and there is none here, so the load
  // has to notice what it is instead of hanging.
  for (const Case& c : cases) {
    test::TempDir dir("tulmerok-settings");
    const fs::path p = dir.path() / "settings.ini";
    c.make(p);
    const LoadedSettings got = load_settings(dir.path().string());
    EXPECT_TRUE(got.settings == Settings{}) << c.name;
    EXPECT_NE(got.warning.find(c.says), std::string::npos) << c.name << ": " << got.warning;
    // The warning is meant to be one line, whatever bytes the file held.
    EXPECT_EQ(got.warning.find('\n'), std::string::npos) << c.name << ": one line";
    // rfind from position 0 can only match at the very start, so this asks whether the warning
    // begins with the prefix.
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
    // True unless a case says otherwise: the old file is expected to be removed, even when it was
    // damaged.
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
  // All three keys are needed, once each and in any order, and nothing else may stand beside them.
  // One wrong line drops the good ones too, so "fullscreen 1" is not kept when the width has junk
  // after it. The last three cases are too large or no regular file, and they stay where they are.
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
    // Unlike a damaged settings.ini, a damaged window.txt is passed over without a word.
    EXPECT_EQ(got.warning, "") << c.name;
    EXPECT_EQ(fs::exists(old), !c.gone) << c.name;
    if (c.gone) {
      // window.txt is gone by now, so settings other than the defaults can only come from the
      // settings.ini that the first load wrote.
      EXPECT_TRUE(load_settings(dir.path().string()).settings == c.want) << c.name << ": kept";
    }
  }
  // settings.ini wins over a window.txt left beside it, which stays untouched.
  test::TempDir dir("tulmerok-settings");
  // settings.ini has to exist before window.txt is put beside it; otherwise the load would move
  // the old file in.
  ASSERT_TRUE(save_settings(dir.path().string(), Settings{}));
  std::ofstream(dir.path() / "window.txt") << "fullscreen 1\nwidth 1600\nheight 1200\n";
  EXPECT_TRUE(load_settings(dir.path().string()).settings == Settings{});
  EXPECT_TRUE(fs::exists(dir.path() / "window.txt"));
}

// The forms editors save: Notepad's UTF-8 with its byte-order mark, "Unicode" (UTF-16 LE),
// UTF-16 BE, CR LF, a last line without its line end, up to 64 KiB. Written back as UTF-8
// without a mark, with the platform's line ends.
TEST(SettingsFile, TheFormsEditorsSaveAreRead) {
  // The comment holds letters outside ASCII, and the last line has no line end, so the final key
  // is lost if only ended lines are read.
  const std::string plain =
      "# Pəncərə\n[sound]\nmute = 1\n\n[window]\nwidth = 1200\n[game]\nlanguage = ru";
  const auto crlf = [](const std::string& t) {
    std::string out;
    for (char c : t) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
  };
  // UTF-16 of UTF-8 text (the BMP is enough here, and "\U0001F600" for a pair).
  const auto utf16 = [](const std::string& t, bool big) {
    std::u32string points;
    for (std::size_t i = 0; i < t.size();) {
      const auto c = static_cast<unsigned char>(t[i]);
      // The first byte tells the length of the character, and each further byte adds six bits. For
      // C9 99 the length is 2 and the value (0x09 << 6) | 0x19 = 0x259. The text must be valid
      // UTF-8, as nothing here checks it.
      const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      char32_t p = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
      for (int k = 1; k < n; ++k) p = (p << 6) | (static_cast<unsigned char>(t[i + k]) & 0x3F);
      points += p;
      i += static_cast<std::size_t>(n);
    }
    // Starts with the byte-order mark, U+FEFF, written in the chosen order.
    std::string out = big ? "\xFE\xFF" : "\xFF\xFE";
    const auto unit = [&](char32_t u) {
      const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
      out += big ? hi : lo;
      out += big ? lo : hi;
    };
    for (char32_t p : points) {
      if (p < 0x10000) {
        unit(p);
      } else {
        // A code point past 0xFFFF becomes two units of ten bits each. 0x1F600 - 0x10000 = 0xF600,
        // whose upper bits are 0x3D and lower bits 0x200, giving D83D and DE00.
        unit(0xD800 + ((p - 0x10000) >> 10));
        unit(0xDC00 + ((p - 0x10000) & 0x3FF));
      }
    }
    return out;
  };
  // Stops less than one line past 60 KiB, so the comments and the settings after them still fit in
  // 64 KiB.
  std::string comments;
  while (comments.size() < 60 * 1024) comments += "; a comment the player wrote, ə ğ ş\n";
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"no line end at the end", plain},
      {"one at the end", plain + "\n"},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + plain + "\n"},
      {"CR LF", crlf(plain + "\n")},
      {"CR LF, none at the end", crlf(plain)},
      {"UTF-16 LE (Notepad's Unicode)", utf16(plain, false)},
      {"UTF-16 LE, CR LF (Out-File)", utf16(crlf(plain + "\n"), false)},
      {"UTF-16 BE", utf16(plain + "\n", true)},
      {"UTF-16 with a pair", utf16("# \U0001F600\n" + plain, false)},
      {"60 KiB of comments", comments + plain},
  };
  Settings want;
  want.mute = true;
  want.width = 1200;
  want.language = "ru";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir("tulmerok-settings");
    const fs::path p = dir.path() / "settings.ini";
    std::ofstream(p, std::ios::binary) << c.bytes;
    const LoadedSettings got = load_settings(dir.path().string());
    EXPECT_EQ(got.warning, "");
    EXPECT_TRUE(got.settings == want);
    EXPECT_EQ(settings_language(dir.path().string()), "ru");
    ASSERT_TRUE(save_settings(dir.path().string(), got.settings));
    std::ifstream in(p, std::ios::binary);
    const std::string back{std::istreambuf_iterator<char>(in), {}};
    // The saved text comes from the settings alone: it is the same for all forms, and the comments
    // of the file that was read are not carried over.
    EXPECT_EQ(back, settings_text(want)); // UTF-8, no mark, "\n" on this platform
    // Nothing was refused, so there was nothing to set aside.
    EXPECT_FALSE(fs::exists(dir.path() / "settings.ini.bad"));
  }
}

// Each line is read whole, as it stands: what an INI library of the usual settings would
// read otherwise (a long line cut into two, a blank-led line joined to the key before it, a
// NUL ending the text, ':' for '=', words after a section or a value).
TEST(SettingsFile, EachLineIsReadWholeAsItStands) {
  struct Case {
    const char* name;
    std::string text;
    bool read;
  };
  // The NUL case gives its length, 27, to keep the NUL and what follows it. A parser that stopped
  // there would see a valid "mute = 1" and miss the unknown section, so refusal proves that it
  // read on.
  const Case cases[] = {
      {"a comment of 300 characters", "[sound]\n# " + std::string(300, 'x') + "\nmute = 1\n", true},
      {"a key led by blanks after a key", "[window]\nwidth = 1200\n  height = 700\n", true},
      {"a NUL byte", std::string("[sound]\nmute = 1\0\n[colours]\n", 27), false},
      {"':' for '='", "[sound]\nmute : 1\n", false},
      {"words after a section", "[sound] mine\nmute = 1\n", false},
      {"a comment after a value", "[window]\nwidth = 1200 ; wide\n", false},
  };
  for (const Case& c : cases) {
    std::string why;
    const auto got = parse_settings(c.text, why);
    EXPECT_EQ(got.has_value(), c.read) << c.name << ": " << why;
    if (got && c.read) {
      // The accepted cases set different keys, so either result will do. For the second, both
      // width and height must have arrived, each from its own line.
      EXPECT_TRUE(got->mute || (got->width == 1200 && got->height == 700)) << c.name;
    }
  }
}

// A file that was not read is never replaced before it is kept as settings.ini.bad (the
// latest one); something that is no file is left where it is.
TEST(SettingsFile, AFileThatWasNotReadIsKeptBeforeANewOneIsWritten) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The 65537 signs would be one valid comment line and are refused for their size alone. The last
  // case has a single byte after the mark, half a UTF-16 unit.
  const Case cases[] = {
      {"damaged", "[window]\nwidth = wide\n"},
      {"too large", std::string(64 * 1024 + 1, '#')},
      {"damaged UTF-16", "\xFF\xFE["},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir("tulmerok-settings");
    const std::string d = dir.path().string();
    // The unnamed streams close at the end of their statements, so the bytes are in the files
    // before the load. This older copy has to make way for the newer one.
    std::ofstream(dir.path() / "settings.ini.bad") << "an older one";
    std::ofstream(dir.path() / "settings.ini", std::ios::binary) << c.bytes;
    EXPECT_NE(load_settings(d).warning, "");
    Settings s;
    s.mute = true;
    ASSERT_TRUE(save_settings(d, s));
    std::ifstream kept(dir.path() / "settings.ini.bad", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.bytes);
    EXPECT_TRUE(load_settings(d).settings == s);
    // Once read, the file is replaced as ever.
    ASSERT_TRUE(save_settings(d, Settings{}));
    // The second save replaces a file that could be read, so the copy must still hold the damaged
    // bytes and not the muted settings.
    std::ifstream still(dir.path() / "settings.ini.bad", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(still), {}), c.bytes);
  }
}

TEST(SettingsFile, ASaveThatCannotBeWrittenFailsAndKeepsWhatIsThere) {
  test::TempDir dir("tulmerok-settings");
  // The directory's place is taken by a file.
  std::ofstream(dir.path() / "tulmerok") << "x";
  EXPECT_FALSE(save_settings((dir.path() / "tulmerok").string(), {}));
  // The empty name is what xdg_config_directory returns when it finds no place, so a save there
  // has to fail, not write into the working directory.
  EXPECT_FALSE(save_settings("", {}));
  // A target that is a directory is not replaced.
  fs::create_directories(dir.path() / "settings.ini/inside");
  EXPECT_FALSE(save_settings(dir.path().string(), {}));
  // The directory is not empty, and what is inside it must survive the failed save.
  EXPECT_TRUE(fs::is_directory(dir.path() / "settings.ini/inside"));
}

// Root running the game with a player's HOME: a settings.ini the player linked to a file of
// root's is not written through, and the reason is given; the user's own link is.
TEST(SettingsFile, APlayersLinkIsNotWrittenThroughByRoot) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link another owner";
  test::TempDir dir("tulmerok-settings");
  fs::create_directory(dir.path() / "roots");
  const fs::path victim = dir.path() / "roots/settings.ini";
  ASSERT_TRUE(save_settings((dir.path() / "roots").string(), Settings{}));
  fs::create_symlink(victim, dir.path() / "settings.ini");
  std::string why;
  // Here the link and its target both belong to root, so the save goes through.
  EXPECT_TRUE(save_settings(dir.path().string(), Settings{}, &why)) << why;
  // lchown changes the owner of the link itself; chown would follow it and change the target.
  ASSERT_EQ(::lchown((dir.path() / "settings.ini").c_str(), 65534, 65534), 0);
  Settings muted;
  muted.mute = true;
  EXPECT_FALSE(save_settings(dir.path().string(), muted, &why));
  EXPECT_EQ(why, "a link or its target belongs to another user");
  // Reading through the link is still allowed. It gives the defaults, so the muted settings never
  // reached the target.
  EXPECT_TRUE(load_settings(dir.path().string()).settings == Settings{});
  // The link was not replaced by a plain file either.
  EXPECT_TRUE(fs::is_symlink(dir.path() / "settings.ini"));
}

} // namespace
} // namespace tulmerok
