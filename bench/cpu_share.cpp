// What the whole game costs a desktop: the real binary under Xvfb on a busy play screen
// (level 8 continued from a save.txt: mosque, vehicle and both viruses; the pointer at
// rest), its user + system time over the wall time, in percent of one core. At scale 1 in
// a window, at scale 2, in full screen on a 1920 x 1080 screen, and paused at scale 1.
// First the reference, in the same run: a plain pygame loop (bench/pygame_loop.py, Debian's
// python3-pygame) drawing the same frame's images and texts at the same places in an
// 800 x 600 window at the play screen's 38 frames a second; every share is also given as
// how many times below the reference it lies.
//
//   cpu_share [seconds [game [which]]]   (20 s, the game built beside it, and every setup
//   by default; `which`: only the setups whose name holds it, e.g. "scale 1")
//
// With TULMEROK_WINDOWS_GAME naming the Windows build's tulmerok.exe (and WINEPREFIX a
// prefix made ready), the same run also measures it under Wine (bench/cpu_share_wine.sh).
// A share is that of every process of the run: under Wine, the wineserver and helpers too.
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
#include "draw/fonts.h"
#include "draw/pen.h"
#include "play/play_frames.h"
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
  bool paused = false;  // Esc pressed once play runs: the pause panel waits for the player
  bool windows = false; // the Windows build (TULMEROK_WINDOWS_GAME) under Wine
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

// Level 8 with nine lives and money enough for the vehicle to come.
constexpr const char* kSave = "5-6-0-0-9-0-8-1000-0-";
constexpr Veri kLevel8{5, 6, 0, 0, 9, 0, 8, 1000, 0};
constexpr const char* kWine = "/usr/lib/wine/wine64";

// The frame the reference draws, one op a line, tab-separated: "fill R G B", "image FILE X
// Y", "text FONT-FILE SIZE R G B X Y TEXT": a busy frame of the saved level (mosque,
// vehicle, both viruses), the pointer where the game's rests. The status bar is left out
// (only a cheaper reference). Gives the frame rate the level starts at, which the reference
// keeps; 0 when the file could not be written.
Int write_reference_frame(const fs::path& file) {
  SurfacePtr surface = screen_surface();
  if (!surface) return 0;
  Pen pen(surface.get(), TULMEROK_ASSETS);
  MtDice zar(8);
  PlayFrames play(kLevel8, pen.game_sizes(), zar);
  const Int fps = play.state().fps();
  for (int n = 0; n < 200; ++n) play.run(400, 470, zar);
  std::ofstream out(file);
  const auto text = [&](const DrawOp& op, const std::string& t) {
    const FontRequest request = in_language(font_request(op.font));
    out << "text\t" << font_path(request) << '\t' << request.size << '\t' << int{op.color.r} << '\t'
        << int{op.color.g} << '\t' << int{op.color.b} << '\t' << op.x << '\t' << op.y << '\t' << t
        << '\n';
  };
  for (const DrawOp& op : play.draw_list().ops) {
    switch (op.kind) {
    case DrawOp::Kind::fill:
      out << "fill\t" << int{op.color.r} << '\t' << int{op.color.g} << '\t' << int{op.color.b}
          << '\n';
      break;
    case DrawOp::Kind::image:
      out << "image\t" << file_name(op.img) << '\t' << op.x << '\t' << op.y << '\n';
      break;
    case DrawOp::Kind::text:
      text(op, op.text);
      break;
    case DrawOp::Kind::number:
      text(op, std::to_string(op.number));
      break;
    case DrawOp::Kind::status_bar:
      break;
    }
  }
  return out ? fps : 0;
}

std::pair<int, int> window_point(int w, int h, int x, int y) {
  const SDL_Point p =
      PictureFit(static_cast<int>(kOlcu.w), static_cast<int>(kOlcu.h), w, h).to_window(x, y);
  return {p.x, p.y};
}

// A run's own directories (the game's, HOME, XDG_RUNTIME_DIR), removed with it.
struct RunDirectory {
  fs::path root, dir;
  RunDirectory() {
    std::string tmpl = (fs::temp_directory_path() / "tulmerok-cpu-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) return;
    root = tmpl;
    dir = root / "game";
    fs::create_directories(dir);
    fs::create_directories(root / "home");
    fs::create_directories(root / "run");
    fs::permissions(root / "run", fs::perms::owner_all);
  }
  ~RunDirectory() {
    std::error_code ec;
    if (!root.empty()) fs::remove_all(root, ec);
  }
  RunDirectory(const RunDirectory&) = delete;
  RunDirectory& operator=(const RunDirectory&) = delete;

  // This environment for a program on `display`, with its own HOME and XDG directories.
  std::vector<std::string> environment(const std::string& display) const {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string v = *e;
      const std::string name = v.substr(0, v.find('='));
      if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "SDL_VIDEODRIVER" &&
          name != "SDL_AUDIODRIVER" && name != "HOME" && name != "XDG_CONFIG_HOME" &&
          name != "XDG_RUNTIME_DIR")
        env.push_back(v);
    }
    env.push_back("DISPLAY=" + display);
    env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back("HOME=" + (root / "home").string());
    env.push_back("XDG_CONFIG_HOME=" + (root / "home/.config").string());
    env.push_back("XDG_RUNTIME_DIR=" + (root / "run").string());
    return env;
  }
};

