// What the whole game costs a desktop: the real binary under Xvfb on a busy play screen
// (level 8 continued from a save.txt: mosque, vehicle and both viruses; the pointer at
// rest), its user + system time over the wall time, in percent of one core. At scale 1 in
// a window, at scale 2, in full screen on a 1920 x 1080 screen, and paused at scale 1.
//
//   cpu_share [seconds [game [which]]]   (20 s, the game built beside it, and every setup
//   by default; `which`: only the setups whose name holds it, e.g. "scale 1")
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/scaling.h"
#include "play/sekiller.h"
#include "tests/e2e/x_harness.h"

extern char** environ;

namespace {

using namespace tulmerok;
using namespace tulmerok::e2e;
namespace fs = std::filesystem;

struct Setup {
  const char* name;
  const char* screen;
  std::vector<std::string> args;
  bool paused = false; // Esc pressed once play runs: the pause panel waits for the player
};

std::string read_all(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Height of a PNG from its header: the buttons' size places them.
int png_height(const fs::path& p) {
  const std::string s = read_all(p);
  if (s.size() < 24) return 0;
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  return static_cast<int>((b(20) << 24) | (b(21) << 16) | (b(22) << 8) | b(23));
}

// User + system seconds of a process so far.
double cpu_seconds(pid_t pid) {
  std::istringstream in(read_all("/proc/" + std::to_string(pid) + "/stat"));
  std::string field;
  // The name in parentheses holds no blanks here ("tulmerok").
  for (int i = 1; i <= 13 && in >> field; ++i) {
  }
  double utime = 0, stime = 0;
  in >> utime >> stime;
  return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::pair<int, int> window_point(int w, int h, int x, int y) {
  const SDL_Point p =
      PictureFit(static_cast<int>(kOlcu.w), static_cast<int>(kOlcu.h), w, h).to_window(x, y);
  return {p.x, p.y};
}

// Gives the share in percent, or a negative number when the game could not be brought to
// its play screen.
double measure(const Setup& s, double seconds, const std::string& binary) {
  std::string tmpl = (fs::temp_directory_path() / "tulmerok-cpu-XXXXXX").string();
  if (mkdtemp(tmpl.data()) == nullptr) return -1;
  const fs::path root = tmpl, dir = root / "game";
  fs::create_directories(dir);
  fs::create_directories(root / "home");
  fs::create_directories(root / "run");
  fs::permissions(root / "run", fs::perms::owner_all);
  for (const auto& e : fs::directory_iterator(TULMEROK_ASSETS)) {
    const std::string ext = e.path().extension().string();
    if (ext == ".png" || ext == ".jpg" || ext == ".wav")
      fs::create_symlink(e.path(), dir / e.path().filename());
  }
  // Level 8 with nine lives and money enough for the vehicle to come.
  std::ofstream(dir / "save.txt") << "5-6-0-0-9-0-8-1000-0-";
  double share = -1;
  {
    Xvfb x((root / "xvfb.log").string(), s.screen);
    XClient c(x.display());
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string v = *e;
      const std::string name = v.substr(0, v.find('='));
      if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "SDL_VIDEODRIVER" &&
          name != "SDL_AUDIODRIVER" && name != "HOME" && name != "XDG_CONFIG_HOME" &&
          name != "XDG_RUNTIME_DIR")
        env.push_back(v);
    }
    env.push_back("DISPLAY=" + x.display());
    env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back("HOME=" + (root / "home").string());
    env.push_back("XDG_CONFIG_HOME=" + (root / "home/.config").string());
    env.push_back("XDG_RUNTIME_DIR=" + (root / "run").string());
    Process game(binary, s.args, dir.string(), env, (root / "stdout").string(),
                 (root / "stderr").string());
    const double until = steady_seconds() + 60;
    while (!c.find_window("Tulmerok") && steady_seconds() < until) nap(0.1);
    nap(1.5); // the window settles (full screen) and shows the title's first frame
    c.find_window("Tulmerok");
    const int hun = png_height(fs::path(TULMEROK_ASSETS) / "bb_but.png");
    // "Davam" held until the music is over and the play screen has begun.
    const auto [dx, dy] = window_point(c.width(), c.height(), 400, 300 + hun + hun / 2);
    c.move_pointer(dx, dy);
    c.left_button(true);
    nap(17);
    c.left_button(false);
    const auto [rx, ry] = window_point(c.width(), c.height(), 400, 470);
    c.move_pointer(rx, ry);
    nap(2);
    if (s.paused) {
      c.keys({"Escape"});
      nap(1);
    }
    if (game.running() &&
        read_all(root / "stdout").find("mouse button down left") != std::string::npos) {
      const double t0 = steady_seconds(), c0 = cpu_seconds(game.pid());
      nap(seconds);
      const double c1 = cpu_seconds(game.pid()), t1 = steady_seconds();
      if (game.running()) share = (c1 - c0) / (t1 - t0) * 100.0;
    }
    std::printf("%-44s window %4d x %-4d  ", s.name, c.width(), c.height());
  }
  std::error_code ec;
  fs::remove_all(root, ec);
  return share;
}

} // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
  const std::string binary = argc > 2 ? argv[2] : TULMEROK_GAME;
  const std::string which = argc > 3 ? argv[3] : "";
  const Setup setups[] = {
      {"scale 1 (800 x 600 window, 1920 x 1080 screen)", "1920x1080x24", {"--scale", "1"}},
      {"scale 2 (1600 x 1200 window, 2560 x 1440 screen)", "2560x1440x24", {"--scale", "2"}},
      {"full screen on a 1920 x 1080 screen", "1920x1080x24", {"--fullscreen"}},
      {"paused, scale 1 (Esc, the pause panel)", "1920x1080x24", {"--scale", "1"}, true},
  };
  int status = 0;
  std::printf("CPU share of one core over %g s, level 8 play screen, pointer at rest\n", seconds);
  for (const Setup& s : setups) {
    if (std::string(s.name).find(which) == std::string::npos) continue;
    const double share = measure(s, seconds, binary);
    if (share < 0) {
      std::printf("did not reach the play screen\n");
      status = 1;
    } else {
      std::printf("%6.2f %%\n", share);
    }
    std::fflush(stdout);
  }
  return status;
}
