// Telling the player why the game could not start, where standard error is not seen.
#pragma once

#include <string>

namespace tulmerok {

// Called once the reason is written to standard error, with one line for the player that
// says it and what to do. On Windows, whose window programs have no console, shows it in a
// message box and returns when the player closes it; with TULMEROK_ERROR_BOX_LOG naming a
// file, the box's text is also appended there for the tests to read. Elsewhere does nothing.
void show_failed_start(const std::string& line);

// The answer to a command line (--help, --version, or what is wrong with it), `text` with
// its line ends, on standard error when it is an `error`, else on standard output. On
// Windows, where a window program's output goes nowhere unless its starter redirected it,
// it is written to the console of the command prompt that started the game
// (AttachConsole), else shown in a message box (and appended to TULMEROK_ERROR_BOX_LOG).
void show_answer(const std::string& text, bool error);

} // namespace tulmerok
