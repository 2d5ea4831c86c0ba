// The real game in a real X window: each test starts its own Xvfb and the game binary in a
// fresh copy of the assets, moves the real pointer with XTest, and judges the game by the
// pixels of its window (against the asset images), its files, its output and its exit
// status. Every wait polls against a deadline, so a loaded machine only makes them slower.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/scaling.h"
#include "play/sekiller.h"
#include "tests/e2e/x_harness.h"

extern char** environ;

namespace tulmerok::e2e {
namespace {

namespace fs = std::filesystem;

// The title music holds the title screen still this long after its first frame.
constexpr double kMusiqi = 15.5;
// Room for a loaded machine on top of every expected time.
constexpr double kSlack = 8;
// The message screens count frames at 60 a second, and frames that fall behind are not made
// up: a sanitizer build on a busy machine stretches their seconds a lot.
#ifdef TULMEROK_SANITIZE
constexpr double kStretch = 4;
#else
constexpr double kStretch = 1.5;
#endif

Image load_asset(const std::string& name) {
  const std::string path = std::string(TULMEROK_ASSETS) + "/" + name;
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (raw == nullptr) throw std::runtime_error("cannot load " + path + ": " + IMG_GetError());
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (s == nullptr) throw std::runtime_error("cannot convert " + path);
  Image out;
  out.w = s->w;
  out.h = s->h;
  out.px.resize(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      const std::uint8_t* p = row + 4 * x;
      out.px[static_cast<std::size_t>(y) * static_cast<std::size_t>(s->w) +
             static_cast<std::size_t>(x)] = {p[0], p[1], p[2], p[3]};
    }
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return out;
}

// The asset images, loaded once for all tests.
const Image& asset(const std::string& name) {
  static std::map<std::string, Image> cache;
  auto it = cache.find(name);
  if (it == cache.end()) it = cache.emplace(name, load_asset(name)).first;
  return it->second;
}

bool close_to(const Pixel& a, const Pixel& b, int tol) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// Share of the opaque pixels of `img`, drawn at (x, y), that the screen shows; pixels in
// `skip` (image coordinates) and off the screen are not counted.
double match_share(const Image& screen, const Image& img, int x, int y, Box skip = {},
                   int tol = 12) {
  long whole = 0, matching = 0;
  for (int iy = 0; iy < img.h; ++iy)
    for (int ix = 0; ix < img.w; ++ix) {
      const int sx = x + ix, sy = y + iy;
      if (sx < 0 || sy < 0 || sx >= screen.w || sy >= screen.h) continue;
      if (img.at(ix, iy).a != 255 || skip.contains(ix, iy)) continue;
      ++whole;
      matching += close_to(screen.at(sx, sy), img.at(ix, iy), tol) ? 1 : 0;
    }
  return whole == 0 ? 0.0 : static_cast<double>(matching) / static_cast<double>(whole);
}

// Share of the pixels in `area` that show the background `fon` drawn at (-ox, -oy) on white.
double background_share(const Image& screen, const Image& fon, int ox, int oy, Box area) {
  long whole = 0, matching = 0;
  const Pixel white{255, 255, 255, 255};
  for (int y = area.y; y < area.y + area.h; ++y)
    for (int x = area.x; x < area.x + area.w; ++x) {
      const int fx = x + ox, fy = y + oy;
      const bool inside = fx >= 0 && fy >= 0 && fx < fon.w && fy < fon.h;
      ++whole;
      matching += close_to(screen.at(x, y), inside ? fon.at(fx, fy) : white, 6) ? 1 : 0;
    }
  return whole == 0 ? 0.0 : static_cast<double>(matching) / static_cast<double>(whole);
}

// The buttons of the title and level screens: the size of "bb_but.png", at the quarters.
struct ButtonSpot {
  int x, y;
  const char* idle;
  const char* hovered;
};
int en() {
  return asset("bb_but.png").w;
}
int hun() {
  return asset("bb_but.png").h;
}
ButtonSpot button_spot(int i) {
  const int y = 300 + hun();
  switch (i) {
  case 0:
    return {200 - en() / 2, y, "b_but.png", "bb_but.png"};
  case 1:
    return {(800 - en()) / 2, y, "g_but.png", "bg_but.png"};
  default:
    return {600 - en() / 2, y, "r_but.png", "br_but.png"};
  }
}
// A point well inside button i.
int button_middle_x(int i) {
  return button_spot(i).x + en() / 2;
}
int button_middle_y() {
  return button_spot(0).y + hun() / 2;
}

// 0: button i shows its idle image, 1: its hovered image, -1: neither. The label in the
// middle is left out.
int button_state(const Image& s, int i) {
  const ButtonSpot d = button_spot(i);
  const Box label{en() / 2 - 50, hun() / 2 - 16, 100, 32};
  const double a = match_share(s, asset(d.idle), d.x, d.y, label);
  const double b = match_share(s, asset(d.hovered), d.x, d.y, label);
  if (a >= 0.97 && a > b) return 0;
  if (b >= 0.97 && b > a) return 1;
  return -1;
}

bool buttons_shown(const Image& s) {
  for (int i = 0; i < 3; ++i)
    if (button_state(s, i) < 0) return false;
  return true;
}

// The title screen: "fon.jpg" from (200, 200) on, and the three buttons.
bool is_title_screen(const Image& s) {
  return background_share(s, asset("fon.jpg"), 200, 200, {0, 0, 120, 120}) >= 0.97 &&
         buttons_shown(s);
}

// A message screen over `fon`: its top-left 800 x 600 pixels in all four corners.
bool is_message_screen(const Image& s, const char* fon) {
  const Image& f = asset(fon);
  for (const Box c :
       {Box{0, 0, 150, 150}, Box{650, 0, 150, 150}, Box{0, 450, 110, 150}, Box{690, 450, 110, 150}})
    if (background_share(s, f, 0, 0, c) < 0.97) return false;
  return true;
}

// What a message screen draws over its background in the band of the message.
struct Ink {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  long colour_pixels = 0; // pixels of exactly the message's colour
  double mx() const { return (x0 + x1 + 1) / 2.0; }
  double my() const { return (y0 + y1 + 1) / 2.0; }
};
// `fon` is drawn at (-ox, -oy).
Ink find_ink(const Image& s, const char* fon, int ox, int oy, Pixel colour, Box band) {
  const Image& f = asset(fon);
  Ink y;
  for (int py = band.y; py < band.y + band.h; ++py)
    for (int px = band.x; px < band.x + band.w; ++px) {
      const Pixel& p = s.at(px, py);
      if (close_to(p, f.at(px + ox, py + oy), 60)) continue;
      y.x0 = std::min(y.x0, px);
      y.x1 = std::max(y.x1, px);
      y.y0 = std::min(y.y0, py);
      y.y1 = std::max(y.y1, py);
      y.colour_pixels += close_to(p, colour, 8) ? 1 : 0;
    }
  return y;
}

// The message of a result or level screen: in the colour asked, centred on (400, 300).
// The ink is centred across exactly; up and down only roughly, as letters hang below.
::testing::AssertionResult message_centred(const Image& s, const char* fon, Pixel colour) {
  const Ink y = find_ink(s, fon, 0, 0, colour, {0, 230, 800, 120});
  if (y.x1 < 0) return ::testing::AssertionFailure() << "no message drawn";
  std::ostringstream o;
  o << "message ink at x " << y.x0 << ".." << y.x1 << ", y " << y.y0 << ".." << y.y1 << ", "
    << y.colour_pixels << " pixels of its colour";
  if (std::abs(y.mx() - 400) > 4 || std::abs(y.my() - 300) > 12 || y.colour_pixels < 20)
    return ::testing::AssertionFailure() << o.str();
  return ::testing::AssertionSuccess() << o.str();
}

// Where a bonus stands: the top-left corner at which `img` matches, searched in `area`.
std::optional<std::pair<int, int>> find_image(const Image& s, const Image& img, Box area) {
  std::vector<std::pair<int, int>> opaque;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x)
      if (img.at(x, y).a == 255) opaque.emplace_back(x, y);
  const long limit = static_cast<long>(opaque.size()) / 10; // a virus may cross it
  for (int y = area.y; y + img.h <= area.y + area.h && y + img.h <= s.h; ++y)
    for (int x = area.x; x + img.w <= area.x + area.w && x + img.w <= s.w; ++x) {
      long misses = 0;
      for (const auto& [ix, iy] : opaque) {
        if (!close_to(s.at(x + ix, y + iy), img.at(ix, iy), 12) && ++misses > limit) break;
      }
      if (misses <= limit) return std::make_pair(x, y);
    }
  return std::nullopt;
}

// ---- The picture in a window of any size ---------------------------------------------------

using SurfaceHandle = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

SurfaceHandle surface_of(const Image& s) {
  SurfaceHandle out(SDL_CreateRGBSurfaceWithFormat(0, s.w, s.h, 32, SDL_PIXELFORMAT_RGB888),
                    SDL_FreeSurface);
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      const Pixel& p = s.at(x, y);
      static_cast<std::uint32_t*>(out->pixels)[y * out->pitch / 4 + x] =
          (std::uint32_t{p.r} << 16) | (std::uint32_t{p.g} << 8) | p.b;
    }
  return out;
}

// An 800 x 600 frame as the game shows it in a window of w x h.
Image scaled(const Image& frame, int w, int h) {
  const SurfaceHandle from = surface_of(frame);
  SurfaceHandle to(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888),
                   SDL_FreeSurface);
  PictureFit(800, 600, w, h).draw_all(from.get(), to.get());
  Image out;
  out.w = w;
  out.h = h;
  out.px.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t v = static_cast<std::uint32_t*>(to->pixels)[y * to->pitch / 4 + x];
      out.px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
             static_cast<std::size_t>(x)] = {static_cast<std::uint8_t>(v >> 16),
                                             static_cast<std::uint8_t>(v >> 8),
                                             static_cast<std::uint8_t>(v), 255};
    }
  return out;
}

// Share of the pixels of two pictures of one size that are alike.
double alike(const Image& a, const Image& b, int tol) {
  if (a.w != b.w || a.h != b.h) return 0;
  long same = 0;
  for (std::size_t i = 0; i < a.px.size(); ++i) same += close_to(a.px[i], b.px[i], tol) ? 1 : 0;
  return static_cast<double>(same) / static_cast<double>(a.px.size());
}

// The point of a w x h window where the game sees (x, y).
// Windows' standard error ends its lines with CR LF.
std::string without_cr(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
  return s;
}

// A window no longer black: the title's first frame (right after which the music starts)
// at any size.
bool mostly_lit(const Image& s) {
  long lit = 0;
  for (const Pixel& p : s.px) lit += p.r + p.g + p.b > 30 ? 1 : 0;
  return lit * 2 > static_cast<long>(s.px.size());
}

std::pair<int, int> window_point(int w, int h, int x, int y) {
  const SDL_Point p =
      PictureFit(static_cast<int>(kOlcu.w), static_cast<int>(kOlcu.h), w, h).to_window(x, y);
  return {p.x, p.y};
}

