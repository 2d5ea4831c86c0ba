// The few file-system operations the game needs, one implementation per platform
// (files_posix.cpp, files_windows.cpp). No SDL here.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tulmerok::os {

// The whole of the regular file `path`, read without ever blocking: a FIFO, a device, a
// socket or a directory is refused before anything could wait on it, and so is a file
// larger than `max_bytes`. Symbolic links are followed. On failure gives nothing and,
// when `why` is given, a short reason ("not a regular file", "No such file or directory").
std::optional<std::string> read_regular_file(const std::string& path, std::size_t max_bytes,
                                             std::string* why = nullptr);

// Replaces the contents of `path` with `bytes` so that a crash leaves either the old or
// the new contents: a temporary file beside the target, synced, then renamed over it.
// A symbolic link at `path` is kept and its final target is written; the file keeps its
// permission bits. A file the user may not write (no write permission, or write access
// denied) is left as it is, and a target that is not a regular file is never replaced.
// When only the directory is not writable the file is rewritten in place, the one case
// where a crash can leave it partly written. Temporary files of earlier saves whose
// process has died are removed. Gives true when the new contents are in place.
bool replace_file(const std::string& path, std::string_view bytes);

// Creates the directory `path` and its missing parents, only the owner may enter the new
// ones. Gives true when `path` is a directory afterwards.
bool make_directories(const std::string& path);

// Makes a write to a pipe whose reader has gone fail with an error, instead of ending the
// process (SIGPIPE where there is one).
void ignore_broken_pipes();

// The absolute name of the working directory, for messages; "." when it has none.
std::string working_directory();

// Where the game's images and sounds lie: "" (the working directory) on POSIX systems,
// whose launcher starts the game there; on Windows the "data" folder beside the program,
// wherever it is started from. Its "fonts" folder holds the shipped fonts on Windows.
std::string assets_directory();

// The directory that keeps the player's settings: ${XDG_CONFIG_HOME:-~/.config}/tulmerok
// on POSIX systems, %APPDATA%\Tulmerok (the roaming application data folder) on Windows.
// Not made here: the first save makes it (make_directories). Names are joined to it with
// '/', which Windows takes as well. Empty when the system names no such place.
std::string config_directory();

// The POSIX rule from the two variables (either may be null): a relative XDG_CONFIG_HOME
// is ignored, as the base directory rules say, and so is a HOME that is not absolute.
std::string xdg_config_directory(const char* xdg_config_home, const char* home);

} // namespace tulmerok::os
