// What differs on Windows, tested on Windows (run under Wine by tests/windows/run.sh, from a
// folder holding the game's DLLs and its "data" folder): replacing and reading files, the
// working directory, the frame clock's wait and the font lookup.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "draw/font_lookup_windows.h"
#include "draw/fonts.h"
#include "os/clock.h"
#include "os/files.h"

namespace tulmerok {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void spit(const fs::path& p, const std::string& s) {
  std::ofstream f(p, std::ios::binary);
  f << s;
}

std::string utf8(const fs::path& p) {
  const std::u8string s = p.u8string();
  return {s.begin(), s.end()};
}

fs::path from_utf8(const std::string& s) {
  return fs::path(std::u8string(s.begin(), s.end()));
}

// A fresh directory with a non-ASCII name, so every name goes through UTF-8 and back.
class Folder : public ::testing::Test {
protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / from_utf8(std::string("tulmerok-səviyyə-") + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir_, ec))
      SetFileAttributesW(e.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove_all(dir_, ec);
  }
  // Names in the directory other than save.txt: temporaries left behind.
  std::vector<std::string> others() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename() != "save.txt") out.push_back(e.path().filename().string());
    return out;
  }
  fs::path dir_;
};

using SaveReplace = Folder; // not "ReplaceFile": windows.h makes that a macro

TEST_F(SaveReplace, WritesANewFileAndReplacesALongerOne) {
  const fs::path save = dir_ / "save.txt";
  ASSERT_TRUE(os::replace_file(utf8(save), "5-6-0-0-2-0-1-100-0-123456789"));
  EXPECT_EQ(slurp(save), "5-6-0-0-2-0-1-100-0-123456789");
  ASSERT_TRUE(os::replace_file(utf8(save), "1-2-"));
  EXPECT_EQ(slurp(save), "1-2-");
  EXPECT_TRUE(others().empty());
}