std::string motion_line(int x, int y) {
  return "mouse motion pos=(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

std::string read_file(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

long count_lines(const std::string& s) {
  return std::count(s.begin(), s.end(), '\n');
}

// One game in its own X server and directory, torn down with the test.
class E2e : public ::testing::Test {
protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "tulmerok-e2e-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    game_dir_ = root_ / "oyun";
    fs::create_directory(game_dir_);
    fs::create_directory(root_ / "run");
    fs::create_directory(root_ / "home");
    fs::permissions(root_ / "run", fs::perms::owner_all);
    // The Windows build: the whole unzipped folder, as a player has it.
    if (windows_folder() != nullptr) {
      fs::copy(windows_folder(), game_dir_, fs::copy_options::recursive);
      const char* wine = std::getenv("TULMEROK_E2E_WINE");
      exe_ = wine != nullptr ? wine : "/usr/lib/wine/wine64";
      args_ = {(game_dir_ / "tulmerok.exe").string()};
      return;
    }
    // Only the game's own files: never a save.txt left in assets/ by someone playing there.
    for (const auto& e : fs::directory_iterator(TULMEROK_ASSETS)) {
      const std::string ext = e.path().extension().string();
      if (e.is_regular_file() && (ext == ".png" || ext == ".jpg" || ext == ".wav"))
        fs::copy_file(e.path(), game_dir_ / e.path().filename());
    }
  }

  // tests/windows/run.sh runs some of these tests on the Windows build under Wine: the
  // unzipped folder in TULMEROK_E2E_WINDOWS, Wine's loader in TULMEROK_E2E_WINE.
  static const char* windows_folder() { return std::getenv("TULMEROK_E2E_WINDOWS"); }

  // Where the game's images and sounds lie: its working directory on Linux, the "data"
  // folder beside the program on Windows.
  fs::path assets_dir() const {
    return windows_folder() != nullptr ? game_dir_ / "data" : game_dir_;
  }

  void TearDown() override {
    if (HasFailure()) report_failure();
    game_.reset();
    wm_.reset();
    x_.reset();
    xvfb_.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
    // Under Wine every test shares one prefix: no test's settings or recordings reach the next.
    if (windows_folder() != nullptr) {
      fs::remove_all(windows_config_directory(), ec);
      fs::remove_all(windows_recordings_directory(), ec);
      fs::permissions(windows_saved_games() / "save.txt", fs::perms::owner_all, ec);
      fs::remove_all(windows_saved_games(), ec);
    }
  }

  // What a failed test leaves for a person: the game's output and its last screen.
  void report_failure() {
    std::cerr << "--- game stdout (last lines):\n";
    const std::string out = game_stdout();
    std::cerr << out.substr(out.size() > 2000 ? out.size() - 2000 : 0);
    std::cerr << "--- game stderr:\n" << game_stderr() << "---\n";
    if (last_screen_.w == 0) return;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    const fs::path png = fs::path(TULMEROK_E2E_OUT) / (name + ".png");
    if (write_png(last_screen_, png)) std::cerr << "last screen: " << png << "\n";
  }

  // Writes a screenshot as a PNG file; true when it is written.
  static bool write_png(const Image& image, const fs::path& png) {
    std::error_code ec;
    fs::create_directories(png.parent_path(), ec);
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, image.w, image.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) return false;
    std::memcpy(s->pixels, image.px.data(), image.px.size() * sizeof(Pixel));
    const bool written = IMG_SavePNG(s, png.c_str()) == 0;
    SDL_FreeSurface(s);
    return written;
  }

  // The environment of the game: ours without any display, video or audio choice, plus
  // `extra`, whose variables replace ours of the same name.
  std::vector<std::string> environment(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    const auto given = [&](const std::string& name) {
      return std::any_of(extra.begin(), extra.end(),
                         [&](const std::string& v) { return v.substr(0, v.find('=')) == name; });
    };
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string s = *e;
      const std::string name = s.substr(0, s.find('='));
      if (given(name)) continue;
      if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "SDL_VIDEODRIVER" ||
          name == "SDL_AUDIODRIVER" || name == "XAUTHORITY" || name == "XDG_RUNTIME_DIR" ||
          name == "HOME" || name == "XDG_CONFIG_HOME")
        continue;
      // The game's texts in its own language, whatever ours is, unless a test says.
      if (name == "LANGUAGE" || name == "LC_ALL" || name == "LC_MESSAGES" || name == "LANG")
        continue;
      // With the real X11 driver SDL unloads libraries it loaded itself, and what they keep
      // for the life of the process shows as leaks of an unknown module. The sanitizer build
      // still checks everything else; leaks are the unit tests' business.
      if (name == "ASAN_OPTIONS") {
        env.push_back(s + ":detect_leaks=0");
        continue;
      }
      env.push_back(s);
    }
    // As in any desktop session, unless a test wants it missing.
    if (runtime_dir_) env.push_back("XDG_RUNTIME_DIR=" + (root_ / "run").string());
    // The window settings the game remembers are the test's own, unless a test says.
    if (!given("HOME")) env.push_back("HOME=" + (root_ / "home").string());
    if (!given("XDG_CONFIG_HOME")) env.push_back("XDG_CONFIG_HOME=" + (root_ / "config").string());
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
  }

  // Starts an X server of our own and the game on it.
  void start(std::vector<std::string> extra = {"SDL_AUDIODRIVER=dummy"}) {
    xvfb_ = std::make_unique<Xvfb>((root_ / "xvfb.log").string(), screen_);
    x_ = std::make_unique<XClient>(xvfb_->display());
    if (window_manager_) {
      // openbox as it comes, with a home of its own, before the game maps its window.
      wm_ = std::make_unique<Process>(
          "/usr/bin/openbox", std::vector<std::string>{"--sm-disable"}, root_.string(),
          std::vector<std::string>{"DISPLAY=" + xvfb_->display(), "HOME=" + (root_ / "wm").string(),
                                   "XDG_RUNTIME_DIR=" + (root_ / "run").string()},
          (root_ / "wm.out").string(), (root_ / "wm.err").string());
      const double until = steady_seconds() + 20;
      while (!x_->window_manager() && wm_->running() && steady_seconds() < until) nap(0.05);
      ASSERT_TRUE(x_->window_manager()) << "openbox did not start: " << read_file(root_ / "wm.err");
    }
    extra.push_back("DISPLAY=" + xvfb_->display());
    start_without_display(extra);
  }

  // `extra` with the game's messages in English, for a test that reads what it prints
  // (gettext's LANGUAGE for the Windows build, the locale for the Linux one).
  static std::vector<std::string> in_english(std::vector<std::string> extra) {
    extra.insert(extra.end(), {"LANGUAGE=en", "LANG=en_US.UTF-8"});
    return extra;
  }

  // The Windows build under Wine sees what Windows gives a program: Wine's own variables,
  // the path and `extra`, and no HOME or XDG variable a Linux build could lean on.
  // A failed start's message box also writes its text to box.txt.
  std::vector<std::string> windows_environment(const std::vector<std::string>& extra) const {
    std::vector<std::string> env;
    for (const char* name : {"WINEPREFIX", "WINEDEBUG", "WINEDLLOVERRIDES", "PATH"})
      if (const char* v = std::getenv(name)) env.push_back(std::string(name) + "=" + v);
    env.push_back("TULMEROK_ERROR_BOX_LOG=Z:" + (root_ / "box.txt").string());
    // The game's texts in its own language, whatever Wine's display language, unless a test
    // says (gettext's LANGUAGE, which the Windows build honours too).
    if (std::none_of(extra.begin(), extra.end(),
                     [](const std::string& v) { return v.rfind("LANGUAGE=", 0) == 0; }))
      env.push_back("LANGUAGE=az");
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
  }

  // A failed start's message box: one line with the reason stderr gives (without the
  // program's name before it) and what to do.
  static ::testing::AssertionResult box_says(const std::string& box, const std::string& err,
                                             const std::string& advice) {
    const std::string line = without_cr(err);
    const std::string name = "tulmerok: ";
    if (line.rfind(name, 0) != 0 || line.back() != '\n')
      return ::testing::AssertionFailure() << "stderr: " << line;
    const std::string what = line.substr(name.size(), line.size() - name.size() - 1);
    if (count_lines(box) == 1 && box.find(what) != std::string::npos &&
        box.find(advice) != std::string::npos && box.rfind(name, 0) != 0)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the box says \"" << box << "\", stderr \"" << line << "\"";
  }

  // Windows: waits for the message box of a failed start and closes it with Enter. Gives
  // the box's text, "" when none came.
  std::string close_error_box(double seconds) {
    const double deadline = steady_seconds() + seconds;
    // The box comes first: no window of the game's before it.
    while (steady_seconds() < deadline && !fs::exists(root_ / "box.txt")) {
      if (x_->find_window("Tulmerok") && x_->width() >= 640) window_before_box_ = true;
      nap(0.1);
    }
    // The box is a window of the game's own title.
    while (steady_seconds() < deadline && !x_->find_window("Tulmerok")) nap(0.1);
    // Without a window manager the keys go to the window under the pointer.
    x_->move_pointer(x_->width() / 2, x_->height() / 2);
    for (int i = 0; i < 20 && game_->running(); ++i) {
      nap(0.5);
      x_->keys({"Return"});
    }
    return read_file(root_ / "box.txt");
  }

  // Starts the game with exactly this environment added, and no X server of ours.
  void start_without_display(const std::vector<std::string>& extra) {
    game_ = std::make_unique<Process>(exe_, args_, (cwd_.empty() ? game_dir_ : cwd_).string(),
                                      windows_folder() != nullptr ? windows_environment(extra)
                                                                  : environment(extra),
                                      (root_ / "stdout").string(), (root_ / "stderr").string());
  }

  // The game's folder in the Wine user's application data: "Roaming" holds the settings,
  // "Local" the recordings.
  static fs::path windows_app_data(const char* kind) {
    const char* prefix = std::getenv("WINEPREFIX");
    if (prefix == nullptr) return {};
    for (const auto& user : fs::directory_iterator(fs::path(prefix) / "drive_c/users")) {
      const fs::path folder = user.path() / "AppData" / kind;
      if (user.path().filename() != "Public" && fs::is_directory(folder))
        return folder / "Tulmerok";
    }
    return {};
  }
  static fs::path windows_config_directory() { return windows_app_data("Roaming"); }
  // The Wine user's Saved Games\Tulmerok (FOLDERID_SavedGames).
  static fs::path windows_saved_games() {
    const fs::path roaming = windows_app_data("Roaming");
    return roaming.empty()
               ? roaming
               : roaming.parent_path().parent_path().parent_path() / "Saved Games" / "Tulmerok";
  }
  static fs::path windows_recordings_directory() {
    const fs::path local = windows_app_data("Local");
    return local.empty() ? local : local / "recordings";
  }

  std::string game_stdout() const { return read_file(root_ / "stdout"); }
  std::string game_stderr() const { return read_file(root_ / "stderr"); }

  // Polls the window until `ok` holds for a screenshot, the game ends or `seconds` seconds
  // pass. Gives the time of the screenshot that held.
  std::optional<double> wait_for_screen(const std::function<bool(const Image&)>& ok,
                                        double seconds) {
    const double deadline = steady_seconds() + seconds;
    while (steady_seconds() < deadline) {
      if (!game_->running()) return std::nullopt;
      if (x_->find_window("Tulmerok")) {
        if (auto s = x_->capture()) {
          const double t = steady_seconds();
          last_screen_ = std::move(*s);
          if (ok(last_screen_)) return t;
        }
      }
      nap(0.03);
    }
    return std::nullopt;
  }

  // The window and the title screen's first frame, right after which the music starts.
  std::optional<double> wait_for_title(double seconds = 60) {
    return wait_for_screen(is_title_screen, seconds);
  }

  // Until the game has written a line containing `text`.
  bool wait_for_line(const std::string& text, double seconds) {
    const double deadline = steady_seconds() + seconds;
    while (steady_seconds() < deadline) {
      if (game_stdout().find(text) != std::string::npos) return true;
      if (!game_->running()) return game_stdout().find(text) != std::string::npos;
      nap(0.02);
    }
    return false;
  }

  // The window settings the game finds at its start, as earlier versions wrote them (read
  // once into settings.ini).
  void remember_window(const std::string& text) {
    fs::create_directories(root_ / "config/tulmerok");
    std::ofstream(root_ / "config/tulmerok/window.txt", std::ios::binary) << text;
  }

  // Where the game keeps save.txt: its working directory on Linux, the Wine user's
  // Saved Games\Tulmerok on Windows (outside portable mode).
  fs::path save_file() const {
    return windows_folder() != nullptr ? windows_saved_games() / "save.txt"
                                       : game_dir_ / "save.txt";
  }

  // Writes save.txt where the game keeps it.
  void write_save(const std::string& text) {
    fs::create_directories(save_file().parent_path());
    std::ofstream f(save_file(), std::ios::binary);
    f << text;
  }

  // From the title screen just seen, with a save of kNineHearts: see the definition.
  std::optional<std::pair<double, double>> reach_the_level_screen();

  // The white pixels in the band under the level screen's buttons, where a failed "Saxla"
  // says so.
  static long lit_under_the_buttons(const Image& s) {
    const int top = 300 + 2 * hun() + 14;
    long lit = 0;
    for (int y = top; y < top + 26 && y < s.h; ++y)
      for (int x = 150; x < 650 && x < s.w; ++x) {
        const Pixel& p = s.at(x, y);
        lit += p.r > 230 && p.g > 230 && p.b > 230 ? 1 : 0;
      }
    return lit;
  }

  // A play screen of level 2 a moment after it began: its background stands 100 pixels
  // further down than level 1's.
  ::testing::AssertionResult shows_level_two() {
    x_->move_pointer(700, 500);
    nap(0.5);
    if (!wait_for_screen([](const Image&) { return true; }, 5))
      return ::testing::AssertionFailure() << "the game ended";
    const Box whole{0, 0, 800, 600};
    const double from_row_200 = background_share(last_screen_, asset("fon.jpg"), 200, 200, whole);
    const double from_row_100 = background_share(last_screen_, asset("fon.jpg"), 200, 100, whole);
    if (from_row_200 > 0.3 && from_row_200 > from_row_100 + 0.2)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "background matches from row 200: " << from_row_200
                                         << ", from row 100: " << from_row_100;
  }

  // Holds the left button over "Davam" of a title screen just seen: it acts in the first
  // frame after the music. The pointer stays in the left half of the screen, so the first
  // bonus of the game comes on the right (and above, as the pointer is below the middle).
  // Gives the time the play screen was first seen; the button is up again then.
  std::optional<double> press_davam(double t0) {
    x_->move_pointer(button_spot(1).x + 20, button_middle_y());
    x_->left_button(true);
    const auto t = wait_for_screen([](const Image& s) { return !is_title_screen(s); },
                                   t0 + kMusiqi + 30 - steady_seconds());
    x_->left_button(false);
    return t;
  }

  // A play screen just begun, a second later with the pointer away from the buttons: level
  // 1 shows the background from row 100, level 2 (or the title) from row 200.
  ::testing::AssertionResult shows_level_one() {
    x_->move_pointer(700, 500);
    nap(1.0);
    if (!wait_for_screen([](const Image&) { return true; }, 5))
      return ::testing::AssertionFailure() << "the game ended";
    const Box whole{0, 0, 800, 600};
    const double from_row_100 = background_share(last_screen_, asset("fon.jpg"), 200, 100, whole);
    const double from_row_200 = background_share(last_screen_, asset("fon.jpg"), 200, 200, whole);
    if (from_row_100 > 0.3 && from_row_100 > from_row_200 + 0.2)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "background matches from row 100: " << from_row_100
                                         << ", from row 200: " << from_row_200;
  }

  // From a play screen just begun with nine hearts: through the buildings, then after
  // every bonus until a heart completes the level. True once the level screen shows.
  bool reach_level_screen() {
    // Through the buildings, away from the upper right quarter where the first bonus stands:
    // the office, the middle of the town, the home.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{
             {90, 120}, {200, 160}, {250, 300}, {330, 450}, {400, 540}, {300, 500}, {150, 450}}) {
      x_->move_pointer(x, y);
      nap(0.4);
    }
    // Every bonus is chased while it is out: one gone before the face got there, or a mask,
    // is followed by the next one 450 frames later, in the half away from the face. Between
    // bonuses the face waits at the last step of the walk: a bonus may stand by the border,
    // where the enemy takes a life in every frame it overlaps a face left standing there (a
    // slow machine still shows the first bonus when the walk ends).
    const std::pair<int, int> rest{150, 450};
    bool level_screen = false, chasing = false;
    const double deadline = steady_seconds() + 120;
    while (!level_screen && steady_seconds() < deadline) {
      const auto s = x_->capture();
      if (!s) break;
      last_screen_ = *s;
      level_screen = is_message_screen(*s, "fon.jpg");
      bool seen = false;
      for (const char* name : {"heart.png", "blu.png", "atm.png"}) {
        if (level_screen) break;
        if (const auto at = find_image(*s, asset(name), {0, 0, 800, 600})) {
          x_->move_pointer(at->first + asset("heart.png").w / 2,
                           at->second + asset("heart.png").h / 2);
          seen = chasing = true;
          break;
        }
      }
      if (!level_screen && !seen && chasing) {
        x_->move_pointer(rest.first, rest.second);
        chasing = false;
      }
    }
    return level_screen;
  }

  fs::path root_, game_dir_;
  std::string exe_ = TULMEROK_GAME;
  std::string screen_ = "1024x768x24"; // the X server's screen
  std::vector<std::string> args_;      // the game's command line
  bool window_manager_ = false;        // openbox manages the screen
  bool runtime_dir_ = true;            // the game gets an XDG_RUNTIME_DIR
  std::unique_ptr<Xvfb> xvfb_;
  std::unique_ptr<XClient> x_;
  std::unique_ptr<Process> wm_;
  std::unique_ptr<Process> game_;
  fs::path cwd_; // the game's working directory when not its own folder
  Image last_screen_;
  bool window_before_box_ = false; // close_error_box saw the game's window before the box
};

TEST_F(E2e, TitleScreenDrawsItsButtonsFollowsThePointerAndBitirEndsWithoutSaving) {
  start();
  const auto t0 = wait_for_title();
  ASSERT_TRUE(t0) << "no title screen";
  EXPECT_EQ(x_->width(), 800);
  EXPECT_EQ(x_->height(), 600);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(button_state(last_screen_, i), 0) << "button " << i;
  // The title: white ink centred on (400, 300).
  const Ink t =
      find_ink(last_screen_, "fon.jpg", 200, 200, {255, 255, 255, 255}, {0, 200, 800, 140});
  ASSERT_GE(t.x1, 0) << "no title drawn";
  EXPECT_NEAR(t.mx(), 400, 4) << t.x0 << ".." << t.x1;
  EXPECT_NEAR(t.my(), 300, 12) << t.y0 << ".." << t.y1;
  EXPECT_GT(t.colour_pixels, 50);

  // Moved during the music: the first hovered image comes only after it, with the motion
  // written then.
  x_->move_pointer(button_middle_x(0), button_middle_y());
  const auto hovered = wait_for_screen([](const Image& s) { return button_state(s, 0) == 1; },
                                       *t0 + kMusiqi + 30 - steady_seconds());
  ASSERT_TRUE(hovered) << "Başla never hovered";
  EXPECT_GE(*hovered - *t0, kMusiqi - 1.5) << "the title screen moved during its music";
  EXPECT_EQ(button_state(last_screen_, 1), 0);
  EXPECT_EQ(button_state(last_screen_, 2), 0);
  const std::string pos =
      "pos=(" + std::to_string(button_middle_x(0)) + ", " + std::to_string(button_middle_y());
  EXPECT_NE(game_stdout().find("mouse motion " + pos), std::string::npos) << game_stdout();

  // The pointer area is strictly inside: the first column and row are outside, the last
  // column and row inside.
  const ButtonSpot b = button_spot(2);
  struct Case {
    int x, y;
    int bitir; // expected state of "Bitir"
  };
  for (const Case h : {Case{b.x, b.y + 20, 0}, Case{b.x + 1, b.y + 1, 1}, Case{b.x + 70, b.y, 0},
                       Case{b.x + en() - 1, b.y + hun() - 1, 1}, Case{b.x + en(), b.y + 20, 0}}) {
    x_->move_pointer(h.x, h.y);
    const std::string line =
        "mouse motion pos=(" + std::to_string(h.x) + ", " + std::to_string(h.y) + ")";
    ASSERT_TRUE(wait_for_line(line, 20)) << line;
    // The frame that wrote the line draws and presents with that pointer.
    const int want = h.bitir;
    const auto seen = wait_for_screen(
        [want](const Image& s) {
          return button_state(s, 2) == want && button_state(s, 0) == 0 && button_state(s, 1) == 0;
        },
        10);
    EXPECT_TRUE(seen) << "pointer at (" << h.x << ", " << h.y << "): Bitir state "
                      << button_state(last_screen_, 2) << ", expected " << want;
  }

  // "Davam" hovered, then "Bitir" held: the program ends at once, status 0, nothing saved.
  x_->move_pointer(button_middle_x(1), button_middle_y());
  EXPECT_TRUE(wait_for_screen([](const Image& s) { return button_state(s, 1) == 1; }, 10));
  x_->move_pointer(button_middle_x(2), button_middle_y());
  ASSERT_TRUE(wait_for_screen([](const Image& s) { return button_state(s, 2) == 1; }, 10));
  x_->left_button(true);
  const auto st = game_->wait_until(steady_seconds() + 10);
  ASSERT_TRUE(st) << "Bitir did not end the game";
  EXPECT_EQ(*st, 0);
  EXPECT_FALSE(fs::exists(game_dir_ / "save.txt"));
  EXPECT_NE(game_stdout().find("mouse button down left"), std::string::npos);
  EXPECT_EQ(game_stderr(), "");
}

// The title's buttons in each language, compared by their labels' pixels.
class LanguageE2e : public E2e {
protected:
  // The three labels' pixels of a game started with `env` added and `args`; empty when no
  // title screen came. The first start brings up the X server, the others use it again.
  std::vector<Pixel> labels(std::vector<std::string> env, const std::vector<std::string>& args) {
    args_ = windows_folder() != nullptr ? std::vector<std::string>{args_.front()} : args;
    if (windows_folder() != nullptr) args_.insert(args_.end(), args.begin(), args.end());
    env.push_back("SDL_AUDIODRIVER=dummy");
    if (!xvfb_) {
      start(env);
    } else {
      game_.reset();
      env.push_back("DISPLAY=" + xvfb_->display());
      start_without_display(env);
    }
    // The title's background and buttons, their labels left out: they are what differs.
    const Box label{8, 8, en() - 16, hun() - 16};
    const auto title = [&](const Image& s) {
      if (background_share(s, asset("fon.jpg"), 200, 200, {0, 0, 120, 120}) < 0.97) return false;
      for (int i = 0; i < 3; ++i) {
        const ButtonSpot b = button_spot(i);
        if (match_share(s, asset(b.idle), b.x, b.y, label) < 0.97) return false;
      }
      return true;
    };
    std::vector<Pixel> out;
    if (!wait_for_screen(title, 60)) return out;
    for (int i = 0; i < 3; ++i) {
      const ButtonSpot b = button_spot(i);
      for (int y = b.y + label.y; y < b.y + label.y + label.h; ++y)
        for (int x = b.x + label.x; x < b.x + label.x + label.w; ++x)
          out.push_back(last_screen_.at(x, y));
    }
    return out;
  }
  static bool same(const std::vector<Pixel>& a, const std::vector<Pixel>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t n = 0; n < a.size(); ++n)
      if (a[n].r != b[n].r || a[n].g != b[n].g || a[n].b != b[n].b) return false;
    return true;
  }
};

// What the game reads from the system (LANG, LANGUAGE), from --lang and from settings.ini, and
// Azerbaijani where it does not speak the system's language.
TEST_F(LanguageE2e, TheTitleButtonsSpeakTheLanguageAskedFor) {
  if (windows_folder() != nullptr) GTEST_SKIP() << "the Linux environment's language";
  const std::vector<Pixel> az = labels({}, {});
  ASSERT_FALSE(az.empty()) << "no title screen";
  const std::vector<Pixel> ru = labels({"LANG=ru_RU.UTF-8"}, {});
  ASSERT_FALSE(ru.empty()) << "no title screen in Russian";
  EXPECT_FALSE(same(ru, az)) << "LANG=ru_RU.UTF-8 shows the Azerbaijani labels";
  const std::vector<Pixel> en_labels = labels({"LANG=ru_RU.UTF-8"}, {"--lang", "en"});
  EXPECT_FALSE(same(en_labels, az)) << "--lang en shows the Azerbaijani labels";
  EXPECT_FALSE(same(en_labels, ru)) << "--lang en is beaten by LANG";
  // A language the game does not speak: Azerbaijani.
  EXPECT_TRUE(same(labels({"LANG=xx"}, {}), az)) << "LANG=xx";
  EXPECT_TRUE(same(labels({"LANGUAGE=fr:ru", "LANG=fr_FR.UTF-8"}, {}), ru)) << "LANGUAGE=fr:ru";
  // The settings' language beats the system's; --lang beats both.
  fs::create_directories(root_ / "config/tulmerok");
  std::ofstream(root_ / "config/tulmerok/settings.ini", std::ios::binary)
      << "[game]\nlanguage = en\n";
  EXPECT_TRUE(same(labels({"LANG=ru_RU.UTF-8"}, {}), en_labels)) << "settings.ini's language";
  EXPECT_TRUE(same(labels({"LANG=en_US.UTF-8"}, {"--lang", "ru"}), ru)) << "--lang ru";
}

// The Windows build reads its catalogues from data\locale: --lang picks a language, and the
// display language Wine takes from LANG picks one where nothing else does.
TEST_F(LanguageE2e, WindowsTitleButtonsSpeakTheLanguageAskedFor) {
  if (windows_folder() == nullptr) GTEST_SKIP() << "the Windows build (under Wine)";
  const std::vector<Pixel> az = labels({}, {});
  ASSERT_FALSE(az.empty()) << "no title screen";
  const std::vector<Pixel> en_labels = labels({}, {"--lang", "en"});
  ASSERT_FALSE(en_labels.empty()) << "no title screen in English";
  EXPECT_FALSE(same(en_labels, az)) << "--lang en shows the Azerbaijani labels";
  const std::vector<Pixel> ru = labels({"LANGUAGE=", "LANG=ru_RU.UTF-8"}, {});
  EXPECT_FALSE(same(ru, az)) << "a Russian Windows shows the Azerbaijani labels";
  EXPECT_FALSE(same(ru, en_labels)) << "a Russian Windows shows the English labels";
}

