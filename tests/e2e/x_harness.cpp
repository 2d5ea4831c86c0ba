/*
 * Starts and drives what an end-to-end test needs: child processes, a private X server and a
 * client that inspects a window and feeds it input. Both kinds of child are forked through one
 * helper that ties them to the test process, and are ended through another that escalates from
 * SIGTERM to SIGKILL. The client methods work on the window remembered by find_window(), so that
 * call comes first, and again after a size change. X errors do not stop the program: a handler
 * counts them in a shared counter, and code that must notice a failure compares the count before
 * and after its requests.
 */
#include "tests/e2e/x_harness.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace tulmerok::e2e {

// The clock's origin is arbitrary, so values serve for differences and deadlines within a run, not
// as a time of day.
double steady_seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void nap(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

namespace {

// Everything a child needs is prepared before fork: after it only async-signal-safe calls.
struct ArgV {
  std::vector<std::string> strs;
  std::vector<char*> ptrs;
  // The pointers lead into the strings of `strs`, so that vector must not change afterwards and
  // the object must outlive the exec call. The closing nullptr ends the list for execve().
  explicit ArgV(std::vector<std::string> s) : strs(std::move(s)) {
    for (auto& x : strs) ptrs.push_back(x.data());
    ptrs.push_back(nullptr);
  }
};

// _exit() skips exit handlers and stdio buffers that the child copied from the test. 127 is also
// what a shell gives for a command it cannot run.
[[noreturn]] void child_failed(const char* msg) {
  const ssize_t n = ::write(2, msg, std::strlen(msg));
  (void)n;
  _exit(127);
}

// Maps a wait status the way a shell does: exit code 3 gives 3, death by SIGKILL (9) gives 128 + 9
// = 137. A child that has not ended gives nothing, so reap_until() goes on polling.
std::optional<int> status_of(int st) {
  if (WIFEXITED(st)) return WEXITSTATUS(st);
  if (WIFSIGNALED(st)) return 128 + WTERMSIG(st);
  return std::nullopt;
}

// Reaps `pid` until `deadline`; gives its status once it has ended.
std::optional<int> reap_until(pid_t pid, double deadline) {
  for (;;) {
    int st = 0;
    // WNOHANG returns 0 at once while the child runs, which is what lets the loop watch the
    // deadline. A deadline already past still gets this one check.
    const pid_t r = ::waitpid(pid, &st, WNOHANG);
    if (r == pid) {
      if (auto s = status_of(st)) return s;
    } else if (r < 0 && errno != EINTR) {
      return -1; // not our child any more
    }
    const double left = deadline - steady_seconds();
    if (left <= 0) return std::nullopt;
    // The last nap is cut to the time left, so the wait does not overrun the deadline by a whole
    // 10 ms step.
    nap(left < 0.01 ? left : 0.01);
  }
}

void kill_process(pid_t pid, double seconds) {
  // kill() treats 0 and negative numbers as process groups, or as every process it may signal, so
  // an unset pid of -1 must not reach it.
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  if (reap_until(pid, steady_seconds() + seconds)) return;
  ::kill(pid, SIGKILL);
  reap_until(pid, steady_seconds() + 10);
}

// Shared by all clients in the process, since Xlib has one error handler for all connections. It
// only grows; users compare two readings.
int x_error_count = 0;
int count_x_error(Display*, XErrorEvent*) {
  ++x_error_count;
  return 0;
}

Display* D(void* p) {
  return static_cast<Display*>(p);
}

// fork(), with a child that never outlives the test that started it (killed when the test
// process dies, even before the death signal was armed).
pid_t fork_tied() {
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died between fork() and prctl(), no death signal will come, but the child has
    // been given a new parent by then, and that shows here.
    if (::getppid() != parent) _exit(127);
  }
  return pid;
}

// Counts the zero bits below a colour mask: 0xff0000 gives 16, 0xff00 gives 8. An empty mask gives
// 0 instead of looping forever.
int mask_shift(unsigned long mask) {
  int s = 0;
  while (mask != 0 && (mask & 1UL) == 0) {
    mask >>= 1;
    ++s;
  }
  return s;
}

} // namespace