TEST_F(SaveReplace, LeavesAReadOnlyFileAndADirectoryAlone) {
  const fs::path save = dir_ / "save.txt";
  spit(save, "old");
  ASSERT_TRUE(SetFileAttributesW(save.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(os::replace_file(utf8(save), "new"));
  EXPECT_EQ(slurp(save), "old");
  const fs::path sub = dir_ / "dir.txt";
  fs::create_directory(sub);
  EXPECT_FALSE(os::replace_file(utf8(sub), "new"));
  EXPECT_TRUE(fs::is_directory(sub));
  EXPECT_EQ(others(), std::vector<std::string>{"dir.txt"});
}

// What the level screen says after a failed save; asking leaves nothing behind.
TEST_F(SaveReplace, AFailedSaveSaysWhatStandsInItsWay) {
  const fs::path save = dir_ / "save.txt";
  EXPECT_EQ(os::write_problem(utf8(save)), os::WriteProblem::unknown);
  spit(save, "old");
  EXPECT_EQ(os::write_problem(utf8(save)), os::WriteProblem::unknown);
  ASSERT_TRUE(SetFileAttributesW(save.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(os::write_problem(utf8(save)), os::WriteProblem::write_protected);
  const fs::path sub = dir_ / "dir.txt";
  fs::create_directory(sub);
  EXPECT_EQ(os::write_problem(utf8(sub)), os::WriteProblem::not_a_file);
  EXPECT_EQ(others(), std::vector<std::string>{"dir.txt"});
  EXPECT_EQ(slurp(save), "old");
}

TEST_F(SaveReplace, FailsInAMissingDirectory) {
  EXPECT_FALSE(os::replace_file(utf8(dir_ / "nowhere" / "save.txt"), "x"));
}

TEST_F(SaveReplace, RemovesOnlyTemporariesOfGoneProcesses) {
  const fs::path save = dir_ / "save.txt";
  // Process ids are multiples of 4 below 2^32; this one is never given out.
  const fs::path stale = dir_ / ".save.txt.tmp.4294967292.abcdefghij";
  const fs::path mine =
      dir_ / (".save.txt.tmp." + std::to_string(GetCurrentProcessId()) + ".abcdefghij");
  spit(stale, "half");
  spit(mine, "busy");
  ASSERT_TRUE(os::replace_file(utf8(save), "new"));
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(mine));
  EXPECT_EQ(slurp(save), "new");
}

using ReadFile = Folder;

TEST_F(ReadFile, ReadsOnlySmallFilesOnADisk) {
  const fs::path save = dir_ / "save.txt";
  spit(save, "5-6-");
  EXPECT_EQ(os::read_regular_file(utf8(save), 100), "5-6-");
  struct Case {
    std::string path;
    std::size_t max;
    std::string why;
  };
  fs::create_directory(dir_ / "dir");
  for (const Case& c : {Case{utf8(save), 3, "too large"},
                        Case{utf8(dir_ / "missing.txt"), 100, "No such file or directory"},
                        Case{utf8(dir_ / "dir"), 100, "not a regular file"},
                        Case{"NUL", 100, "not a regular file"}, // a device
                        Case{"\\\\.\\pipe\\tulmerok-none", 100, ""}}) {
    std::string why;
    bool refused = false;
    EXPECT_FALSE(os::read_regular_file(c.path, c.max, &why, &refused)) << c.path;
    if (!c.why.empty()) {
      EXPECT_EQ(why, c.why) << c.path;
      // Only what stands there and cannot be a file of the game's is a refusal.
      EXPECT_EQ(refused, c.why != "No such file or directory") << c.path;
    }
    // Kept open to be read in parts (a font), the same refusals.
    std::string open_why;
    EXPECT_FALSE(os::open_regular_file(c.path, c.max, &open_why)) << c.path;
    if (!c.why.empty()) EXPECT_EQ(open_why, c.why) << c.path;
  }
  const auto file = os::open_regular_file(utf8(save), 100);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->size(), 4u);
  char got[4] = {};
  EXPECT_EQ(file->read_at(2, got, 4), 2u);
  EXPECT_EQ(std::string(got, 2), "6-");
  EXPECT_EQ(file->read_at(4, got, 4), 0u) << "past the end";
}

TEST_F(Folder, WorkingDirectoryIsGivenInUtf8) {
  const fs::path old = fs::current_path();
  fs::current_path(dir_);
  const std::string got = os::working_directory();
  fs::current_path(old);
  EXPECT_EQ(from_utf8(got), dir_);
}

TEST_F(Folder, MakesNestedDirectoriesButNotOverAFile) {
  const fs::path deep = dir_ / "ayarlar" / "pəncərə";
  EXPECT_TRUE(os::make_directories(utf8(deep)));
  EXPECT_TRUE(fs::is_directory(deep));
  EXPECT_TRUE(os::make_directories(utf8(deep))); // already there
  spit(dir_ / "file", "x");
  EXPECT_FALSE(os::make_directories(utf8(dir_ / "file")));
  EXPECT_FALSE(os::make_directories(utf8(dir_ / "file" / "sub")));
}

// The settings go to the roaming application data folder that Windows names, whatever a
// parent process left in the environment.
TEST(ConfigDirectory, IsTulmerokInTheRoamingAppDataFolderWhateverTheEnvironmentSays) {
  const std::string dir = os::config_directory();
  ASSERT_GT(dir.size(), std::string("C:\\Tulmerok").size()) << dir;
  EXPECT_EQ(dir.substr(1, 2), ":\\") << dir;
  EXPECT_EQ(dir.substr(dir.size() - 9), "\\Tulmerok") << dir;
  EXPECT_TRUE(fs::is_directory(from_utf8(dir.substr(0, dir.size() - 9)))) << dir;
  for (const wchar_t* appdata : {L"Q:\\elsewhere", static_cast<const wchar_t*>(nullptr)}) {
    ASSERT_NE(SetEnvironmentVariableW(L"APPDATA", appdata), 0);
    EXPECT_EQ(os::config_directory(), dir);
  }
}

// The images, sounds and fonts are found beside the program, not in the working directory.
TEST_F(Folder, AssetsDirectoryIsTheDataFolderBesideTheProgramWhereverItIsStarted) {
  char* base = SDL_GetBasePath();
  ASSERT_NE(base, nullptr);
  const std::string want = std::string(base) + "data";
  SDL_free(base);
  EXPECT_EQ(os::assets_directory(), want);
  const fs::path before = fs::current_path();
  fs::current_path(dir_);
  EXPECT_EQ(os::assets_directory(), want);
  fs::current_path(before);
}

TEST(Clock, WaitNeverReturnsEarly) {
  double before = os::clock_now();
  for (const double ahead : {-1.0, 0.0, 0.0001, 0.001, 0.004, 0.02}) {
    const double t = os::clock_now() + ahead;
    os::clock_wait_until(t);
    const double now = os::clock_now();
    EXPECT_GE(now, t) << ahead;
    EXPECT_GE(now, before);
    before = now;
  }
}

TEST(FontNames, KeysIgnoreCaseAndBlanks) {
  EXPECT_EQ(family_key("Comic Sans MS"), "comicsansms");
  EXPECT_EQ(family_key("comicsansms"), "comicsansms");
  EXPECT_EQ(family_key("Courier New"), family_key("CourierNew"));
  struct Case {
    const char* value;
    std::vector<std::string> keys;
  };
  for (const Case& c :
       {Case{"Tahoma (TrueType)", {"tahoma"}}, Case{"Tahoma Bold (TrueType)", {"tahomabold"}},
        Case{"Comic Sans MS (TrueType)", {"comicsansms"}},
        Case{"Cambria & Cambria Math (TrueType)", {"cambria", "cambriamath"}},
        Case{"Courier New", {"couriernew"}}})
    EXPECT_EQ(windows_fonts::registry_entry_keys(c.value), c.keys) << c.value;
}

// The fonts shipped beside the program.
class Fonts : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
  static std::string shipped(const char* file) {
    char* base = SDL_GetBasePath();
    std::string dir = base != nullptr ? base : "";
    SDL_free(base);
    return dir + "data\\fonts\\" + file;
  }
  void SetUp() override {
    for (Font f : {Font::srift, Font::srift2, Font::title})
      ASSERT_TRUE(fs::exists(from_utf8(shipped(font_request(f).bundled))))
          << font_request(f).bundled;
    sans_ = shipped("DejaVuSans.ttf");
    mono_ = shipped("LiberationMono-Regular.ttf");
    ASSERT_TRUE(fs::exists(from_utf8(sans_))) << "run beside the game's data folder";
    ASSERT_TRUE(fs::exists(from_utf8(mono_))) << "run beside the game's data folder";
  }
  std::string sans_, mono_;
};

TEST_F(Fonts, TheFamilyWhenItCoversOtherwiseTheFirstCoveringStandIn) {
  // Liberation Mono has "ə" and "♥" but not "‣"; DejaVu Sans has all three.
  const std::vector<windows_fonts::InstalledFont> installed = {{"couriernewbold", sans_},
                                                               {"couriernew", mono_}};
  struct Case {
    const char* family;
    std::vector<std::string_view> texts;
    std::vector<std::string> stand_ins;
    std::string want;
  };
  for (const Case& c : {
           Case{"Courier New", {"Səviyyə ♥"}, {sans_}, mono_},
           Case{"couriernew", {"Səviyyə ‣"}, {mono_, sans_}, sans_},
           Case{"Tahoma", {"Səviyyə"}, {mono_, sans_}, mono_},
           // Nothing covers a private-use character: the family's own file still.
           Case{"Courier New", {"\xEE\x80\x80"}, {sans_}, mono_},
           Case{"Tahoma", {"\xEE\x80\x80"}, {"C:\\missing.ttf", sans_}, sans_},
           Case{"Tahoma", {"a"}, {"C:\\missing.ttf"}, ""},
       })
    EXPECT_EQ(windows_fonts::choose_font(c.family, c.texts, installed, c.stand_ins), c.want)
        << c.family << " " << c.texts[0];
}

// The registry entry of a font installed for this user only, removed again afterwards.
class UserFont {
public:
  UserFont(const wchar_t* name, const std::string& path) : name_(name) {
    RegCreateKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", 0,
                    nullptr, 0, KEY_SET_VALUE, nullptr, &key_, nullptr);
    const std::wstring data = from_utf8(path).wstring();
    RegSetValueExW(key_, name_, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
  }
  ~UserFont() {
    RegDeleteValueW(key_, name_);
    RegCloseKey(key_);
  }
  UserFont(const UserFont&) = delete;
  UserFont& operator=(const UserFont&) = delete;

private:
  const wchar_t* name_;
  HKEY key_ = nullptr;
};

TEST_F(Fonts, TheGameFindsAnInstalledFamilyOrItsShippedStandIn) {
  // Whatever this system has installed, a family it lacks gives the shipped stand-in.
  const auto installed = windows_fonts::installed_fonts();
  for (Font f : {Font::srift, Font::srift2, Font::title}) {
    const FontRequest& request = font_request(f);
    const std::string key = family_key(request.family);
    bool has_family = false;
    for (const auto& i : installed) has_family = has_family || i.key == key;
    if (!has_family) {
      EXPECT_EQ(font_path(request), shipped(request.bundled));
    }
  }
  // A family installed for the user is found through the registry, and used when it has
  // every character asked for.
  UserFont comic(L"Comic Sans MS (TrueType)", mono_);
  EXPECT_EQ(font_path("comicsansms", {"Səviyyə ♥"}), mono_);
  EXPECT_EQ(font_path("comicsansms", {"Səviyyə ‣"}), shipped("DejaVuSans.ttf"));
}

} // namespace
} // namespace tulmerok