// The game's standard output as a FIFO that the test holds a reader of, which may leave
// or stay without reading. A report of a failure reads that file: a plain one again then.
class StdoutPipe {
public:
  explicit StdoutPipe(fs::path p) : p_(std::move(p)) {
    if (::mkfifo(p_.c_str(), 0644) == 0)
      reader_ = ::open(p_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  }
  ~StdoutPipe() {
    close_reader();
    fs::remove(p_);
    std::ofstream{p_};
  }
  StdoutPipe(const StdoutPipe&) = delete;
  StdoutPipe& operator=(const StdoutPipe&) = delete;
  bool ok() const { return reader_ >= 0; }
  void close_reader() {
    if (reader_ >= 0) ::close(reader_);
    reader_ = -1;
  }

private:
  fs::path p_;
  int reader_ = -1;
};

// Standard output read by a program that goes away (`tulmerok | head -1`): the game plays
// on, and ends as usual with status 0.
TEST_F(E2e, AReaderLeavingStandardOutputDoesNotEndTheGame) {
  StdoutPipe out(root_ / "stdout");
  ASSERT_TRUE(out.ok());
  start();
  const auto t0 = wait_for_title();
  out.close_reader();
  ASSERT_TRUE(t0) << "no title screen";
  // The motion is written after the music, into a pipe nobody reads any more.
  x_->move_pointer(button_middle_x(0), button_middle_y());
  const auto hovered = wait_for_screen([](const Image& s) { return button_state(s, 0) == 1; },
                                       *t0 + kMusiqi + 30 - steady_seconds());
  ASSERT_TRUE(hovered) << "the game ended, status "
                       << game_->wait_until(steady_seconds()).value_or(-1);
  x_->move_pointer(button_middle_x(2), button_middle_y());
  ASSERT_TRUE(wait_for_screen([](const Image& s) { return button_state(s, 2) == 1; }, 10))
      << "the game ended, status " << game_->wait_until(steady_seconds()).value_or(-1);
  x_->left_button(true);
  const auto st = game_->wait_until(steady_seconds() + 10);
  ASSERT_TRUE(st) << "Bitir did not end the game";
  EXPECT_EQ(*st, 0);
  EXPECT_EQ(game_stderr(), "");
}

// Standard output read by a program that stays but stops reading: the pipe fills after a
// few thousand event lines, and the game must still take the window's close. What the pipe
// could not take is counted in one line on stderr at the end.
TEST_F(E2e, AReaderThatStopsReadingDoesNotHoldTheGame) {
  StdoutPipe out(root_ / "stdout");
  ASSERT_TRUE(out.ok());
  start(in_english({"SDL_AUDIODRIVER=dummy"}));
  const auto t0 = wait_for_title();
  ASSERT_TRUE(t0) << "no title screen";
  // Queued during the music and written after it: far more than a pipe holds (64 KiB).
  for (int n = 0; n < 4000; ++n) x_->move_pointer(100 + n % 500, 100 + n % 3);
  x_->request_close();
  const auto st = game_->wait_until(*t0 + kMusiqi + 30);
  ASSERT_TRUE(st) << "the game is held by its standard output";
  EXPECT_EQ(*st, 0);
  const std::string err = game_stderr();
  EXPECT_EQ(count_lines(err), 1) << err;
  EXPECT_TRUE(std::regex_search(err, std::regex("^tulmerok: [0-9]+ event lines not written")))
      << err;
}

// The title music holds the game still for its full length, whether a sound device is
// there or not: a left button held over "Bitir" from the first frame acts only after it.
class WaitsForTheMusic : public E2e, public ::testing::WithParamInterface<const char*> {};

TEST_P(WaitsForTheMusic, BitirHeldDuringTheMusicActsOnlyAfterIt) {
  start({GetParam()});
  const auto t0 = wait_for_title();
  ASSERT_TRUE(t0) << "no title screen";
  x_->move_pointer(button_middle_x(2), button_middle_y());
  x_->left_button(true);
  const auto early = game_->wait_until(*t0 + kMusiqi - 1.5);
  ASSERT_FALSE(early) << "ended " << steady_seconds() - *t0 << " s after the first frame, status "
                      << *early;
  const auto st = game_->wait_until(*t0 + kMusiqi + kSlack);
  ASSERT_TRUE(st) << "still running " << steady_seconds() - *t0 << " s after the first frame";
  const double t = steady_seconds() - *t0;
  EXPECT_EQ(*st, 0);
  EXPECT_GE(t, kMusiqi - 1.5);
  EXPECT_NE(game_stdout().find("mouse button down left"), std::string::npos) << game_stdout();
  EXPECT_FALSE(fs::exists(game_dir_ / "save.txt"));
}

INSTANTIATE_TEST_SUITE_P(AudioDriver, WaitsForTheMusic,
                         ::testing::Values("SDL_AUDIODRIVER=dummy", "SDL_AUDIODRIVER=nosuchdriver",
                                           "SDL_AUDIODRIVER=alsa"),
                         [](const auto& info) {
                           std::string s = info.param;
                           return s.substr(s.find('=') + 1);
                         });

TEST_F(E2e, BaslaHeldAfterTheMusicStartsANewGameAtLevelOne) {
  write_save("5-6-0-0-2-0-3-100-0-"); // a saved game at level 3, which "Başla" ignores
  start();
  const auto t0 = wait_for_title();
  ASSERT_TRUE(t0) << "no title screen";
  x_->move_pointer(button_middle_x(0), button_middle_y());
  x_->left_button(true);
  const auto t = wait_for_screen([](const Image& s) { return !is_title_screen(s); },
                                 *t0 + kMusiqi + 30 - steady_seconds());
  x_->left_button(false);
  ASSERT_TRUE(t) << "no play screen";
  EXPECT_GE(*t - *t0, kMusiqi - 1.5) << "the title screen moved during its music";
  EXPECT_TRUE(shows_level_one());
  EXPECT_TRUE(game_->running());
  EXPECT_EQ(game_stderr(), "");
}

// The Windows build's first title frame against the Linux build's, both in X servers of
// their own. The pictures are decoded by different JPEG decoders (libjpeg on Linux, SDL_image's
// built-in one on Windows) and the text may be rasterised differently, so pixels are compared
// with a tolerance, and only a small share may differ beyond it.
TEST_F(E2e, WindowsTitleFrameMatchesTheLinuxBuild) {
  if (windows_folder() == nullptr) GTEST_SKIP() << "compares the Windows build (under Wine)";
  start();
  ASSERT_TRUE(wait_for_title()) << "no title screen under Wine";
  const Image windows = last_screen_;

  const fs::path linux_dir = root_ / "linux";
  fs::create_directory(linux_dir);
  for (const auto& e : fs::directory_iterator(assets_dir())) {
    const std::string ext = e.path().extension().string();
    if (e.is_regular_file() && (ext == ".png" || ext == ".jpg" || ext == ".wav"))
      fs::copy_file(e.path(), linux_dir / e.path().filename());
  }
  Xvfb xvfb((root_ / "xvfb-linux.log").string());
  XClient x(xvfb.display());
  Process game(TULMEROK_GAME, {}, linux_dir.string(),
               environment({"SDL_AUDIODRIVER=dummy", "DISPLAY=" + xvfb.display()}),
               (root_ / "linux.out").string(), (root_ / "linux.err").string());
  std::optional<Image> linux_frame;
  for (const double end = steady_seconds() + 60; steady_seconds() < end && game.running();
       nap(0.03)) {
    if (!x.find_window("Tulmerok")) continue;
    if (auto s = x.capture(); s && is_title_screen(*s)) {
      linux_frame = std::move(*s);
      break;
    }
  }
  ASSERT_TRUE(linux_frame) << "no title screen from the Linux build";
  ASSERT_EQ(windows.w, linux_frame->w);
  ASSERT_EQ(windows.h, linux_frame->h);

  long off = 0;
  double sum = 0;
  for (std::size_t i = 0; i < windows.px.size(); ++i) {
    const Pixel& a = windows.px[i];
    const Pixel& b = linux_frame->px[i];
    const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    sum += d;
    off += d > 24 ? 1 : 0;
  }
  const double n = static_cast<double>(windows.px.size());
  std::printf("title frame, Windows vs Linux: mean difference %.3f, %.3f %% of pixels beyond 24\n",
              sum / n, 100.0 * static_cast<double>(off) / n);
  EXPECT_LT(sum / n, 2.0);
  EXPECT_LT(static_cast<double>(off) / n, 0.01);
  if (HasFailure()) last_screen_ = windows;
}

TEST_F(E2e, WindowClosedDuringTheMusicEndsTheGameAfterIt) {
  start();
  const auto t0 = wait_for_title();
  ASSERT_TRUE(t0) << "no title screen";
  x_->request_close();
  const auto early = game_->wait_until(*t0 + kMusiqi - 1.5);
  ASSERT_FALSE(early) << "ended " << steady_seconds() - *t0 << " s after the first frame";
  const auto st = game_->wait_until(*t0 + kMusiqi + kSlack);
  ASSERT_TRUE(st) << "the close request was never taken";
  EXPECT_EQ(*st, 0);
  // The game ends at the close request itself, so its line is the last one.
  const std::string out = game_stdout();
  std::string last = out.substr(0, out.empty() ? 0 : out.size() - 1);
  last = last.substr(last.rfind('\n') == std::string::npos ? 0 : last.rfind('\n') + 1);
  EXPECT_TRUE(last == "quit" || last.find("close") != std::string::npos) << out;
  EXPECT_FALSE(fs::exists(game_dir_ / "save.txt"));
}

// An installed tree, as the Debian package's test extracts it: its tulmerok-launch makes the
// player's directory in a fresh HOME, links the installed files there and starts the game in
// it. Runs only when TULMEROK_E2E_LAUNCHER names such a launcher.
TEST_F(E2e, InstalledLauncherShowsTheTitleScreenAndEndsWithStatus0OnAClose) {
  const char* launcher = std::getenv("TULMEROK_E2E_LAUNCHER");
  if (launcher == nullptr || *launcher == 0) GTEST_SKIP() << "TULMEROK_E2E_LAUNCHER is not set";
  exe_ = launcher;
  const fs::path home = root_ / "home";
  fs::create_directory(home);
  // Empty XDG variables are ignored, as in any session that does not set them.
  start({"SDL_AUDIODRIVER=dummy", "HOME=" + home.string(), "XDG_DATA_HOME=", "XDG_CONFIG_HOME="});
  const auto t0 = wait_for_title();
  ASSERT_TRUE(t0) << "no title screen";
  x_->request_close();
  const auto st = game_->wait_until(*t0 + kMusiqi + kSlack);
  ASSERT_TRUE(st) << "the close request was never taken";
  EXPECT_EQ(*st, 0);
  const fs::path data = home / ".local/share/tulmerok";
  EXPECT_TRUE(fs::is_symlink(data / "fon.jpg")) << data;
  EXPECT_FALSE(fs::exists(data / "save.txt"));
}

TEST_F(E2e, ContinuingASaveAtLevel20ShowsTheWinScreenThenTheTitleWithItsMusic) {
  write_save("5-6-0-0-2-0-20-100-0-");
  start();
  const auto t0 = wait_for_title();
  ASSERT_TRUE(t0) << "no title screen";
  x_->move_pointer(button_middle_x(1), button_middle_y());
  x_->left_button(true);
  const auto tw = wait_for_screen([](const Image& s) { return is_message_screen(s, "fon.jpg"); },
                                  *t0 + kMusiqi + 30 - steady_seconds());
  // Let go before the title comes back, and away from its buttons.
  x_->left_button(false);
  x_->move_pointer(400, 100);
  ASSERT_TRUE(tw) << "no win screen";
  EXPECT_TRUE(message_centred(last_screen_, "fon.jpg", {255, 255, 255, 255}));
  // A result screen has no buttons, whatever the time.
  nap(std::max(0.0, *tw + 2 - steady_seconds()));
  ASSERT_TRUE(wait_for_screen([](const Image&) { return true; }, 5));
  if (is_message_screen(last_screen_, "fon.jpg")) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(button_state(last_screen_, i), -1) << "button " << i;
  }

  const auto tt = wait_for_title(60);
  ASSERT_TRUE(tt) << "the title screen did not come back";
  EXPECT_GE(*tt - *tw, 6 - 1.0);
  EXPECT_LE(*tt - *tw, 6 * kStretch + kSlack);
  // The title plays its music again: a pointer moved over "Başla" is not seen for a while.
  x_->move_pointer(button_middle_x(0), button_middle_y());
  const auto hovered = wait_for_screen([](const Image& s) { return button_state(s, 0) == 1; }, 3);
  EXPECT_FALSE(hovered) << "the title screen ran during its music";
  EXPECT_TRUE(game_->running());
}

TEST_F(E2e, ALostGameShowsTheLoseScreenThenTheTitle) {
  write_save("5-6-0-0-0-0-1-100-0-");
  start();
  const auto t0 = wait_for_title();
  ASSERT_TRUE(t0) << "no title screen";
  ASSERT_TRUE(press_davam(*t0)) << "no play screen";
  // The enemy runs right along the top from (0, 32): stand in its way with no life left.
  x_->move_pointer(300, 60);
  const auto tl =
      wait_for_screen([](const Image& s) { return is_message_screen(s, "meg.jpg"); }, 60);
  x_->move_pointer(400, 100);
  ASSERT_TRUE(tl) << "no lose screen";
  EXPECT_TRUE(message_centred(last_screen_, "meg.jpg", {255, 255, 0, 255}));
  const auto tt = wait_for_title(60);
  ASSERT_TRUE(tt) << "the title screen did not come back";
  EXPECT_GE(*tt - *tl, 7 - 1.0);
  EXPECT_LE(*tt - *tl, 7 * kStretch + kSlack);
  EXPECT_FALSE(fs::exists(game_dir_ / "save.txt.tmp"));
}

// Nine hearts and just the price of one more.
constexpr const char* kNineHearts = "5-6-0-9-3-0-1-21-0-";

// From a save of nine hearts and just the price of one more, the game started: "Davam",
// the first bonus caught (any bonus of the first frame completes the level), and the level
// screen's buttons with the pointer on "Saxla". Gives the times the level screen and its
// buttons were first seen.
std::optional<std::pair<double, double>> E2e::reach_the_level_screen() {
  const auto t0 = wait_for_title();
  if (!t0) return std::nullopt;
  if (!press_davam(*t0)) return std::nullopt;
  // The bonus is on the screen for 89 frames, about three seconds.
  std::optional<std::pair<int, int>> bonus;
  const double deadline = steady_seconds() + 2.5;
  while (!bonus && steady_seconds() < deadline) {
    const auto s = x_->capture();
    if (!s) break;
    last_screen_ = *s;
    for (const char* name : {"heart.png", "blu.png"}) {
      if (!bonus) bonus = find_image(*s, asset(name), {400, 0, 400, 300});
    }
  }
  if (!bonus) return std::nullopt;
  x_->move_pointer(bonus->first + asset("heart.png").w / 2,
                   bonus->second + asset("heart.png").h / 2);
  const auto tl =
      wait_for_screen([](const Image& s) { return is_message_screen(s, "fon.jpg"); }, 20);
  if (!tl) return std::nullopt;
  x_->move_pointer(button_middle_x(1), button_middle_y());
  const auto tb = wait_for_screen([](const Image& s) { return button_state(s, 1) == 1; }, 20);
  if (!tb) return std::nullopt;
  return std::pair(*tl, *tb);
}

TEST_F(E2e, TheTenthHeartCompletesTheLevelWhichSavesAndGoesOn) {
  write_save(kNineHearts);
  start();
  const auto reached = reach_the_level_screen();
  ASSERT_TRUE(reached) << "no level screen with its buttons";
  const auto [tl, tb] = *reached;
  EXPECT_TRUE(message_centred(last_screen_, "fon.jpg", {255, 255, 255, 255}));

  // The buttons come after a second; "Saxla" held writes the record.
  EXPECT_GE(tb - tl, 1 - 0.5);
  EXPECT_EQ(button_state(last_screen_, 0), 0);
  EXPECT_EQ(button_state(last_screen_, 2), 0);
  EXPECT_FALSE(fs::exists(save_file().string() + ".tmp"));
  const std::string old_save = read_file(save_file());
  x_->left_button(true);
  const double save_deadline = steady_seconds() + 10;
  while (read_file(save_file()) == old_save && steady_seconds() < save_deadline) nap(0.02);
  nap(0.3);
  x_->left_button(false);
  const std::string save = read_file(save_file());
  ASSERT_TRUE(std::regex_match(save, std::regex("([0-9]|[1-9][0-9]+)(-([0-9]|[1-9][0-9]+)){8}-")))
      << "'" << save << "'";
  std::vector<long> v;
  std::istringstream in(save);
  for (std::string f; std::getline(in, f, '-');) v.push_back(std::stol(f));
  ASSERT_EQ(v.size(), 9U);
  // k, l, j: one speed-up in the first frame (and +1 each per enemy touch).
  EXPECT_GE(v[0], 6);
  EXPECT_EQ(v[1] - v[0], 1);
  EXPECT_EQ(v[2], 1);
  EXPECT_EQ(v[3], 10) << save;     // ur
  EXPECT_LE(v[4], 4) << save;      // b: 3 + the heart, less any life lost
  EXPECT_EQ(v[6], 2) << save;      // sev
  EXPECT_LE(v[7], 21 + 5) << save; // muk: the heart took 21; the office may have paid once
  EXPECT_EQ(v[8], 0) << save;      // kred
  EXPECT_TRUE(game_->running());
  EXPECT_EQ(game_stdout().find("Saxla"), std::string::npos);

  // "Davam et": level 2, whose background stands 100 pixels further down.
  x_->move_pointer(button_middle_x(0), button_middle_y());
  ASSERT_TRUE(wait_for_screen([](const Image& s) { return button_state(s, 0) == 1; }, 10));
  x_->left_button(true);
  const auto tp = wait_for_screen(
      [](const Image& s) { return !is_message_screen(s, "fon.jpg") && !buttons_shown(s); }, 20);
  x_->left_button(false);
  ASSERT_TRUE(tp) << "Davam et did not start the next level";
  x_->move_pointer(700, 500);
  nap(0.5);
  ASSERT_TRUE(wait_for_screen([](const Image&) { return true; }, 5));
  const Box whole{0, 0, 800, 600};
  const double from_row_200 = background_share(last_screen_, asset("fon.jpg"), 200, 200, whole);
  const double from_row_100 = background_share(last_screen_, asset("fon.jpg"), 200, 100, whole);
  EXPECT_GT(from_row_200, 0.3) << from_row_200 << " vs " << from_row_100;
  EXPECT_GT(from_row_200, from_row_100 + 0.2);
  EXPECT_TRUE(game_->running());
  EXPECT_EQ(game_stderr(), "");
}

