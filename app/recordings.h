// Where every game's demo is kept: the newest kKeptRecordings sessions in the player's state
// directory, under dated names.
#pragma once

#include <cstdio>
#include <string>

namespace tulmerok {

inline constexpr int kKeptRecordings = 20;

// "recordings" in the player's state directory (os::state_directory()); empty when there is
// none.
std::string recordings_directory();

// Makes `dir` when needed and opens a new demo file in it named after the local time
// (2026-12-17_09-05-00.demo, with _2, _3... when taken), then removes the oldest demos
// beyond kKeptRecordings. Gives the open file and its name in `path`, or null.
std::FILE* new_recording(const std::string& dir, std::string* path);

} // namespace tulmerok