Process::Process(const std::string& exe, const std::vector<std::string>& args,
                 const std::string& cwd, const std::vector<std::string>& env,
                 const std::string& out, const std::string& err) {
  // The program's own path goes first, as argv[0], and is also what execve() runs, without a PATH
  // search.
  std::vector<std::string> a{exe};
  a.insert(a.end(), args.begin(), args.end());
  ArgV argv(a);
  ArgV envp(env);
  pid_ = fork_tied();
  if (pid_ == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    // Opened before chdir(), so relative output paths count from the test's directory, while a
    // relative `exe` counts from `cwd`.
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || o < 0 || e < 0) child_failed("cannot open the output files\n");
    ::dup2(in, 0);
    ::dup2(o, 1);
    ::dup2(e, 2);
    // Standard error is already the `err` file here, so this message and the exec one land there,
    // not on the test's own output.
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) child_failed("cannot enter the directory\n");
    ::execve(argv.ptrs[0], argv.ptrs.data(), envp.ptrs.data());
    child_failed("exec failed\n");
  }
}

Process::~Process() {
  // A stored status means the child was reaped, and its pid may since belong to another process,
  // so it is not signalled.
  if (!status_) kill_process(pid_, 0.5);
}

std::optional<int> Process::wait_until(double deadline) {
  // A child can be reaped only once, so the status is kept and later calls return it without
  // asking the system again.
  if (!status_) status_ = reap_until(pid_, deadline);
  return status_;
}

