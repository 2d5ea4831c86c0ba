// The few file-system operations the game needs, one implementation per platform
// (files_posix.cpp, files_windows.cpp). No SDL here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/messages.h"

namespace tulmerok::os {

// read_regular_file's two refusals, before their translation (one text on every platform).
inline constexpr const char* kNotARegularFile = gettext_noop("not a regular file");
inline constexpr const char* kTooLarge = gettext_noop("too large");
// replace_file's refusal of a link that another user could have made or pointed.
inline constexpr const char* kForeignLink =
    gettext_noop("a link or its target belongs to another user");
// A name the game writes that is already taken by a link.
inline constexpr const char* kLinkInTheWay = gettext_noop("a symbolic link");

// The whole of the regular file `path`, read without ever blocking: a FIFO, a device, a
// socket or a directory is refused before anything could wait on it, and so is a file
// larger than `max_bytes`. Symbolic links are followed. On failure gives nothing and,
// when `why` is given, a short reason in the language in use ("not a regular file", "No such
// file or directory"); `refused`, when given, is set to whether it was one of the two
// refusals: something stands under the name that no file of the game's can be.
std::optional<std::string> read_regular_file(const std::string& path, std::size_t max_bytes,
                                             std::string* why = nullptr, bool* refused = nullptr);

// A regular file kept open to read its parts where they lie, for a reader that takes only
// what it needs of a large file (a font, whose glyphs are read as they are first drawn).
class RegularFile {
public:
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;
  [[nodiscard]] std::uint64_t size() const { return size_; }
  // Up to `n` bytes from `offset` into `to`: how many were read (0 past the end, or on an
  // error).
  std::size_t read_at(std::uint64_t offset, void* to, std::size_t n) const;

private:
  friend std::unique_ptr<RegularFile> open_regular_file(const std::string&, std::size_t,
                                                        std::string*);
  RegularFile(std::intptr_t handle, std::uint64_t size) : handle_(handle), size_(size) {}
  std::intptr_t handle_; // the platform's: a descriptor, a HANDLE
  std::uint64_t size_;
};

// `path` opened with read_regular_file's checks (never blocking, refused past `max_bytes`);
// nothing, and `why` as read_regular_file says it, on failure.
std::unique_ptr<RegularFile> open_regular_file(const std::string& path, std::size_t max_bytes,
                                               std::string* why = nullptr);

// Replaces the contents of `path` with `bytes` so that a crash leaves either the old or
// the new contents: a temporary file beside the target, synced, then renamed over it.
// A symbolic link at `path` is kept and its final target is written, but only when every
// link of the chain and the target belong to the user the game runs as (and the links on
// the way to its folder to that user or to root): a game run as root in a player's folder
// never writes where the player could point it. The file keeps its permission bits.
// A file the user may not write (no write permission, or write access
// denied) is left as it is, and a target that is not a regular file is never replaced.
// The new file keeps the old one's owner and group where the process may set them (a game
// run as root in a player's folder leaves the player's file the player's).
// When only the directory is not writable the file is rewritten in place: the new contents
// are written over the old ones in one write, then the file is cut to their length. With
// `lead_fill`, contents shorter than the old file are instead written after as many
// `lead_fill` characters as make them as long, so that nothing is cut and a killed process
// leaves the old or the new contents whole; only a power cut can leave them mixed; such a
// rewrite that would leave the file longer than `max_length` is refused. Temporary
// files of earlier saves whose process has died are removed. Gives true when the new
// contents are in place; otherwise, when `why` is given, a short reason in the language in
// use.
bool replace_file(const std::string& path, std::string_view bytes, char lead_fill = '\0',
                  std::string* why = nullptr, std::size_t max_length = SIZE_MAX);

// Why the game may not write a file of its own making (a screenshot, a demo) at `path`:
// something other than a regular file stands under the name (a FIFO, a device, a directory:
// kNotARegularFile) or a link does (kLinkInTheWay), translated. Looked at, never opened.
// Empty when the name is free or holds a regular file.
std::string unfit_output(const std::string& path);

// Whether `a` and `b` name one existing file (hard links too).
bool same_file(const std::string& a, const std::string& b);

// A new empty file at `path` for writing, made beside it under a temporary name (never
// through a link) and renamed over whatever regular file stood there at once, so that what
// is written next goes to a file of the game's own. Null when it cannot be made.
std::FILE* open_replacing_file(const std::string& path);

// Files in one folder of the game's own (the recordings), never reached through a link at
// the folder's own name: a link there gives nothing and changes nothing.
// A new file `name` in `dir`, made only when nothing (not even a dangling link) stands under
// the name; null otherwise, with errno EEXIST when the name is taken.
std::FILE* create_file_in(const std::string& dir, const std::string& name);
// The regular files directly in `dir` with their sizes in bytes, in no order.
struct FileEntry {
  std::string name;
  std::uintmax_t size = 0;
};
std::vector<FileEntry> regular_files_in(const std::string& dir);
// Removes the regular file `name` from `dir`; anything else under the name stays.
bool remove_file_in(const std::string& dir, const std::string& name);

// `bytes` after as many `lead_fill` characters as make them `length` long (none when
// `lead_fill` is '\0' or they are that long already): what an in-place rewrite writes.
inline std::string lead_filled(std::string_view bytes, std::size_t length, char lead_fill) {
  std::string out;
  if (lead_fill != '\0' && length > bytes.size()) out.assign(length - bytes.size(), lead_fill);
  out.append(bytes);
  return out;
}

// After a write of `path` failed: what stands in its way, as far as can be told.
enum class WriteProblem : std::uint8_t {
  unknown,             // nothing that can be seen (a full disk, a failing device)
  not_a_file,          // a directory, a FIFO or a device stands at the name
  write_protected,     // the file is there and may not be written
  folder_not_writable, // its folder takes no new file
};
WriteProblem write_problem(const std::string& path);

// How the platform's text files end their lines: what its editors write and expect.
extern const std::string_view kLineEnd;

// Creates the directory `path` and its missing parents, only the owner may enter the new
// ones. Gives true when `path` is a directory afterwards.
bool make_directories(const std::string& path);

// Makes a write to a pipe whose reader has gone fail with an error, instead of ending the
// process (SIGPIPE where there is one).
void ignore_broken_pipes();

// What became of a line for standard output.
enum class LineWritten { yes, dropped, gone };

// Writes `line` and a line end to standard output when it can take them at once, never
// waiting for a reader: a pipe whose reader stopped reading gives `dropped` (nothing of the
// line written), a reader that left or an output that fails gives `gone`.
LineWritten write_line_at_once(std::string_view line);

// While one lives, what the process writes to standard error goes nowhere: libraries that
// print their own complaints (libpng, libwayland) add no lines to the game's one line,
// which says what went wrong itself. Where standard error is no file descriptor (a Windows
// program of the window subsystem) it does nothing.
class QuietStandardError {
public:
  QuietStandardError();
  ~QuietStandardError();
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
  int saved_ = -1; // standard error as it was
};

// The absolute name of the working directory, for messages; "." when it has none.
std::string working_directory();

// Where the game's images and sounds lie: "" (the working directory) on POSIX systems,
// whose launcher starts the game there; on Windows the "data" folder beside the program,
// wherever it is started from. Its "fonts" folder holds the shipped fonts on Windows.
std::string assets_directory();

// Makes the folder that keeps save.txt the working directory, where the game reads and
// writes it: on Windows the player's saved games, %USERPROFILE%\Saved Games\Tulmerok (the
// known folder FOLDERID_SavedGames, made on first use), so a shortcut or a command prompt
// elsewhere finds the same save; a save.txt an earlier version left where the game was
// started or beside the program is moved there once, never over one that is there. In
// portable mode (a portable.txt beside the program) the program's own folder. POSIX systems
// and the browser keep the working directory their launcher or page chose. Gives one line
// for the player when the folder could not be entered (the game stays where it is), else "".
std::string enter_save_directory();

// The directory that keeps the player's settings: ${XDG_CONFIG_HOME:-~/.config}/tulmerok
// on POSIX systems, %APPDATA%\Tulmerok (the roaming application data folder) on Windows, or
// in portable mode the program's own folder.
// Not made here: the first save makes it (make_directories). Names are joined to it with
// '/', which Windows takes as well. Empty when the system names no such place.
std::string config_directory();

// Where the game keeps what it makes for the player alone (the recordings of past games):
// ${XDG_STATE_HOME:-~/.local/state}/tulmerok on POSIX systems, %LOCALAPPDATA%\Tulmerok (the
// local application data folder, which stays on this machine) on Windows. Not made here;
// joined with '/' and empty as config_directory() is.
std::string state_directory();

// The POSIX rules from the two variables (either may be null): a relative XDG_CONFIG_HOME or
// XDG_STATE_HOME is ignored, as the base directory rules say, and so is a HOME that is not
// absolute.
std::string xdg_config_directory(const char* xdg_config_home, const char* home);
std::string xdg_state_directory(const char* xdg_state_home, const char* home);

} // namespace tulmerok::os
