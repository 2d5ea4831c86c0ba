// Where every game's demo is kept: the newest kKeptRecordings sessions in the player's state
// directory, under dated names.
#pragma once

#include <cstdio>
#include <string>

namespace tulmerok {

inline constexpr int kKeptRecordings = 20;

// ${XDG_STATE_HOME:-$HOME/.local/state}/tulmerok/recordings from the two variables (either
// may be null); a relative XDG_STATE_HOME is ignored as the base directory rules say. Empty
// when there is no home to use.
std::string recordings_directory(const char* xdg_state_home, const char* home);

// Makes `dir` when needed and opens a new demo file in it named after the local time
// (2026-12-17_09-05-00.demo, with _2, _3... when taken), then removes the oldest demos
// beyond kKeptRecordings. Gives the open file and its name in `path`, or null.
std::FILE* new_recording(const std::string& dir, std::string* path);

} // namespace tulmerok
