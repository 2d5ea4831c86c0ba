// Where the game keeps what it makes for the player alone (the recordings of past games),
// one implementation per platform; no SDL.
#pragma once

#include <string>

namespace tulmerok::os {

// ${XDG_STATE_HOME:-~/.local/state}/tulmerok on POSIX systems, %LOCALAPPDATA%\Tulmerok (the
// local application data folder, which stays on this machine) on Windows. Not made here.
// Names are joined to it with '/', which Windows takes as well. Empty when the system names
// no such place.
std::string state_directory();

// The POSIX rule (POSIX builds only) from the two variables (either may be null): a relative
// XDG_STATE_HOME is ignored, as the base directory rules say, and so is a HOME that is not
// absolute.
std::string xdg_state_directory(const char* xdg_state_home, const char* home);

} // namespace tulmerok::os
