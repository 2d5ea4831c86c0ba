// Where every game's demo is kept: the newest kKeptRecordings sessions in the player's state
// directory, under dated names.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace tulmerok {

inline constexpr int kKeptRecordings = 20;

// "recordings" in the player's state directory (os::state_directory()); empty when there is
// none.
std::string recordings_directory();

// Whether `name` is one that new_recording gives: 2026-12-17_09-05-00.demo, or with _2 to _99
// before ".demo".
bool is_recording_name(std::string_view name);

// Makes `dir` when needed and opens a new demo file in it named after the local time
// (2026-12-17_09-05-00.demo, with _2, _3... when taken), never through a link at the
// folder's or the file's name, then removes the oldest of the game's own demos (by name;
// empty ones count for none) beyond kKeptRecordings. Gives the open file and its name in
// `path`, or null.
std::FILE* new_recording(const std::string& dir, std::string* path);

} // namespace tulmerok