Xvfb::Xvfb(const std::string& log, const std::string& screen) {
  int p[2];
  // Close-on-exec keeps both ends out of exec'd programs; the child then clears the flag on the
  // write end alone, so the server gets just that one.
  if (::pipe2(p, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  // Descriptor numbers survive fork(), so the text made here is still right in the child.
  const std::string fd = std::to_string(p[1]);
  ArgV argv({"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp"});
  pid_ = fork_tied();
  if (pid_ == 0) {
    ::fcntl(p[1], F_SETFD, 0); // the server writes its display number here
    const int in = ::open("/dev/null", O_RDONLY);
    const int l = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || l < 0) child_failed("cannot open the Xvfb log\n");
    ::dup2(in, 0);
    ::dup2(l, 1);
    ::dup2(l, 2);
    ::execvp("Xvfb", argv.ptrs.data());
    child_failed("cannot start Xvfb\n");
  }
  ::close(p[1]);
  // The number comes once the server accepts connections; a loaded machine may take a while.
  std::string num;
  const double deadline = steady_seconds() + 60;
  // A read may bring only part of the number; the newline marks it complete. "12\n" ends up as
  // display ":12".
  while (num.find('\n') == std::string::npos) {
    pollfd pf{p[0], POLLIN, 0};
    const double left = deadline - steady_seconds();
    if (left <= 0) break;
    // Rounding down could give a timeout of 0 ms and a busy loop just before the deadline; the
    // extra 1 ms prevents that.
    const int r = ::poll(&pf, 1, static_cast<int>(left * 1000) + 1);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    char buf[32];
    const ssize_t n = ::read(p[0], buf, sizeof buf);
    // 0 means end of file: the server quit without finishing the number. It is seen at once
    // because the parent closed its own copy of the write end.
    if (n <= 0) break;
    num.append(buf, static_cast<std::size_t>(n));
  }
  ::close(p[0]);
  if (num.find('\n') == std::string::npos) {
    // The destructor does not run when a constructor throws, so the child is ended and reaped
    // here.
    kill_process(pid_, 2);
    pid_ = -1;
    throw std::runtime_error("Xvfb gave no display number (see " + log + ")");
  }
  char name[32];
  std::snprintf(name, sizeof name, ":%d", std::atoi(num.c_str()));
  display_ = name;
}

Xvfb::~Xvfb() {
  kill_process(pid_, 5);
}

XClient::XClient(const std::string& display) {
  // Xlib's default handler ends the process on an X error. Tests meet such errors normally, for
  // example when a window vanishes between two requests.
  XSetErrorHandler(count_x_error);
  dpy_ = XOpenDisplay(display.c_str());
  if (dpy_ == nullptr) throw std::runtime_error("cannot connect to " + display);
}

XClient::~XClient() {
  if (dpy_ != nullptr) XCloseDisplay(D(dpy_));
}

// Depth first from `w`: under a window manager the game's window is its frame's child.
static bool find_titled(Display* d, Window w, const std::string& title, Window& found,
                        XWindowAttributes& wa) {
  Window r = 0, parent = 0;
  Window* children = nullptr;
  unsigned int n = 0;
  if (XQueryTree(d, w, &r, &parent, &children, &n) == 0) return false;
  bool hit = false;
  for (unsigned int i = 0; i < n && !hit; ++i) {
    char* name = nullptr;
    // A window may disappear while the tree is being walked; a match counts only if no error
    // arrived during its own queries.
    const int before = x_error_count;
    if (XFetchName(d, children[i], &name) != 0 && name != nullptr) {
      if (title == name && XGetWindowAttributes(d, children[i], &wa) != 0 &&
          wa.map_state == IsViewable && x_error_count == before) {
        found = children[i];
        hit = true;
      }
      XFree(name);
    }
    // A window whose title matches but which is not viewable is no hit, and its children are still
    // searched.
    if (!hit) hit = find_titled(d, children[i], title, found, wa);
  }
  if (children != nullptr) XFree(children);
  return hit;
}

bool XClient::find_window(const std::string& title) {
  Display* d = D(dpy_);
  Window found = 0;
  XWindowAttributes wa;
  // The search stops at the first hit, so `wa` still describes that window. On failure the window
  // and size found earlier stay in place.
  if (!find_titled(d, DefaultRootWindow(d), title, found, wa)) return false;
  win_ = found;
  width_ = wa.width;
  height_ = wa.height;
  return true;
}

std::optional<Image> XClient::capture(bool screen) {
  if (win_ == 0) return std::nullopt;
  Display* d = D(dpy_);
  // With `screen` the picture is read from the root window at the game window's place, so whatever
  // covers it is included.
  const auto [x, y] = screen ? position() : std::pair<int, int>{0, 0};
  const int before = x_error_count;
  XImage* img =
      XGetImage(d, screen ? DefaultRootWindow(d) : win_, x, y, static_cast<unsigned>(width_),
                static_cast<unsigned>(height_), AllPlanes, ZPixmap);
  XSync(d, False);
  // A size that no longer fits the window, or an area reaching off the screen, makes the server
  // refuse the request; that ends here as no picture.
  if (img == nullptr || x_error_count != before) {
    if (img != nullptr) XDestroyImage(img);
    return std::nullopt;
  }
  Image s;
  s.w = width_;
  s.h = height_;
  s.px.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
  const int rs = mask_shift(img->red_mask), gs = mask_shift(img->green_mask),
            bs = mask_shift(img->blue_mask);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const unsigned long v = XGetPixel(img, x, y);
      Pixel& p = s.px[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                      static_cast<std::size_t>(x)];
      // Masking, then shifting, isolates one channel: with a red mask of 0xff0000, the pixel
      // 0x123456 gives 0x12. Alpha keeps its default of 255.
      p.r = static_cast<std::uint8_t>((v & img->red_mask) >> rs);
      p.g = static_cast<std::uint8_t>((v & img->green_mask) >> gs);
      p.b = static_cast<std::uint8_t>((v & img->blue_mask) >> bs);
    }
  XDestroyImage(img);
  return s;
}

void XClient::move_pointer(int x, int y) {
  Display* d = D(dpy_);
  int rx = x, ry = y;
  Window child = 0;
  // With the window at (100, 50), the point (10, 20) becomes (110, 70) on the screen. Before a
  // window has been found, the coordinates are taken as screen coordinates.
  if (win_ != 0) XTranslateCoordinates(d, win_, DefaultRootWindow(d), x, y, &rx, &ry, &child);
  XTestFakeMotionEvent(d, -1, rx, ry, CurrentTime);
  XSync(d, False);
}

