#include "os/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

namespace tulmerok::os {

namespace {

// Closes a descriptor when it goes out of scope.
class Fd {
public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  // The descriptor, no longer closed here.
  int release() { return std::exchange(fd_, -1); }
  int get() const { return fd_; }
  // Closes now; false when the close reports an error (a write that did not reach the disk).
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

private:
  int fd_;
};

std::optional<std::string> fail(std::string* why, const char* reason) {
  if (why != nullptr) *why = reason;
  return std::nullopt;
}

// One of read_regular_file's refusals: kNotARegularFile or kTooLarge.
std::optional<std::string> refuse(std::string* why, bool* refused, const char* reason) {
  if (refused != nullptr) *refused = true;
  return fail(why, translated(reason));
}

bool write_all(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// "dir/" of "dir/name", "" of a bare name: joined to a name it stays relative as given.
std::string prefix_of(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Whether the folders on the way to `path` pass only through links that the user the game
// runs as or root made: another user's link there could send a write anywhere.
bool trusted_folders(const std::string& path) {
  for (auto slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    struct stat st {};
    if (::lstat(path.substr(0, slash).c_str(), &st) == 0 && S_ISLNK(st.st_mode) &&
        st.st_uid != ::geteuid() && st.st_uid != 0)
      return false;
  }
  return true;
}

// Where a chain of symbolic links at `path` ends; the end itself may not exist yet.
// Nothing when the chain is a loop or too long to follow, and nothing with `foreign` set
// when a link of it, or the file it ends at, belongs to another user than the game's.
std::optional<std::string> final_target(std::string path, bool& foreign) {
  foreign = false;
  for (int hops = 0; hops < 40; ++hops) {
    if (!trusted_folders(path)) {
      foreign = true;
      return std::nullopt;
    }
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      if (hops > 0 && ::lstat(path.c_str(), &st) == 0 && st.st_uid != ::geteuid()) {
        foreign = true;
        return std::nullopt;
      }
      return path;
    }
    if (st.st_uid != ::geteuid()) {
      foreign = true;
      return std::nullopt;
    }
    std::vector<char> buf(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= buf.size()) return std::nullopt;
    std::string link(buf.data(), static_cast<std::size_t>(n));
    if (link[0] == '/')
      path = std::move(link);
    else
      path = prefix_of(path).append(link);
  }
  return std::nullopt;
}

bool failed(std::string* why, const char* reason) {
  if (why != nullptr) *why = reason;
  return false;
}

// Temporary files are ".NAME.tmp.PID.RANDOM" beside NAME: hidden, and their writer's
// process id tells whether one is a leftover of a crash.
std::string temporary_stem(const std::string& base) {
  return "." + base + ".tmp.";
}

// Removes the temporary files of `base` in the directory `prefix` whose process is gone:
// a save killed between creating its file and renaming it leaves one behind. Another
// running game's file is left alone.
void remove_stale_temporaries(const std::string& prefix, const std::string& base) {
  DIR* dir = ::opendir(prefix.empty() ? "." : prefix.c_str());
  if (dir == nullptr) return;
  const std::string stem = temporary_stem(base);
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view name = e->d_name;
    if (!name.starts_with(stem)) continue;
    const std::string_view rest = name.substr(stem.size());
    std::int64_t pid = 0;
    std::size_t digits = 0;
    while (digits < rest.size() && digits < 12 && rest[digits] >= '0' && rest[digits] <= '9')
      pid = pid * 10 + (rest[digits++] - '0');
    if (digits == 0 || digits >= rest.size() || rest[digits] != '.' || pid <= 0) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    struct stat st {};
    if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      ::unlinkat(::dirfd(dir), e->d_name, 0);
  }
  ::closedir(dir);
}

// Creates a new temporary file for `target` beside it, under a name nobody can guess,
// exclusively and never through a link planted at that name. Gives the descriptor (or -1
// with errno set) and the name.
int create_temporary(const std::string& target, mode_t mode, std::string& name) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  const auto slash = target.rfind('/');
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  const std::string stem = prefix_of(target) + temporary_stem(base) +
                           std::to_string(static_cast<long long>(::getpid())) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char random[10] = {};
    if (::getentropy(random, sizeof random) != 0) {
      // Without entropy the name is only harder to guess; O_EXCL keeps it safe regardless.
      timespec ts{};
      ::clock_gettime(CLOCK_MONOTONIC, &ts);
      const auto mix = static_cast<std::uint64_t>(ts.tv_nsec) * 2654435761U +
                       static_cast<std::uint64_t>(attempt);
      std::memcpy(random, &mix, sizeof mix);
    }
    name = stem;
    for (unsigned char r : random) name += kLetters[r % (sizeof kLetters - 1)];
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Makes the rename itself survive a power cut. Best effort: the new file is already
// complete, so a failure here is not a failed save.
void sync_directory(const std::string& prefix) {
  const int dir = ::open(prefix.empty() ? "." : prefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

// The directory takes no new file, so there is nothing to rename: the file is written where
// it stands, over the old contents, and only then cut to the new length. Emptying it first
// would leave an empty file to a process killed before its write; one write of a page at
// most is not split by a kill, so with `lead_fill` (nothing left to cut) the file holds the
// old or the new contents. A power cut can still leave it mixed.
bool rewrite_in_place(const std::string& target, std::string_view bytes, char lead_fill,
                      std::size_t max_length, std::string* why) {
  Fd fd(::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return failed(why, std::strerror(errno));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
    return failed(why, translated(kNotARegularFile));
  const std::string all = lead_filled(bytes, static_cast<std::size_t>(st.st_size), lead_fill);
  // Its reader would refuse it, and the old contents are as good as lost already.
  if (all.size() > max_length) return failed(why, translated(kTooLarge));
  const bool ok = write_all(fd.get(), all) &&
                  ::ftruncate(fd.get(), static_cast<off_t>(all.size())) == 0 &&
                  ::fsync(fd.get()) == 0;
  if (!ok) return failed(why, std::strerror(errno));
  if (!fd.close()) return failed(why, std::strerror(errno));
  return true;
}

// `path` opened for reading, the descriptor given to `fd`, when it is a regular file of up
// to `max_bytes`; its size, or nothing with `why` and `refused` set as read_regular_file's.
std::optional<std::uintmax_t> open_checked(const std::string& path, std::size_t max_bytes, Fd& fd,
                                           std::string* why, bool* refused) {
  // Looked at before opening: opening a device can do something by itself.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    fail(why, std::strerror(errno));
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    refuse(why, refused, kNotARegularFile);
    return std::nullopt;
  }
  // Without O_NONBLOCK, a FIFO put in the file's place since would block the open until
  // some writer came.
  fd = Fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    fail(why, std::strerror(errno));
    return std::nullopt;
  }
  if (::fstat(fd.get(), &st) != 0) {
    fail(why, std::strerror(errno));
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    refuse(why, refused, kNotARegularFile);
    return std::nullopt;
  }
  if (static_cast<std::uintmax_t>(st.st_size) > max_bytes) {
    refuse(why, refused, kTooLarge);
    return std::nullopt;
  }
  return static_cast<std::uintmax_t>(st.st_size);
}

} // namespace

std::optional<std::string> read_regular_file(const std::string& path, std::size_t max_bytes,
                                             std::string* why, bool* refused) {
  if (refused != nullptr) *refused = false;
  Fd fd(-1);
  const auto size = open_checked(path, max_bytes, fd, why, refused);
  if (!size) return std::nullopt;
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(*size));
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(why, std::strerror(errno));
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
    if (bytes.size() > max_bytes) return refuse(why, refused, kTooLarge); // grew while being read
  }
  return bytes;
}

