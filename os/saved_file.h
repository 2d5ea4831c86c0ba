// A saved file that needs more than the file system to outlive the program: the browser
// keeps the game's files in memory and save.txt in a storage of its own. No SDL here.
#pragma once

#include <string>

namespace tulmerok::os {

// Called once `path` holds a new save; returns when that save will outlive the program
// (at once on a desktop, whose file system already keeps it). The player is told nothing
// when it cannot be kept, as with any failed save.
void keep_saved_file(const std::string& path);

} // namespace tulmerok::os