std::vector<fs::path> files_in(const fs::path& dir);

// A "Saxla" that cannot write says so under the buttons (and on stderr), and the save the
// player write-protected stays as it was. Run as root, the tests cannot take a folder away
// from the game; a write-protected file stops even root.
TEST_F(E2e, ASaveThatCannotBeWrittenIsSaidUnderTheButtons) {
  write_save(kNineHearts);
  fs::permissions(save_file(), fs::perms::owner_read | fs::perms::group_read);
  start(in_english({"SDL_AUDIODRIVER=dummy"}));
  ASSERT_TRUE(reach_the_level_screen()) << "no level screen with its buttons";
  const long before = lit_under_the_buttons(last_screen_);
  x_->left_button(true);
  const auto said =
      wait_for_screen([&](const Image& s) { return lit_under_the_buttons(s) > before + 150; }, 10);
  x_->left_button(false);
  ASSERT_TRUE(said) << "nothing under the buttons: " << lit_under_the_buttons(last_screen_)
                    << " white pixels, " << before << " before";
  // Still there after the button is up.
  nap(0.5);
  ASSERT_TRUE(wait_for_screen([](const Image&) { return true; }, 5));
  EXPECT_GT(lit_under_the_buttons(last_screen_), before + 150);
  EXPECT_EQ(read_file(save_file()), kNineHearts);
  const std::string err = without_cr(game_stderr());
  EXPECT_EQ(count_lines(err), 1) << err;
  EXPECT_NE(err.find("save.txt: Not saved: the file is write-protected\n"), std::string::npos)
      << err;
  EXPECT_TRUE(game_->running());
}

// The Windows game keeps save.txt in Saved Games\Tulmerok, however it is started: a save an
// earlier zip left beside the program is moved there at the first start, "Saxla" writes
// there, and from anywhere "Davam" continues it; a save left beside the program later is
// never taken over it. With TULMEROK_E2E_INSTALLED (the installer's folder, which its
// Start-menu shortcut starts) the installed program is played.
TEST_F(E2e, WindowsSavedGameIsFoundHoweverTheGameIsStarted) {
  if (windows_folder() == nullptr) GTEST_SKIP() << "the Windows build (under Wine)";
  const char* installed = std::getenv("TULMEROK_E2E_INSTALLED");
  const fs::path program = installed != nullptr ? installed : game_dir_;
  args_ = {(program / "tulmerok.exe").string()};
  cwd_ = root_ / "elsewhere";
  fs::create_directory(cwd_);
  fs::remove_all(windows_saved_games());
  std::ofstream(program / "save.txt", std::ios::binary) << kNineHearts;
  start();
  ASSERT_TRUE(reach_the_level_screen()) << "the save beside the program was not continued";
  EXPECT_FALSE(fs::exists(program / "save.txt")) << "not moved";
  x_->left_button(true);
  const double until = steady_seconds() + 10;
  while (read_file(save_file()) == kNineHearts && steady_seconds() < until) nap(0.02);
  nap(0.3);
  x_->left_button(false);
  const std::string saved = read_file(save_file());
  std::vector<std::string> fields;
  std::istringstream in(saved);
  for (std::string f; std::getline(in, f, '-');) fields.push_back(f);
  ASSERT_EQ(fields.size(), 9U) << saved;
  EXPECT_EQ(fields[6], "2") << saved; // sev
  x_->move_pointer(button_middle_x(2), button_middle_y());
  ASSERT_TRUE(wait_for_screen([](const Image& s) { return button_state(s, 2) == 1; }, 10));
  x_->left_button(true);
  const auto st = game_->wait_until(steady_seconds() + 20);
  x_->left_button(false);
  ASSERT_TRUE(st) << "Bitir did not end the game";
  EXPECT_TRUE(fs::is_empty(cwd_)) << "written where it was started";
  // Wine keeps the button of the game that ended held for the next one until its server
  // has gone.
  ASSERT_EQ(std::system((exe_.substr(0, exe_.size() - 2) + "server64 -w").c_str()), 0);

  // Started again, with a level-3 save left beside the program: level 2 continues.
  std::ofstream(program / "save.txt", std::ios::binary) << "5-6-0-0-2-0-3-100-0-";
  start_without_display({"SDL_AUDIODRIVER=dummy", "DISPLAY=" + xvfb_->display()});
  const auto t0 = wait_for_title();
  ASSERT_TRUE(t0) << "no title screen the second time";
  ASSERT_TRUE(press_davam(*t0)) << "no play screen";
  EXPECT_TRUE(shows_level_two());
  EXPECT_EQ(read_file(save_file()), saved);
  EXPECT_EQ(read_file(program / "save.txt"), "5-6-0-0-2-0-3-100-0-");
  EXPECT_TRUE(fs::is_empty(cwd_)) << "written where it was started";
  fs::remove(program / "save.txt");
}

// Portable mode: with portable.txt beside the program, save.txt, settings.ini and the
// recordings stay in the program's folder, and nothing goes to the user's folders.
TEST_F(E2e, WindowsPortableModeKeepsEverythingBesideTheProgram) {
  if (windows_folder() == nullptr) GTEST_SKIP() << "the Windows build (under Wine)";
  std::ofstream(game_dir_ / "portable.txt") << "";
  std::ofstream(game_dir_ / "save.txt", std::ios::binary) << kNineHearts;
  fs::remove_all(windows_saved_games());
  fs::remove_all(windows_config_directory());
  fs::remove_all(windows_app_data("Local"));
  cwd_ = root_ / "elsewhere";
  fs::create_directory(cwd_);
  start();
  ASSERT_TRUE(wait_for_title()) << "no title screen";
  // M: the sound off, which settings.ini keeps at once.
  x_->keys({"m"});
  const double until = steady_seconds() + 10;
  while (!fs::exists(game_dir_ / "settings.ini") && steady_seconds() < until) nap(0.05);
  EXPECT_NE(read_file(game_dir_ / "settings.ini").find("mute = 1"), std::string::npos);
  EXPECT_EQ(files_in(game_dir_ / "recordings").size(), 1U);
  EXPECT_EQ(read_file(game_dir_ / "save.txt"), kNineHearts);
  EXPECT_FALSE(fs::exists(windows_saved_games()));
  EXPECT_FALSE(fs::exists(windows_config_directory()));
  EXPECT_FALSE(fs::exists(windows_app_data("Local")));
  EXPECT_TRUE(fs::is_empty(cwd_)) << "written where it was started";
  EXPECT_TRUE(game_->running());
}

// ---- Recording and playback --------------------------------------------------------------

// Frames whose pictures both runs write; those a short game does not reach are left out.
const std::vector<int> kPictureFrames = {1,  2,  3,  4,  5,  6,  8,   10,  12,  15,  20,  25,  30,
                                         40, 50, 60, 70, 80, 90, 100, 120, 140, 170, 200, 250, 300};

std::vector<std::string> picture_args(const fs::path& dir) {
  std::vector<std::string> a;
  for (int f : kPictureFrames) {
    a.push_back("--screenshot");
    a.push_back(std::to_string(f) + "=" + (dir / (std::to_string(f) + ".png")).string());
  }
  return a;
}

std::vector<fs::path> files_in(const fs::path& dir) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// What the game says of the frames of kPictureFrames that its game ended before (in
// English): the ones without a picture in `dir`.
std::string unreached_frames(const fs::path& dir) {
  std::string out;
  for (int f : kPictureFrames) {
    const fs::path png = dir / (std::to_string(f) + ".png");
    if (!fs::exists(png))
      out += "tulmerok: frame " + std::to_string(f) + " never came: '" + png.string() +
             "' not written\n";
  }
  return out;
}

TEST_F(E2e, ARecordedGamePlaysBackFrameForFrameAndLeavesTheSaveAlone) {
  if (windows_folder() != nullptr) GTEST_SKIP() << "the Linux recordings directory";
  // Nine hearts, nine lives and money for several more, whatever the buildings took on the
  // way: the first heart the face reaches completes the level.
  const std::string before = "5-6-0-9-9-0-1-200-0-";
  write_save(before);
  const fs::path rec_pics = root_ / "recorded", play_pics = root_ / "played";
  fs::create_directory(rec_pics);
  fs::create_directory(play_pics);
  const fs::path demo = root_ / "game.demo";
  args_ = {"--record", demo.string()};
  for (const auto& a : picture_args(rec_pics)) args_.push_back(a);
  start(in_english({"SDL_AUDIODRIVER=dummy"}));
  const auto t0 = wait_for_title();
  ASSERT_TRUE(t0) << "no title screen";
  ASSERT_TRUE(press_davam(*t0)) << "no play screen";

  ASSERT_TRUE(reach_level_screen()) << "no level screen";
  // "Saxla" held until the save is written, then "Bitir".
  x_->move_pointer(button_middle_x(1), button_middle_y());
  ASSERT_TRUE(wait_for_screen([](const Image& s) { return button_state(s, 1) == 1; }, 20));
  x_->left_button(true);
  const double save_deadline = steady_seconds() + 10;
  while (read_file(game_dir_ / "save.txt") == before && steady_seconds() < save_deadline) nap(0.02);
  x_->left_button(false);
  const std::string saved = read_file(game_dir_ / "save.txt");
  ASSERT_NE(saved, before);
  x_->move_pointer(button_middle_x(2), button_middle_y());
  ASSERT_TRUE(wait_for_screen([](const Image& s) { return button_state(s, 2) == 1; }, 10));
  x_->left_button(true);
  // Frames past the end of the game give no picture: a line each, and status 1.
  const auto ended = game_->wait_until(steady_seconds() + 20);
  x_->left_button(false);
  const std::string unreached = unreached_frames(rec_pics);
  ASSERT_TRUE(ended) << "Bitir did not end the game";
  ASSERT_EQ(*ended, unreached.empty() ? 0 : 1) << game_stderr();
  EXPECT_EQ(game_stderr(), unreached);

  // The demo: whole, with the record "Saxla" wrote; the same one among the kept recordings.
  const std::string text = read_file(demo);
  EXPECT_NE(text.find("\nlevel " + saved + "\n"), std::string::npos) << saved;
  ASSERT_NE(text.find("\nend "), std::string::npos);
  // tests/demos/ keeps one such session (see tests/demos/README.md).
  if (const char* keep = std::getenv("TULMEROK_E2E_KEEP_DEMO")) fs::copy_file(demo, keep);
  const auto kept = files_in(root_ / "home/.local/state/tulmerok/recordings");
  ASSERT_EQ(kept.size(), 1U);
  EXPECT_EQ(read_file(kept[0]), text);
  const auto recorded = files_in(rec_pics);
  ASSERT_GE(recorded.size(), 12U) << "a short game:\n" << text;

  // Played back in a fresh window, eight times as fast, while the player holds the button
  // over "Bitir" and the save.txt holds another game: the same pictures, nothing written.
  write_save(before);
  args_ = {"--playback", demo.string(), "--speed", "8"};
  for (const auto& a : picture_args(play_pics)) args_.push_back(a);
  game_ = std::make_unique<Process>(
      exe_, args_, game_dir_.string(),
      environment(in_english({"SDL_AUDIODRIVER=dummy", "DISPLAY=" + xvfb_->display()})),
      (root_ / "stdout2").string(), (root_ / "stderr2").string());
  x_->move_pointer(button_middle_x(2), button_middle_y());
  x_->left_button(true);
  const auto status = game_->wait_until(steady_seconds() + 60);
  x_->left_button(false);
  ASSERT_EQ(status, unreached.empty() ? 0 : 1) << read_file(root_ / "stderr2");
  EXPECT_EQ(read_file(root_ / "stderr2"), unreached_frames(play_pics));
  EXPECT_EQ(read_file(game_dir_ / "save.txt"), before);
  EXPECT_EQ(files_in(root_ / "home/.local/state/tulmerok/recordings").size(), 1U);
  const auto played = files_in(play_pics);
  ASSERT_EQ(played.size(), recorded.size());
  for (std::size_t n = 0; n < played.size(); ++n) {
    EXPECT_EQ(played[n].filename(), recorded[n].filename());
    EXPECT_TRUE(read_file(played[n]) == read_file(recorded[n])) << played[n].filename();
  }
}

// With "show game time" on, a game that completes level 1 shows the level's game time on the
// level screen; the records keep it, with the recording that proves it, across a restart,
// the records panel lists it marked as the last game's, and the kept proof verifies to it.
TEST_F(E2e, ALevelsGameTimeIsShownKeptAcrossARestartAndItsProofVerifies) {
  if (windows_folder() != nullptr) GTEST_SKIP() << "the Linux state directory";
  fs::create_directories(root_ / "config/tulmerok");
  std::ofstream(root_ / "config/tulmerok/settings.ini") << "[game]\nshow_game_time = 1\n";
  write_save("5-6-0-9-9-0-1-200-0-");
  start();
  const auto t0 = wait_for_title();
  ASSERT_TRUE(t0) << "no title screen";
  ASSERT_TRUE(press_davam(*t0)) << "no play screen";
  ASSERT_TRUE(reach_level_screen());
  // The time, and the mark of a new record above it, over the background above the message.
  const auto shows_time = [](const Image& s) {
    return background_share(s, asset("fon.jpg"), 0, 0, {200, 218, 400, 26}) < 0.97 &&
           background_share(s, asset("fon.jpg"), 0, 0, {300, 190, 200, 24}) < 0.97;
  };
  ASSERT_TRUE(wait_for_screen(shows_time, 10)) << "no game time on the level screen";
  x_->move_pointer(button_middle_x(2), button_middle_y());
  ASSERT_TRUE(wait_for_screen([](const Image& s) { return button_state(s, 2) == 1; }, 10));
  x_->left_button(true);
  ASSERT_EQ(game_->wait_until(steady_seconds() + 20), 0) << "Bitir did not end the game";
  x_->left_button(false);
  EXPECT_EQ(game_stderr(), "");

  // records.txt names the level's time and its proof, a copy of the session's recording.
  const fs::path state = root_ / "home/.local/state/tulmerok";
  const std::string records = read_file(state / "records.txt");
  // "Davam" continued a save, so the game counts with the other games.
  const std::size_t at = records.find("\nother level-1 ");
  ASSERT_NE(at, std::string::npos) << records;
  std::istringstream line(records.substr(at + 15));
  long long centiseconds = 0;
  std::string proof, game, mark;
  line >> centiseconds >> proof >> game >> mark;
  EXPECT_EQ(game, "1");
  EXPECT_EQ(mark, "new");
  EXPECT_NE(records.find("\nother best-level 2 " + proof + " 1 new\n"), std::string::npos)
      << records;
  const auto kept = files_in(state / "recordings");
  ASSERT_EQ(kept.size(), 1U);
  EXPECT_EQ(read_file(state / "records" / proof), read_file(kept[0]));
  // The verifier says the same of the kept proof.
  Process verify(exe_, {"--verify", (state / "records" / proof).string()}, game_dir_.string(),
                 environment({"SDL_VIDEODRIVER=dummy"}), (root_ / "verify.out").string(),
                 (root_ / "verify.err").string());
  ASSERT_EQ(verify.wait_until(steady_seconds() + 30), 0) << read_file(root_ / "verify.err");
  char time[32];
  std::snprintf(time, sizeof time, "%lld:%02lld.%02lld", centiseconds / 6000,
                centiseconds / 100 % 60, centiseconds % 100);
  const std::string said = read_file(root_ / "verify.out");
  EXPECT_NE(said.find("game 1: left at level 2, from a saved game at level 1, "), std::string::npos)
      << said;
  EXPECT_NE(said.find(", level 1 " + std::string(time) + "\n"), std::string::npos) << time << "\n"
                                                                                   << said;

  // A restart: the records' button beside the gear opens the panel on the last game's tab,
  // whose first fastest level is drawn in the last game's yellow.
  game_ = std::make_unique<Process>(
      exe_, args_, game_dir_.string(),
      environment({"SDL_AUDIODRIVER=dummy", "DISPLAY=" + xvfb_->display()}),
      (root_ / "stdout2").string(), (root_ / "stderr2").string());
  const auto t1 = wait_for_title();
  ASSERT_TRUE(t1) << "no title screen after the restart";
  nap(*t1 + kMusiqi + 0.5 - steady_seconds());
  const int cup_x = 688 - 10, cup_y = 30;
  const auto panel_open = [](const Image& s) {
    return close_to(s.at(62, 42), Pixel{24, 28, 40, 255}, 2);
  };
  const auto yellow_level = [&](const Image& s) {
    if (!panel_open(s)) return false;
    int yellow = 0;
    for (int y = 368; y < 394; ++y)
      for (int x = 80; x < 200; ++x) yellow += close_to(s.at(x, y), Pixel{255, 255, 0, 255}, 60);
    return yellow > 20;
  };
  std::optional<double> open;
  for (int tries = 0; tries < 5 && !open; ++tries) {
    x_->move_pointer(cup_x, cup_y);
    nap(0.2);
    x_->left_button(true);
    nap(0.1);
    x_->left_button(false);
    open = wait_for_screen(yellow_level, 5);
  }
  ASSERT_TRUE(open) << "the records panel lists no level";
  if (const char* keep = std::getenv("TULMEROK_E2E_RECORDS_PICTURE")) write_png(last_screen_, keep);
  x_->keys({"Escape"});
  ASSERT_TRUE(wait_for_screen([&](const Image& s) { return !panel_open(s); }, 10));
  x_->move_pointer(button_middle_x(2), button_middle_y());
  x_->left_button(true);
  EXPECT_EQ(game_->wait_until(steady_seconds() + 20), 0);
  x_->left_button(false);
  EXPECT_EQ(read_file(root_ / "stderr2"), "");
}