void XClient::resize(int w, int h) {
  Display* d = D(dpy_);
  if (win_ == 0) return;
  // This is only a request, which a window manager may alter. The stored width and height do not
  // follow; find_window() reads them anew.
  XResizeWindow(d, win_, static_cast<unsigned>(w), static_cast<unsigned>(h));
  XSync(d, False);
}

void XClient::left_button(bool down) {
  Display* d = D(dpy_);
  // The press happens wherever the pointer stands, so move_pointer() comes first.
  XTestFakeButtonEvent(d, 1, down ? True : False, CurrentTime);
  XSync(d, False);
}

void XClient::request_close() {
  Display* d = D(dpy_);
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = win_;
  ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window. That program
  // decides what to do; nothing is closed by force here.
  XSendEvent(d, win_, False, NoEventMask, &ev);
  XSync(d, False);
}

void XClient::keys(const std::vector<std::string>& names) {
  Display* d = D(dpy_);
  // All names are resolved before the first press, so an unknown one throws without leaving other
  // keys held down.
  std::vector<unsigned int> codes;
  for (const std::string& n : names) {
    const KeySym sym = XStringToKeysym(n.c_str());
    if (sym == NoSymbol) throw std::runtime_error("no key named " + n);
    codes.push_back(XKeysymToKeycode(d, sym));
  }
  for (unsigned int c : codes) XTestFakeKeyEvent(d, c, True, CurrentTime);
  // For Alt_L and Return: Alt_L down, Return down, Return up, Alt_L up, so the modifier covers the
  // whole stroke.
  for (auto it = codes.rbegin(); it != codes.rend(); ++it)
    XTestFakeKeyEvent(d, *it, False, CurrentTime);
  XSync(d, False);
}

void XClient::key(const std::string& name, bool down) {
  Display* d = D(dpy_);
  const KeySym sym = XStringToKeysym(name.c_str());
  if (sym == NoSymbol) throw std::runtime_error("no key named " + name);
  // The key stays down on the server until a second call with `down` false.
  XTestFakeKeyEvent(d, XKeysymToKeycode(d, sym), down ? True : False, CurrentTime);
  XSync(d, False);
}

std::pair<int, int> XClient::pointer() {
  Display* d = D(dpy_);
  Window root = 0, child = 0;
  int rx = 0, ry = 0, x = 0, y = 0;
  unsigned int mask = 0;
  // The window-relative pair is returned, not the root one; it is negative when the pointer is
  // left of or above the window.
  XQueryPointer(d, win_, &root, &child, &rx, &ry, &x, &y, &mask);
  return {x, y};
}

std::optional<double> XClient::ping(double seconds) {
  Display* d = D(dpy_);
  const Window root = DefaultRootWindow(d);
  const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
  const Atom ping_atom = XInternAtom(d, "_NET_WM_PING", False);
  // The answer goes to the root window, where a window manager would listen.
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, False);
  // An arbitrary mark that the answer must carry back, so that it can be told from other pings.
  const long stamp = 4242;
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = win_;
  ev.xclient.message_type = protocols;
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(ping_atom);
  ev.xclient.data.l[1] = stamp;
  ev.xclient.data.l[2] = static_cast<long>(win_);
  const double t0 = steady_seconds();
  XSendEvent(d, win_, False, NoEventMask, &ev);
  XSync(d, False);
  std::optional<double> out;
  while (!out && steady_seconds() < t0 + seconds) {
    // Drains everything queued before napping. The root selection also brings notices about other
    // windows; these, like any other event, are dropped.
    while (!out && XPending(d) > 0) {
      XEvent got;
      XNextEvent(d, &got);
      if (got.type == ClientMessage && got.xclient.message_type == protocols &&
          static_cast<Atom>(got.xclient.data.l[0]) == ping_atom && got.xclient.data.l[1] == stamp &&
          static_cast<Window>(got.xclient.data.l[2]) == win_)
        out = steady_seconds() - t0;
    }
    if (!out) nap(0.005);
  }
  // Ends the selection so that later window changes do not pile up in a queue nobody reads.
  XSelectInput(d, root, NoEventMask);
  return out;
}