// User + system seconds of every process whose environment holds `mark` (a run's HOME):
// the program and whatever it started, under Wine its wineserver and helpers too.
double run_cpu_seconds(const std::string& mark) {
  double sum = 0;
  for (const auto& e : fs::directory_iterator("/proc")) {
    const std::string pid = e.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string env = read_all(e.path() / "environ");
    for (char& ch : env)
      if (ch == '\0') ch = '\n';
    if (("\n" + env).find("\n" + mark + "\n") != std::string::npos)
      sum += cpu_seconds(static_cast<pid_t>(std::stol(pid)));
  }
  return sum;
}

// The share of a core the run's processes (`p` and those it started) use over `seconds`
// from now, in percent; negative when `p` ended.
double share_of(Process& p, const RunDirectory& run, double seconds) {
  const std::string mark = "HOME=" + (run.root / "home").string();
  const double t0 = steady_seconds(), c0 = run_cpu_seconds(mark);
  nap(seconds);
  const double c1 = run_cpu_seconds(mark), t1 = steady_seconds();
  return p.running() ? (c1 - c0) / (t1 - t0) * 100.0 : -1;
}

// The pygame reference's share, negative when it could not show its window.
double measure_reference(double seconds) {
  const RunDirectory run;
  const Int fps = run.root.empty() ? 0 : write_reference_frame(run.root / "frame.txt");
  if (fps == 0) return -1;
  double share = -1;
  {
    Xvfb x((run.root / "xvfb.log").string(), "1920x1080x24");
    std::vector<std::string> env = run.environment(x.display());
    env.push_back("PYGAME_HIDE_SUPPORT_PROMPT=1");
    Process loop("/usr/bin/python3",
                 {TULMEROK_BENCH_DIR "/pygame_loop.py", (run.root / "frame.txt").string(),
                  TULMEROK_ASSETS, std::to_string(fps)},
                 run.dir.string(), env, (run.root / "stdout").string(),
                 (run.root / "stderr").string());
    // It says when its first frame is shown (its window's title is no plain X string).
    const double until = steady_seconds() + 30;
    while (read_all(run.root / "stdout").find("drawing") == std::string::npos && loop.running() &&
           steady_seconds() < until)
      nap(0.1);
    nap(2);
    if (loop.running() && read_all(run.root / "stdout").find("drawing") != std::string::npos)
      share = share_of(loop, run, seconds);
    std::printf("%-44s window  800 x 600   ", "pygame reference (1920 x 1080 screen)");
    if (share < 0) std::fputs(read_all(run.root / "stderr").c_str(), stdout);
  }
  return share;
}

// Gives the share in percent, or a negative number when the game could not be brought to
// its play screen.
double measure(const Setup& s, double seconds, const std::string& binary) {
  const RunDirectory run;
  if (run.root.empty()) return -1;
  const fs::path &root = run.root, &dir = run.dir;
  for (const auto& e : fs::directory_iterator(TULMEROK_ASSETS)) {
    const std::string ext = e.path().extension().string();
    if (ext == ".png" || ext == ".jpg" || ext == ".wav")
      fs::create_symlink(e.path(), dir / e.path().filename());
  }
  std::ofstream(dir / "save.txt") << kSave;
  double share = -1;
  {
    Xvfb x((root / "xvfb.log").string(), s.screen);
    XClient c(x.display());
    std::vector<std::string> args = s.args;
    std::string program = binary;
    if (s.windows) {
      args.insert(args.begin(), std::getenv("TULMEROK_WINDOWS_GAME"));
      program = kWine;
    }
    Process game(program, args, dir.string(), run.environment(x.display()),
                 (root / "stdout").string(), (root / "stderr").string());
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
        read_all(root / "stdout").find("mouse button down left") != std::string::npos)
      share = share_of(game, run, seconds);
    std::printf("%-44s window %4d x %-4d  ", s.name, c.width(), c.height());
  }
  return share;
}

// The machine's load average over the last minute, as `uptime` gives it.
double load_average() {
  double load[1] = {0};
  return getloadavg(load, 1) == 1 ? load[0] : -1;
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
      {"Windows build under Wine, scale 1", "1920x1080x24", {"--scale", "1"}, false, true},
  };
  const bool windows = std::getenv("TULMEROK_WINDOWS_GAME") != nullptr;
  int status = 0;
  std::printf("CPU share of one core over %g s, level 8 play screen, pointer at rest; load "
              "average %.2f\n",
              seconds, load_average());
  const double reference = measure_reference(seconds);
  if (reference < 0) {
    std::printf("could not run (Debian's python3-pygame installed?)\n");
    status = 1;
  } else {
    std::printf("%6.2f %%\n", reference);
  }
  std::fflush(stdout);
  for (const Setup& s : setups) {
    if (std::string(s.name).find(which) == std::string::npos || (s.windows && !windows)) continue;
    const double share = measure(s, seconds, binary);
    if (share < 0) {
      std::printf("did not reach the play screen\n");
      status = 1;
    } else if (reference > 0 && share > 0) {
      std::printf("%6.2f %%  %5.1fx below the reference\n", share, reference / share);
    } else {
      std::printf("%6.2f %%\n", share);
    }
    std::fflush(stdout);
  }
  std::printf("load average at the end %.2f\n", load_average());
  return status;
}