RegularFile::~RegularFile() {
  ::close(static_cast<int>(handle_));
}

std::size_t RegularFile::read_at(std::uint64_t offset, void* to, std::size_t n) const {
  std::size_t done = 0;
  while (done < n) {
    const ssize_t got = ::pread(static_cast<int>(handle_), static_cast<char*>(to) + done, n - done,
                                static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

std::unique_ptr<RegularFile> open_regular_file(const std::string& path, std::size_t max_bytes,
                                               std::string* why) {
  Fd fd(-1);
  const auto size = open_checked(path, max_bytes, fd, why, nullptr);
  if (!size) return nullptr;
  return std::unique_ptr<RegularFile>(new RegularFile(fd.release(), *size));
}

bool replace_file(const std::string& path, std::string_view bytes, char lead_fill, std::string* why,
                  std::size_t max_length) {
  // A player may keep the file elsewhere behind a link: write there, keep the link.
  bool foreign = false;
  const auto target = final_target(path, foreign);
  if (!target) return failed(why, foreign ? translated(kForeignLink) : std::strerror(ELOOP));
  struct stat st {};
  const bool exists = ::lstat(target->c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return failed(why, std::strerror(errno));
  if (exists) {
    // Never rename over a device, a FIFO or a directory that stands at the name.
    if (!S_ISREG(st.st_mode)) return failed(why, translated(kNotARegularFile));
    // A write-protected file is the player's word that it stays as it is, even for root.
    if ((st.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0)
      return failed(why, std::strerror(EACCES));
  }
  const std::string prefix = prefix_of(*target);
  remove_stale_temporaries(prefix, target->substr(prefix.size()));

  std::string tmp;
  // A new file gets the mode files are usually made with; an old one keeps its own.
  Fd fd(create_temporary(*target, exists ? S_IRUSR | S_IWUSR : 0644, tmp));
  if (fd.get() < 0) {
    if (exists && (errno == EACCES || errno == EPERM))
      return rewrite_in_place(*target, bytes, lead_fill, max_length, why);
    return failed(why, std::strerror(errno));
  }
  // The old file's owner and group, where this process may give them (root may; anyone may
  // keep a group of their own); before the mode, which a change of owner can clear bits of.
  if (exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()))
    (void)::fchown(fd.get(), st.st_uid, st.st_gid);
  const bool written = write_all(fd.get(), bytes) &&
                       (!exists || ::fchmod(fd.get(), st.st_mode & 07777) == 0) &&
                       ::fsync(fd.get()) == 0;
  const int write_error = errno;
  const bool closed = fd.close();
  if (!written || !closed || ::rename(tmp.c_str(), target->c_str()) != 0) {
    const int error = !written ? write_error : errno;
    ::unlink(tmp.c_str());
    return failed(why, std::strerror(error));
  }
  sync_directory(prefix);
  return true;
}

std::string unfit_output(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return "";
  if (S_ISLNK(st.st_mode)) return translated(kLinkInTheWay);
  if (!S_ISREG(st.st_mode)) return translated(kNotARegularFile);
  return "";
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

std::FILE* open_replacing_file(const std::string& path) {
  std::string tmp;
  const int fd = create_temporary(path, 0644, tmp);
  if (fd < 0) return nullptr;
  // rename replaces a link at the name itself, never its target.
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    ::close(fd);
    return nullptr;
  }
  std::FILE* f = ::fdopen(fd, "wb");
  if (f == nullptr) ::close(fd);
  return f;
}

namespace {

// The folder `dir` itself, never a link in its place.
int open_folder(const std::string& dir) {
  return ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

} // namespace

std::FILE* create_file_in(const std::string& dir, const std::string& name) {
  Fd folder(open_folder(dir));
  if (folder.get() < 0) return nullptr;
  const int fd = ::openat(folder.get(), name.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "wb");
  if (f == nullptr) ::close(fd);
  return f;
}

std::vector<FileEntry> regular_files_in(const std::string& dir) {
  std::vector<FileEntry> out;
  const int folder = open_folder(dir);
  if (folder < 0) return out;
  DIR* d = ::fdopendir(folder);
  if (d == nullptr) {
    ::close(folder);
    return out;
  }
  while (const dirent* e = ::readdir(d)) {
    struct stat st {};
    if (::fstatat(folder, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      out.push_back({e->d_name, static_cast<std::uintmax_t>(st.st_size)});
  }
  ::closedir(d);
  return out;
}

bool remove_file_in(const std::string& dir, const std::string& name) {
  Fd folder(open_folder(dir));
  if (folder.get() < 0) return false;
  struct stat st {};
  return ::fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISREG(st.st_mode) && ::unlinkat(folder.get(), name.c_str(), 0) == 0;
}

bool make_directories(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const auto slash = path.find_last_not_of('/') == std::string::npos
                         ? std::string::npos
                         : path.rfind('/', path.find_last_not_of('/'));
  if (slash != std::string::npos && slash > 0 && !make_directories(path.substr(0, slash)))
    return false;
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void ignore_broken_pipes() {
  ::signal(SIGPIPE, SIG_IGN);
}

LineWritten write_line_at_once(std::string_view line) {
  std::string all(line);
  all += '\n';
  // A file or a terminal takes a line at once; a pipe or a socket may be full. Asked first,
  // so that the descriptor, shared with whoever started the game, stays as it is: a pipe
  // with room for a line takes a line of up to a page whole, without waiting.
  pollfd out{STDOUT_FILENO, POLLOUT, 0};
  int ready = 0;
  do {
    ready = ::poll(&out, 1, 0);
  } while (ready < 0 && errno == EINTR);
  if (ready < 0 || (out.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return LineWritten::gone;
  if (ready == 0 || (out.revents & POLLOUT) == 0) return LineWritten::dropped;
  std::size_t done = 0;
  while (done < all.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, all.data() + done, all.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && done == 0)
      return LineWritten::dropped;
    if (n <= 0) return LineWritten::gone;
    done += static_cast<std::size_t>(n);
  }
  return LineWritten::yes;
}

QuietStandardError::QuietStandardError() {
  std::fflush(stderr);
  saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (saved_ < 0) return;
  const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (nowhere < 0 || ::dup2(nowhere, STDERR_FILENO) < 0) {
    ::close(saved_);
    saved_ = -1;
  }
  if (nowhere >= 0) ::close(nowhere);
}

QuietStandardError::~QuietStandardError() {
  if (saved_ < 0) return;
  std::fflush(stderr);
  ::dup2(saved_, STDERR_FILENO);
  ::close(saved_);
}

std::string working_directory() {
  std::vector<char> buf(256);
  for (;;) {
    if (::getcwd(buf.data(), buf.size()) != nullptr) return buf.data();
    if (errno != ERANGE || buf.size() > (std::size_t{1} << 20)) return ".";
    buf.resize(buf.size() * 2);
  }
}

std::string assets_directory() {
  return "";
}

namespace {

// One base directory: the variable when it is absolute, else its usual place under an
// absolute HOME.
std::string xdg_directory(const char* xdg_home, const char* home, const char* under_home) {
  if (xdg_home != nullptr && xdg_home[0] == '/') return std::string(xdg_home) + "/tulmerok";
  if (home != nullptr && home[0] == '/') return std::string(home) + under_home + "/tulmerok";
  return "";
}

} // namespace

std::string xdg_config_directory(const char* xdg_config_home, const char* home) {
  return xdg_directory(xdg_config_home, home, "/.config");
}

std::string xdg_state_directory(const char* xdg_state_home, const char* home) {
  return xdg_directory(xdg_state_home, home, "/.local/state");
}

std::string config_directory() {
  return xdg_config_directory(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

std::string state_directory() {
  return xdg_state_directory(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

WriteProblem write_problem(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return WriteProblem::not_a_file;
    if ((st.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
      return WriteProblem::write_protected;
  }
  const std::size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "."
                          : slash == 0               ? "/"
                                                     : path.substr(0, slash);
  if (::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    return WriteProblem::folder_not_writable;
  return WriteProblem::unknown;
}

const std::string_view kLineEnd = "\n";

std::string enter_save_directory() {
  return "";
}

} // namespace tulmerok::os
