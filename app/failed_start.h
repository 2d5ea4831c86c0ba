// Telling the player why the game could not start, where standard error is not seen.
#pragma once

#include <string>

namespace tulmerok {

// Called with the one line already written to standard error. On Windows, whose window
// programs have no console, shows it in a message box and returns when the player closes
// it; with TULMEROK_ERROR_BOX_LOG naming a file, the box's text is also appended there for
// the tests to read. Elsewhere does nothing more.
void show_failed_start(const std::string& line);

} // namespace tulmerok