std::vector<std::pair<int, int>> XClient::icon_sizes() {
  Display* d = D(dpy_);
  Atom type = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<std::pair<int, int>> sizes;
  // The length limit counts 32-bit units, so about a million values are read at most. A picture
  // cut off there fails the bounds check below and is left out.
  if (XGetWindowProperty(d, win_, XInternAtom(d, "_NET_WM_ICON", False), 0, 1L << 20, False,
                         XA_CARDINAL, &type, &format, &n, &after, &data) == Success &&
      data != nullptr && format == 32) {
    // Pictures one after another: width, height, then width x height pixels.
    const auto* v = reinterpret_cast<const unsigned long*>(data);
    // Icons of 16x16 and 32x32 start at 0 and 2 + 256 = 258; the next index, 258 + 1026 = 1284,
    // equals `n` and ends the loop.
    for (unsigned long i = 0; i + 2 <= n;) {
      const unsigned long w = v[i], h = v[i + 1];
      if (w == 0 || h == 0 || i + 2 + w * h > n) break;
      sizes.emplace_back(static_cast<int>(w), static_cast<int>(h));
      i += 2 + w * h;
    }
  }
  if (data != nullptr) XFree(data);
  return sizes;
}

bool XClient::window_manager() {
  Display* d = D(dpy_);
  Atom type = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  // Asking for a missing property also succeeds, with no items, so the item count is what tells.
  const bool there =
      XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False),
                         0, 1, False, XA_WINDOW, &type, &format, &n, &after, &data) == Success &&
      n == 1;
  if (data != nullptr) XFree(data);
  return there;
}

std::optional<std::array<int, 4>> XClient::frame_extents() {
  Display* d = D(dpy_);
  Atom type = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  std::optional<std::array<int, 4>> out;
  if (XGetWindowProperty(d, win_, XInternAtom(d, "_NET_FRAME_EXTENTS", False), 0, 4, False,
                         XA_CARDINAL, &type, &format, &n, &after, &data) == Success &&
      data != nullptr && format == 32 && n == 4) {
    const auto* v = reinterpret_cast<const unsigned long*>(data);
    out = std::array<int, 4>{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                             static_cast<int>(v[3])};
  }
  if (data != nullptr) XFree(data);
  return out;
}

std::pair<int, int> XClient::position() {
  Display* d = D(dpy_);
  int x = 0, y = 0;
  Window child = 0;
  // Translating the window's own corner gives screen coordinates even inside a frame, where its
  // stored position would be relative to that frame.
  XTranslateCoordinates(d, win_, DefaultRootWindow(d), 0, 0, &x, &y, &child);
  return {x, y};
}

unsigned long XClient::cover(unsigned long rgb) {
  Display* d = D(dpy_);
  const auto [x, y] = position();
  XSetWindowAttributes a{};
  a.override_redirect = True; // placed exactly there, whatever manages the windows
  a.background_pixel = rgb;   // a TrueColor screen: the pixel is the colour
  // Uses the size from the last find_window(). The window belongs to this connection, so closing
  // the client removes it too.
  const Window w = XCreateWindow(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(width_),
                                 static_cast<unsigned>(height_), 0, CopyFromParent, InputOutput,
                                 CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
  XMapRaised(d, w);
  XSync(d, False);
  return w;
}

void XClient::focus(unsigned long id) {
  Display* d = D(dpy_);
  // If the focused window goes away, the focus passes to its parent. For a cover that is the root,
  // so focus(0) is needed to give it back to the game.
  XSetInputFocus(d, id == 0 ? win_ : id, RevertToParent, CurrentTime);
  XSync(d, False);
}

void XClient::uncover(unsigned long id) {
  Display* d = D(dpy_);
  XDestroyWindow(d, id);
  XSync(d, False);
}

} // namespace tulmerok::e2e