// The recording reaches the disk as the game goes, at least once a second: a game killed in
// the middle of play leaves a demo that ends at a whole frame and plays back to it.
TEST_F(E2e, AKilledGameLeavesARecordingThatPlaysBackToItsLastWholeFrame) {
  if (windows_folder() != nullptr) GTEST_SKIP() << "kills a Linux process";
  write_save("5-6-0-9-9-0-1-200-0-");
  const fs::path demo = root_ / "game.demo";
  args_ = {"--record", demo.string()};
  start();
  const auto t0 = wait_for_title();
  ASSERT_TRUE(t0) << "no title screen";
  ASSERT_TRUE(press_davam(*t0)) << "no play screen";
  // While the pointer wanders, the file keeps growing with the game still running.
  std::size_t before = 0;
  int growths = 0;
  const double deadline = steady_seconds() + 60;
  for (int step = 0; growths < 3 && steady_seconds() < deadline; ++step) {
    x_->move_pointer(200 + (step % 5) * 80, 150 + (step % 3) * 100);
    nap(0.5);
    const std::size_t now = read_file(demo).size();
    if (now > before && read_file(demo).find("\nplay ") != std::string::npos) ++growths;
    before = now;
  }
  ASSERT_EQ(growths, 3) << "the recording did not grow while the game ran";
  ASSERT_TRUE(game_->running());
  ::kill(game_->pid(), SIGKILL);
  ASSERT_EQ(game_->wait_until(steady_seconds() + 10), 128 + SIGKILL);
  const std::string text = read_file(demo);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n') << "cut in the middle of a line";
  EXPECT_EQ(text.find("\nend "), std::string::npos);

  args_ = {"--playback", demo.string(), "--speed", "8"};
  game_ = std::make_unique<Process>(
      exe_, args_, game_dir_.string(),
      environment({"SDL_AUDIODRIVER=dummy", "DISPLAY=" + xvfb_->display()}),
      (root_ / "stdout2").string(), (root_ / "stderr2").string());
  const auto status = game_->wait_until(steady_seconds() + 60);
  ASSERT_TRUE(status) << "the playback did not end";
  EXPECT_EQ(*status, 0) << read_file(root_ / "stderr2");
  EXPECT_EQ(read_file(root_ / "stderr2"), "");
}

// ---- Bad surroundings --------------------------------------------------------------------

// A file the game needs from the start: it ends at once with one line that names it.
class MissingFile : public E2e, public ::testing::WithParamInterface<const char*> {};

TEST_P(MissingFile, EndsAtStartUpWithOneLineNamingIt) {
  fs::remove(assets_dir() / GetParam());
  start(in_english({"SDL_AUDIODRIVER=dummy"}));
  const std::string box = windows_folder() != nullptr ? close_error_box(60) : "";
  const auto st = game_->wait_until(steady_seconds() + 30);
  ASSERT_TRUE(st) << "still running without " << GetParam();
  EXPECT_EQ(*st, 1);
  const std::string err = game_stderr();
  EXPECT_EQ(count_lines(err), 1) << err;
  EXPECT_NE(err.find(GetParam()), std::string::npos) << err;
  EXPECT_EQ(game_stdout(), "");
  if (windows_folder() != nullptr) {
    EXPECT_TRUE(box_says(box, err, "Unzip its folder again, or run its installer again."));
    EXPECT_FALSE(window_before_box_) << "a window before the box";
  }
}

// A failed start says why in the system's language, on stderr and, on Windows, in its message
// box: here a Russian one (LANG, which Wine makes the display language too).
TEST_F(E2e, AFailedStartSpeaksTheSystemsLanguage) {
  fs::remove(assets_dir() / "meg.jpg");
  start({"SDL_AUDIODRIVER=dummy", "LANGUAGE=", "LANG=ru_RU.UTF-8"});
  const std::string box = windows_folder() != nullptr ? close_error_box(60) : "";
  const auto st = game_->wait_until(steady_seconds() + 30);
  ASSERT_TRUE(st) << "still running without meg.jpg";
  EXPECT_EQ(*st, 1);
  const std::string err = without_cr(game_stderr());
  EXPECT_EQ(count_lines(err), 1) << err;
  EXPECT_EQ(err.rfind("tulmerok: не удаётся прочитать 'meg.jpg' в ", 0), 0U) << err;
  if (windows_folder() != nullptr) {
    EXPECT_TRUE(box_says(box, err, "Распакуйте его папку заново или снова запустите установщик."));
    EXPECT_FALSE(window_before_box_) << "a window before the box";
    EXPECT_NE(err.find(": Нет такого файла или каталога\n"), std::string::npos) << err;
  }
}

INSTANTIATE_TEST_SUITE_P(File, MissingFile,
                         ::testing::Values("fon.jpg", "meg.jpg", "bb_but.png", "crash.wav",
                                           "selvan.wav"),
                         [](const auto& info) {
                           std::string s = info.param;
                           std::replace(s.begin(), s.end(), '.', '_');
                           return s;
                         });

// Only damaged font files where the font lookup looks: a font that opens but cannot draw
// the game's texts is refused like a missing one, in one line, before any title.
struct DamagedFont {
  const char* name;
  std::function<void(const fs::path&)> spoil; // damages the font file at this path
};
void PrintTo(const DamagedFont& d, std::ostream* os) {
  *os << d.name;
}

// Overwrites the glyph outlines of a TrueType file with zeros: every glyph is then empty,
// while the file still opens and maps every character.
void zero_glyphs(const fs::path& p) {
  std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
  auto read_be = [&](std::streamoff at, int bytes) {
    f.seekg(at);
    std::uint32_t v = 0;
    for (int n = 0; n < bytes; ++n) v = (v << 8) | static_cast<unsigned char>(f.get());
    return v;
  };
  const std::uint32_t tables = read_be(4, 2);
  for (std::uint32_t n = 0; n < tables; ++n) {
    const std::streamoff entry = 12 + 16 * static_cast<std::streamoff>(n);
    f.seekg(entry);
    char tag[4];
    f.read(tag, 4);
    if (std::string(tag, 4) != "glyf") continue;
    const std::uint32_t offset = read_be(entry + 8, 4), length = read_be(entry + 12, 4);
    f.seekp(offset);
    const std::string zeros(length, '\0');
    f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    return;
  }
  FAIL() << "no glyf table in " << p;
}

class DamagedFontTest : public E2e, public ::testing::WithParamInterface<DamagedFont> {};

TEST_P(DamagedFontTest, EndsTheStartWithOneLine) {
  const fs::path fonts = root_ / "fonts";
  fs::create_directory(fonts);
  for (const char* file : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                           "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                           "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf"}) {
    const fs::path copy = fonts / fs::path(file).filename();
    fs::copy_file(file, copy);
    GetParam().spoil(copy);
  }
  std::ofstream(root_ / "fonts.conf")
      << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << fonts.string() << "</dir><cachedir>"
      << (root_ / "fc-cache").string() << "</cachedir></fontconfig>\n";
  start(
      in_english({"SDL_AUDIODRIVER=dummy", "FONTCONFIG_FILE=" + (root_ / "fonts.conf").string()}));
  const auto st = game_->wait_until(steady_seconds() + 30);
  ASSERT_TRUE(st) << "still running with only damaged fonts";
  EXPECT_EQ(*st, 1);
  const std::string err = game_stderr();
  EXPECT_EQ(count_lines(err), 1) << err;
  EXPECT_NE(err.find("font"), std::string::npos) << err;
  EXPECT_EQ(game_stdout(), "");
}

INSTANTIATE_TEST_SUITE_P(Font, DamagedFontTest,
                         ::testing::Values(DamagedFont{"glyphs_zeroed", zero_glyphs},
                                           DamagedFont{"truncated_to_half",
                                                       [](const fs::path& p) {
                                                         fs::resize_file(p, fs::file_size(p) / 2);
                                                       }}),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty sound file: the line says so, not what the sound library makes of it.
TEST_F(E2e, AnEmptySoundEndsTheStartWithOneLineSayingSo) {
  { std::ofstream empty(game_dir_ / "crash.wav", std::ios::trunc); }
  start(in_english({"SDL_AUDIODRIVER=dummy"}));
  const auto st = game_->wait_until(steady_seconds() + 30);
  ASSERT_TRUE(st) << "still running with an empty crash.wav";
  EXPECT_EQ(*st, 1);
  const std::string err = game_stderr();
  EXPECT_EQ(count_lines(err), 1) << err;
  EXPECT_NE(err.find("'crash.wav'"), std::string::npos) << err;
  EXPECT_NE(err.find("empty"), std::string::npos) << err;
}

// A play-screen image that cannot be used is found at start-up, before any window shows:
// one line naming the file and the directory, status 1.
struct BrokenImage {
  const char* name;
  std::function<void(const fs::path&)> spoil; // spoils the image at this path
  const char* says = "";                      // what the line says is wrong
};

// Keeps the first `bytes` bytes of a file.
void cut_to(const fs::path& p, std::uintmax_t bytes) {
  fs::resize_file(p, bytes);
}

// A PNG of this size as far as its header goes (a valid IHDR chunk), with no pixels after.
void png_header_claiming(const fs::path& p, std::uint32_t w, std::uint32_t h) {
  std::string chunk = "IHDR";
  for (std::uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) chunk += static_cast<char>((v >> shift) & 0xFF);
  chunk += std::string("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA
  std::uint32_t crc = 0xFFFFFFFF;
  for (char c : chunk) {
    crc ^= static_cast<unsigned char>(c);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
  }
  crc ^= 0xFFFFFFFF;
  std::string png("\x89PNG\r\n\x1a\n\x00\x00\x00\x0d", 12);
  png += chunk;
  for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((crc >> shift) & 0xFF);
  png += std::string(1 << 20, '\0'); // what a 1 MB file would hold after it
  std::ofstream(p, std::ios::binary) << png;
}
void PrintTo(const BrokenImage& b, std::ostream* os) {
  *os << b.name;
}

class BrokenImageTest : public E2e, public ::testing::WithParamInterface<BrokenImage> {};

TEST_P(BrokenImageTest, EndsTheGameAtStartUpWithOneLine) {
  GetParam().spoil(assets_dir() / "virus.png");
  start(in_english({"SDL_AUDIODRIVER=dummy"}));
  // Windows shows the line in a message box too.
  const std::string box = windows_folder() != nullptr ? close_error_box(60) : "";
  const auto st = game_->wait_until(steady_seconds() + 20 + kSlack);
  ASSERT_TRUE(st) << "still running with a spoilt virus.png";
  EXPECT_EQ(*st, 1);
  const std::string err = game_stderr();
  EXPECT_EQ(count_lines(err), 1) << err;
  EXPECT_NE(err.find("'virus.png'"), std::string::npos) << err;
  // Under Wine the directory reads as a drive path (Z:\...): its own name must be there.
  const std::string where = std::getenv("TULMEROK_E2E_WINDOWS") != nullptr
                                ? game_dir_.filename().string()
                                : fs::canonical(game_dir_).string();
  EXPECT_NE(err.find(where), std::string::npos) << err;
  EXPECT_NE(err.find(GetParam().says), std::string::npos) << err;
  if (windows_folder() != nullptr) {
    EXPECT_TRUE(box_says(box, err, "Unzip its folder again, or run its installer again."));
    EXPECT_FALSE(window_before_box_) << "a window before the box";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Image, BrokenImageTest,
    ::testing::Values(
        BrokenImage{"missing", [](const fs::path& p) { fs::remove(p); }},
        BrokenImage{"fifo",
                    [](const fs::path& p) {
                      fs::remove(p);
                      ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
                    }},
        BrokenImage{"not_an_image",
                    [](const fs::path& p) { std::ofstream(p, std::ios::binary) << "no picture"; }},
        BrokenImage{"directory",
                    [](const fs::path& p) {
                      fs::remove(p);
                      fs::create_directory(p);
                    }},
        // A valid header over damaged pixels: only
        // decoding the image finds it.
        BrokenImage{"truncated_to_200_bytes", [](const fs::path& p) { cut_to(p, 200); },
                    "damaged PNG"},
        BrokenImage{"cut_in_half", [](const fs::path& p) { cut_to(p, fs::file_size(p) / 2); },
                    "damaged PNG"},
        BrokenImage{"one_byte_flipped",
                    [](const fs::path& p) {
                      std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
                      const auto at = static_cast<std::streamoff>(fs::file_size(p) / 2);
                      f.seekg(at);
                      const int c = f.get();
                      f.seekp(at);
                      f.put(static_cast<char>(c ^ 0x55));
                    },
                    "damaged PNG"},
        // Refused from the header, before any decoding.
        BrokenImage{"16384_a_side", [](const fs::path& p) { png_header_claiming(p, 16384, 16384); },
                    "16384 x 16384"},
        BrokenImage{"a_million_a_side",
                    [](const fs::path& p) { png_header_claiming(p, 1000000, 1000000); },
                    "1000000 x 1000000"}),
    [](const auto& info) { return std::string(info.param.name); });

// A background or a sound cut short, which the decoders would take (a picture drawn grey
// below the cut, a tune played as far as it goes): the start ends with one line naming the
// file, status 1, on Windows too (with its box).
class DamagedMediaTest : public E2e, public ::testing::WithParamInterface<const char*> {};

TEST_P(DamagedMediaTest, EndsTheStartWithOneLine) {
  const fs::path file = assets_dir() / GetParam();
  cut_to(file, fs::file_size(file) / 2);
  start(in_english({"SDL_AUDIODRIVER=dummy"}));
  const std::string box = windows_folder() != nullptr ? close_error_box(60) : "";
  const auto st = game_->wait_until(steady_seconds() + 20 + kSlack);
  ASSERT_TRUE(st) << "still running with half of " << GetParam();
  EXPECT_EQ(*st, 1);
  const std::string err = game_stderr();
  EXPECT_EQ(count_lines(err), 1) << err;
  EXPECT_NE(err.find(std::string("'") + GetParam() + "'"), std::string::npos) << err;
  EXPECT_NE(err.find("the file ends before its"), std::string::npos) << err;
  if (windows_folder() != nullptr) {
    EXPECT_NE(box.find(GetParam()), std::string::npos) << box;
  }
}

INSTANTIATE_TEST_SUITE_P(Media, DamagedMediaTest, ::testing::Values("fon.jpg", "selvan.wav"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });

// A save.txt that cannot be read as a record: "Davam" starts a new game at level 1.
struct BrokenSave {
  const char* name;
  std::function<void(const fs::path&)> spoil;
};
void PrintTo(const BrokenSave& b, std::ostream* os) {
  *os << b.name;
}

class BrokenSaveTest : public E2e, public ::testing::WithParamInterface<BrokenSave> {};

TEST_P(BrokenSaveTest, DavamStartsANewGameAtLevelOne) {
  GetParam().spoil(game_dir_ / "save.txt");
  start();
  const auto t0 = wait_for_title();
  ASSERT_TRUE(t0) << "no title screen";
  ASSERT_TRUE(press_davam(*t0)) << "no play screen";
  EXPECT_TRUE(shows_level_one());
  EXPECT_TRUE(game_->running());
  EXPECT_EQ(game_stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Save, BrokenSaveTest,
    ::testing::Values(
        BrokenSave{"directory", [](const fs::path& p) { fs::create_directory(p); }},
        BrokenSave{"garbage",
                   [](const fs::path& p) {
                     std::ofstream f(p, std::ios::binary);
                     std::string s;
                     for (int i = 0; i < 4096; ++i) s += static_cast<char>((i * 37 + 11) % 256);
                     f << s << "-x--9-\xff-" << s;
                   }},
        // Opening it for reading would wait for a writer for ever.
        BrokenSave{"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        BrokenSave{"ten_fields_not_numbers",
                   [](const fs::path& p) {
                     std::ofstream f(p, std::ios::binary);
                     f << "a-b-c-d-e-f-20-h-i-j-";
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// No display: one clear line on stderr and status 1, soon; also outside a desktop session
// (no XDG_RUNTIME_DIR), where the Wayland client library has complaints of its own.
struct NoDisplayCase {
  const char* name;
  bool server_gone; // DISPLAY names a display no server holds (else it is unset)
  bool runtime_dir;
};
void PrintTo(const NoDisplayCase& c, std::ostream* os) {
  *os << c.name;
}

class NoDisplay : public E2e, public ::testing::WithParamInterface<NoDisplayCase> {};

TEST_P(NoDisplay, EndsWithOneLineOnStandardError) {
  std::vector<std::string> env{"SDL_AUDIODRIVER=dummy"};
  runtime_dir_ = GetParam().runtime_dir;
  if (GetParam().server_gone) {
    // A display number that no server holds.
    int n = 900;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
           fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
      ++n;
    env.push_back("DISPLAY=:" + std::to_string(n));
  }
  start_without_display(env);
  const auto st = game_->wait_until(steady_seconds() + 20);
  ASSERT_TRUE(st) << "still running without a display";
  EXPECT_EQ(*st, 1);
  const std::string err = game_stderr();
  EXPECT_EQ(count_lines(err), 1) << err;
  EXPECT_EQ(err.rfind("tulmerok: ", 0), 0U) << err;
  EXPECT_EQ(game_stdout(), "");
}

// ---- A window on a real desktop -------------------------------------------------------------

TEST_F(E2e, F11CoversTheScreenAtOnceWithTheTitleScaledAndBitirActsWhereItIsShown) {
  screen_ = "1920x1080x24";
  remember_window("fullscreen 0\nwidth 800\nheight 600\n");
  start();
  const auto t0 = wait_for_title();
  ASSERT_TRUE(t0) << "no title screen";
  const Image frame = last_screen_; // the title's first frame, 800 x 600
  const auto size_is = [this](int w, int h, double until) {
    while (steady_seconds() < until) {
      if (x_->find_window("Tulmerok") && x_->width() == w && x_->height() == h) return true;
      nap(0.05);
    }
    return false;
  };
  // During the music the game stands still, and the window still follows at once: to the
  // full screen, back with Alt+Enter, and to the full screen again.
  const double music_end = *t0 + kMusiqi - 2;
  x_->keys({"F11"});
  ASSERT_TRUE(size_is(1920, 1080, music_end)) << "F11 did not cover the screen during the music";
  EXPECT_EQ(x_->position(), std::make_pair(0, 0));
  const Image want = scaled(frame, 1920, 1080);
  const auto seen =
      wait_for_screen([&](const Image& s) { return s.w == 1920 && alike(s, want, 2) >= 0.995; },
                      music_end - steady_seconds());
  EXPECT_TRUE(seen) << "the title is not shown scaled between bars: "
                    << alike(last_screen_, want, 2) << " alike";
  x_->keys({"Alt_L", "Return"});
  ASSERT_TRUE(size_is(800, 600, music_end)) << "Alt+Enter did not give the window back";
  x_->keys({"F11"});
  ASSERT_TRUE(size_is(1920, 1080, music_end));
  ASSERT_LT(steady_seconds(), *t0 + kMusiqi - 1)
      << "too slow to tell whether it happened during the music";

  // "Bitir" where it is shown: held, it ends the game after the music.
  const auto [bx, by] = window_point(1920, 1080, button_middle_x(2), button_middle_y());
  x_->move_pointer(bx, by);
  x_->left_button(true);
  const auto st = game_->wait_until(*t0 + kMusiqi + kSlack);
  x_->left_button(false);
  ASSERT_TRUE(st) << "Bitir did not end the game";
  EXPECT_EQ(*st, 0);
  EXPECT_NE(game_stdout().find("mouse button down left pos=(" + std::to_string(button_middle_x(2)) +
                               ", " + std::to_string(button_middle_y()) + ")"),
            std::string::npos)
      << game_stdout();
  // The key lines are written like every event's.
  EXPECT_NE(game_stdout().find("key down F11"), std::string::npos);

  // Remembered: the next game starts full screen.
  const std::string ini = read_file(root_ / "config/tulmerok/settings.ini");
  EXPECT_NE(ini.find("[window]\nfullscreen = 1\nwidth = 800\nheight = 600\n"), std::string::npos)
      << ini;
  start_without_display({"SDL_AUDIODRIVER=dummy", "DISPLAY=" + xvfb_->display()});
  EXPECT_TRUE(size_is(1920, 1080, steady_seconds() + 30)) << "not full screen the next time";
  EXPECT_EQ(game_stderr(), "");
}

// Under a window manager the window has a frame; going full screen and back must give the
// window back exactly where it stood, however often.
TEST_F(E2e, UnderAWindowManagerFullScreenRoundTripsLeaveTheWindowWhereItStood) {
  screen_ = "1920x1080x24";
  window_manager_ = true;
  remember_window("fullscreen 0\nwidth 800\nheight 600\n");
  start();
  ASSERT_TRUE(wait_for_title()) << "no title screen";
  const int w = x_->width(), h = x_->height();
  const auto place = x_->position();
  ASSERT_GT(place.second, 0) << "the window has no frame above it";
  const auto wait = [this](const std::function<bool()>& done) {
    const double until = steady_seconds() + 10;
    while (steady_seconds() < until) {
      if (x_->find_window("Tulmerok") && done()) return true;
      nap(0.05);
    }
    return false;
  };
  for (int trip = 1; trip <= 20; ++trip) {
    // F11 and Alt+Enter in turn, both ways.
    const std::vector<std::string> key = trip % 2 != 0
                                             ? std::vector<std::string>{"F11"}
                                             : std::vector<std::string>{"Alt_L", "Return"};
    x_->keys(key);
    ASSERT_TRUE(wait([&] { return x_->width() == 1920 && x_->height() == 1080; }))
        << "round trip " << trip << ": not full screen";
    x_->keys(key);
    ASSERT_TRUE(wait([&] {
      return x_->width() == w && x_->height() == h && x_->position() == place;
    })) << "round trip "
        << trip << ": the window came back at " << x_->position().first << ", "
        << x_->position().second << ", " << x_->width() << " x " << x_->height() << ", not at "
        << place.first << ", " << place.second << ", " << w << " x " << h;
  }
  EXPECT_TRUE(game_->running());
}

// Under a window manager, "2×" where it does not fit gives the largest window that does,
// its whole frame on the screen, and lights "Sığdır"; "1×" then keeps it where it stood.
TEST_F(E2e, UnderAWindowManagerTheSizeButtonsKeepTheFrameOnTheScreen) {
  screen_ = "1920x1080x24";
  window_manager_ = true;
  remember_window("fullscreen 0\nwidth 800\nheight 600\n");
  start();
  ASSERT_TRUE(wait_for_title()) << "no title screen";
  nap(kMusiqi + 1); // the gear acts after the title's tune
  // The panel's buttons in the picture's coordinates (tests/e2e/pause_panel.png, from 60, 40).
  const auto click = [&](int x, int y) {
    const auto [wx, wy] = window_point(x_->width(), x_->height(), x, y);
    x_->move_pointer(wx, wy);
    nap(0.3);
    x_->left_button(true);
    nap(0.2);
    x_->left_button(false);
    nap(1.0);
    x_->find_window("Tulmerok");
  };
  click(770, 30);  // the gear
  click(560, 191); // "2×"
  ASSERT_EQ(x_->width(), 1400) << "2× did not fall back to the largest that fits";
  ASSERT_EQ(x_->height(), 1050);
  const auto frame = x_->frame_extents();
  ASSERT_TRUE(frame) << "no frame extents";
  const auto [x, y] = x_->position();
  const auto [left, right, top, bottom] = *frame;
  EXPECT_GE(x - left, 0);
  EXPECT_GE(y - top, 0) << "the title bar is off the screen";
  EXPECT_LE(x + 1400 + right, 1920);
  EXPECT_LE(y + 1050 + bottom, 1080);
  ASSERT_TRUE(wait_for_screen([](const Image&) { return true; }, 5));
  // "Sığdır" lit in the panel's "on" green, at the window's scale.
  const auto [sx, sy] = window_point(1400, 1050, 598, 175);
  const Pixel p = last_screen_.at(sx, sy);
  EXPECT_TRUE(p.g > p.r + 40 && p.g > p.b + 30) << int(p.r) << " " << int(p.g) << " " << int(p.b);
  click(425, 191); // "1×"
  ASSERT_EQ(x_->width(), 800);
  EXPECT_EQ(x_->position(), std::make_pair(x, y)) << "1× moved the window";
}

// A window manager that starts together with the game (a desktop's autostart, a kiosk):
// whenever it takes over the screen, the game's window comes up named, framed by it, and
// shows the title; SIGTERM then ends the game at once with status 0, during the title tune.
// Each run has a fresh X server and settings folder; the game starts 0 to 90 ms after it.
TEST_F(E2e, AWindowManagerStartingTogetherWithTheGameShowsItsTitleEveryTime) {
  if (windows_folder() != nullptr) GTEST_SKIP() << "openbox and a Linux signal";
  for (int run = 0; run < 8; ++run) {
    game_.reset();
    wm_.reset();
    x_.reset();
    xvfb_.reset();
    std::error_code ec;
    fs::remove_all(root_ / "config", ec);
    fs::remove_all(root_ / "wm", ec);
    xvfb_ = std::make_unique<Xvfb>((root_ / "xvfb.log").string(), screen_);
    x_ = std::make_unique<XClient>(xvfb_->display());
    wm_ = std::make_unique<Process>(
        "/usr/bin/openbox", std::vector<std::string>{"--sm-disable"}, root_.string(),
        std::vector<std::string>{"DISPLAY=" + xvfb_->display(), "HOME=" + (root_ / "wm").string(),
                                 "XDG_RUNTIME_DIR=" + (root_ / "run").string()},
        (root_ / "wm.out").string(), (root_ / "wm.err").string());
    nap(0.012 * run);
    start_without_display({"SDL_AUDIODRIVER=dummy", "DISPLAY=" + xvfb_->display()});
    const auto title = wait_for_title(30);
    ASSERT_TRUE(title) << "run " << run << ": no title frame in a window named Tulmerok";
    // openbox's frame puts the window below its title bar.
    const double until = steady_seconds() + 10;
    while (x_->position().second <= 0 && steady_seconds() < until) {
      nap(0.05);
      x_->find_window("Tulmerok");
    }
    EXPECT_GT(x_->position().second, 0) << "run " << run << ": no window manager's frame";
    ::kill(game_->pid(), SIGTERM);
    const auto st = game_->wait_until(steady_seconds() + 3);
    ASSERT_TRUE(st) << "run " << run << ": SIGTERM did not end the game";
    EXPECT_EQ(*st, 0) << "run " << run;
    EXPECT_LT(steady_seconds() - *title, kMusiqi) << "run " << run << ": ended after the tune";
  }
}

TEST_F(E2e, Scale2GivesADoubleWindowWhoseBaslaActsAtItsScaledPlace) {
  screen_ = "2560x1440x24";
  args_ = {"--scale", "2"};
  start();
  const auto t0 = wait_for_screen(
      [&](const Image& s) { return s.w == 1600 && s.h == 1200 && mostly_lit(s); }, 60);
  ASSERT_TRUE(t0) << "no 1600 x 1200 window with the title";
  const auto [bx, by] = window_point(1600, 1200, button_middle_x(0), button_middle_y());
  x_->move_pointer(bx, by);
  // Written after the music, in the game's own coordinates.
  ASSERT_TRUE(wait_for_line(motion_line(button_middle_x(0), button_middle_y()), kMusiqi + 30))
      << game_stdout();
  EXPECT_GE(steady_seconds() - *t0, kMusiqi - 1.5) << "the title moved during its music";
  ASSERT_TRUE(wait_for_screen([](const Image&) { return true; }, 5));
  const Image title = last_screen_;
  x_->left_button(true);
  const auto gone = wait_for_screen([&](const Image& s) { return alike(s, title, 2) < 0.9; }, 10);
  x_->left_button(false);
  ASSERT_TRUE(gone) << "Başla did not start the game: " << alike(last_screen_, title, 2)
                    << " of the title still alike";
  EXPECT_NE(game_stdout().find("mouse button down left pos=(" + std::to_string(button_middle_x(0)) +
                               ", " + std::to_string(button_middle_y()) + ")"),
            std::string::npos);
  EXPECT_TRUE(game_->running());
  EXPECT_EQ(x_->width(), 1600);
}

// The Windows game as a player meets it: started with only what Windows gives a program, from
// a shortcut whose working directory is another folder. It finds its files beside the
// program, writes nothing where it was started, keeps the window's size for the next start in
// %APPDATA%\\Tulmerok and the session's recording in %LOCALAPPDATA%\\Tulmerok\\recordings.
TEST_F(E2e, WindowsGameStartedElsewhereFindsItsFilesAndRemembersItsWindow) {
  if (windows_folder() == nullptr) GTEST_SKIP() << "the Windows build (under Wine)";
  const fs::path config = windows_config_directory();
  ASSERT_FALSE(config.empty()) << "no AppData folder in Wine's prefix";
  fs::remove_all(config);
  const fs::path recordings = windows_recordings_directory();
  ASSERT_FALSE(recordings.empty()) << "no local AppData folder in Wine's prefix";
  fs::remove_all(recordings);
  cwd_ = root_ / "elsewhere";
  fs::create_directory(cwd_);
  // Wine takes Xvfb's screen for 1024 x 768 whatever its size: full screen is what a
  // player can change there.
  const std::vector<std::string> exe = args_;
  args_.push_back("--fullscreen");
  start();
  const auto full = [](const Image& s) { return s.w == 1024 && s.h == 768 && mostly_lit(s); };
  ASSERT_TRUE(wait_for_screen(full, 60)) << "no full-screen title";
  const auto [bx, by] = window_point(1024, 768, button_middle_x(2), button_middle_y());
  x_->move_pointer(bx, by);
  ASSERT_TRUE(wait_for_line(motion_line(button_middle_x(2), button_middle_y()), kMusiqi + 30))
      << game_stdout();
  x_->left_button(true);
  const auto st = game_->wait_until(steady_seconds() + 10);
  x_->left_button(false);
  ASSERT_TRUE(st) << "Bitir did not end the game";
  EXPECT_EQ(*st, 0);
  // Written with Windows' line ends.
  const std::string ini = read_file(config / "settings.ini");
  EXPECT_NE(ini.find("[window]\r\nfullscreen = 1\r\nwidth = 800\r\nheight = 600\r\n"),
            std::string::npos)
      << ini;
  EXPECT_TRUE(fs::is_empty(cwd_)) << "written where it was started";
  const auto kept = files_in(recordings);
  ASSERT_EQ(kept.size(), 1U) << "the session's recording";
  const std::string demo = read_file(kept[0]);
  EXPECT_EQ(demo.rfind("tulmerok-demo 1\n", 0), 0U) << demo.substr(0, 200);
  EXPECT_NE(demo.find("\nend "), std::string::npos) << "not closed at the end of the session";

  args_ = exe;
  start_without_display({"SDL_AUDIODRIVER=dummy", "DISPLAY=" + xvfb_->display()});
  EXPECT_TRUE(wait_for_screen(full, 60))
      << "not full screen the next time: " << last_screen_.w << " x " << last_screen_.h;
  EXPECT_EQ(game_stderr(), "");
}

// The window's size from the command line and the remembered settings, never more than
// the screen; with nothing remembered, about 80 % of the screen's height on a large one. It
// always carries the game's icon.
struct WindowCase {
  const char* name;
  const char* screen;
  std::vector<std::string> args;
  std::optional<std::string> settings;
  int w, h;
};
void PrintTo(const WindowCase& c, std::ostream* os) {
  *os << c.name;
}

class WindowSize : public E2e, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(WindowSize, FollowsTheOptionsAndTheSettingsAndFitsTheScreen) {
  const WindowCase& c = GetParam();
  screen_ = c.screen;
  args_ = c.args;
  if (c.settings) remember_window(*c.settings);
  start();
  const auto t = wait_for_screen([](const Image&) { return true; }, 60);
  ASSERT_TRUE(t) << "no window";
  const double until = steady_seconds() + 5;
  while (!(x_->width() == c.w && x_->height() == c.h) && steady_seconds() < until) {
    nap(0.05);
    x_->find_window("Tulmerok");
  }
  EXPECT_EQ(x_->width(), c.w);
  EXPECT_EQ(x_->height(), c.h);
  // Every size a desktop may want, so none has to scale the picture.
  const std::vector<std::pair<int, int>> sizes{{16, 16}, {32, 32},   {48, 48},
                                               {64, 64}, {128, 128}, {256, 256}};
  EXPECT_EQ(x_->icon_sizes(), sizes);
  EXPECT_TRUE(game_->running());
  EXPECT_EQ(game_stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Window, WindowSize,
    ::testing::Values(
        WindowCase{"Default", "1920x1080x24", {}, std::nullopt, 1200, 900},
        WindowCase{"DefaultOnASmallScreen", "1024x768x24", {}, std::nullopt, 800, 600},
        WindowCase{"Scale2", "2560x1440x24", {"--scale", "2"}, std::nullopt, 1600, 1200},
        WindowCase{"Scale2TooBig", "1920x1080x24", {"--scale", "2"}, std::nullopt, 1400, 1050},
        WindowCase{"Scale3TooBig", "2560x1440x24", {"--scale=3"}, std::nullopt, 1800, 1350},
        WindowCase{"Fullscreen", "1920x1080x24", {"--fullscreen"}, std::nullopt, 1920, 1080},
        WindowCase{"RememberedSize",
                   "1920x1080x24",
                   {},
                   "fullscreen 0\nwidth 1000\nheight 700\n",
                   1000,
                   700},
        WindowCase{"RememberedFullscreen",
                   "1920x1080x24",
                   {},
                   "fullscreen 1\nwidth 1000\nheight 700\n",
                   1920,
                   1080},
        WindowCase{"WindowOverRemembered",
                   "1920x1080x24",
                   {"--window"},
                   "fullscreen 1\nwidth 1000\nheight 700\n",
                   1000,
                   700},
        WindowCase{"RememberedTooBig",
                   "1920x1080x24",
                   {},
                   "fullscreen 0\nwidth 3000\nheight 700\n",
                   1920,
                   700},
        WindowCase{"Garbage",
                   "1920x1080x24",
                   {},
                   std::string("\x89PNG\0\xff width 1600\n", 18),
                   1200,
                   900}),
    [](const auto& info) { return std::string(info.param.name); });

// A window manager pings its windows and offers to kill one that does not answer within
// seconds. The music's pause answers, and the game still reads exactly the same events.
// Another program's window laid over the game and taken away while the game stands still
// for its music: the game shows its last frame again, not what covered it.
TEST_F(E2e, AWindowUncoveredDuringTheMusicShowsTheTitleAgain) {
  start();
  const auto t0 = wait_for_title();
  ASSERT_TRUE(t0) << "no title screen";
  const Image frame = last_screen_;
  // What the screen shows where the window is, polled until `ok` or a second is over.
  Image seen;
  const auto screen_shows = [&](const std::function<bool(const Image&)>& ok) {
    for (const double until = steady_seconds() + 1; steady_seconds() < until; nap(0.03))
      if (auto s = x_->capture(true)) {
        seen = std::move(*s);
        if (ok(seen)) return true;
      }
    return false;
  };
  const auto magenta = [](const Image& s) {
    return std::all_of(s.px.begin(), s.px.end(),
                       [](const Pixel& p) { return p.r == 255 && p.g == 0 && p.b == 255; });
  };
  const auto title = [&](const Image& s) { return alike(s, frame, 0) == 1.0; };
  nap(std::max(0.0, *t0 + 2 - steady_seconds()));
  ASSERT_TRUE(screen_shows(title));
  const unsigned long cover = x_->cover(0xff00ff);
  ASSERT_TRUE(screen_shows(magenta)) << "the cover did not show";
  x_->uncover(cover);
  EXPECT_TRUE(screen_shows(title)) << "after 1 s the screen shows " << alike(seen, frame, 0)
                                   << " of the title frame where the window is";
  ASSERT_LT(steady_seconds(), *t0 + kMusiqi - 1)
      << "too slow to tell whether it happened during the music";
  x_->request_close();
  const auto st = game_->wait_until(*t0 + kMusiqi + 20);
  ASSERT_TRUE(st);
  EXPECT_EQ(*st, 0);
}

TEST_F(E2e, APingDuringTheMusicIsAnsweredAndTheTitleReadsTheSameEvents) {
  std::string lines[2];
  for (int run = 0; run < 2; ++run) {
    const bool ping = run == 1;
    // A fresh X server for each run: the same pointer, the same window, the same events.
    game_.reset();
    wm_.reset();
    x_.reset();
    xvfb_.reset();
    start();
    const auto t0 = wait_for_title();
    ASSERT_TRUE(t0) << "no title screen";
    const std::string first_frame = game_stdout();
    nap(std::max(0.0, *t0 + 3 - steady_seconds()));
    x_->move_pointer(100, 100);
    if (ping) {
      const auto answer = x_->ping(1.0);
      ASSERT_TRUE(answer) << "no answer within 1 s";
    }
    x_->move_pointer(130, 110);
    nap(0.5);
    EXPECT_EQ(game_stdout(), first_frame) << "a line during the music";
    ASSERT_TRUE(wait_for_line(motion_line(130, 110), kMusiqi + kSlack)) << game_stdout();
    x_->request_close();
    const auto st = game_->wait_until(steady_seconds() + 20);
    ASSERT_TRUE(st);
    EXPECT_EQ(*st, 0);
    lines[run] = game_stdout();
  }
  EXPECT_EQ(lines[1], lines[0]);
}

INSTANTIATE_TEST_SUITE_P(Display, NoDisplay,
                         ::testing::Values(NoDisplayCase{"Unset", false, true},
                                           NoDisplayCase{"NoServer", true, true},
                                           NoDisplayCase{"UnsetNoRuntimeDir", false, false},
                                           NoDisplayCase{"NoServerNoRuntimeDir", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The command line is answered before any window opens: with no display at all, --help and
// --version still give their text and status 0, and a wrong argument gives one line and
// status 2 (trying a window would end with 1).
struct Invocation {
  const char* name;
  std::vector<std::string> args;
  int status;
  std::string out_begins; // stdout starts with this; an empty one means nothing at all
};

// Test names carry the case's name, not its bytes.
void PrintTo(const Invocation& c, std::ostream* os) {
  *os << c.name;
}

class CommandLineTest : public E2e, public ::testing::WithParamInterface<Invocation> {};

TEST_P(CommandLineTest, AnsweredWithoutAWindow) {
  const Invocation& c = GetParam();
  args_ = c.args;
  start_without_display(in_english({"SDL_AUDIODRIVER=dummy"}));
  const auto st = game_->wait_until(steady_seconds() + 20);
  ASSERT_TRUE(st) << "still running";
  EXPECT_EQ(*st, c.status);
  const std::string out = game_stdout(), err = game_stderr();
  if (c.status == 0) {
    EXPECT_EQ(out.substr(0, c.out_begins.size()), c.out_begins) << out;
    EXPECT_EQ(err, "");
  } else {
    EXPECT_EQ(out, "");
    EXPECT_EQ(count_lines(err), 1) << err;
    EXPECT_NE(err.find(c.args.front()), std::string::npos) << err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineTest,
    ::testing::Values(Invocation{"Help", {"--help"}, 0, "Usage: tulmerok "},
                      Invocation{"Version", {"--version"}, 0, "tulmerok " TULMEROK_VERSION "\n"},
                      Invocation{"UnknownOption", {"--bogus"}, 2, ""},
                      Invocation{"ShortOption", {"-x"}, 2, ""},
                      Invocation{"NotAnOption", {"save.txt"}, 2, ""},
                      Invocation{"BadSpeed", {"--speed", "0"}, 2, ""},
                      Invocation{"NoDemo", {"--playback", "none.demo"}, 2, ""},
                      Invocation{"NotADemo", {"--playback", "fon.jpg"}, 2, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// What the command line is answered with, in the language asked for: the whole of it
// translated, each value in its place. A command line that cannot be read, --lang's own
// value included, is answered in the system's language.
struct SpokenAnswer {
  const char* name;
  std::vector<std::string> env; // the system's language, for Linux and for Windows
  std::vector<std::string> args;
  int status;
  std::vector<std::string> out_has; // lines of stdout
  std::string err;                  // the whole of stderr
};

void PrintTo(const SpokenAnswer& c, std::ostream* os) {
  *os << c.name;
}

class SpokenAnswerTest : public E2e, public ::testing::WithParamInterface<SpokenAnswer> {};

TEST_P(SpokenAnswerTest, IsInTheLanguageAskedFor) {
  const SpokenAnswer& c = GetParam();
  args_ = c.args;
  std::vector<std::string> env = c.env;
  env.emplace_back("SDL_AUDIODRIVER=dummy");
  start_without_display(env);
  const auto st = game_->wait_until(steady_seconds() + 20);
  ASSERT_TRUE(st) << "still running";
  EXPECT_EQ(*st, c.status);
  const std::string out = without_cr(game_stdout());
  for (const std::string& line : c.out_has)
    EXPECT_NE(out.find(line + "\n"), std::string::npos) << line << "\n--- stdout:\n" << out;
  EXPECT_EQ(without_cr(game_stderr()), c.err);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, SpokenAnswerTest,
    ::testing::Values(
        SpokenAnswer{"HelpInRussian",
                     {"LANG=en_US.UTF-8", "LANGUAGE=en"},
                     {"--lang", "ru", "--help"},
                     0,
                     {"Использование: tulmerok [ПАРАМЕТР]...",
                      "  --lang L      показывать тексты на языке L: az (азербайджанский), en "
                      "(английский),",
                      "%LOCALAPPDATA%\\Tulmerok\\recordings\\)."},
                     ""},
        // No language asked for anywhere: the game's own.
        SpokenAnswer{"HelpInAzerbaijani",
                     {},
                     {"--help"},
                     0,
                     {"İstifadə: tulmerok [SEÇİM]...", "  --window      pəncərədə oyna"},
                     ""},
        SpokenAnswer{"ErrorInTurkish",
                     {"LANG=tr_TR.UTF-8", "LANGUAGE=tr"},
                     {"--speed", "65"},
                     2,
                     {},
                     "tulmerok: --speed 1 ile 64 arasında bir tam sayı alır, '65' değil\n"},
        SpokenAnswer{"WrongLanguageInTheSystems",
                     {"LANG=ru_RU.UTF-8", "LANGUAGE=ru"},
                     {"--lang", "xx"},
                     2,
                     {},
                     "tulmerok: --lang принимает az, en, tr или ru, а не 'xx'\n"},
        SpokenAnswer{"DemoErrorInTheChosenLanguage",
                     {"LANG=en_US.UTF-8", "LANGUAGE=en"},
                     {"--lang", "tr", "--playback", "fon.jpg"},
                     2,
                     {},
                     "tulmerok: --playback fon.jpg: bu bir Tulmerok demosu değil "
                     "(\"tulmerok-demo\" ile başlamıyor)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tulmerok::e2e

namespace tulmerok::e2e {
namespace {

// The play screen's frame counters that the game writes with TULMEROK_TEST_FRAME_LINES=1.
std::vector<long> frame_counters(const std::string& err) {
  std::vector<long> out;
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("frame ", 0) == 0) out.push_back(std::stol(line.substr(6)));
  return out;
}

// The pause panel's part of an 800 x 600 window (the dimmed frame around it varies).
constexpr Box kPanel{60, 40, 680, 520};

Image crop(const Image& s, const Box& b) {
  Image out;
  out.w = b.w;
  out.h = b.h;
  for (int y = b.y; y < b.y + b.h; ++y)
    for (int x = b.x; x < b.x + b.w; ++x) out.px.push_back(s.at(x, y));
  return out;
}

// tests/e2e/pause_panel.png: the panel as the game draws it with the default settings and
// the pointer away from it. TULMEROK_E2E_WRITE_REFERENCE=1 writes it from the game.
const char* const kPanelReference = TULMEROK_E2E_SOURCE "/pause_panel.png";

class PauseE2e : public E2e {
protected:
  // The busy level 8 with lives to spare, continued, with the play frames written out.
  void start_playing(std::vector<std::string> env = {"SDL_AUDIODRIVER=dummy"}) {
    write_save("5-6-0-0-60-0-8-1000-0-");
    env.push_back("TULMEROK_TEST_FRAME_LINES=1");
    start(env);
    const auto t0 = wait_for_title();
    ASSERT_TRUE(t0) << "no title screen";
    ASSERT_TRUE(press_davam(*t0)) << "no play screen";
    x_->move_pointer(200, 300); // on the field, where the panel has no button
    // Each sound of play holds it still for a while: the frames come as they may.
    ASSERT_TRUE(frames_pass(5, 30)) << "no frames of play";
  }
  std::vector<long> frames() const { return frame_counters(game_stderr()); }
  // Until more than `n` frames of play have been written, or `seconds` pass.
  bool frames_pass(std::size_t n, double seconds) const {
    for (const double until = steady_seconds() + seconds; steady_seconds() < until; nap(0.1))
      if (frames().size() > n) return true;
    return false;
  }

  // Until the window shows the pause panel as the reference has it.
  bool shows_panel(double seconds) {
    const char* write = std::getenv("TULMEROK_E2E_WRITE_REFERENCE");
    if (write != nullptr && write[0] == '1') {
      nap(1.0);
      if (!wait_for_screen([](const Image&) { return true; }, 5)) return false;
      const Image c = crop(last_screen_, kPanel);
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_RGBA32);
      std::memcpy(s->pixels, c.px.data(), c.px.size() * sizeof(Pixel));
      IMG_SavePNG(s, kPanelReference);
      SDL_FreeSurface(s);
    }
    SDL_Surface* raw = IMG_Load(kPanelReference);
    if (raw == nullptr) {
      ADD_FAILURE() << "no " << kPanelReference;
      return false;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    Image ref;
    ref.w = s->w;
    ref.h = s->h;
    const auto* p = static_cast<const Pixel*>(s->pixels);
    ref.px.assign(p, p + static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
    SDL_FreeSurface(s);
    return wait_for_screen(
               [&](const Image& shot) {
                 return shot.w == 800 && shot.h == 600 && alike(crop(shot, kPanel), ref, 8) > 0.995;
               },
               seconds)
        .has_value();
  }
};

// Esc stops play between two frames under the panel; nothing moves for 5 s; Esc resumes,
// and the frames go on from the one that stood.
TEST_F(PauseE2e, EscPausesUnderThePanelAndEscResumes) {
  ASSERT_NO_FATAL_FAILURE(start_playing());
  x_->keys({"Escape"});
  ASSERT_TRUE(shows_panel(5)) << "no pause panel";
  const std::vector<long> at_pause = frames();
  const Image still = last_screen_;
  // The frame around the panel is dimmed to about a third of its brightness.
  double sum = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < kPanel.x; ++x) {
      const Pixel& p = still.at(x, y);
      sum += (p.r + p.g + p.b) / 3.0;
    }
  EXPECT_LT(sum / (600.0 * kPanel.x), 90) << "the frame around the panel is not dimmed";
  nap(5);
  EXPECT_EQ(frames(), at_pause) << "frames of play during the pause";
  ASSERT_TRUE(wait_for_screen([](const Image&) { return true; }, 5));
  EXPECT_EQ(alike(last_screen_, still, 0), 1.0) << "the window changed during the pause";
  x_->keys({"Escape"});
  ASSERT_TRUE(frames_pass(at_pause.size() + 5, 30)) << "play did not resume";
  const std::vector<long> after = frames();
  for (std::size_t n = 1; n < after.size(); ++n)
    ASSERT_EQ(after[n], after[n - 1] + 1) << "frame counter jumped at line " << n;
  EXPECT_TRUE(game_->running());
}

// The pause panel sleeps in the window system's wait; a signal still ends the game at once
// there, with status 0 (SIGINT here, a terminal's Ctrl+C; SIGTERM during the title tune in
// AWindowManagerStartingTogetherWithTheGameShowsItsTitleEveryTime).
TEST_F(PauseE2e, ASignalEndsThePausedGameAtOnce) {
  ASSERT_NO_FATAL_FAILURE(start_playing());
  x_->keys({"Escape"});
  ASSERT_TRUE(shows_panel(5)) << "no pause panel";
  nap(1);
  const double sent = steady_seconds();
  ::kill(game_->pid(), SIGINT);
  const auto st = game_->wait_until(sent + 2);
  ASSERT_TRUE(st) << "SIGINT did not end the paused game";
  EXPECT_EQ(*st, 0);
}

// Another window takes the focus: play stops under the panel, and stays stopped when the
// focus comes back, until the player resumes it.
TEST_F(PauseE2e, LosingTheFocusPauses) {
  ASSERT_NO_FATAL_FAILURE(start_playing());
  x_->focus(0);
  nap(0.5);
  const unsigned long other = x_->cover(0x204060);
  x_->focus(other);
  nap(2.0); // a sound of play holding the frame still ends first
  const std::vector<long> at_pause = frames();
  nap(3);
  EXPECT_EQ(frames(), at_pause) << "frames of play after the focus went";
  x_->uncover(other);
  x_->focus(0);
  EXPECT_TRUE(shows_panel(5)) << "no pause panel";
  nap(1);
  EXPECT_EQ(frames(), at_pause) << "play resumed by itself";
  x_->keys({"Escape"});
  EXPECT_TRUE(frames_pass(at_pause.size() + 5, 30)) << "play did not resume";
}

// "Dil" on the panel chooses the language for good, in settings.ini, which the next start
// reads; this one goes on in its own.
TEST_F(PauseE2e, DilChoosesTheLanguageOfTheNextStart) {
  ASSERT_NO_FATAL_FAILURE(start_playing());
  x_->keys({"Escape"});
  ASSERT_TRUE(shows_panel(5)) << "no pause panel";
  const Image before = last_screen_;
  // The last row's button: "az ⚙", the system's language; next, Azerbaijani chosen.
  x_->move_pointer(410, 441);
  nap(0.3);
  x_->left_button(true);
  nap(0.2);
  x_->left_button(false);
  nap(0.5);
  x_->move_pointer(200, 300);
  ASSERT_TRUE(wait_for_screen([&](const Image& shot) { return alike(shot, before, 8) < 0.999; }, 5))
      << "the panel did not change";
  x_->request_close();
  const auto st = game_->wait_until(steady_seconds() + 30);
  ASSERT_TRUE(st) << "still running";
  EXPECT_EQ(*st, 0);
  const std::string ini = read_file(root_ / "config/tulmerok/settings.ini");
  EXPECT_NE(ini.find("[game]\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("\nlanguage = az\n"), std::string::npos) << ini;
}

// Root mean square of the 16-bit samples of SDL's disk audio output between two byte offsets.
double rms(const std::string& raw, std::size_t from, std::size_t to) {
  from &= ~std::size_t{3};
  to = std::min(to, raw.size()) & ~std::size_t{3};
  double sum = 0;
  std::size_t n = 0;
  for (std::size_t i = from; i + 1 < to; i += 2, ++n) {
    std::int16_t v = 0;
    std::memcpy(&v, raw.data() + i, 2);
    sum += static_cast<double>(v) * v;
  }
  return n == 0 ? -1 : std::sqrt(sum / static_cast<double>(n));
}

// The 16-bit stereo samples of SDL's disk audio output from a byte offset on.
std::vector<std::int16_t> samples(const std::string& raw, std::size_t from) {
  from &= ~std::size_t{3};
  std::vector<std::int16_t> out(raw.size() > from ? (raw.size() - from) / 2 : 0);
  if (!out.empty()) std::memcpy(out.data(), raw.data() + from, out.size() * 2);
  return out;
}

// How loud the edges of the first silence (a run of `run` zero samples) are against the
// sound around it: the largest sample of the 10 frames next to the silence on each side,
// over the largest of the 2000 frames beyond them. A fade over a few milliseconds keeps
// both small; a cut leaves the sound's own level.
std::pair<double, double> silence_edges(const std::vector<std::int16_t>& s, std::size_t run) {
  std::size_t zeros = 0, start = 0, end = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    zeros = s[i] == 0 ? zeros + 1 : 0;
    if (zeros == run) start = i + 1 - run;
    if (start > 0 && s[i] != 0) {
      end = i;
      break;
    }
  }
  if (start < 4040 || end == 0 || end + 4040 > s.size()) return {-1, -1};
  const auto largest = [&](std::size_t from, std::size_t to) {
    int m = 0;
    for (std::size_t i = from; i < to; ++i) m = std::max(m, std::abs(static_cast<int>(s[i])));
    return static_cast<double>(m);
  };
  return {largest(start - 20, start) / std::max(1.0, largest(start - 4020, start - 20)),
          largest(end, end + 20) / std::max(1.0, largest(end + 20, end + 4020))};
}

// M during the title tune silences what SDL's disk audio driver writes, M again brings it
// back; the choice is remembered, and the next start plays its tune silently.
// Presses that come while the window is being resized and switched (a switch itself waits
// for the window system, taking in what comes meanwhile) are each counted once: 31 F11s
// among resizes during the title tune leave the game in full screen, and remember it. The
// title prints every event it is given once its tune is over; on a loaded machine the X
// server may hand a press to no window while the game's is being switched, which no game
// can count, so the end is held to the presses the game was given.
TEST_F(E2e, FullScreenPressesAmongResizesAreNeverLost) {
  screen_ = "1920x1080x24";
  remember_window("fullscreen 0\nwidth 800\nheight 600\n");
  start();
  const auto t0 = wait_for_title();
  ASSERT_TRUE(t0) << "no title screen";
  for (int press = 0; press < 31; ++press) {
    x_->find_window("Tulmerok");
    x_->resize(900 + 40 * (press % 5), 650 + 30 * (press % 3));
    x_->keys({"F11"});
    nap(0.05 * (press % 3));
  }
  ASSERT_LT(steady_seconds(), *t0 + kMusiqi - 1) << "too slow to press during the tune";
  // A press held past the X server's autorepeat delay (a loaded machine) prints a second
  // "key down" before its "key up": a repeat, which switches nothing.
  const auto given = [&] {
    std::istringstream out(game_stdout());
    int n = 0;
    bool down = false;
    for (std::string line; std::getline(out, line);) {
      if (line == "key down F11" && !down) ++n;
      if (line == "key down F11") down = true;
      if (line == "key up F11") down = false;
    }
    return n;
  };
  // Past the tune, until the printed presses stop growing.
  nap(std::max(0.0, *t0 + kMusiqi + 1 - steady_seconds()));
  int presses = given();
  for (const double until = steady_seconds() + 10; steady_seconds() < until;) {
    nap(0.5);
    const int now = given();
    if (now == presses) break;
    presses = now;
  }
  ASSERT_GE(presses, 16) << "the X server gave the game too few of the 31 presses";
  const bool full = presses % 2 == 1;
  const double until = steady_seconds() + 10;
  while (full && !(x_->find_window("Tulmerok") && x_->width() == 1920 && x_->height() == 1080) &&
         steady_seconds() < until)
    nap(0.05);
  if (full) {
    EXPECT_EQ(x_->width(), 1920) << presses << " presses given";
    EXPECT_EQ(x_->height(), 1080) << presses << " presses given";
  }
  const fs::path ini = root_ / "config/tulmerok/settings.ini";
  const std::string want = full ? "fullscreen = 1" : "fullscreen = 0";
  while (read_file(ini).find(want) == std::string::npos && steady_seconds() < until) nap(0.1);
  EXPECT_NE(read_file(ini).find(want), std::string::npos) << presses << " presses given\n"
                                                          << read_file(ini);
}

TEST_F(E2e, TheMuteKeySilencesTheSoundAndIsRemembered) {
  const fs::path audio = root_ / "audio.raw";
  const std::vector<std::string> env = {"SDL_AUDIODRIVER=disk",
                                        "SDL_DISKAUDIOFILE=" + audio.string()};
  start(env);
  const auto t0 = wait_for_title();
  ASSERT_TRUE(t0) << "no title screen";
  nap(3);
  const std::size_t loud_end = fs::file_size(audio);
  x_->keys({"m"});
  nap(0.5);
  const std::size_t quiet_from = fs::file_size(audio);
  nap(2);
  const std::size_t quiet_end = fs::file_size(audio);
  x_->keys({"m"});
  nap(0.5);
  const std::size_t back_from = fs::file_size(audio);
  nap(1.5);
  x_->keys({"m"}); // muted again when the game ends
  const std::size_t back_end = fs::file_size(audio);
  const std::string raw = read_file(audio);
  constexpr std::size_t kSecond = 44100 * 4;
  ASSERT_GT(loud_end, kSecond * 2) << "too little sound written";
  EXPECT_GT(rms(raw, loud_end - kSecond, loud_end), 200) << "the tune is not heard";
  EXPECT_EQ(rms(raw, quiet_from, quiet_end), 0) << "sound after M";
  EXPECT_GT(rms(raw, back_from, back_end), 200) << "no sound after M again";
  // In and out of the silence without a click.
  const auto [into, out_of] = silence_edges(samples(raw, loud_end - kSecond), 20000);
  EXPECT_GE(into, 0) << "no silence between two sounds";
  EXPECT_LT(into, 0.06) << "M cuts the sound off";
  EXPECT_LT(out_of, 0.06) << "M cuts the sound on";
  ASSERT_LT(steady_seconds(), *t0 + kMusiqi - 0.5) << "too slow to measure within the tune";
  // Kept as it was chosen, while the game runs: a crash or a closed browser page never
  // reaches the exit.
  const fs::path ini = root_ / "config/tulmerok/settings.ini";
  const double until = steady_seconds() + 20;
  while (read_file(ini).find("mute = 1") == std::string::npos && steady_seconds() < until) nap(0.1);
  EXPECT_NE(read_file(ini).find("mute = 1"), std::string::npos) << "not written before the exit";
  x_->request_close();
  const auto st = game_->wait_until(*t0 + kMusiqi + 20);
  ASSERT_TRUE(st);
  EXPECT_EQ(*st, 0);

  // The next start: silent from its first sample.
  fs::remove(audio);
  game_.reset();
  x_.reset();
  xvfb_.reset();
  start(env);
  const auto t1 = wait_for_title();
  ASSERT_TRUE(t1) << "no title screen the second time";
  nap(3);
  const std::string again = read_file(audio);
  ASSERT_GT(again.size(), kSecond * 2) << "too little sound written";
  EXPECT_EQ(rms(again, 0, again.size()), 0) << "the mute was not remembered";
}

// ---- Assists, the keys and a gamepad -------------------------------------------------------

// The play screen's frames that the game writes with TULMEROK_TEST_FRAME_LINES=1: the
// frame counter and the clock's seconds.
std::vector<std::pair<long, double>> timed_frames(const std::string& err) {
  std::vector<std::pair<long, double>> out;
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);) {
    long n = 0;
    double t = 0;
    if (std::sscanf(line.c_str(), "frame %ld %lf", &n, &t) == 2) out.emplace_back(n, t);
  }
  return out;
}

// The middle one of the periods between frames that follow each other: the pace of a
// frame clock, whatever a sound's pause or a busy machine adds to some of them.
double median_period(const std::vector<std::pair<long, double>>& frames) {
  std::vector<double> periods;
  for (std::size_t n = 1; n < frames.size(); ++n)
    if (frames[n].first == frames[n - 1].first + 1)
      periods.push_back(frames[n].second - frames[n - 1].second);
  if (periods.empty()) return -1;
  std::nth_element(periods.begin(), periods.begin() + periods.size() / 2, periods.end());
  return periods[periods.size() / 2];
}

// At half the game speed the play screen of level 8 (38 frames a second) comes at 19; the
// recording says so in its header, and plays back at the same pace, picture for picture.
// (Without the wait for the title tune, which would only make the test longer.)
TEST_F(E2e, AtHalfTheGameSpeedThePlayFramePeriodDoublesAndARecordingPlaysBackFrameForFrame) {
  if (windows_folder() != nullptr) GTEST_SKIP() << "reads the Linux frame lines";
  write_save("5-6-0-0-60-0-8-1000-0-");
  const fs::path rec_pics = root_ / "recorded", play_pics = root_ / "played";
  fs::create_directory(rec_pics);
  fs::create_directory(play_pics);
  const fs::path demo = root_ / "slow.demo";
  args_ = {"--game-speed", "50", "--no-title-wait", "--record", demo.string()};
  for (const auto& a : picture_args(rec_pics)) args_.push_back(a);
  start({"SDL_AUDIODRIVER=dummy", "TULMEROK_TEST_FRAME_LINES=1"});
  const auto t0 = wait_for_title();
  ASSERT_TRUE(t0) << "no title screen";
  ASSERT_TRUE(press_davam(*t0)) << "no play screen";
  x_->move_pointer(200, 300);
  const double until = steady_seconds() + 30;
  while (timed_frames(game_stderr()).size() < 80 && steady_seconds() < until) nap(0.1);
  x_->request_close();
  const auto ended = game_->wait_until(steady_seconds() + 20);
  // Frames past the end of the game give no picture and status 1 (unreached_frames).
  const int unreached = unreached_frames(rec_pics).empty() ? 0 : 1;
  ASSERT_EQ(ended, unreached);
  const auto frames = timed_frames(game_stderr());
  ASSERT_GE(frames.size(), 80U);
  // Twice the faithful period; a loaded machine (two cores under the sanitizers) can only
  // lengthen frames, so the bound above is the looser one.
  const double faithful = 1.0 / 38;
  const auto halved = [&](double period) {
    return period > 2 * faithful - 0.1 * faithful && period < 2 * faithful + 0.6 * faithful;
  };
  EXPECT_TRUE(halved(median_period(frames)))
      << "frames came every " << median_period(frames) << " s";
  const std::string text = read_file(demo);
  EXPECT_NE(text.find("\nassists speed=50 sound-pauses=on title-wait=off\ntitle\n"),
            std::string::npos)
      << text.substr(0, 300);
  const auto recorded = files_in(rec_pics);
  ASSERT_GE(recorded.size(), 12U);

  // Played back as it was played: at its own speed, the same pictures.
  args_ = {"--playback", demo.string()};
  for (const auto& a : picture_args(play_pics)) args_.push_back(a);
  game_ =
      std::make_unique<Process>(exe_, args_, game_dir_.string(),
                                environment({"SDL_AUDIODRIVER=dummy", "TULMEROK_TEST_FRAME_LINES=1",
                                             "DISPLAY=" + xvfb_->display()}),
                                (root_ / "stdout2").string(), (root_ / "stderr2").string());
  ASSERT_EQ(game_->wait_until(steady_seconds() + 60), unreached) << read_file(root_ / "stderr2");
  const auto again = timed_frames(read_file(root_ / "stderr2"));
  ASSERT_EQ(again.size(), frames.size());
  EXPECT_TRUE(halved(median_period(again))) << "played back every " << median_period(again);
  const auto played = files_in(play_pics);
  ASSERT_EQ(played.size(), recorded.size());
  for (std::size_t n = 0; n < played.size(); ++n)
    EXPECT_TRUE(read_file(played[n]) == read_file(recorded[n])) << played[n].filename();
}

// Without the wait for the title tune, "Başla" pressed a second after the title shows
// starts the game, long before the tune ends.
TEST_F(E2e, WithoutTheTitleWaitBaslaPressedAtOneSecondStartsTheGame) {
  if (windows_folder() != nullptr) GTEST_SKIP() << "reads the Linux frame lines";
  args_ = {"--no-title-wait"};
  start({"SDL_AUDIODRIVER=dummy", "TULMEROK_TEST_FRAME_LINES=1"});
  const auto t0 = wait_for_title();
  ASSERT_TRUE(t0) << "no title screen";
  x_->move_pointer(button_middle_x(0), button_middle_y());
  nap(std::max(0.0, *t0 + 1 - steady_seconds()));
  x_->left_button(true);
  const double until = *t0 + 5;
  while (timed_frames(game_stderr()).empty() && steady_seconds() < until) nap(0.05);
  x_->left_button(false);
  EXPECT_FALSE(timed_frames(game_stderr()).empty()) << "no frames of play within 5 s";
  EXPECT_LT(steady_seconds(), *t0 + kMusiqi - 5);
}

// A level played with the keys alone, or with a gamepad alone (SDL's virtual joystick, which
// the test steers through a file the game reads): "Davam" on the title, a pause whose panel
// is left by its focus, the hearts chased until the level is complete, "Davam et".
class SteerE2e : public E2e {
protected:
  // The pointer leans this way (-1, 0 or 1 each); a press of the left button's stand-in; the
  // pause; the panel's focus one row down.
  struct Controls {
    std::function<void(int, int)> lean;
    std::function<void(bool)> press;
    std::function<void()> pause;
    std::function<void()> focus_down;
  };

  Controls keyboard() {
    auto held = std::make_shared<std::map<std::string, bool>>();
    const auto hold = [this, held](const std::string& k, bool down) {
      if ((*held)[k] == down) return;
      (*held)[k] = down;
      x_->key(k, down);
    };
    return {[hold](int sx, int sy) {
              hold("Left", sx < 0);
              hold("Right", sx > 0);
              hold("Up", sy < 0);
              hold("Down", sy > 0);
            },
            [this](bool down) { x_->key("space", down); }, [this] { x_->keys({"Escape"}); },
            [this] { x_->keys({"Down"}); }};
  }

  fs::path pad_file() const { return root_ / "gamepad.txt"; }
  void pad(const std::string& line) {
    std::ofstream(pad_file(), std::ios::app | std::ios::binary) << line << "\n";
  }
  void pad_button(int button) {
    pad("button " + std::to_string(button) + " 1");
    nap(0.2);
    pad("button " + std::to_string(button) + " 0");
  }
  Controls gamepad() {
    auto leaning = std::make_shared<std::pair<int, int>>(0, 0);
    return {[this, leaning](int sx, int sy) {
              if (*leaning == std::make_pair(sx, sy)) return;
              *leaning = {sx, sy};
              pad("axis 0 " + std::to_string(sx * 32767));
              pad("axis 1 " + std::to_string(sy * 32767));
            },
            [this](bool down) { pad(std::string("button 0 ") + (down ? "1" : "0")); },
            [this] { pad_button(6); }, [this] { pad_button(12); }};
  }

  // Leans the pointer towards (x, y) until it is within a few pixels of it, one move of the
  // game's at a time: after each lean it waits until the pointer has moved and looks again,
  // and an axis that has gone past lets go (so the next lean starts slowly), however slow
  // this loop is beside the game. Gives up, let go, after `moves` moves or `seconds`.
  bool steer_to(const Controls& c, int x, int y, int moves, double seconds) {
    const auto axis = [](int d) { return std::abs(d) <= 4 ? 0 : d > 0 ? 1 : -1; };
    const double until = steady_seconds() + seconds;
    auto at = x_->pointer();
    for (int n = 0; n < moves; ++n) {
      const int sx = axis(x - at.first), sy = axis(y - at.second);
      c.lean(sx, sy);
      if (sx == 0 && sy == 0) return true;
      const auto was = at;
      while ((at = x_->pointer()) == was && steady_seconds() < until) nap(0.005);
      if (at == was) break;
      if ((sx != 0 && axis(x - at.first) == -sx) || (sy != 0 && axis(y - at.second) == -sy)) {
        c.lean(0, 0);
        nap(0.1);
      }
    }
    c.lean(0, 0);
    return false;
  }

  void play_a_level(const Controls& c, std::vector<std::string> env) {
    // Nine hearts, nine lives and money for more: the first heart reached completes it.
    write_save("5-6-0-9-9-0-1-200-0-");
    env.insert(env.end(), {"SDL_AUDIODRIVER=dummy", "TULMEROK_TEST_FRAME_LINES=1"});
    start(env);
    const auto t0 = wait_for_title();
    ASSERT_TRUE(t0) << "no title screen";
    // The title stands still while its tune plays, the pointer too.
    nap(std::max(0.0, *t0 + kMusiqi + 0.5 - steady_seconds()));
    ASSERT_TRUE(steer_to(c, button_middle_x(1), button_middle_y(), 1000, 10)) << "not on Davam";
    c.press(true);
    ASSERT_TRUE(wait_for_screen([](const Image& s) { return !is_title_screen(s); }, 10))
        << "Davam did not start the game";
    c.press(false);

    // The pause, and its panel left by "Davam", eight rows down.
    nap(0.5);
    c.pause();
    ASSERT_TRUE(wait_for_screen(
        [](const Image& s) {
          const Pixel p = s.at(70, 50);
          return p.r == 24 && p.g == 28 && p.b == 40;
        },
        5))
        << "no pause panel";
    for (int n = 0; n < 8; ++n) {
      c.focus_down();
      nap(0.15);
    }
    ASSERT_TRUE(wait_for_screen(
        [](const Image& s) {
          const Pixel p = s.at(310, 490);
          return p.r == 80 && p.g == 92 && p.b == 140;
        },
        5))
        << "\"Davam\" is not drawn as focused";
    const std::size_t paused = timed_frames(game_stderr()).size();
    c.press(true);
    nap(0.2);
    c.press(false);
    const double resumed = steady_seconds() + 10;
    while (timed_frames(game_stderr()).size() < paused + 5 && steady_seconds() < resumed) nap(0.05);
    ASSERT_GE(timed_frames(game_stderr()).size(), paused + 5) << "play did not resume";

    // Every bonus chased while it is out; between them the face rests away from the border.
    bool level_screen = false;
    const double deadline = steady_seconds() + 120;
    while (!level_screen && steady_seconds() < deadline && game_->running()) {
      const auto s = x_->capture();
      if (!s) break;
      last_screen_ = *s;
      level_screen = is_message_screen(*s, "fon.jpg");
      std::pair<int, int> target{150, 450};
      for (const char* name : {"heart.png", "blu.png", "atm.png"}) {
        if (level_screen) break;
        if (const auto at = find_image(*s, asset(name), {0, 0, 800, 600})) {
          target = {at->first + asset("heart.png").w / 2, at->second + asset("heart.png").h / 2};
          break;
        }
      }
      // All the way to it (a bonus stands still), then still while the next picture is
      // searched: on a slow machine that search takes seconds.
      if (!level_screen) steer_to(c, target.first, target.second, 400, 5);
    }
    ASSERT_TRUE(level_screen) << "no level screen";

    // "Davam et" once the buttons show, held until the next level plays.
    ASSERT_TRUE(wait_for_screen([](const Image& s) { return buttons_shown(s); }, 10));
    ASSERT_TRUE(steer_to(c, button_middle_x(0), button_middle_y(), 1000, 10)) << "not on Davam et";
    const std::size_t before = timed_frames(game_stderr()).size();
    c.press(true);
    const double next = steady_seconds() + 10;
    while (timed_frames(game_stderr()).size() < before + 5 && steady_seconds() < next) nap(0.05);
    c.press(false);
    EXPECT_GE(timed_frames(game_stderr()).size(), before + 5) << "Davam et did not go on";
    EXPECT_TRUE(game_->running());
  }
};

TEST_F(SteerE2e, ALevelIsPlayedWithTheKeyboardAlone) {
  if (windows_folder() != nullptr) GTEST_SKIP() << "reads the Linux frame lines";
  ASSERT_NO_FATAL_FAILURE(play_a_level(keyboard(), {}));
}

TEST_F(SteerE2e, ALevelIsPlayedWithAGamepadAlone) {
  if (windows_folder() != nullptr) GTEST_SKIP() << "reads the Linux frame lines";
  ASSERT_NO_FATAL_FAILURE(
      play_a_level(gamepad(), {"TULMEROK_TEST_GAMEPAD=" + pad_file().string()}));
}

// The "?" beside the gear, in every language: three pages with the game's own pictures,
// turned by the arrow keys, closed by Esc; the gear's "Kömək" page after them.
// TULMEROK_E2E_SCREENSHOTS=DIR writes them all there (docs/screenshots/help/).
TEST_F(E2e, TheQuestionMarkShowsTheRulesInEveryLanguage) {
  if (windows_folder() != nullptr) GTEST_SKIP() << "the Linux build's languages";
  const char* out = std::getenv("TULMEROK_E2E_SCREENSHOTS");
  const auto keep = [&](const std::string& name) {
    if (out == nullptr) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, last_screen_.w, last_screen_.h, 32,
                                                    SDL_PIXELFORMAT_RGBA32);
    std::memcpy(s->pixels, last_screen_.px.data(), last_screen_.px.size() * sizeof(Pixel));
    IMG_SavePNG(s, (fs::path(out) / (name + ".png")).c_str());
    SDL_FreeSurface(s);
  };
  const auto click = [&](int x, int y) {
    x_->move_pointer(x, y);
    nap(0.2);
    x_->left_button(true);
    nap(0.1);
    x_->left_button(false);
  };
  const auto panel = [](const Image& s) {
    const Pixel p = s.at(70, 50);
    return p.r == 24 && p.g == 28 && p.b == 40;
  };
  const Box pictures{84, 100, 72, 370}, texts{172, 100, 540, 370};
  // The title's background (its buttons' labels are wider than is_title_screen looks past in
  // some languages).
  const auto title = [](const Image& s) {
    return background_share(s, asset("fon.jpg"), 200, 200, {0, 0, 120, 120}) >= 0.97;
  };
  std::vector<Image> first_pages;
  for (const char* lang : {"az", "en", "tr", "ru"}) {
    SCOPED_TRACE(lang);
    args_ = {"--lang", lang, "--no-title-wait"};
    if (!xvfb_) {
      start();
    } else {
      game_.reset();
      start_without_display({"SDL_AUDIODRIVER=dummy", "DISPLAY=" + xvfb_->display()});
    }
    ASSERT_TRUE(wait_for_screen(title, 60)) << "no title screen";
    click(718, 30);
    ASSERT_TRUE(wait_for_screen(panel, 5)) << "the \"?\" opened nothing";
    nap(0.3);
    ASSERT_TRUE(wait_for_screen(panel, 5));
    EXPECT_TRUE(find_image(last_screen_, asset("emo.png"), pictures)) << "no face on page 1";
    first_pages.push_back(crop(last_screen_, texts));
    keep(std::string(lang) + "_help_1");
    for (int page = 2; page <= 3; ++page) {
      const Image before = last_screen_;
      x_->keys({"Right"});
      ASSERT_TRUE(wait_for_screen(
          [&](const Image& s) { return panel(s) && alike(s, before, 8) < 0.99; }, 5))
          << "no page " << page;
      nap(0.2);
      ASSERT_TRUE(wait_for_screen(panel, 5));
      keep(std::string(lang) + "_help_" + std::to_string(page));
    }
    EXPECT_TRUE(find_image(last_screen_, asset("heart.png"), pictures)) << "no heart on page 3";
    x_->keys({"Escape"});
    EXPECT_TRUE(wait_for_screen(title, 5)) << "Esc did not close the pages";
    // The assists' page of the options.
    click(770, 30);
    ASSERT_TRUE(wait_for_screen(panel, 5)) << "no options";
    const Image options = last_screen_;
    click(140, 506);
    ASSERT_TRUE(
        wait_for_screen([&](const Image& s) { return panel(s) && alike(s, options, 8) < 0.99; }, 5))
        << "no assists' page";
    x_->move_pointer(780, 590);
    nap(0.3);
    ASSERT_TRUE(wait_for_screen(panel, 5));
    keep(std::string(lang) + "_assists");
  }
  // Each language's own texts.
  for (std::size_t a = 0; a < first_pages.size(); ++a)
    for (std::size_t b = a + 1; b < first_pages.size(); ++b)
      EXPECT_LT(alike(first_pages[a], first_pages[b], 8), 0.98) << a << " " << b;
}

} // namespace
} // namespace tulmerok::e2e
